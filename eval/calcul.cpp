// Evaluation of a tree. The floating-point traps stay off; each node tests
// instead for the faults they stood for: a division by zero, a result that is
// not finite in single precision (overflow, invalid operation), a subnormal
// operand, and any error a math function reports (through matherr).
#include <cerrno>  // errno, EDOM
#include <cmath>
#include <cstring> // memcpy

#include "eval/eval.h"

static inline unsigned int bits(float v) {
  unsigned int u;
  memcpy(&u, &v, sizeof u);
  return u;
}

// 1 for infinity or NaN (every exponent bit set), else 0. The tests give 0
// or 1 rather than bool so that a node ors them into one rare branch.
static inline unsigned int non_fini(float v) {
  return (bits(v) << 1) >= 0xff000000u;
}

// 1 when the exponent bits are clear and the fraction is not zero.
static inline unsigned int sous_normal(float v) {
  return (bits(v) << 1) - 1u < 0x00fffffeu;
}

// Where the math functions report their errors. The program has one thread,
// so the place is read once rather than asked for around every call.
static int* const erreur_libm = &errno;

// Faults are rare: the attributes keep their code out of the hot path, so
// that a node costs a few loads, one operation and one test.

// Raises the flag; 0 goes with it. For a node with no operation defined
// (the formula did not parse) and for a division by zero, which is not
// carried out.
[[gnu::cold]] static float faute() {
  eval_erreur = 1;
  return 0;
}

// Hands a math function's error to the error hook; x is the argument (the
// base for the power), y the exponent.
[[gnu::cold, gnu::noinline]] static void signale(const char* nom, double x, double y, double r) {
  exception e;
  if (*erreur_libm == EDOM)
    e.type = DOMAIN;
  else if (std::isinf(r))
    e.type = x == 0 ? SING : OVERFLOW;
  else
    e.type = UNDERFLOW;
  e.name = nom;
  e.arg1 = x;
  e.arg2 = y;
  e.retval = r;
  matherr(&e);
}

// The power: both go to pow in double. A square is the one product instead:
// the square of a float is exact in double, so pow gives that same value
// (checked for every float) and cannot fail on it.
[[gnu::noinline]] static float puissance(float a, float b) {
  if (b == 2)
    return static_cast<float>(static_cast<double>(a) * a);
  *erreur_libm = 0;
  double r = pow(a, b);
  if (*erreur_libm != 0)
    signale("pow", a, b, r);
  return static_cast<float>(r);
}

// ORDER OPER: two operand values combined, with the tests of the result
// and of both operands.
static inline float combine(unsigned char num, float a, float b) {
  float v;
  if (num == 0)
    v = a + b;
  else if (num == 3)
    v = a * b;
  else if (num == 1)
    v = a - b;
  else if (num == 2) {
    if (b == 0)
      return faute();
    v = a / b;
  } else if (num == 4)
    v = puissance(a, b);
  else
    return faute();
  if (sous_normal(a) | sous_normal(b) | non_fini(v))
    eval_erreur = 1;
  return v;
}

// True, with the value in v, when n is a number or a letter.
static inline bool feuille(const noeud* n, float& v) {
  if (n->nat == CONSTANTE) {
    v = n->val;
    return true;
  }
  unsigned int i = n->num - 'A';
  if (n->nat != VARIABLE || i >= 26)
    return false;
  v = vartab[i];
  return true;
}

static float operation(noeud* f);
static float appel(noeud* f);

// The value of a node, 0 at once when the flag is set. A number, a letter or
// an operator over two of them is read in place, without the cost of a
// call: most nodes are of these kinds, and reading a leaf is pure, so the
// order of the two reads does not matter.
static inline float valeur(noeud* n) {
  float a, b;
  if (eval_erreur != 0)
    return 0;
  if (n->nat == OPERATEUR) {
    if (n->fils1 != nullptr && n->fils2 != nullptr && feuille(n->fils1, a) &&
        feuille(n->fils2, b))
      return combine(n->num, a, b);
    return operation(n);
  }
  if (feuille(n, a))
    return a;
  if (n->nat == APPEL)
    return appel(n);
  return faute(); // unfilled, or a letter out of range
}

// The left operand is evaluated first, except for the power, whose exponent
// comes first.
[[gnu::noinline]] static float operation(noeud* f) {
  if (f->fils1 == nullptr || f->fils2 == nullptr)
    return faute();
  float a, b;
  if (f->num == 4) {
    b = valeur(f->fils2);
    a = valeur(f->fils1);
  } else {
    a = valeur(f->fils1);
    b = valeur(f->fils2);
  }
  return combine(f->num, a, b);
}

// ORDER FONC
[[gnu::noinline]] static float appel(noeud* f) {
  if (f->fils1 == nullptr)
    return faute();
  float a = valeur(f->fils1);
  double x = a;
  double r;
  *erreur_libm = 0;
  switch (f->num) {
  case 0: r = cos(x); break;
  case 1: r = sin(x); break;
  case 2: r = tan(x); break;
  case 3: r = acos(x); break;
  case 4: r = asin(x); break;
  case 5: r = atan(x); break;
  case 6: r = cosh(x); break;
  case 7: r = sinh(x); break;
  case 8: r = tanh(x); break;
  case 9: r = floor(x); break;
  case 10: r = ceil(x); break;
  case 11: r = fabs(x); break;
  case 12: r = sqrt(x); break;
  case 13: r = exp(x); break;
  case 14: r = log(x); break;
  case 15: r = log10(x); break;
  default: return faute(); // PTR
  }
  if (*erreur_libm != 0)
    signale(fonc[f->num], x, 0, r);
  float v = static_cast<float>(r);
  if (sous_normal(a) | non_fini(v))
    eval_erreur = 1;
  return v;
}

float calcul(noeud* f) {
  return valeur(f);
}
