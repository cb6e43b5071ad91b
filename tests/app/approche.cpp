// The double with its error bound (app/approche.h): every sure answer is
// long double's, over random values of the whole float range and values
// placed to cancel; the answers at a boundary are refused, exact ones taken.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "app/approche.h"
#include "plateforme/plateforme.h"

namespace {

// The shapes of expression the surfaces compute, over three floats.
template <class Q> void verifie(Q q, int& sures, int& vues) {
  const approche a = q(en_type<approche>());
  const long double w = q(en_type<long double>());
  vues++;
  if (std::isfinite(a.e) && std::isfinite(a.v)) {
    EXPECT_LE(std::fabs(w - a.v), 2 * static_cast<long double>(a.e)) << a.v << " " << a.e;
  }
  float f;
  if (float_sur(a, &f)) {
    const float g = static_cast<float>(w);
    EXPECT_EQ(std::memcmp(&f, &g, sizeof f), 0) << a.v << ", the sign of a zero too";
    sures++;
  }
  long r;
  if (tronque_sur(a, -32768, 32767, &r)) {
    EXPECT_EQ(r, tronque(w, -32768, 32767)) << a.v;
    sures++;
  }
}

TEST(Approche, LesReponsesSuresSontCellesDuLongDouble) {
  unsigned graine = 20261224;
  auto hasard = [&graine] {
    graine = graine * 1103515245u + 12345u;
    return graine;
  };
  auto flottant = [&] {
    float f;
    const uint32_t bits = hasard() ^ (hasard() << 16);
    std::memcpy(&f, &bits, sizeof f);
    return std::isfinite(f) ? f : 1.5f;
  };
  // Small values, of the size of a box or a window, that cancel.
  auto proche = [&](float v) { return v * (1 + static_cast<float>(hasard() % 64) * FLT_EPSILON); };
  auto petit = [&](float pas) { return static_cast<float>(hasard() % 2000) * pas; };
  int sures = 0, vues = 0;
  for (int k = 0; k < 100000; k++) {
    const bool petits = k % 2;
    const float a = petits ? petit(1 / 64.0f) - 15 : flottant();
    const float b = k % 3 ? proche(a) : petits ? petit(1 / 64.0f) - 15 : flottant();
    const float c = petits ? petit(1 / 16.0f) : flottant();
    verifie([=](auto en) { return en(a) + b + c; }, sures, vues);
    verifie([=](auto en) { return (en(a) - b) * 0.866; }, sures, vues);
    verifie([=](auto en) { return c - (en(a) + b) / 2.0f; }, sures, vues);
    verifie([=](auto en) { return (en(a) - b) / (en(c) - b); }, sures, vues);
    verifie([=](auto en) { return 622 * (en(a) - b) / (en(c) - b) + 9; }, sures, vues);
    verifie([=](auto en) { return (en(a) + b + c) * 3.33 + 5.0f; }, sures, vues);
    verifie([=](auto en) { return (en(a) + b + c + a) * 65500 / 12; }, sures, vues);
  }
  EXPECT_GT(sures, 2 * vues * 4 / 5) << "four answers in five are sure: " << sures << " of "
                                      << 2 * vues;
}

// At the boundaries: a float midpoint, an integer, zero, an overflow, a
// divisor no better known than its size.
TEST(Approche, AuxBornes) {
  const approche un(1), entre = un + approche(0x1p-24);
  const struct {
    const char* nom;
    approche a;
    int sur;
    float f;
  } floats[] = {
      {"an exact sum at a midpoint: to even", entre, 1, 1.0f},
      {"the same, inexact", approche(entre.v, 1e-30), 0, 0},
      {"next to a midpoint", approche(1 + 0x1p-23, 1e-30), 1, 1 + 0x1p-23f},
      {"zero, exact", approche(0), 1, 0.0f},
      {"around zero", approche(0, 1e-300), 0, 0},
      {"the largest float", approche(FLT_MAX), 1, FLT_MAX},
      {"beyond the floats", approche(1e39), 0, 0},
      {"an overflow", approche(1e308) + approche(1e308), 0, 0},
      {"divided by zero", un / approche(0), 0, 0},
      {"divided by a value within its bound", un / approche(1e-3, 1e-10), 0, 0},
      {"NaN", approche(NAN), 0, 0},
  };
  for (const auto& c : floats) {
    float f = -7;
    EXPECT_EQ(float_sur(c.a, &f), c.sur) << c.nom;
    if (c.sur) {
      EXPECT_EQ(f, c.f) << c.nom;
    }
  }
  const struct {
    const char* nom;
    approche a;
    int sur;
    long r;
  } entiers[] = {
      {"an exact integer", approche(3), 1, 3},
      {"an integer within the bound", approche(3, 1e-12), 0, 0},
      {"just below an integer", approche(2.9999999999999, 1e-12), 0, 0},
      {"between two", approche(2.5, 1e-12), 1, 2},
      {"saturated as tronque does", approche(-2.5, 1e-12), 1, 0},
      {"far beyond", approche(1e300), 0, 0},
      {"NaN", approche(NAN), 0, 0},
  };
  for (const auto& c : entiers) {
    long r = -7;
    EXPECT_EQ(tronque_sur(c.a, 0, 10, &r), c.sur) << c.nom;
    if (c.sur) {
      EXPECT_EQ(r, c.r) << c.nom;
    }
  }
  // What is exact stays so: a product by zero, a quotient by a power of two.
  EXPECT_EQ((approche(0) * 0.866).e, 0);
  EXPECT_EQ((approche(3) / 2.0).e, 0);
  EXPECT_EQ((approche(0x1p-1074) / 2.0).e > 0, true) << "below the doubles";
  EXPECT_GT((approche(1) / 3.0).e, 0);
  EXPECT_EQ((approche(1) + 0x1p-60).e, 0x1p-60) << "the rounding of a sum, exactly";
}

} // namespace
