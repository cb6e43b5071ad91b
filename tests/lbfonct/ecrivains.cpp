// Every writer of the world window goes through its one setter: a window of
// non-finite, equal or reversed bounds is refused and the previous one stays.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "tests/couche.h"
#include "tests/ecran_neuf.h"

#include "app/vlt14.h"
#include "lbfonct/lbfonct.h"
#include "plateforme/touches.h"

namespace {

struct Ecrivains : Couche {
  void SetUp() override {
    Couche::SetUp();
    ecran_neuf();
    dimension = 2;
  }
};

const float INF = INFINITY;
// Near zero, floats are whole multiples of D, so 2D / 1.25 = 1.6D and 3D / 1.25 = 2.4D round to
// the same value: a valid window whose bounds meet once it shrinks.
const float D = std::numeric_limits<float>::denorm_min(); // 2D and 3D both become 2D by 1.25

struct cas_ecrivain {
  const char* quoi;
  float avant[4];                // x1, y1, x2, y2 before the writer runs
  // Writers that return nothing are wrapped to give 1, so for them the bounds alone tell a
  // refusal.
  std::function<int()> ecrit;    // the writer; what it returns, or 1
  int rendu;                     // what it must return
  float apres[4];                // the window after it
};

TEST_F(Ecrivains, RefusentUneFenetreInfinieOuDegeneree) {
  // Finite input can still overflow a float, whose limit is about 3.4e38. An equal pair is widened
  // by its own size, so 3e38 would reach 6e38; orthonorme makes the width 1.35 times the height,
  // so x would reach 4.05e38; the up key meets a height of 6e38. The right key moves x by 2, a
  // tenth of the width 20, and is taken because that height plays no part. The export rows set
  // xmi, xma, ymi, yma, but list the result as x1, y1, x2, y2.
  const cas_ecrivain cas[] = {
      {"setter: taken", {-10, -10, 10, 10}, [] { return pose_fenetre(1, 2, 3, 4); }, 1, {1, 2, 3, 4}},
      {"setter: equal x", {-10, -10, 10, 10}, [] { return pose_fenetre(1, 2, 1, 4); }, 0, {-10, -10, 10, 10}},
      {"setter: reversed y", {-10, -10, 10, 10}, [] { return pose_fenetre(1, 4, 3, 2); }, 0, {-10, -10, 10, 10}},
      {"setter: infinite", {-10, -10, 10, 10}, [] { return pose_fenetre(-INF, 2, 3, 4); }, 0, {-10, -10, 10, 10}},
      {"setter: NaN", {-10, -10, 10, 10}, [] { return pose_fenetre(1, 2, 3, NAN); }, 0, {-10, -10, 10, 10}},
      {"fenetre: widened past the float range", {-10, -10, 10, 10},
       [] { fenetre(3e38f, -1, 3e38f, 1); return 1; }, 1, {-10, -10, 10, 10}},
      {"fenetre: infinite bound", {-10, -10, 10, 10},
       [] { fenetre(-10, -INF, 10, 10); return 1; }, 1, {-10, -10, 10, 10}},
      {"orthonorme: x would be infinite", {-10, -3e38f, 10, 3e38f},
       [] { orthonorme(0); return 1; }, 1, {-10, -3e38f, 10, 3e38f}},
      {"orthonorme: taken", {-10, -10, 10, 10},
       [] { orthonorme(0); return 1; }, 1, {-13.5f, -10, 13.5f, 10}},
      {"up: the step is infinite", {-10, -3e38f, 10, 3e38f},
       [] { return fenetre_touche(SCAN_HAUT); }, 0, {-10, -3e38f, 10, 3e38f}},
      {"right: taken", {-10, -3e38f, 10, 3e38f},
       [] { return fenetre_touche(SCAN_DROITE); }, 1, {-8, -3e38f, 12, 3e38f}},
      {"page up: past the float range", {-3e38f, -10, 3e38f, 10},
       [] { return fenetre_touche(SCAN_PAGE_HAUT); }, 0, {-3e38f, -10, 3e38f, 10}},
      {"page down: bounds become equal", {2 * D, -10, 3 * D, 10},
       [] { return fenetre_touche(SCAN_PAGE_BAS); }, 0, {2 * D, -10, 3 * D, 10}},
      {"not a navigation key", {-10, -10, 10, 10},
       [] { return fenetre_touche(SCAN_F1); }, 0, {-10, -10, 10, 10}},
      {"export: an empty slot's window of zeros", {-5, -5, 5, 5},
       [] { xmi[0] = xma[0] = ymi[0] = yma[0] = 0; exporte(0); return 1; }, 1, {-5, -5, 5, 5}},
      {"export: an infinite bound", {-5, -5, 5, 5},
       [] { xmi[0] = -INF, xma[0] = 1, ymi[0] = 0, yma[0] = 1; exporte(0); return 1; }, 1, {-5, -5, 5, 5}},
      {"export: taken", {-5, -5, 5, 5},
       [] { xmi[0] = -1, xma[0] = 2, ymi[0] = -3, yma[0] = 4; exporte(0); return 1; }, 1, {-1, -3, 2, 4}},
  };
  for (const cas_ecrivain& c : cas) {
    // The starting window goes through the setter too, so it must itself be finite and ordered. A
    // refusal stops the test here, since the bounds would still be those of the row before.
    ASSERT_EQ(pose_fenetre(c.avant[0], c.avant[1], c.avant[2], c.avant[3]), 1) << c.quoi;
    EXPECT_EQ(c.ecrit(), c.rendu) << c.quoi;
    EXPECT_EQ(fen_x1, c.apres[0]) << c.quoi;
    EXPECT_EQ(fen_y1, c.apres[1]) << c.quoi;
    EXPECT_EQ(fen_x2, c.apres[2]) << c.quoi;
    EXPECT_EQ(fen_y2, c.apres[3]) << c.quoi;
  }
}

// The test build checks invariants: a button number past the table aborts.
TEST_F(Ecrivains, UnInvariantRompuArreteLeProgramme) {
#ifdef NDEBUG
  // The skip returns from the test, so the death check below is not reached where nothing would
  // abort.
  GTEST_SKIP() << "invariants are compiled out of this build";
#endif
  // EXPECT_DEATH runs the call in a child process and matches its stderr, so the abort does not
  // end the test run. Valid numbers are 0 to 24, which makes 25 the first one past the table.
  EXPECT_DEATH(etiquette(25, "x"), "invariant broken: n >= 0 && n < 25");
}

}  // namespace
