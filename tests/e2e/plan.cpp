// Plane mode from outside: formulas typed and plotted, panning, the "Div="
// field, the mode switch, the automatic framing, cancelling and quitting.
#include <gtest/gtest.h>

#include "rejeu.h"
#include "tests/couche.h"

namespace {

using Plan = Couche;

// Sets x = T and y = SQRT(T), and leaves the plotting to the TRACER click that the tests append.
const char* const FORMULES_RACINE =
    "click 300 410\n"
    "type T\n"
    "key ENTER\n"
    "click 300 435\n"
    "type SQRT(T)\n"
    "key ENTER\n";


// Looks for colour c in the 3 x 3 block around a point, because scaled coordinates are fractional:
// with x over -10..10 on columns 22 to 488, a unit is 23.3 columns, so x = 4 falls at 255 + 93.2 =
// 348.2. The block must lie inside the image, as pixel() checks no bounds.
bool pres_de(const image& img, int px, int py, int c) {
  for (int dy = -1; dy <= 1; dy++)
    for (int dx = -1; dx <= 1; dx++)
      if (img.pixel(px + dx, py + dy) == c)
        return true;
  return false;
}

// The "Div=" field as pixels: two runs show the same number when these vectors are equal, so no
// text has to be read.
std::vector<int> bouton_div(const image& img) { return zone(img, 510, 165, 630, 195); }

// The text goes in unchecked, so a test can also type something that is no number.
std::string entre_div(const char* texte) {
  return std::string("click 570 180\ntype ") + texte + "\nkey ENTER\n";
}

TEST_F(Plan, RacineAvecSonTrou) {
  image img = rendu(std::string(FORMULES_RACINE) + TRACER);
  // (4, 2) maps to (348, 176); (9, 3) to (464, 159).
  EXPECT_TRUE(pres_de(img, 348, 176, 4));
  EXPECT_TRUE(pres_de(img, 464, 159, 4));
  // Column 255 is x = 0; stopping at 253 leaves a margin for the dots checked next.
  EXPECT_EQ(compte(img, 4, 17, 37, 253, 383), 0) << "nothing where t < 0";
  EXPECT_GT(compte(img, 4, 254, 37, 256, 383), 0) << "the dots of the fill-in reach x = 0";
}

// One press moves the window by 2, a tenth of its height of 20. A unit of y is 16.8 rows up from
// row 378, so y = 2 lands on 378 - 168 = 210, the row that held the x axis before.
TEST_F(Plan, PanVersLeHaut) {
  image img = rendu(std::string(FORMULES_RACINE) + TRACER + "key UP\n");
  // The window is now -8..12: (4, 2) maps to row 210, the x axis to row 243.
  EXPECT_TRUE(pres_de(img, 348, 210, 4));
  EXPECT_EQ(img.pixel(100, 243), 15);
  EXPECT_EQ(img.pixel(100, 210), 0);
  image attendu = rendu("click 570 120\ntype -8\nkey ENTER\nclick 570 145\ntype 12\nkey ENTER\n");
  EXPECT_EQ(zone(img, 510, 110, 630, 155), zone(attendu, 510, 110, 630, 155))
      << "labels Ymin=-8 and Ymax=12";
}

// Each value is typed in a run of its own and compared with the display for 5, the lowest value
// kept: 2, 3.9, text and negatives all end there, while 6 must differ, or the equalities would
// prove nothing.
TEST_F(Plan, ChampDivBornes) {
  std::vector<int> cinq = bouton_div(rendu(entre_div("5")));
  EXPECT_EQ(bouton_div(rendu(entre_div("2"))), cinq);
  EXPECT_EQ(bouton_div(rendu(entre_div("3.9"))), cinq);
  EXPECT_EQ(bouton_div(rendu(entre_div("abc"))), cinq);
  EXPECT_NE(bouton_div(rendu(entre_div("6"))), cinq);
  EXPECT_EQ(bouton_div(rendu(entre_div("-99999"))), cinq);
  EXPECT_EQ(bouton_div(rendu(entre_div("99999"))), bouton_div(rendu(entre_div("32767"))))
      << "beyond the 16-bit range, saturated";
}

TEST_F(Plan, ZoomQuiDeborderaitLaisseLaFenetre) {
  // 3e38 is just under the largest float, about 3.4e38, so a modest widening of the window already
  // overflows.
  std::string bornes = "click 570 65\ntype -3e38\nkey ENTER\nclick 570 90\ntype 3e38\nkey ENTER\n";
  image avant = rendu(bornes);
  image apres = rendu(bornes + "key PGUP\n");
  // The whole screen is compared, so a refused zoom may leave no trace anywhere, not just in the
  // labels.
  EXPECT_EQ(zone(apres, 0, 0, 639, 479), zone(avant, 0, 0, 639, 479));
  image dezoom = rendu(bornes + "key PGDN\n");
  EXPECT_NE(zone(dezoom, 510, 55, 630, 100), zone(avant, 510, 55, 630, 100))
      << "a zoom that fits is applied and relabelled";
}

TEST_F(Plan, BasculeDeModeAbaisseLesDivisions) {
  image espace = rendu("click 535 415\n");
  EXPECT_EQ(bouton_div(espace), bouton_div(rendu(entre_div("80"))));
  // The same button toggles the mode, so the second click returns to the plane.
  image aller_retour = rendu("click 535 415\nclick 535 415\n");
  EXPECT_EQ(bouton_div(aller_retour), bouton_div(espace)) << "back in 2-D, 80 is kept";
  EXPECT_EQ(compte(espace, 15, 17, 37, 493, 383), 0) << "no axes in space mode";
}

// A constant gives a range of zero height, which has to be widened before it can be scaled. With
// 0..6, y = 3 is at 378 - 3 * 28 = 210; in the starting window it would be near row 160.
TEST_F(Plan, AutoYSurUneConstante) {
  image img = rendu("click 300 410\ntype T\nkey ENTER\nclick 300 435\ntype 3\nkey ENTER\n"
                   "click 582 25\n" + std::string(TRACER));
  // y from 0 to 6: the line y = 3 runs along row 210.
  for (int col : {30, 150, 255, 400, 480})
    EXPECT_EQ(img.pixel(col, 210), 4) << col;
  EXPECT_EQ(img.pixel(100, 378), 15) << "the x axis on the bottom edge";
}

TEST_F(Plan, AutoYSansAucuneValeur) {
  // The root has no value for any t, so the framing finds neither a minimum nor a maximum.
  image img = rendu("click 300 435\ntype SQRT(0-1)\nkey ENTER\nclick 582 25\n");
  EXPECT_EQ(img.pixel(100, 210), 15) << "-1e25..1e25 puts the x axis in the middle";
}

// 20000 divisions make the drawing last long enough for the press to land inside it. The curve
// starts at t = -10, y = -5, which is column 22, row 210 + 84 = 294; column 300 is near t = 1.9,
// so the press must come before that.
TEST_F(Plan, AnnulerEnCoursDeTrace) {
  std::string script = "click 570 180\ntype 20000\nkey ENTER\n"
                       "click 300 410\ntype T\nkey ENTER\n"
                       "click 300 435\ntype T/2\nkey ENTER\n" +
                       std::string(TRACER) + "wait 10\nmove 65 415\nwait 200\ndown\nup\n";
  rejeu r = joue(script, "--png fin.png");
  ASSERT_EQ(r.statut, 0) << "Annuler does not quit: " << r.erreurs;
  image img;
  ASSERT_TRUE(lit_png(r.dossier + "/fin.png", img));
  EXPECT_TRUE(pres_de(img, 22, 294, 4)) << "the start of the curve is drawn";
  EXPECT_EQ(compte(img, 4, 300, 37, 493, 383), 0) << "its end is not";
  EXPECT_EQ(zone(img, 10, 400, 120, 430), zone(rendu(""), 10, 400, 120, 430))
      << "the button reads Quitter again";
}

// These runs go through joue because rendu fails on any status but 0. In the last one the click on
// Quitter comes after ALT-X and must not turn the status back to 0.
TEST_F(Plan, QuitterEtAltX) {
  EXPECT_EQ(joue("click 65 415\n").statut, 0);
  EXPECT_EQ(joue("key ALT-X\n").statut, 1);
  EXPECT_EQ(joue("click 300 410\ntype T\nkey ENTER\nkey ALT-X\nclick 65 415\n").statut, 1);
}

}  // namespace

