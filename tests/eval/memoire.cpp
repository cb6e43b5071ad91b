// The function results that calcul remembers against the walk of the tree,
// which remembers nothing: for every sample of a surface's grid (u outer, t
// inner) and of its framing (t outer, u inner), over formulas that fault
// somewhere, the same flag, and with a clear flag the same value bits.
#include <cfloat>  // FLT_MAX, FLT_MIN, FLT_TRUE_MIN
#include <cmath>   // INFINITY, NAN
#include <cstring> // memcmp
#include <vector>

#include "outils.h"

namespace {

// Three formulas evaluated at each sample, as the three of a surface.
struct surface {
  const char* f[3];
};

const surface surfaces[] = {
  {{"(3+COS(U))*COS(T)", "(3+COS(U))*SIN(T)", "SIN(U)"}},
  // Domain errors, singularities and results beyond single precision, for
  // some samples of each row and column.
  {{"SQRT(T)+LN(U)", "ACOS(T/4)*ASIN(U/3)", "LOG(T*U)"}},
  {{"EXP(T*30)", "CH(U*40)+SH(T*40)", "TAN(T)/COS(U)"}},
  {{"1/SIN(T)", "TH(T/U)", "ATAN(1/(T-U))"}},
  // Signed zeros: SIN keeps the sign, and T*(0-1) is -0 at T = 0.
  {{"SIN(T*(0-1))", "SIN(0-T)", "FLOOR(T)*CEIL(U)+ABS(T-U)"}},
  // Arguments that underflow to subnormals, and a result that does.
  {{"COS((T*0.0000000001)^4)", "EXP((U*0.0000000001)^4)+SIN(U*T)", "EXP(T*25)*EXP(U*25)"}},
  // A function of a function, the power with a function as its exponent,
  // the same function twice on one argument.
  {{"SIN(COS(SIN(T)))", "(T*T+1)^COS(U)", "COS(T)*COS(T)-SIN(U)^2"}},
  // Powers, those by a constant exponent remembered: domain errors, a
  // singularity at 0, overflow; the square, which is a product.
  {{"(T-1)^0.5", "U^3+T^(0-1)", "(T*U)^1.5+(T+U)^2"}},
  // Divisions by zero of every kind, a fault before a function call.
  {{"T/(U-U)", "EXP(T)/T", "(0*T)/(0*T)+SQRT(1/(T-U))"}},
  // A subnormal constant faults everywhere; infinite parameters go
  // straight into functions, some of which give a finite value.
  {{"T+0.0000000000000000000000000000000000000000001", "EXP(T)+ATAN(U)",
    "TH(T)+EXP(0-U)"}},
  // Results that are subnormal: a fault below the root, none at it.
  {{"(T*0.0000000001)^4", "(U*0.0000000001)^4+1", "EXP(T*(0-90))"}},
  // More function nodes than remember: the last ones call every time.
  {{"SIN(COS(SIN(COS(SIN(COS(SIN(COS(SIN(COS(T))))))))))", "T", "U"}},
  // A formula that did not parse faults at every sample.
  {{"COS(T", "PTR(U)", "SIN(T)+"}},
};

// The parameters of a grid from bas to haut in n divisions, as the drawing
// computes them, then values that fault or sit on an edge.
std::vector<float> parametres(float bas, float haut, int n) {
  std::vector<float> v;
  for (int j = 0; j <= n; j++)
    v.push_back(static_cast<float>(j * (static_cast<long double>(haut) - bas) / n + bas));
  const float bords[] = {0.0f, -0.0f, FLT_MIN, -FLT_MIN, FLT_TRUE_MIN, 1e-39f, 1,
                         -1, FLT_MAX, -FLT_MAX, INFINITY, -INFINITY, NAN, -NAN};
  v.insert(v.end(), bords, bords + sizeof bords / sizeof bords[0]);
  return v;
}

// Counts the samples, and those that faulted in some formula, so that the
// test shows it went through both kinds.
struct bilan {
  long points = 0, fautes = 0;
};

// One sample: each formula through calcul, then walked, from a clear flag.
void compare(arbre* const a[3], float t, float u, bilan& b) {
  setvar('T', t);
  setvar('U', u);
  for (int k = 0; k < 3; k++) {
    init_erreur();
    float v = calcul(a[k]->racine);
    int e = eval_erreur;
    init_erreur();
    float w = calcul_arbre(a[k]->racine);
    b.points++;
    b.fautes += e;
    ASSERT_EQ(e, eval_erreur) << a[k]->texte << " T=" << t << " U=" << u;
    if (e == 0) {
      ASSERT_EQ(std::memcmp(&v, &w, sizeof v), 0) << a[k]->texte << " T=" << t << " U=" << u;
    }
  }
}

} // namespace

TEST_F(Moteur, ResultatsRetenusCommeLArbre) {
  const std::vector<float> ts = parametres(-4, 4, 80), us = parametres(3, -2, 80);
  // A row longer than a memory: it fills before the row's end.
  const std::vector<float> long_t = parametres(-4, 4, 700);
  bilan b;
  for (const surface& s : surfaces) {
    arbre x(s.f[0]), y(s.f[1]), z(s.f[2]);
    arbre* const a[3] = {&x, &y, &z};
    for (float u : us) // the grid
      for (float t : ts)
        compare(a, t, u, b);
    for (float t : ts) // the framing
      for (float u : us)
        compare(a, t, u, b);
    for (int i = 0; i < 3; i++)
      for (float t : long_t)
        compare(a, t, us[static_cast<size_t>(i)], b);
    if (HasFatalFailure())
      return;
  }
  EXPECT_GT(b.fautes, b.points / 20);
  EXPECT_LT(b.fautes, b.points / 2);
}

// A tree parsed after others were freed takes their place: it must not find
// their results. Each formula is one function of T over the same T.
TEST_F(Moteur, UnArbreNeufNeRetientRien) {
  const char* const formules[] = {"COS(T)", "SIN(T)", "EXP(T)", "SQRT(T)", "ABS(T)",
                                  "FLOOR(T)", "ATAN(T)", "TH(T)", "CEIL(T)", "LN(T)"};
  for (int tour = 0; tour < 3; tour++)
    for (const char* f : formules) {
      arbre a(f);
      for (float t : {0.5f, 2.0f, 0.5f}) {
        setvar('T', t);
        init_erreur();
        float v = calcul(a.racine);
        init_erreur();
        float w = calcul_arbre(a.racine);
        EXPECT_EQ(std::memcmp(&v, &w, sizeof v), 0) << f << " T=" << t;
      }
    }
}
