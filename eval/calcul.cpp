// Evaluation of a tree. The floating-point traps stay off; each node tests
// instead for the faults they stood for: a result that is not finite in
// single precision (overflow, division by zero, invalid operation), a
// subnormal operand, and any error a math function reports (through matherr).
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

// Faults are rare: the attributes keep their code out of the hot path, so
// that a node costs a few loads, one operation and one test.

// A node with no operation defined: the formula did not parse.
[[gnu::cold]] static float faute() {
  eval_erreur = 1;
  return 0;
}

// Hands a math function's error to the error hook; x is the argument (the
// base for the power), y the exponent.
[[gnu::cold, gnu::noinline]] static void signale(const char* nom, double x, double y, double r) {
  exception e;
  if (errno == EDOM)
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

// An operand: a number or a letter is read in place, any other node goes
// through the recursion; most operands are numbers and letters.
static inline float operande(noeud* n) {
  if (eval_erreur == 0) {
    if (n->nat == CONSTANTE)
      return n->val;
    unsigned int i = n->num - 'A';
    if (n->nat == VARIABLE && i < 26)
      return vartab[i];
  }
  return calcul(n);
}

// The exponent is evaluated first, then the base; both go to pow in double.
[[gnu::noinline]] static float puissance(noeud* f) {
  float b = operande(f->fils2);
  float a = operande(f->fils1);
  errno = 0;
  double r = pow(a, b);
  if (errno != 0)
    signale("pow", a, b, r);
  float v = static_cast<float>(r);
  if (sous_normal(a) | sous_normal(b) | non_fini(v))
    eval_erreur = 1;
  return v;
}

// ORDER OPER
static inline float operation(noeud* f) {
  if (f->fils1 == nullptr || f->fils2 == nullptr)
    return faute();
  if (f->num == 4)
    return puissance(f);
  float a = operande(f->fils1);
  float b = operande(f->fils2);
  float v;
  switch (f->num) {
  case 0: v = a + b; break;
  case 1: v = a - b; break;
  case 2: v = a / b; break;
  case 3: v = a * b; break;
  default: return faute();
  }
  if (sous_normal(a) | sous_normal(b) | non_fini(v))
    eval_erreur = 1;
  return v;
}

// ORDER FONC
[[gnu::noinline]] static float appel(noeud* f) {
  if (f->fils1 == nullptr)
    return faute();
  float a = operande(f->fils1);
  double x = a;
  double r;
  errno = 0;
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
  if (errno != 0)
    signale(fonc[f->num], x, 0, r);
  float v = static_cast<float>(r);
  if (sous_normal(a) | non_fini(v))
    eval_erreur = 1;
  return v;
}

float calcul(noeud* f) {
  if (eval_erreur != 0)
    return 0;
  switch (f->nat) {
  case OPERATEUR: return operation(f);
  case APPEL: return appel(f);
  case CONSTANTE: return f->val;
  case VARIABLE: {
    unsigned int i = f->num - 'A';
    if (i < 26)
      return vartab[i];
    return faute();
  }
  default: return faute(); // unfilled
  }
}
