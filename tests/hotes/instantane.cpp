// The PNG snapshot read back: indexed, 16 entries holding the colours the
// indices show, each pixel its palette index, and never the pointer.
#include <gtest/gtest.h>

#include <stdlib.h> // mkdtemp

#include <cstdio>
#include <string>

#include "plateforme/hote.h"
#include "plateforme/script.h"
#include "tests/e2e/rejeu.h"
#include "tests/hotes/essai.h"

namespace {

struct Instantane : Essai {
  std::string dossier;
  void SetUp() override {
    Essai::SetUp();
    char modele[] = "/tmp/volutra-png-XXXXXX";
    ASSERT_NE(mkdtemp(modele), nullptr);
    dossier = modele;
    int pilote = EGAVGA_PILOTE, mode = 0;
    initgraph(&pilote, &mode, "");
  }
  void TearDown() override {
    std::remove((dossier + "/e.png").c_str());
    std::remove(dossier.c_str());
  }
};

TEST_F(Instantane, IndicesEtPaletteTelsQuAffiches) {
  for (int y = 0; y < ECRAN_H; y++)
    for (int x = 0; x < ECRAN_L; x++)
      ecran[y][x] = static_cast<unsigned char>((x / 7 + y * 3) & 15);
  setrgbpalette(2, 63, 1, 32);   // display colour 2 is what index 2 shows at start
  setrgbpalette(63, 0, 62, 31);  // that of index 15
  regs_souris r = {1, 0, 0, 0};  // the pointer shown over the top left pixels
  int33(r);
  r = {4, 0, 0, 0};
  int33(r);
  ASSERT_EQ(png_ecrit((dossier + "/e.png").c_str()), 0);

  image img;
  ASSERT_TRUE(lit_png(dossier + "/e.png", img));
  ASSERT_EQ(img.largeur, 640);
  ASSERT_EQ(img.hauteur, 480);
  ASSERT_EQ(img.palette.size(), 48u);
  for (int i = 0; i < 16; i++) {
    unsigned char rgb[3];
    couleur_index(i, rgb);
    for (int k = 0; k < 3; k++)
      EXPECT_EQ(img.palette[3 * i + k], (rgb[k] * 255 + 31) / 63) << "entry " << i << " component " << k;
  }
  const int attendu2[] = {255, 4, 130}, attendu15[] = {0, 251, 125};
  for (int k = 0; k < 3; k++) {
    EXPECT_EQ(img.palette[3 * 2 + k], attendu2[k]) << "round(v * 255 / 63)";
    EXPECT_EQ(img.palette[3 * 15 + k], attendu15[k]);
  }
  int ecarts = 0;
  for (int y = 0; y < ECRAN_H; y++)
    for (int x = 0; x < ECRAN_L; x++)
      ecarts += img.pixel(x, y) != ecran[y][x];
  EXPECT_EQ(ecarts, 0) << "pixels differing from the screen, the pointer's place included";
}

TEST_F(Instantane, UnFichierQuiNePeutEtreEcrit) {
  EXPECT_EQ(png_ecrit((dossier + "/no/such/folder.png").c_str()), -1);
  EXPECT_EQ(png_ecrit(dossier.c_str()), -1) << "a folder";
}

}  // namespace
