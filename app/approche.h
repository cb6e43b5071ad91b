// A double that carries a bound of its error, and the decisions taken on it:
// how the surfaces compute in double what their long double expressions give
// (long double is software where it is not the FPU's, as in WebAssembly),
// deciding only where the bound proves the long double answer.
#pragma once

#include <cfloat>  // FLT_MAX
#include <cmath>   // fabs, INFINITY
#include <cstdint> // uint64_t
#include <cstring> // memcpy

// The value v of an expression computed in double, one rounding per
// operation, and a bound e: |v - x| <= e and |w - x| <= e, where x is the
// expression's exact value over its float and integer inputs and w what the
// same expression gives computed in long double. Then |v - w| <= 2e, and a
// rounding or truncation that every value within 2e of v takes alike is the
// one w takes.
//
// Why the operations keep the bound, for operands a and b of exact values
// xa, xb, double values va, vb, long double values wa, wb and bounds ea, eb;
// u = 2^-53 is the rounding of double, long double's is 2^-64 or finer over
// a wider range, h = 2^-1074 the most a double product or quotient loses
// below the normal doubles:
// - exact operands (e = 0): va = wa = xa; w is the long double nearest the
//   real result and v a long double too, so |w - x| <= |v - x|: a sum's error
//   is found exactly (two-sum), a product's or quotient's is at most u|v| + h,
//   and none when an operand 0 makes the result 0, or a quotient by a power
//   of two multiplies back to the dividend.
// - a + b: |v - x| <= ea + eb + u|v|; |w - x| <= ea + eb + 2^-64 |wa + wb|,
//   with |wa + wb| <= (1 + 2u)|v| + 2(ea + eb).
// - a b: |va vb - xa xb| <= |va| eb + |vb| ea + ea eb, and as |wa| <= |va| +
//   2ea, |wa wb - xa xb| <= |va| eb + |vb| ea + 3 ea eb.
// - a / b, when eb <= 2^-30 |vb|: |va/vb - x| <= (ea + |va/vb| eb) / (|vb| -
//   eb) and |wa/wb - x| <= (ea + |x| eb) / (|vb| - 2eb), both within
//   (ea + |v| eb) / |vb| (1 + 2^-27).
// Each bound below is one of those with 2^-52 |v| for the rounding of the
// result, a factor over the carried errors and 2^-1070 over the whole, which
// also cover the roundings of the bound's own arithmetic (a few u each).
struct approche {
  double v; // the value in double
  double e; // the bound of its distance to the exact value and to long double's
  approche(double val, double err = 0) : v(val), e(err) {}
};

const double APPROCHE_U2 = 0x1p-52;       // 2u, over |v|
const double APPROCHE_F = 1 + 0x1p-40;    // over the carried errors
const double APPROCHE_FQ = 1 + 0x1p-26;   // the same, for a quotient
const double APPROCHE_H = 0x1p-1070;      // below the normal doubles
const double APPROCHE_INCONNU = INFINITY; // an error nothing can decide on

inline approche operator-(approche a) { return {-a.v, a.e}; }

inline approche operator+(approche a, approche b) {
  const double s = a.v + b.v;
  if (a.e == 0 && b.e == 0) {
    const double bv = s - a.v;
    return {s, std::fabs((a.v - (s - bv)) + (b.v - bv))};
  }
  return {s, (a.e + b.e) * APPROCHE_F + std::fabs(s) * APPROCHE_U2 + APPROCHE_H};
}

inline approche operator-(approche a, approche b) { return a + -b; }

inline approche operator*(approche a, approche b) {
  const double p = a.v * b.v;
  if (a.e == 0 && b.e == 0)
    return {p, a.v == 0 || b.v == 0 ? 0 : std::fabs(p) * APPROCHE_U2 + APPROCHE_H};
  const double ea = a.e, eb = b.e;
  return {p, (std::fabs(a.v) * eb + std::fabs(b.v) * ea + 3 * ea * eb) * APPROCHE_F +
                 std::fabs(p) * APPROCHE_U2 + APPROCHE_H};
}

// A normal double with no bit below its leading one.
inline bool puissance_de_deux(double v) {
  uint64_t b;
  std::memcpy(&b, &v, sizeof b);
  const uint64_t exposant = (b >> 52) & 0x7ff;
  return (b & ((uint64_t{1} << 52) - 1)) == 0 && exposant != 0 && exposant != 0x7ff;
}

// A divisor that may be 0, or whose bound is not far below it, decides nothing.
inline approche operator/(approche a, approche b) {
  const double m = std::fabs(b.v);
  if (!(m > 0 && b.e <= m * 0x1p-30))
    return {0, APPROCHE_INCONNU};
  const double q = a.v / b.v;
  if (a.e == 0 && b.e == 0) {
    const bool exact = a.v == 0 || (puissance_de_deux(m) && q * b.v == a.v);
    return {q, exact ? 0 : std::fabs(q) * APPROCHE_U2 + APPROCHE_H};
  }
  return {q, (a.e + std::fabs(q) * b.e) / m * APPROCHE_FQ + std::fabs(q) * APPROCHE_U2 +
                 APPROCHE_H};
}

// Half the width of an interval around a.v that holds every value within 2e
// of it, however v - d and v + d round.
inline double approche_marge(approche a) {
  return a.e == 0 ? 0 : 2 * a.e * APPROCHE_F + std::fabs(a.v) * APPROCHE_U2 + APPROCHE_H;
}

// The float long double's value rounds to, when every value within the bound
// rounds to that finite float too (none straddles a midpoint between two
// floats, nor zero): 1, else 0.
inline int float_sur(approche a, float* f) {
  const double d = approche_marge(a), bas = a.v - d, haut = a.v + d;
  if (!(std::fabs(bas) <= FLT_MAX && std::fabs(haut) <= FLT_MAX))
    return 0;
  if (d != 0 && (!(bas > 0 || haut < 0) || static_cast<float>(bas) != static_cast<float>(haut)))
    return 0;
  *f = static_cast<float>(a.v);
  return 1;
}

// The conversion into a number type R, long double or approche, that an
// expression written once over R receives: en(v) is the float or integer v
// in R, exactly.
template <class R> struct en_type {
  R operator()(double v) const { return R(v); }
};

// tronque(w, lo, hi) of long double's value w, when every value within the
// bound truncates alike (no integer lies in between): 1, else 0.
inline int tronque_sur(approche a, long lo, long hi, long* r) {
  const double d = approche_marge(a), bas = a.v - d, haut = a.v + d;
  if (!(std::fabs(bas) < 0x1p52 && std::fabs(haut) < 0x1p52))
    return 0;
  const long long t = static_cast<long long>(bas);
  if (t != static_cast<long long>(haut))
    return 0;
  *r = t <= lo ? lo : t >= hi ? hi : static_cast<long>(t);
  return 1;
}
