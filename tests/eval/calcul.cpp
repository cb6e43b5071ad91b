// Evaluation: values, the faults that raise the flag and those that do not,
// the flag's life across calls, nodes no parse makes, the variables, and the
// two hooks a fault can come through.
#include <cfloat>  // FLT_MIN
#include <cmath>
#include <csignal> // raise, signal, SIGFPE
#include <cstring> // memcmp

#include "outils.h"

struct cas_valeur {
  const char* texte;
  float t, u;
  float valeur;  // not read when the flag is expected
  int erreur;
};

static void verifie(const cas_valeur& c) {
  arbre a(c.texte);
  ASSERT_EQ(a.erreur, 0) << c.texte;
  setvar('T', c.t);
  setvar('U', c.u);
  init_erreur();
  float v = calcul(a.racine);
  EXPECT_EQ(eval_erreur, c.erreur) << c.texte << " T=" << c.t;
  if (c.erreur == 0) {
    EXPECT_FLOAT_EQ(v, c.valeur) << c.texte << " T=" << c.t;
  }
  // The walk of the tree agrees with its flat layout, to the bit.
  int erreur = eval_erreur;
  init_erreur();
  float w = calcul_arbre(a.racine);
  EXPECT_EQ(eval_erreur, erreur) << c.texte;
  if (erreur == 0) {
    EXPECT_EQ(std::memcmp(&v, &w, sizeof v), 0) << c.texte;
  }
}

// Values that read without fault, the groupings of the language included.
TEST_F(Moteur, Valeurs) {
  const cas_valeur cas[] = {
    {"T-T", 5, 0, 0, 0},
    {"(0-2)^2", 0, 0, 4, 0},
    {"EXP(80)", 0, 0, static_cast<float>(std::exp(80.0)), 0},
    {"A+T", 2, 0, 2, 0},
    {"COSH(T)", 1.5f, 0, 1, 0},
    {"LOG10(T)", 7, 0, 1, 0},
    {"1E-5", 0, 0, -4, 0},
    {"8-4-2", 0, 0, 6, 0},
    {"8/4/2", 0, 0, 4, 0},
    {"8/4*2", 0, 0, 1, 0},
    {"2^3^2", 0, 0, 512, 0},
    {"8-4+2", 0, 0, 6, 0},
    {"-T-1", 3, 0, -2, 0},
    {"-T^2", 3, 0, -9, 0},
    {"2*T+1", 3, 0, 7, 0},
    {"(T+1)*(T-1)", 3, 0, 8, 0},
    {"T^(-2)", 2, 0, 0.25f, 0},
    {"T^2", -1.7f, 0, static_cast<float>(std::pow(-1.7f, 2.0)), 0},
    {"T^3", -1.7f, 0, static_cast<float>(std::pow(-1.7f, 3.0)), 0},
    {"SIN(T)^2+COS(U)^3", 1, 2,
     static_cast<float>(std::pow(static_cast<float>(std::sin(1.0)), 2.0) +
                        std::pow(static_cast<float>(std::cos(2.0)), 3.0)), 0},
    {"E", 0, 0, 2.7182817f, 0},
    {"PI", 0, 0, 3.1415927f, 0},
    {"T", 1e-40f, 0, 1e-40f, 0},           // no operation reads it
    {"T*T", 1e-20f, 0, 1e-40f, 0},         // underflow is no fault
    {"T*T", 1e-30f, 0, 0, 0},
    {"EXP(0-100)", 0, 0, static_cast<float>(std::exp(-100.0)), 0},
    {"10^38", 0, 0, 1e38f, 0},
  };
  for (const cas_valeur& c : cas)
    verifie(c);
}

