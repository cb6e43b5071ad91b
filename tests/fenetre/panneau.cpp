// The main panel's table, the labels that show the settings, and the grey
// ramp of the palette.
#include <gtest/gtest.h>

#include <cstring>

#include "app/vlt14.h"
#include "fenetre/fenetre.h"
#include "lbfonct/lbfonct.h"
#include "tests/fenetre/essai.h"

namespace {

using Panneau = Essai;
using Palette = Essai;

// A state is dirtied before initialise to show that the call rewrites the table rather than
// relying on its starting contents.
TEST_F(Panneau, TableInitiale) {
  bt[B_ORTHO].etat = 1;
  initialise();
  EXPECT_EQ(bt[0].x1, 23);
  for (int i = 1; i <= 23; i++) {
    EXPECT_LT(bt[i].x1, bt[i].x2) << i;
    EXPECT_LT(bt[i].y1, bt[i].y2) << i;
  }
  EXPECT_EQ(bt[B_TRACE].etat, 3);
  EXPECT_EQ(bt[B_ORTHO].etat, 0) << "every state back to its start";
  EXPECT_STREQ(bt[B_DIV].txt, "Div=500");
  EXPECT_STREQ(bt[B_INFO].txt, "VOLUTRA 1.4");
  EXPECT_STREQ(bt[B_Z].txt, "");
  EXPECT_EQ(bt[B_QUITTER].coul, rouge);
  // Entry limits of the fields: width / 9.
  EXPECT_EQ((bt[B_X].x2 - bt[B_X].x1) / 9, 41);
  // The division drops the remainder, so any width from 117 to 125 pixels gives 13 characters.
  EXPECT_EQ((bt[B_XMIN].x2 - bt[B_XMIN].x1) / 9, 13);
}

// Four significant digits, in the manner of %g: 9999 fits as it is, while 12346 needs five and
// becomes 1.235e+04. On the small side 0.0001 is still written out and 1e-05 is not.
TEST_F(Panneau, NombresEnQuatreChiffres) {
  struct { float v; const char* texte; } cas[] = {
      {0.5f, "0.5"},      {-10.f, "-10"},       {1e6f, "1e+06"},   {12346.f, "1.235e+04"},
      {9999.f, "9999"},   {0.0001f, "0.0001"},  {1e-5f, "1e-05"},  {0.f, "0"},
      {-8.f, "-8"},       {13.5f, "13.5"},      {1e25f, "1e+25"},  {-14.814815f, "-14.81"},
  };
  for (auto& c : cas) {
    char s[40];
    nombre_g(c.v, 4, s, sizeof s);
    EXPECT_STREQ(s, c.texte);
  }
}

TEST_F(Panneau, EtiquettesDesBornes) {
  initialise();
  // The labels do not follow these globals by themselves; MAJ_FEN, and MAJ_TU for t and u, must be
  // called after each change.
  fen_x1 = 0.5f, fen_x2 = 1e6f, fen_y1 = -10, fen_y2 = 12;
  MAJ_FEN(0);
  EXPECT_STREQ(bt[B_XMIN].txt, "Xmin=0.5");
  EXPECT_STREQ(bt[B_XMAX].txt, "Xmax=1e+06");
  EXPECT_STREQ(bt[B_YMIN].txt, "Ymin=-10");
  EXPECT_STREQ(bt[B_YMAX].txt, "Ymax=12");
  t_min = -3.14159f, t_max = 100, u_min = -1e-7f, u_max = 0;
  MAJ_TU(0);
  EXPECT_STREQ(bt[B_TMIN].txt, "tmin=-3.142");
  EXPECT_STREQ(bt[B_TMAX].txt, "tmax=100");
  EXPECT_STREQ(bt[B_UMIN].txt, "umin=-1e-07");
  EXPECT_STREQ(bt[B_UMAX].txt, "umax=0");
  // A value whose form is as long as it gets still fits the label.
  fen_x1 = -3.4e38f;
  MAJ_FEN(0);
  EXPECT_STREQ(bt[B_XMIN].txt, "Xmin=-3.4e+38");
}

TEST_F(Panneau, ModeDeRenduEtDivisions) {
  initialise();
  // Row order matters: the last row expects the label left by the row before it. The accented
  // letter is an octal escape because that stops after three digits, whereas a hexadecimal one
  // would also swallow the following e.
  struct { int dessin, pas; const char* mode; const char* div; } cas[] = {
      {0, 80, "Fil de fer", "Div=80"},
      {1, 5, "Faces cach\202es", "Div=5"},
      {2, 500, "Facettes", "Div=500"},
      {7, -7, "Facettes", "Div=-7"},  // another value leaves the label alone
  };
  for (auto& c : cas) {
    dessin = c.dessin;
    pas = c.pas;
    DESS_PAS(0);
    EXPECT_STREQ(bt[B_DESSIN].txt, c.mode);
    EXPECT_STREQ(bt[B_DIV].txt, c.div);
  }
  // Both are globals, so the last row's 7 and -7 would otherwise outlive this test.
  dessin = 0;
  pas = 500;
}

TEST_F(Palette, RampeDeGris) {
  // Listed rather than computed because the steps are uneven: 6 each, except 5 from index 8 to 9
  // (23 to 28) and from 13 to 14 (52 to 57).
  const int niveaux[] = {5, 11, 17, 23, 28, 34, 40, 46, 52, 57, 63};
  for (int i = 5; i <= 15; i++)
    EXPECT_EQ(niveau_gris(i), niveaux[i - 5]) << "index " << i;
}

}  // namespace
