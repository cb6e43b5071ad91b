// The shared helpers: the saturating conversion at its limits and for NaN,
// the bounded copies at the edge of their buffers.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "plateforme/plateforme.h"
#include "tests/couche.h"

using Tronque = Couche;
using Copie = Couche;
using Ajoute = Couche;

struct cas_tronque {
  long double v;
  long bas, haut, attendu;
};

TEST_F(Tronque, TruncatesTowardZeroAndSaturates) {
  const long double inf = INFINITY, nan = NAN;
  const cas_tronque cas[] = {
      {1.9L, -10, 10, 1},        {-1.9L, -10, 10, -1},
      {9.99L, -10, 10, 9},       {10.5L, -10, 10, 10},
      {-10.5L, -10, 10, -10},    {1e30L, -10, 10, 10},
      {-1e30L, -10, 10, -10},    {inf, 0, 63, 63},
      {-inf, 0, 63, 0},          {nan, -10, 10, 0},
      {nan, 5, 10, 5},           {nan, -10, -5, -10},
      {-0.5L, 0, 63, 0},         {1e19L, LONG_MIN, LONG_MAX, LONG_MAX},
      {-1e19L, LONG_MIN, LONG_MAX, LONG_MIN},
      {5 * static_cast<long double>(5.8), 0, 63, 28}, // grey level of index 9
  };
  for (const cas_tronque& c : cas)
    EXPECT_EQ(tronque(c.v, c.bas, c.haut), c.attendu) << static_cast<double>(c.v);
}

// The checks of the computations in double: each "sure" answer is the answer
// of every nearby value, and so of the long double computation; the cases at
// the boundaries are refused. Random values over the whole float range, and
// values placed right at the boundaries.
using EnDouble = Couche;

TEST_F(EnDouble, LesReponsesSuresLeSont) {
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
  int sures = 0;
  for (int k = 0; k < 200000; k++) {
    const float a = flottant(), b = k % 2 ? flottant() : a * 1.000001f;
    double s;
    if (somme_exacte(a, b, &s)) {
      EXPECT_EQ(static_cast<long double>(s), static_cast<long double>(a) + b) << a << " + " << b;
      sures++;
    }
    const double v = static_cast<double>(a) / (b != 0 ? b : 3);
    float f;
    if (float_sur(v, &f)) {
      EXPECT_EQ(static_cast<float>(std::nextafter(v, INFINITY)), f) << v;
      EXPECT_EQ(static_cast<float>(std::nextafter(v, -INFINITY)), f) << v;
      sures++;
    }
    const double w = static_cast<double>(a) * 1e-30 * (k % 7) + (k % 100) * 0.25;
    long r;
    if (tronque_sur(w, 1e-12, -32768, 32767, &r)) {
      EXPECT_EQ(tronque(w + 1e-12, -32768, 32767), r) << w;
      EXPECT_EQ(tronque(w - 1e-12, -32768, 32767), r) << w;
      sures++;
    }
  }
  EXPECT_GT(sures, 300000) << "most values are sure";
  // At the boundaries: a float midpoint, an integer, an inexact sum.
  float f;
  long r;
  double s;
  EXPECT_FALSE(float_sur(1.0 + 1.0 / (1 << 24), &f)) << "halfway between two floats";
  EXPECT_TRUE(float_sur(1.0 + 1.0 / (1 << 23), &f));
  EXPECT_FALSE(float_sur(1e-40, &f)) << "below the normal floats";
  EXPECT_FALSE(float_sur(1e39, &f));
  EXPECT_FALSE(tronque_sur(3.0, 1e-12, 0, 10, &r));
  EXPECT_FALSE(tronque_sur(2.9999999999999, 1e-12, 0, 10, &r));
  EXPECT_TRUE(tronque_sur(2.5, 1e-12, 0, 10, &r));
  EXPECT_EQ(r, 2);
  EXPECT_TRUE(tronque_sur(-2.5, 1e-12, 0, 10, &r));
  EXPECT_EQ(r, 0) << "saturated as tronque does";
  EXPECT_FALSE(tronque_sur(NAN, 0, 0, 10, &r));
  EXPECT_FALSE(somme_exacte(1.0, 1e-30, &s));
  EXPECT_TRUE(somme_exacte(1.0, 0.5, &s));
  EXPECT_FALSE(somme_exacte(1e308, 1e308, &s)) << "overflow";
}

TEST_F(Tronque, SixteenBitRange) {
  const struct {
    long double v;
    short attendu;
  } cas[] = {{32767.9L, 32767}, {40000, 32767}, {-32768.9L, -32768},
             {-1e300L, -32768}, {NAN, 0},       {-7.99L, -7}};
  for (const auto& c : cas)
    EXPECT_EQ(tronque16(c.v), c.attendu) << static_cast<double>(c.v);
}

TEST_F(Copie, StaysWithinItsSize) {
  const struct {
    const char* src;
    size_t taille;
    const char* attendu;
  } cas[] = {{"abc", 10, "abc"}, {"abcdef", 4, "abc"}, {"abc", 4, "abc"},
             {"abc", 1, ""},     {nullptr, 5, ""}};
  for (const auto& c : cas) {
    char dst[12];
    std::memset(dst, 'x', sizeof dst);
    copie(dst, c.src, c.taille);
    EXPECT_STREQ(dst, c.attendu);
    EXPECT_EQ(dst[c.taille], 'x') << "wrote past its size";
  }
  char rien = 'x';
  copie(&rien, "abc", 0);
  EXPECT_EQ(rien, 'x');
}

TEST_F(Ajoute, StaysWithinItsSize) {
  const struct {
    const char* debut;
    const char* src;
    size_t taille;
    const char* attendu;
  } cas[] = {{"ab", "cd", 10, "abcd"}, {"ab", "cdef", 5, "abcd"},
             {"abcd", "ef", 5, "abcd"}, {"", "abc", 3, "ab"},
             {"ab", nullptr, 5, "ab"}};
  for (const auto& c : cas) {
    char dst[12];
    std::memset(dst, 'x', sizeof dst);
    std::strcpy(dst, c.debut);
    ajoute(dst, c.src, c.taille);
    EXPECT_STREQ(dst, c.attendu);
    EXPECT_EQ(dst[c.taille], 'x') << "wrote past its size";
  }
}

TEST_F(Ajoute, UnterminatedTextIsCutToItsSize) {
  char dst[6];
  std::memset(dst, 'x', sizeof dst);
  ajoute(dst, "ab", 5);
  EXPECT_STREQ(dst, "xxxx");
}