// Faults of arithmetic and errors the math functions report.
TEST_F(Moteur, FautesDeCalcul) {
  const cas_valeur cas[] = {
    {"1/(T-T)", 5, 0, 0, 1},
    {"0/0", 0, 0, 0, 1},
    {"SQRT(0-1)", 0, 0, 0, 1},
    {"(0-8)^(1/3)", 0, 0, 0, 1},
    {"EXP(100)", 0, 0, 0, 1},     // beyond single precision
    {"EXP(1000)", 0, 0, 0, 1},    // beyond double precision
    {"EXP(0-1000)", 0, 0, 0, 1},  // the library reports an underflow
    {"LN(0)", 0, 0, 0, 1},
    {"LN(0-1)", 0, 0, 0, 1},
    {"LOG(0)", 0, 0, 0, 1},
    {"ACOS(2)", 0, 0, 0, 1},
    {"ASIN(0-2)", 0, 0, 0, 1},
    {"0^(0-1)", 0, 0, 0, 1},
    {"10^(0-400)", 0, 0, 0, 1},   // the library reports an underflow
    {"CH(100)", 0, 0, 0, 1},
    {"SH(1000)", 0, 0, 0, 1},
    {"10^40", 0, 0, 0, 1},
    {"T*T", 1e20f, 0, 0, 1},
    {"T+0", 1e-40f, 0, 0, 1},     // subnormal operand
    {"0*T", 1e-40f, 0, 0, 1},
    {"ABS(T)", 1e-40f, 0, 0, 1},
    {"2^T", 1e-40f, 0, 0, 1},
    {"T^2", 1e-40f, 0, 0, 1},
    {"T^2", 1e20f, 0, 0, 1},
    {"(T*T)*1", 1e-20f, 0, 0, 1},
    {"PTR(T)", 0, 0, 0, 1},
  };
  for (const cas_valeur& c : cas)
    verifie(c);
}

// Results that are zero, subnormal, infinite or NaN, at the root, under it
// and before a function call: the run tests them again exactly, and only
// those the walk faults on raise the flag.
TEST_F(Moteur, ResultatsDouteux) {
  const float c3 = static_cast<float>(std::cos(3.0));
  const cas_valeur cas[] = {
    {"T-T", 5, 0, 0, 0},
    {"(T-T)+1", 5, 0, 1, 0},
    {"COS(T-T)", 5, 0, 1, 0},
    {"(T-T)*(U-U)+COS(T)", 3, 2, c3, 0},
    {"FLOOR(T)*CEIL(T)+COS(U)", 0.5f, 3, c3, 0},
    {"SIN(T)+1", 0, 0, 1, 0},
    {"T*T", 1e-20f, 0, 1e-40f, 0},          // subnormal at the root
    {"T*T+COS(U)", 1e-20f, 3, 0, 1},        // read, before a call
    {"COS(T*T)", 1e-20f, 0, 0, 1},
    {"EXP(T)+COS(U)", -100, 3, 0, 1},       // a subnormal value of a function
    {"1/(T*T)", 1e20f, 0, 0, 1},            // infinite, then hidden
    {"COS(1/(T*T))", 1e20f, 0, 0, 1},
    {"(T*T)*0+2", 1e20f, 0, 0, 1},          // NaN
    {"U/(T-T)+COS(U)", 1, 3, 0, 1},         // a division by zero before a call
    {"(T-T)/(T-T)", 1, 0, 0, 1},
    // The functions laid out as arithmetic.
    {"SQRT(T-1)", 0, 0, 0, 1},
    {"SQRT(ABS(T))", -4, 0, 2, 0},
    {"SQRT(0-T)+CEIL(T)", 0, 0, 0, 0},
    {"ABS(T*T)", 1e-20f, 0, 0, 1},
    {"FLOOR(T*T)", 1e20f, 0, 0, 1},
  };
  for (const cas_valeur& c : cas)
    verifie(c);
}

// ORDER FONC: each function against the library's own, in double.
TEST_F(Moteur, ChaqueFonction) {
  const double x = -0.4;
  const double attendu[nbrfonc - 1] = {
    std::cos(x), std::sin(x), std::tan(x), std::acos(x), std::asin(x),
    std::atan(x), std::cosh(x), std::sinh(x), std::tanh(x), std::floor(x),
    std::ceil(x), std::fabs(x), std::sqrt(-x), std::exp(x), std::log(-x),
    std::log10(-x),
  };
  for (int i = 0; i < nbrfonc - 1; i++) {
    bool positif = i == 12 || i == 14 || i == 15;
    arbre a((std::string(fonc[i]) + (positif ? "(0-T)" : "(T)")).c_str());
    setvar('T', static_cast<float>(x));
    init_erreur();
    EXPECT_FLOAT_EQ(calcul(a.racine), static_cast<float>(attendu[i])) << fonc[i];
    EXPECT_EQ(eval_erreur, 0) << fonc[i];
  }
}

