// Buttons drawn in their states, the two presses and the strict hit test.
// The presses run over the host of essai.cpp, which holds a mouse button for
// a few polls and looks at the screen while it is held.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/ecran_neuf.h"
#include "tests/fenetre/essai.h"

#include "app/vlt14.h"
#include "fenetre/fenetre.h"
#include "plateforme/hote.h"

namespace {

// Fixture for tests on two overlapping buttons. Each test sets states or coordinates in bt, then
// calls a drawing or mouse function and reads the result from ecran, which is indexed row first,
// [y][x].
struct Boutons : Essai {
  void SetUp() override {
    Essai::SetUp();
    ecran_neuf();
    // The cell bt[0].x1 holds the number of buttons. It has to be set after ecran_neuf, whose call
    // to initialise fills the whole table; with 2 here, the panel's other entries stay out of the
    // hit test.
    bt[0].x1 = 2;
    pose(1, 100, 100, 200, 131, 0, "AB");
    pose(2, 150, 120, 300, 200, 0, "");
  }
  // Writes the table entry only and draws nothing: a test must call restore before it looks at the
  // screen.
  static void pose(int n, int x1, int y1, int x2, int y2, int etat, const char* txt) {
    bt[n].x1 = static_cast<short>(x1);
    bt[n].y1 = static_cast<short>(y1);
    bt[n].x2 = static_cast<short>(x2);
    bt[n].y2 = static_cast<short>(y2);
    bt[n].etat = static_cast<unsigned char>(etat);
    bt[n].coul = static_cast<unsigned char>(rouge);
    copie(bt[n].txt, txt, sizeof bt[n].txt);
  }
  // Bounding box of the pixels of colour c inside the rectangle.
  static void boite(int c, int x1, int y1, int x2, int y2, int b[4]) {
    // An inverted box, so that the first matching pixel sets all four sides. If no pixel matches,
    // b[2] stays -1, which callers can test.
    b[0] = b[1] = 9999;
    b[2] = b[3] = -1;
    for (int py = y1; py <= y2; py++)
      for (int px = x1; px <= x2; px++)
        if (ecran[py][px] == c) {
          b[0] = std::min(b[0], px);
          b[1] = std::min(b[1], py);
          b[2] = std::max(b[2], px);
          b[3] = std::max(b[3], py);
        }
  }
};

// A raised button is light (15) at left and top and dark (7) at right and bottom; state 1 swaps
// the two. The corners where both meet, such as (199, 101), take the colour of the right or bottom
// edge.
TEST_F(Boutons, AspectDesEtats) {
  struct { int etat, x, y, couleur; const char* quoi; } cas[] = {
      {0, 100, 100, 0, "outline"},          {0, 101, 115, 15, "light left edge"},
      {0, 150, 101, 15, "light top edge"},  {0, 199, 115, 7, "dark right edge"},
      {0, 150, 130, 7, "dark bottom edge"}, {0, 199, 101, 7, "top right corner"},
      {0, 101, 130, 7, "bottom left corner"}, {0, 103, 103, 12, "face"},
      {1, 101, 115, 7, "pressed: left edge dark"}, {1, 199, 115, 15, "pressed: right edge light"},
      {1, 199, 101, 15, "pressed: top right corner"}, {1, 200, 131, 0, "pressed: outline"},
      {3, 100, 100, 0, "frame outline"},    {3, 101, 130, 15, "frame light left edge"},
      {3, 150, 101, 15, "frame light top edge"}, {3, 199, 120, 7, "frame dark right edge"},
      {3, 104, 120, 12, "frame grey border"}, {3, 150, 127, 7, "interior edge at y1+27"},
      {3, 150, 126, 12, "title strip above it"}, {3, 150, 150, 0, "black interior"},
      {3, 199, 101, 7, "frame top right corner"}, {3, 101, 199, 7, "frame bottom left corner"},
  };
  for (auto& c : cas) {
    // State 3 is a frame with a title strip and an interior, so it gets 100 rows instead of 31:
    // its interior edge is expected at y = 100 + 27 = 127.
    pose(1, 100, 100, 200, c.etat == 3 ? 200 : 131, c.etat, "");
    restore(bt, 1);
    EXPECT_EQ(ecran[c.y][c.x], c.couleur) << "state " << c.etat << ": " << c.quoi;
  }
}

TEST_F(Boutons, CadreTitreInterieurNoir) {
  pose(1, 10, 10, 500, 390, 3, "");
  restore(bt, 1);
  // The interior edge starts at x1 + 7 = 17, y1 + 27 = 37 and ends at x2 - 7 = 493, y2 - 7 = 383.
  // Black fills what lies strictly between, from (18, 38) to (492, 382).
  EXPECT_EQ(ecran[37][17], 7);
  EXPECT_EQ(ecran[38][18], 0);
  EXPECT_EQ(ecran[382][492], 0);
  EXPECT_EQ(ecran[383][493], 7);
  EXPECT_EQ(ecran[36][17], 12);
}

TEST_F(Boutons, EtiquetteCentreeEtDecaleeQuandEnfoncee) {
  int b0[4], b1[4];
  restore(bt, 1);
  boite(rouge, 100, 100, 200, 131, b0);
  // x1 + x2 = 300 and y1 + y2 = 231: the two 8 x 8 cells are centred on
  // (150, 115), from column 142 and row 111.
  EXPECT_GE(b0[0], 142);
  EXPECT_LE(b0[2], 157);
  EXPECT_GE(b0[1], 111);
  EXPECT_LE(b0[3], 118);
  // Pressing shifts the label one pixel right and down, so all four sides of its box grow by
  // exactly 1.
  bt[1].etat = 1;
  restore(bt, 1);
  boite(rouge, 100, 100, 200, 131, b1);
  for (int k = 0; k < 4; k++)
    EXPECT_EQ(b1[k], b0[k] + 1) << "coordinate " << k;
}

TEST_F(Boutons, EtiquetteVideNeDessineQueLaFace) {
  bt[1].txt[0] = 0;
  // A colour other than the expected 7, so that the getcolor check below proves restore changed
  // it.
  setcolor(5);
  restore(bt, 1);
  int b[4];
  boite(rouge, 100, 100, 200, 131, b);
  EXPECT_EQ(b[2], -1);
  EXPECT_EQ(getcolor(), 7) << "the last edge leaves dark grey, not the label's colour";
}

TEST_F(Boutons, TestStrictEtChevauchement) {
  // Any nonzero button mask counts as a press. A hit needs x1 < x < x2 and y1 < y < y2: (175, 131)
  // lies on y2 of button 1 and so falls through to button 2, whose rows run from 120 to 200.
  struct { int x, y; unsigned char b; int attendu; } cas[] = {
      {150, 110, 1, 1}, {150, 110, 0, 0}, {150, 110, 2, 1}, {150, 110, 7, 1},
      {100, 110, 1, 0}, {200, 110, 1, 0}, {150, 100, 1, 0}, {150, 131, 1, 0},
      {101, 101, 1, 1}, {199, 130, 1, 1},
      {175, 125, 1, 1},  // inside both: the lower number wins
      {175, 131, 1, 2},  // on 1's outline, inside 2
      {250, 150, 4, 2},  {300, 150, 1, 0},
  };
  for (auto& c : cas) {
    souris_pose(c.x, c.y);
    souris_presse(c.b);
    EXPECT_EQ(num_bout(bt), c.attendu) << c.x << "," << c.y << " b=" << int(c.b);
  }
  bt[0].x1 = 0;
  souris_pose(150, 110);
  souris_presse(1);
  EXPECT_EQ(num_bout(bt), 0) << "a count of 0 hits nothing";
}

TEST_F(Boutons, ChangeMontreLInverseTantQueTenu) {
  bt[1].etat = 1;
  restore(bt, 1);
  // Left edge of button 1, dark while pressed and light while raised: one pixel tells the two
  // states apart.
  regard_x = 101, regard_y = 115;
  souris_presse(1);
  // Armed last, once the button is drawn and the mouse is down. The host tests the count before
  // lowering it, so 3 gives three polls with the button held and the release on the fourth, which
  // lets change return.
  sondes_restantes = 3;
  change(bt, 1);
  EXPECT_EQ(vu_pendant, 15) << "raised while held";
  EXPECT_EQ(bt[1].etat, 1);
  EXPECT_EQ(ecran[115][101], 7) << "pressed again afterwards";
  EXPECT_EQ(souris_boutons(), 0) << "returns only once released";
}

// Unlike change, which puts the state back on release, inverse keeps the flipped state; only a
// second call undoes it.
TEST_F(Boutons, InverseDeuxFoisRevientAuMemeEtat) {
  for (int depart : {0, 1}) {
    bt[1].etat = static_cast<unsigned char>(depart);
    inverse(bt, 1);
    EXPECT_EQ(bt[1].etat, 1 - depart);
    inverse(bt, 1);
    EXPECT_EQ(bt[1].etat, depart);
  }
}

TEST_F(Boutons, AfficheSansBoutonDessineLeFondSeul) {
  bt[0].x1 = 0;
  affiche(bt);
  EXPECT_EQ(ecran[0][0], 15);
  EXPECT_EQ(ecran[479][639], 7);
  EXPECT_EQ(ecran[110][150], 12) << "no button drawn";
}

// Hides are counted: after two calls to cache_souris, the first montre_souris still leaves one
// outstanding, and only the second brings the pointer back.
TEST_F(Boutons, CacheImbrique) {
  montre_souris();
  ASSERT_TRUE(souris_visible());
  cache_souris();
  cache_souris();
  montre_souris();
  EXPECT_FALSE(souris_visible());
  montre_souris();
  EXPECT_TRUE(souris_visible());
}

}  // namespace
