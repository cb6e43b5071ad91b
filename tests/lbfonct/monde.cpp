// The world window: its setter, the mapping to pixels, the clipped line, the
// axes' graduations and the orthonormal reshaping.
#include <gtest/gtest.h>

#include "tests/couche.h"
#include "tests/ecran_neuf.h"

#include "app/vlt14.h"
#include "fenetre/fenetre.h"
#include "lbfonct/lbfonct.h"
#include "plateforme/hote.h"

namespace {

struct Monde : Couche {
  void SetUp() override {
    Couche::SetUp();
    ecran_neuf();
    dimension = 2;
    fenetre(-10, -10, 10, 10);
  }
  // Columns of row r inside the plot rectangle that hold colour c.
  static std::vector<int> colonnes(int r, int c) {
    std::vector<int> v;
    for (int px = 17; px <= 493; px++)
      if (ecran[r][px] == c)
        v.push_back(px);
    return v;
  }
};

TEST_F(Monde, OrdreEtElargissement) {
  struct { float x1, y1, x2, y2, ex1, ey1, ex2, ey2; const char* etiquette; } cas[] = {
      {10, -10, -10, 10, -10, -10, 10, 10, "Xmin=-10"},
      {5, -1, 5, 1, 0, -1, 10, 1, "Xmin=-10"},   // widened: labels not rewritten
      {-3, -1, -3, 1, -6, -1, 0, 1, "Xmin=-10"},
      {0, 0, 0, 0, -10, -10, 10, 10, "Xmin=-10"},
      {7, 2, 3, 1, 3, 1, 7, 2, "Xmin=3"},        // both swapped: labels rewritten
  };
  for (auto& c : cas) {
    initialise();
    fenetre(c.x1, c.y1, c.x2, c.y2);
    EXPECT_EQ(fen_x1, c.ex1);
    EXPECT_EQ(fen_y1, c.ey1);
    EXPECT_EQ(fen_x2, c.ex2);
    EXPECT_EQ(fen_y2, c.ey2);
    EXPECT_STREQ(bt[B_XMIN].txt, c.etiquette);
  }
}

TEST_F(Monde, Correspondance) {
  struct { float x, y; int col, row; } cas[] = {
      {-10, -10, 22, 378}, {10, 10, 488, 42}, {0, 0, 255, 210},
      {1e30f, -1e30f, 32767, 32767}, {-1e30f, 1e30f, -32768, -32768},
  };
  for (auto& c : cas) {
    EXPECT_EQ(pixel_x(c.x), c.col) << c.x;
    EXPECT_EQ(pixel_y(c.y), c.row) << c.y;
  }
}

TEST_F(Monde, Decoupage) {
  fenetre(-10, -10, 10, 10);
  dimension = 3;  // no axes in the way
  restore(bt, B_TRACE);
  setcolor(4);
  ligne(-20, 0, 20, 1);  // both ends outside: not drawn at all
  EXPECT_EQ(compte_ecran(4, 17, 37, 493, 383), 0);
  ligne(0, 0, 20, 0);
  std::vector<int> v = colonnes(210, 4);
  ASSERT_FALSE(v.empty());
  EXPECT_EQ(v.front(), 255);
  EXPECT_EQ(v.back(), 488);
  restore(bt, B_TRACE);
  setcolor(4);
  ligne(5, -3, 5, 30);  // vertical, cut at the top edge
  EXPECT_EQ(compte_ecran(4, 17, 37, 493, 383), pixel_y(-3) - 42 + 1);
  restore(bt, B_TRACE);
  couleur_trace = 4;
  point(10, 0);
  point(10.001f, 0);
  EXPECT_EQ(ecran[210][488], 4);
  EXPECT_EQ(compte_ecran(4, 17, 37, 493, 383), 1);
  ligne_rel(11, 0, -5, 0);  // from outside: nothing, even reaching inside
  EXPECT_EQ(compte_ecran(4, 17, 37, 493, 383), 1);
  dimension = 2;
}

TEST_F(Monde, AxesEtGraduations) {
  struct { float x1, y1, x2, y2; bool grad_x, grad_y; } cas[] = {
      {-10, -10, 10, 10, true, true},  {0, -10, 10, 10, true, true},
      {-10, 0, 10, 10, false, true},   {1, -10, 10, 10, false, false},
      {-100, -10, 1, 10, false, false},
  };
  for (auto& c : cas) {
    fenetre(c.x1, c.y1, c.x2, c.y2);
    EXPECT_EQ(compte_ecran(12, 17, 37, 493, 383) > 0, c.grad_x || c.grad_y)
        << c.x1 << " " << c.y1 << " " << c.x2 << " " << c.y2;
  }
  fenetre(-10, -10, 10, 10);
  // The x value "2" sits centred under the tick at column 301, from row 214.
  int tick = pixel_x(2);
  EXPECT_EQ(tick, 301);
  EXPECT_EQ(ecran[208][tick], 15);
  EXPECT_EQ(ecran[211][tick], 15);
  EXPECT_GT(compte_ecran(12, tick - 4, 214, tick + 4, 221), 0);
  EXPECT_EQ(compte_ecran(12, tick - 4, 205, tick + 4, 213), 0);
  // Arrowheads at the positive ends.
  EXPECT_EQ(ecran[210 - 4][488 - 5], 15);
  EXPECT_EQ(ecran[42 + 5][255 + 4], 15);
}

TEST_F(Monde, EspaceSansAxes) {
  dimension = 3;
  restore(bt, B_TRACE);
  dessine_axes();
  EXPECT_EQ(compte_ecran(15, 17, 37, 493, 383), 0);
  dimension = 2;
}

TEST_F(Monde, Orthonorme) {
  struct { float x1, y1, x2, y2, ex1, ey1, ex2, ey2; } cas[] = {
      {-10, -10, 10, 10, -13.5f, -10, 13.5f, 10},
      {-20, -10, 20, 10, -20, -14.814815f, 20, 14.814815f},
      {0, -1, 10, 1, 0, 0, 10, 7.4074073f},
  };
  for (auto& c : cas) {
    fen_x1 = c.x1, fen_y1 = c.y1, fen_x2 = c.x2, fen_y2 = c.y2;
    orthonorme(0);
    EXPECT_FLOAT_EQ(fen_x1, c.ex1);
    EXPECT_FLOAT_EQ(fen_y1, c.ey1);
    EXPECT_FLOAT_EQ(fen_x2, c.ex2);
    EXPECT_FLOAT_EQ(fen_y2, c.ey2);
  }
  EXPECT_STREQ(bt[B_YMAX].txt, "Ymax=7.407") << "labels rewritten";
}

}  // namespace