namespace {

// Equal bounds for t give a step of zero, so the drawing stays on one point and ends only with the
// press on the button at 65 415. The point (1, 1) is at column 255 + 23.3 and row 210 - 16.8.
TEST_F(Plan, PasNulRepeteJusquAAnnuler) {
  std::string script = "click 570 215\ntype 1\nkey ENTER\nclick 570 240\ntype 1\nkey ENTER\n"
                       "click 300 410\ntype T\nkey ENTER\nclick 300 435\ntype T\nkey ENTER\n"
                       "click 600 415\nwait 10\nmove 65 415\nwait 500\ndown\nup\n";
  rejeu r = joue(script, "--png fin.png");
  ASSERT_EQ(r.statut, 0) << r.erreurs;
  image img;
  ASSERT_TRUE(lit_png(r.dossier + "/fin.png", img));
  EXPECT_EQ(img.pixel(278, 193), 4) << "the one point (1, 1)";
}

}  // namespace

namespace {

TEST_F(Plan, EffacerEtOrthonorme) {
  image efface = rendu(std::string(FORMULES_RACINE) + TRACER + "click 570 375\n");
  EXPECT_EQ(compte(efface, 4, 17, 37, 493, 383), 0) << "the curve is gone";
  EXPECT_EQ(efface.pixel(100, 210), 15) << "the axes are back";
  image ortho = rendu("click 620 25\n");
  image tape = rendu("click 570 65\ntype -13.5\nkey ENTER\nclick 570 90\ntype 13.5\nkey ENTER\n");
  // The rectangle covers the labels of all four bounds, so it also shows that y kept its range.
  EXPECT_EQ(zone(ortho, 510, 55, 630, 155), zone(tape, 510, 55, 630, 155))
      << "x from -13.5 to 13.5, y unchanged";
}

TEST_F(Plan, AutoXEtAutoYAvantTracer) {
  // t over -10..10 is more than a full turn, so the curve reaches x = -3 and 3 and y = -1 and 1,
  // the values that must fall on the edges.
  image img = rendu("click 300 410\ntype 3*COS(T)\nkey ENTER\nclick 300 435\ntype SIN(T)\n"
                    "key ENTER\nclick 532 25\nclick 582 25\n" + std::string(TRACER));
  // Both directions framed to the ellipse: it touches the four edges.
  EXPECT_GT(compte(img, 4, 22, 42, 24, 378), 0);
  // Each strip is three pixels deep, which absorbs the rounding at the edge.
  EXPECT_GT(compte(img, 4, 486, 42, 488, 378), 0);
  EXPECT_GT(compte(img, 4, 22, 42, 488, 44), 0);
  EXPECT_GT(compte(img, 4, 22, 376, 488, 378), 0);
}

}  // namespace
