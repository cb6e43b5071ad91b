// The world window kept finite from outside: the "O" latch over a window
// whose reshaping would leave the float range plots, and the arrow keys still
// move it.
#include <gtest/gtest.h>

#include "rejeu.h"
#include "tests/couche.h"

namespace {

using Fenetre = Couche;

// Typed as the labels write them back once the window changes.
const char* const GRANDE_FENETRE =
    "click 570 120\ntype -3e+38\nkey ENTER\nclick 570 145\ntype 3e+38\nkey ENTER\n";
const char* const DROITE = "click 300 410\ntype T\nkey ENTER\nclick 300 435\ntype T\nkey ENTER\n";

TEST_F(Fenetre, LeLoquetOSurUneFenetreImmenseLaLaisseFinie) {
  image img = rendu(std::string(GRANDE_FENETRE) + DROITE + "click 620 25\nclick 600 415\nkey RIGHT\n");
  image attendu = rendu("click 570 70\ntype -8\nkey ENTER\nclick 570 90\ntype 12\nkey ENTER\n" +
                        std::string(GRANDE_FENETRE));
  EXPECT_EQ(zone(img, 510, 55, 630, 155), zone(attendu, 510, 55, 630, 155))
      << "Xmin=-8, Xmax=12: the right arrow moved the window; Ymin, Ymax as typed";
  EXPECT_GT(compte(img, 4, 17, 37, 493, 383), 100) << "the curve is drawn along y = 0";
}

}  // namespace
