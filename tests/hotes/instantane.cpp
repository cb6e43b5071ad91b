// The PNG snapshot read back: indexed, 16 entries holding the colours the
// indices show, each pixel its palette index, and never the pointer.
#include <gtest/gtest.h>

#include <stdlib.h> // mkdtemp

#include <cstdio>
#include <string>
#include <vector>

#include "plateforme/hote.h"
#include "hotes/script/script.h"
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
  ASSERT_EQ(png_ecrit((dossier + "/e.png").c_str(), 1), 0);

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

// Screens that reach every path of the encoder: literals only, runs longer
// than a copy, rows equal to the one above or almost, both kinds of copy
// inside one row, and the last byte of a row.
void remplit(int cas) {
  unsigned graine = 12345;
  for (int y = 0; y < ECRAN_H; y++)
    for (int x = 0; x < ECRAN_L; x++) {
      graine = graine * 1103515245u + 12345u;
      const unsigned hasard = graine >> 16;
      int v = 0;
      switch (cas) {
        case 0: v = 0; break;                                   // one colour
        case 1: v = static_cast<int>(hasard & 15); break;       // noise
        case 2: v = y % 3 == 0 ? static_cast<int>(hasard & 15) : (x / 5) & 15; break;
        case 3: v = (x + y) % 7 == 0 ? 15 : (x < 300 ? 1 : 2); break;  // diagonal strokes
        case 4: v = hasard % 97 == 0 ? 9 : y / 30; break;       // bands, a few specks
        default: v = x == ECRAN_L - 1 ? y & 15 : 3; break;      // only the last pixel varies
      }
      ecran[y][x] = static_cast<unsigned char>(v);
    }
}

TEST_F(Instantane, EcransEtEchellesRelusPixelAPixel) {
  // Sizes bound where copies must be found: a file that grows past them
  // still reads back but has lost its compression.
  const struct {
    int cas, echelle;
    long octets_max;
  } essais[] = {{0, 1, 2000},  {1, 1, 160000}, {2, 1, 100000}, {3, 1, 50000},  {4, 1, 12000},
                {5, 1, 2500},  {1, 2, 170000}, {3, 3, 110000}, {2, 8, 220000}};
  for (const auto& e : essais) {
    remplit(e.cas);
    const std::string chemin = dossier + "/e.png";
    ASSERT_EQ(png_ecrit(chemin.c_str(), e.echelle), 0);
    image img;
    ASSERT_TRUE(lit_png(chemin, img)) << "screen " << e.cas << " at scale " << e.echelle;
    ASSERT_EQ(img.largeur, ECRAN_L * e.echelle);
    ASSERT_EQ(img.hauteur, ECRAN_H * e.echelle);
    int ecarts = 0;
    for (int y = 0; y < img.hauteur; y++)
      for (int x = 0; x < img.largeur; x++)
        ecarts += img.pixel(x, y) != ecran[y / e.echelle][x / e.echelle];
    EXPECT_EQ(ecarts, 0) << "screen " << e.cas << " at scale " << e.echelle;
    FILE* f = fopen(chemin.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    fseek(f, 0, SEEK_END);
    const long octets = ftell(f);
    fclose(f);
    EXPECT_LE(octets, e.octets_max) << "screen " << e.cas << " at scale " << e.echelle;
  }
  EXPECT_EQ(png_ecrit((dossier + "/e.png").c_str(), 0), -1);
  EXPECT_EQ(png_ecrit((dossier + "/e.png").c_str(), PNG_ECHELLE_MAX + 1), -1);
}

TEST_F(Instantane, CreeNeRemplaceJamaisUnFichier) {
  const std::string chemin = dossier + "/e.png";
  remplit(3);
  ASSERT_EQ(png_cree(chemin.c_str(), 1), 0);
  image avant;
  ASSERT_TRUE(lit_png(chemin, avant));
  remplit(0);
  EXPECT_EQ(png_cree(chemin.c_str(), 2), PNG_EXISTE);
  image apres;
  ASSERT_TRUE(lit_png(chemin, apres));
  EXPECT_EQ(apres.largeur, 640);
  EXPECT_EQ(apres.index, avant.index) << "the first snapshot is left as it was";
  EXPECT_EQ(png_cree((dossier + "/no/such/folder.png").c_str(), 1), -1);
}

// An image of odd width and any palette, as the icons are written.
TEST_F(Instantane, ImageQuelconque) {
  const int l = 37, h = 5;
  unsigned char indices[l * h], palette[48];
  for (int i = 0; i < l * h; i++)
    indices[i] = static_cast<unsigned char>((i * 7 / 3) & 15);
  for (int i = 0; i < 48; i++)
    palette[i] = static_cast<unsigned char>(i * 5);
  const std::string chemin = dossier + "/e.png";
  ASSERT_EQ(png_ecrit_image(chemin.c_str(), indices, l, h, palette), 0);
  image img;
  ASSERT_TRUE(lit_png(chemin, img));
  ASSERT_EQ(img.largeur, l);
  ASSERT_EQ(img.hauteur, h);
  EXPECT_EQ(img.index, std::vector<unsigned char>(indices, indices + l * h));
  EXPECT_EQ(img.palette, std::vector<unsigned char>(palette, palette + 48));
  EXPECT_EQ(png_ecrit_image(chemin.c_str(), indices, 0, h, palette), -1);
}

TEST_F(Instantane, UnFichierQuiNePeutEtreEcrit) {
  EXPECT_EQ(png_ecrit((dossier + "/no/such/folder.png").c_str(), 1), -1);
  EXPECT_EQ(png_ecrit(dossier.c_str(), 1), -1) << "a folder";
  EXPECT_EQ(png_ecrit("/dev/full", 1), -1) << "a device that takes no byte";
}

}  // namespace
