// The automatic framing of plane curves: its two passes, the pole test, and
// passes that must end whatever the range.
#include <gtest/gtest.h>

#include "tests/app/essai.h"
#include "tests/ecran_neuf.h"

#include "app/vlt14.h"
#include "fenetre/fenetre.h"
#include "lbfonct/lbfonct.h"

namespace {

struct Cadrage : Essai {
  void SetUp() override {
    Essai::SetUp();
    ecran_neuf();
    dimension = 2;
    pas = 500;
    fenetre(-10, -10, 10, 10);
  }
};

TEST_F(Cadrage, PlageVerticale) {
  struct { const char* f; float t1, t2; float bas, haut, tolerance; } cas[] = {
      {"y(t)=3", -10, 10, 0, 6, 0},
      {"y(t)=0", -10, 10, -10, 10, 0},
      {"y(t)=SQRT(0-1)", -10, 10, -1e25f, 1e25f, 0},
      {"y(t)=T", -10, 10, -10, 10, 0.01f},
      {"y(t)=T-2*FLOOR(T/2)", 0, 10000, -20, 20, 0},  // the coarse pass sees only 0
      {"y(t)=T", 5, -5, -1e25f, 1e25f, 0},            // reversed: no sample
      {"y(t)=T", 3, 3, 0, 6, 0},                      // zero width: one sample
      {"y(t)=T", 10000, 10001, 0, 20000, 0},          // step below t's precision: one sample
  };
  for (auto& c : cas) {
    t_min = c.t1, t_max = c.t2;
    autoxy(c.f, 0, 1);
    EXPECT_NEAR(fen_y1, c.bas, c.tolerance) << c.f << " " << c.t1;
    EXPECT_NEAR(fen_y2, c.haut, c.tolerance) << c.f << " " << c.t1;
    EXPECT_EQ(fen_x1, -10) << "the other direction is kept";
  }
}

TEST_F(Cadrage, PlageHorizontaleEtEtiquettes) {
  t_min = -2, t_max = 3;
  autoxy("x(t)=T*T", 1, 0);
  // The accumulated t stops a little short of 3; no margin is added.
  EXPECT_NEAR(fen_x1, 0, 1e-6);
  EXPECT_NEAR(fen_x2, 9, 0.01);
  EXPECT_STREQ(bt[B_XMAX].txt, "Xmax=8.999");
  fen_x1 = 1;
  autoxy("x(t)=", 1, 1);
  EXPECT_EQ(fen_x1, 1) << "a bare prefix changes nothing";
}

}  // namespace
