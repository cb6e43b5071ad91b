// Start-up seen from outside: the panel of a fresh run, pixel by pixel where
// it tells, its palette, and the way out by Alt+X.
#include <gtest/gtest.h>

#include "rejeu.h"
#include "tests/couche.h"

namespace {

using Sortie = Couche;

// The suite shares one run of the program: gtest calls SetUpTestSuite once, before the first test,
// and each test then only reads img. Couche::SetUp still runs before each test but leaves img
// alone.
struct Demarrage : Couche {
  static image img;
  static void SetUpTestSuite() {
    // An empty script, so the picture shows the panel before any key or click.
    rejeu r = joue("", "--png panneau.png");
    ASSERT_EQ(r.statut, 0) << r.erreurs;
    ASSERT_TRUE(lit_png(r.dossier + "/panneau.png", img));
  }
};
image Demarrage::img;

TEST_F(Demarrage, PaletteDesNiveauxProgrammes) {
  ASSERT_EQ(img.largeur, 640);
  ASSERT_EQ(img.hauteur, 480);
  // Sixteen colours of three bytes. ASSERT, not EXPECT, since the loop below indexes the palette
  // directly: index 15 reads entries 45 to 47.
  ASSERT_EQ(img.palette.size(), 48u);
  struct { int index, r, g, b; } attendus[] = {
      {0, 0, 0, 0},       {1, 0, 0, 202},     {2, 202, 0, 0},   {3, 0, 243, 243},
      {4, 243, 243, 0},   {5, 20, 20, 20},    {7, 69, 69, 69},  {9, 113, 113, 113},
      {12, 186, 186, 186}, {14, 231, 231, 231}, {15, 255, 255, 255},
  };
  for (auto& a : attendus) {
    EXPECT_EQ(img.palette[3 * a.index], a.r) << "index " << a.index;
    EXPECT_EQ(img.palette[3 * a.index + 1], a.g) << "index " << a.index;
    EXPECT_EQ(img.palette[3 * a.index + 2], a.b) << "index " << a.index;
  }
}

TEST_F(Demarrage, PixelsQuiDisentLePanneau) {
  // The axes cross in the middle of the black interior, whose edges lie at 17 and 493, 37 and 383:
  // (17 + 493) / 2 = 255 and (37 + 383) / 2 = 210.
  struct { int x, y, couleur; const char* quoi; } points[] = {
      {0, 0, 15, "screen edge, top left"},
      {639, 0, 15, "top edge runs to the last column"},
      {0, 479, 15, "left edge runs to the last row"},
      {639, 479, 7, "bottom right"},
      {638, 300, 7, "inner right edge"},
      {505, 5, 12, "grey face between the buttons"},
      {10, 10, 0, "plot frame outline"},
      {11, 200, 15, "plot frame light left edge"},
      {499, 200, 7, "plot frame dark right edge"},
      {14, 200, 12, "plot frame grey border"},
      {100, 20, 12, "plot frame title strip"},
      {17, 37, 7, "black interior edged in dark grey"},
      {493, 383, 7, "interior edge, bottom right"},
      {255, 210, 15, "axes cross at the origin"},
      {100, 210, 15, "x axis"},
      {255, 100, 15, "y axis"},
      {100, 100, 0, "black interior"},
      {10, 400, 0, "Quitter outline"},
      {11, 415, 15, "Quitter light left edge"},
      {119, 415, 7, "Quitter dark right edge"},
      {119, 401, 7, "top right corner takes the dark colour"},
      {11, 429, 7, "bottom left corner takes the dark colour"},
      {14, 404, 12, "Quitter face"},
  };
  for (auto& p : points)
    EXPECT_EQ(img.pixel(p.x, p.y), p.couleur) << p.quoi << " at " << p.x << "," << p.y;
}

TEST_F(Demarrage, EtiquettesDansLeursCouleurs) {
  // The rectangle stops one pixel inside the button's edges at x = 11 and 119, so only the face
  // and its text are counted. The minimums are loose: they ask for lettering in that colour, not
  // for exact glyphs.
  EXPECT_GT(compte(img, 2, 12, 402, 118, 428), 20) << "Quitter in red";
  EXPECT_GT(compte(img, 1, 512, 167, 628, 193), 20) << "Div=500 in blue";
  EXPECT_GT(compte(img, 3, 612, 12, 628, 38), 5) << "O in cyan";
  EXPECT_GT(compte(img, 4, 512, 57, 628, 73), 20) << "Xmin=-10 in yellow";
  EXPECT_EQ(compte(img, 1, 132, 452, 498, 468), 0) << "third formula field blank";
  EXPECT_EQ(compte(img, 1, 17, 11, 493, 36), 0) << "plot area's label is empty";
}

// Built on Couche alone because it needs a run of its own. Status 1 tells this exit from a script
// that simply runs out, which gives 0 above.
TEST_F(Sortie, AltXFinitAvecLeStatut1) {
  rejeu r = joue("key ALT-X\n");
  EXPECT_EQ(r.statut, 1) << r.erreurs;
}

}  // namespace