TEST_F(Moteur, DrapeauLeveCalculRendZero) {
  arbre a("T+1");
  setvar('T', 4);
  eval_erreur = 1;
  EXPECT_EQ(calcul(a.racine), 0);
  EXPECT_EQ(eval_erreur, 1);
}

// Nodes no parse makes: the flag, never a crash.
TEST_F(Moteur, NoeudSansOperationLeveLeDrapeau) {
  noeud un = {CONSTANTE, 0, nullptr, nullptr, 1};
  const noeud cas[] = {
    {OPERATEUR, 0, &un, nullptr, 0},
    {OPERATEUR, 0, nullptr, &un, 0},
    {OPERATEUR, 5, &un, &un, 0},
    {APPEL, 0, nullptr, nullptr, 0},
    {APPEL, PTR, &un, nullptr, 0},
    {APPEL, nbrfonc, &un, nullptr, 0},
    {VARIABLE, '@', nullptr, nullptr, 0},
    {VARIABLE, 'a', nullptr, nullptr, 0},
    {NON_REMPLI, 0, nullptr, nullptr, 0},
    {0, 0, nullptr, nullptr, 0},
  };
  for (const noeud& n : cas) {
    init_erreur();
    calcul(const_cast<noeud*>(&n));
    EXPECT_EQ(eval_erreur, 1) << int(n.nat) << " " << int(n.num);
  }
}

TEST_F(Moteur, InitRemetUnNoeudANeuf) {
  noeud n = {CONSTANTE, 7, &n, &n, 2};
  init(&n);
  EXPECT_EQ(n.nat, NON_REMPLI);
  EXPECT_EQ(n.num, 0);
  EXPECT_EQ(n.fils1, nullptr);
  EXPECT_EQ(n.fils2, nullptr);
  EXPECT_EQ(n.val, 2);
}

// Upper and lower case name the same variable; other codes change nothing.
TEST_F(Moteur, SetvarMajusculeOuMinuscule) {
  const struct {
    unsigned char code;
    int indice;  // -1: no variable
  } cas[] = {
    {'T', 19}, {'t', 19}, {'U', 20}, {'u', 20}, {'A', 0}, {'z', 25},
    {'@', -1}, {'[', -1}, {'`', -1}, {'{', -1}, {0, -1}, {255, -1},
  };
  for (const auto& c : cas) {
    for (float& v : vartab)
      v = 0;
    setvar(c.code, 7);
    for (int i = 0; i < 26; i++)
      EXPECT_EQ(vartab[i], i == c.indice ? 7 : 0) << int(c.code) << " " << i;
  }
  arbre a("U");
  setvar('u', 2.5f);
  EXPECT_EQ(calcul(a.racine), 2.5f);
}

// Null is fine, as the root or as either child: nothing else changes (the
// flag, a live tree), and AddressSanitizer sees every node freed once.
TEST_F(Moteur, DetruitNulNeFaitRien) {
  arbre vivant("T*2+1");
  setvar('T', 3);
  eval_erreur = 1;
  detruit(nullptr);
  detruit(new noeud{OPERATEUR, 0, nullptr, new noeud{CONSTANTE, 0, nullptr, nullptr, 1}, 0});
  detruit(new noeud{OPERATEUR, 0, new noeud{VARIABLE, 'T', nullptr, nullptr, 0}, nullptr, 0});
  EXPECT_EQ(eval_erreur, 1) << "the flag is left alone";
  init_erreur();
  EXPECT_EQ(calcul(vivant.racine), 7);
  EXPECT_EQ(eval_erreur, 0);
}

TEST_F(Moteur, CatcherLeveLeDrapeauEtResteInstalle) {
  signal(SIGFPE, Catcher);
  raise(SIGFPE);
  EXPECT_EQ(eval_erreur, 1);
  init_erreur();
  raise(SIGFPE);
  EXPECT_EQ(eval_erreur, 1);
  signal(SIGFPE, SIG_DFL);
}

TEST_F(Moteur, MatherrLeveLeDrapeauEtRendUn) {
  exception e = {DOMAIN, "sqrt", -1, 0, 0};
  EXPECT_EQ(matherr(&e), 1);
  EXPECT_EQ(eval_erreur, 1);
}
