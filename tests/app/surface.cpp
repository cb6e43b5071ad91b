// Surfaces: the grid, the projection, the box repair, the depth sort with its
// order of equal keys, the drawing in the three modes, the same pixels and
// framing as the plain long double computation of tests/app/reference.h.
#include <gtest/gtest.h>

#include "tests/app/essai.h"
#include "tests/app/reference.h"
#include "tests/ecran_neuf.h"

#include <cstring>
#include <vector>

#include "app/vlt14.h"
#include "eval/eval.h"
#include "fenetre/fenetre.h"
#include "lbfonct/lbfonct.h"
#include "plateforme/hote.h"

namespace {

struct Surface : Essai {
  void SetUp() override {
    Essai::SetUp();
    ecran_neuf();
    dimension = 3;
    fenetre(-10, -10, 10, 10);
    t_min = u_min = -10;
    t_max = u_max = 10;
    pas = 10;
    dessin = 0;
    }
  static void plan() { dessine_facettes("x(t,u)=T", "y(t,u)=U", "z(t,u)=0"); }
  static constexpr const char* TORE[3] = {"x(t,u)=(3+COS(U))*COS(T)", "y(t,u)=(3+COS(U))*SIN(T)",
                                          "z(t,u)=SIN(U)"};
  static std::vector<unsigned char> copie_ecran() {
    return std::vector<unsigned char>(&ecran[0][0], &ecran[0][0] + ECRAN_L * ECRAN_H);
  }
};

using Tri = Essai;

TEST_F(Tri, OrdreDesClesEgales) {
  struct { std::vector<unsigned short> cles; std::vector<int> ordre; } cas[] = {
      {{5, 5}, {1, 0}},
      {{5, 5, 5}, {2, 1, 0}},
      {{3, 1, 2}, {1, 2, 0}},
      {{2, 1, 2, 1}, {1, 3, 2, 0}},
      {{1, 2, 3, 4}, {0, 1, 2, 3}},
  };
  for (auto& c : cas) {
    for (size_t k = 0; k < c.cles.size(); k++) {
      tab[k].x = c.cles[k];
      tab[k].i = static_cast<unsigned char>(k);
      tab[k].j = static_cast<unsigned char>(100 + k);
    }
    sort(0, static_cast<unsigned>(c.cles.size() - 1));
    for (size_t k = 0; k < c.cles.size(); k++) {
      EXPECT_EQ(tab[k].i, c.ordre[k]) << "position " << k << " of case " << c.cles.size();
      EXPECT_EQ(tab[k].j, 100 + c.ordre[k]) << "fields move together";
    }
  }
}

TEST_F(Tri, GrandeTableTriee) {
  const unsigned n = 6400;
  for (unsigned k = 0; k < n; k++)
    tab[k].x = static_cast<unsigned short>((k * 7919u) % 613u);
  sort(0, n - 1);
  for (unsigned k = 1; k < n; k++)
    ASSERT_LE(tab[k - 1].x, tab[k].x) << k;
}

TEST_F(Surface, GrilleEtProjection) {
  nbr = 10;
  EXPECT_EQ(t_de(0), -10);
  EXPECT_EQ(t_de(5), 0);
  EXPECT_EQ(t_de(10), 10);
  EXPECT_EQ(u_de(10), 10);
  EXPECT_EQ(xecran(0, 0), 255);
  EXPECT_EQ(yecran(0, 0, 0), 210);
  EXPECT_EQ(xecran(1, 1), xecran(0, 0));
  EXPECT_EQ(yecran(1, 1, 1), yecran(0, 0, 0));
  EXPECT_EQ(xecran(2, 0), xecran(0, -2));
  EXPECT_LT(xecran(2, 0), xecran(0, 2));
  EXPECT_GT(xecran(-10, 10), 491);
  EXPECT_EQ(xecran(-1e30f, 1e30f), 32767) << "saturates";
}

TEST_F(Surface, ReparationDeLaBoite) {
  struct { float bas, haut, ebas, ehaut; } cas[] = {
      {3, 3, 0, 6}, {-2, -2, -4, 0}, {0, 0, -10, 10}, {1, 5, 1, 5}, {5, 1, 5, 1},
  };
  for (auto& c : cas) {
    xmin = c.bas, xmax = c.haut;
    ymin = 1, ymax = 2;
    zmin = zmax = 0;
    verif();
    EXPECT_EQ(xmin, c.ebas);
    EXPECT_EQ(xmax, c.ehaut);
    EXPECT_EQ(ymin, 1);
    EXPECT_EQ(zmax, 10);
  }
}

TEST_F(Surface, CouleursDeContour) {
  struct { int color, mode, attendu; } cas[] = {
      {10, 2, 11}, {5, 2, 15}, {14, 2, 6}, {15, 2, 5}, {7, 0, 7}, {10, 1, 10},
  };
  for (auto& c : cas)
    EXPECT_EQ(contour(c.color, c.mode), c.attendu) << c.color << " mode " << c.mode;
}

TEST_F(Surface, PlanCleesEtOrdre) {
  dessin = 2;
  plan();
  EXPECT_EQ(xmin, -10);
  EXPECT_EQ(xmax, 10);
  EXPECT_EQ(zmin, -10) << "flat z widened";
  EXPECT_EQ(zmax, 10);
  EXPECT_EQ(tab[0].i, 1);
  EXPECT_EQ(tab[0].j, 1);
  EXPECT_NEAR(tab[0].x, 2.4 * 65500 / 12, 2);
  EXPECT_EQ(tab[99].i, 10);
  EXPECT_EQ(tab[99].j, 10);
  EXPECT_NEAR(tab[99].x, 9.6 * 65500 / 12, 2);
  // Facet (1, 1) is the far diamond around (255, 56), shade 7; facet (10, 10)
  // the near one around (255, 372), shade 13.
  EXPECT_EQ(ecran[56][255], 7);
  EXPECT_EQ(ecran[372][255], 13);
  EXPECT_STREQ(bt[B_QUITTER].txt, "Quitter");
}

TEST_F(Surface, FilDeFerDansLOrdreDeLaTable) {
  dessin = 0;
  plan();
  EXPECT_EQ(tab[0].i, 1);
  EXPECT_EQ(tab[0].j, 1);
  EXPECT_EQ(tab[1].i, 1);
  EXPECT_EQ(tab[1].j, 2) << "u outer, t inner, unsorted";
  EXPECT_EQ(ecran[56][255], 0) << "no fill";
}

// Each grid point evaluated and projected once draws what every corner
// evaluated and projected again at each use draws.
TEST_F(Surface, SommetsReutilisesMemeImage) {
  pas = 40;
  for (int mode : {0, 1, 2}) {
    dessin = mode;
    restore(bt, B_TRACE);
    dessine_facettes(TORE[0], TORE[1], TORE[2]);
    std::vector<unsigned char> image = copie_ecran();
    dessine_reference(TORE[0], TORE[1], TORE[2], true);
    EXPECT_TRUE(image == copie_ecran()) << "mode " << mode;
  }
}

// What a drawing leaves behind: the screen, the facet table and the sort's
// globals.
struct trace_surface {
  std::vector<unsigned char> ecran;
  std::vector<unsigned char> table;
  unsigned short xs, ys;
};

static trace_surface releve() {
  trace_surface r;
  r.ecran.assign(&ecran[0][0], &ecran[0][0] + ECRAN_L * ECRAN_H);
  const unsigned char* t = reinterpret_cast<const unsigned char*>(tab);
  r.table.assign(t, t + sizeof tab);
  r.xs = xs, r.ys = ys;
  return r;
}

// The program's drawing within the box, from a cleared plot area and table.
static trace_surface dessine(const char* const f[3], const float boite[6]) {
  xmin = boite[0], xmax = boite[1], ymin = boite[2], ymax = boite[3];
  zmin = boite[4], zmax = boite[5];
  restore(bt, B_TRACE);
  std::memset(tab, 0, sizeof tab);
  xs = ys = 0;
  dessine_facettes(f[0], f[1], f[2]);
  return releve();
}

static trace_surface reference(const char* const f[3], bool reevalue) {
  dessine_reference(f[0], f[1], f[2], reevalue);
  return releve();
}

static void compare(const trace_surface& a, const trace_surface& b) {
  EXPECT_TRUE(a.ecran == b.ecran) << "screen";
  EXPECT_TRUE(a.table == b.table) << "facet table";
  EXPECT_EQ(a.xs, b.xs);
  EXPECT_EQ(a.ys, b.ys);
}

// The window and box autoz set against those of the reference samples.
static void compare_cadre(const char* nom, const char* const f[3]) {
  autoz(f[0], f[1], f[2]);
  const float programme[10] = {xmin, xmax, ymin, ymax, zmin, zmax,
                               fen_x1, fen_x2, fen_y1, fen_y2};
  const cadre_ref c = cadre_reference(f[0], f[1], f[2]);
  const float boite[6] = {xmin, xmax, ymin, ymax, zmin, zmax};
  fenetre(c.x1, c.y1, c.x2, c.y2);
  const float attendu[10] = {c.boite[0], c.boite[1], c.boite[2], c.boite[3], c.boite[4],
                             c.boite[5], fen_x1, fen_x2, fen_y1, fen_y2};
  EXPECT_EQ(std::memcmp(programme, attendu, sizeof attendu), 0) << nom << ": the framing";
  xmin = boite[0], xmax = boite[1], ymin = boite[2], ymax = boite[3];
  zmin = boite[4], zmax = boite[5];
}

// Grid points projected once, in double where the bound proves it, draw what
// raw values projected at every corner in long double draw, and what
// corners evaluated at every use draw (fewer divisions: that is slow), byte
// for byte; the framing frames as the samples in long double do. Cases:
// closed surfaces, overlapping folds (equal keys), holes where a formula has
// no value, coordinates far beyond the window or far below a pixel, each in
// the three modes over a range of divisions.
TEST_F(Surface, ProjectionUniqueMemeImage) {
  const float PI2 = 6.2831853f, PI_2 = 1.5707963f;
  const struct {
    const char* nom;
    const char* f[3];
    float t1, t2, u1, u2;
    bool cadre;             // framed by autoz (and AutoY on), else the window:
    float x1, y1, x2, y2;
  } cas[] = {
      {"torus", {"x(t,u)=(3+COS(U))*COS(T)", "y(t,u)=(3+COS(U))*SIN(T)", "z(t,u)=SIN(U)"},
       0, PI2, 0, PI2, true, 0, 0, 0, 0},
      {"sphere", {"x(t,u)=COS(T)*COS(U)", "y(t,u)=SIN(T)*COS(U)", "z(t,u)=SIN(U)"},
       0, PI2, -PI_2, PI_2, true, 0, 0, 0, 0},
      {"saddle", {"x(t,u)=T", "y(t,u)=U", "z(t,u)=T*T-U*U"}, -2, 2, -2, 2, true, 0, 0, 0, 0},
      {"folded planes", {"x(t,u)=ABS(T)", "y(t,u)=U", "z(t,u)=ABS(U)"}, -3, 3, -3, 3, false,
       -10, -10, 10, 10},
      {"dome with a hole", {"x(t,u)=T", "y(t,u)=U", "z(t,u)=SQRT(4-T*T-U*U)"}, -3, 3, -3, 3,
       true, 0, 0, 0, 0},
      {"poles", {"x(t,u)=T", "y(t,u)=LN(T*U)", "z(t,u)=1/T"}, -2, 2, -2, 2, false, -10, -10,
       10, 10},
      {"overflowing", {"x(t,u)=T", "y(t,u)=U", "z(t,u)=EXP(T*T*U)"}, -10, 10, -10, 10, false,
       -10, -10, 10, 10},
      {"huge", {"x(t,u)=T*1E30", "y(t,u)=U*1E30", "z(t,u)=T*U*1E30"}, -3, 3, -3, 3, true, 0, 0,
       0, 0},
      {"huge in a small window", {"x(t,u)=T*1E30", "y(t,u)=COS(U)*1E35", "z(t,u)=T*U"}, -3, 3,
       -3, 3, false, -10, -10, 10, 10},
      {"tiny", {"x(t,u)=T/1E30", "y(t,u)=U/1E30", "z(t,u)=(T+U)/1E35"}, -3, 3, -3, 3, true,
       0, 0, 0, 0},
      {"tiny in a large window", {"x(t,u)=T/1E30", "y(t,u)=U", "z(t,u)=T*U/1E20"}, -3, 3, -3,
       3, false, -1e30f, -1e30f, 1e30f, 1e30f},
  };
  for (const auto& c : cas) {
    t_min = c.t1, t_max = c.t2, u_min = c.u1, u_max = c.u2;
    bt[B_AUTOY].etat = c.cadre ? 1 : 0;
    pas = 80;
    if (c.cadre)
      compare_cadre(c.nom, c.f);
    else
      fenetre(c.x1, c.y1, c.x2, c.y2);
    const float boite[6] = {xmin, xmax, ymin, ymax, zmin, zmax};
    for (int mode : {FIL_DE_FER, FACES_CACHEES, FACETTES})
      for (int p : {1, 2, 3, 7, 16, 33, 79, 80}) {
        SCOPED_TRACE(testing::Message() << c.nom << ", mode " << mode << ", " << p << " divisions");
        dessin = mode;
        pas = p;
        trace_surface programme = dessine(c.f, boite);
        compare(programme, reference(c.f, false));
        if (p <= 16)
          compare(programme, reference(c.f, true));
      }
  }
}

TEST_F(Surface, DivisionsSousUnNeDessinentRien) {
  for (int p : {0, -5}) {
    pas = p;
    restore(bt, B_TRACE);
    std::vector<unsigned char> avant = copie_ecran();
    plan();
    EXPECT_TRUE(avant == copie_ecran()) << p;
  }
}

TEST_F(Surface, CadrageDuPlan) {
  autoz("x(t,u)=T", "y(t,u)=U", "z(t,u)=0");
  EXPECT_NEAR(fen_x1, -17.32, 0.01);
  EXPECT_NEAR(fen_x2, 17.32, 0.01);
  EXPECT_EQ(fen_y1, -10);
  EXPECT_EQ(fen_y2, 10);
  EXPECT_EQ(xmin, -10);
  EXPECT_EQ(ymax, 10);
  EXPECT_EQ(zmin, 0);
  EXPECT_EQ(zmax, 0);
  EXPECT_STREQ(bt[B_XMIN].txt, "Xmin=-17.32");
  autoz("x(t,u)=T+U", "y(t,u)=T+U", "z(t,u)=T");
  EXPECT_EQ(fen_x1, -10) << "X = 0 everywhere, widened";
  EXPECT_EQ(fen_x2, 10);
}

TEST_F(Surface, CadrageSansFormuleZNeFaitRien) {
  fen_x1 = -3;
  autoz("x(t,u)=T", "y(t,u)=U", "z(t,u)=");
  EXPECT_EQ(fen_x1, -3);
}

TEST_F(Surface, IntervalleInverseAvecAutoY) {
  t_min = 10, t_max = -10;
  bt[B_AUTOY].etat = 1;
  dessin = 2;
  autoz("x(t,u)=T", "y(t,u)=U", "z(t,u)=0");
  EXPECT_EQ(fen_x1, -1e25f);
  EXPECT_EQ(fen_y2, 1e25f);
  plan();
  EXPECT_EQ(t_min, -10) << "swapped when drawn";
  EXPECT_STREQ(bt[B_TMIN].txt, "tmin=-10");
  EXPECT_NE(ecran[210][255], 0) << "the surface is a dot in the middle";
  EXPECT_EQ(ecran[200][255], 0);
}

// A range of zero width, or one whose step (0.125 with 80 divisions) no
// longer moves 1e7 in single precision, is sampled at its first value only:
// the box holds that value, widened; the drawing still keeps every facet of
// the grid; the framing is that of the one line sampled, X = (U - T) * 0.866
// and Y = -(T + U) / 2 for the plane.
TEST_F(Surface, IntervallesVidesEtEtroitsSeTerminent) {
  struct {
    float t1, t2, u1, u2;
    float xbas, xhaut, ybas, yhaut;  // box after the drawing
    float x1, x2, y1, y2, ecart;     // window after the framing
  } cas[] = {
      {3, 3, -10, 10, 0, 6, -10, 10, -13 * 0.866f, 7 * 0.866f, -6.5f, 3.5f, 0.001f},
      {-10, 10, 3, 3, -10, 10, 0, 6, -7 * 0.866f, 13 * 0.866f, -6.5f, 3.5f, 0.001f},
      {1e7f, 1e7f + 10, -10, 10, 0, 2e7f, -10, 10,
       -(1e7f + 10) * 0.866f, -(1e7f - 10) * 0.866f, -5000005, -4999995, 1},
  };
  pas = 80;
  const int n = 80 * 80;
  for (auto& c : cas) {
    t_min = c.t1, t_max = c.t2, u_min = c.u1, u_max = c.u2;
    std::memset(tab, 0, sizeof tab);
    plan();
    EXPECT_EQ(xmin, c.xbas) << c.t1 << " " << c.u1;
    EXPECT_EQ(xmax, c.xhaut) << c.t1 << " " << c.u1;
    EXPECT_EQ(ymin, c.ybas) << c.t1 << " " << c.u1;
    EXPECT_EQ(ymax, c.yhaut) << c.t1 << " " << c.u1;
    EXPECT_EQ(zmin, -10) << c.t1 << " " << c.u1;
    EXPECT_EQ(tab[n - 1].i, 80) << "the last facet of the grid drawn";
    EXPECT_EQ(tab[n - 1].j, 80);
    autoz("x(t,u)=T", "y(t,u)=U", "z(t,u)=0");
    EXPECT_NEAR(fen_x1, c.x1, c.ecart) << c.t1 << " " << c.u1;
    EXPECT_NEAR(fen_x2, c.x2, c.ecart) << c.t1 << " " << c.u1;
    EXPECT_NEAR(fen_y1, c.y1, c.ecart) << c.t1 << " " << c.u1;
    EXPECT_NEAR(fen_y2, c.y2, c.ecart) << c.t1 << " " << c.u1;
  }
}

}  // namespace
