// Space mode from outside: the torus framed and drawn in the three modes, and
// a drawing cancelled half way.
#include <gtest/gtest.h>

#include "rejeu.h"
#include "tests/couche.h"

namespace {

using Espace = Couche;

struct Tore : Couche {
  static image fil, faces, facettes;
  static void SetUpTestSuite() {
    std::string script = std::string(TORE) + TRACER + "snap fil.png\n" + MODE_SUIVANT + TRACER +
                         "snap faces.png\n" + MODE_SUIVANT + TRACER + "snap facettes.png\n";
    rejeu r = joue(script);
    ASSERT_EQ(r.statut, 0) << r.erreurs;
    ASSERT_TRUE(lit_png(r.dossier + "/fil.png", fil));
    ASSERT_TRUE(lit_png(r.dossier + "/faces.png", faces));
    ASSERT_TRUE(lit_png(r.dossier + "/facettes.png", facettes));
  }
};
image Tore::fil, Tore::faces, Tore::facettes;

TEST_F(Tore, CadreParAutoY) {
  // The framing puts the extreme points on the edges of the projection
  // rectangle, columns 19 and 491, rows 39 and 381.
  for (const image* img : {&fil, &faces, &facettes}) {
    EXPECT_EQ(compte(*img, 0, 18, 38, 18, 382), 345) << "nothing left of column 19";
    EXPECT_LT(compte(*img, 0, 19, 37, 21, 383), 3 * 347) << "something on it";
    EXPECT_EQ(img->pixel(255, 205), 0) << "the hole";
    EXPECT_EQ(img->pixel(30, 45), 0) << "outside, top left";
  }
}

TEST_F(Tore, TroisRendus) {
  // Facets: every pixel of the body is a grey of the ramp, none black.
  EXPECT_GE(facettes.pixel(255, 100), 5);
  EXPECT_EQ(compte(facettes, 0, 200, 80, 310, 120), 0);
  // Hidden faces: black faces between grey outlines.
  EXPECT_GT(compte(faces, 0, 200, 80, 310, 120), 1000);
  EXPECT_LT(compte(faces, 0, 200, 80, 310, 120), 110 * 41);
  // The wire frame shows the far side through the near one: more lines.
  EXPECT_LT(compte(fil, 0, 200, 80, 310, 120), compte(faces, 0, 200, 80, 310, 120));
}

TEST_F(Espace, AnnulerEnCoursDeDessin) {
  std::string script = std::string(TORE) + MODE_SUIVANT + MODE_SUIVANT + TRACER +
                       "wait 10\nmove 65 415\nwait 1500\ndown\nup\n";
  rejeu r = joue(script, "--png fin.png");
  ASSERT_EQ(r.statut, 0) << "Annuler does not quit: " << r.erreurs;
  image img;
  ASSERT_TRUE(lit_png(r.dossier + "/fin.png", img));
  // Far facets come first: the back of the torus is painted, the front not.
  EXPECT_GE(img.pixel(255, 60), 5);
  EXPECT_EQ(compte(img, 0, 200, 330, 310, 360), 111 * 31);
}

}  // namespace
