// The shared helpers: the saturating conversion at its limits and for NaN,
// the bounded copies at the edge of their buffers.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>

#include "plateforme/plateforme.h"
#include "tests/couche.h"

using Tronque = Couche;
using Copie = Couche;
using Ajoute = Couche;

// One call of tronque and its result; bas and haut are inclusive, and a v beyond them comes back
// as the bound itself.
struct cas_tronque {
  long double v;
  long bas, haut, attendu;
};

TEST_F(Tronque, TruncatesTowardZeroAndSaturates) {
  const long double inf = INFINITY, nan = NAN;
  // NaN gives 0 when the range holds 0 and bas otherwise: for -10..-5 that is -10, not the nearer
  // -5.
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
      // The nearest double is the next integer, away from zero.
      {3 - 0x1p-60L, -10, 10, 2},   {-3 + 0x1p-60L, -10, 10, -2},
      {0x1p53L - 0.5L, LONG_MIN, LONG_MAX, 9007199254740991L},
      {-0x1p53L + 0.5L, LONG_MIN, LONG_MAX, -9007199254740991L},
      {0.5L - 0x1p-62L, -10, 10, 0},
  };
  // The cast serves the failure message only, and rounds: 3 - 2^-60 prints as 3.
  for (const cas_tronque& c : cas)
    EXPECT_EQ(tronque(c.v, c.bas, c.haut), c.attendu) << static_cast<double>(c.v);
}

// 32767.9 reaches its limit by truncation, 40000 by saturation.
TEST_F(Tronque, SixteenBitRange) {
  const struct {
    long double v;
    short attendu;
  } cas[] = {{32767.9L, 32767}, {40000, 32767}, {-32768.9L, -32768},
             {-1e300L, -32768}, {NAN, 0},       {-7.99L, -7}};
  for (const auto& c : cas)
    EXPECT_EQ(tronque16(c.v), c.attendu) << static_cast<double>(c.v);
}

// The size counts the terminator, so 4 leaves room for "abc"; a null source gives an empty string.
TEST_F(Copie, StaysWithinItsSize) {
  const struct {
    const char* src;
    size_t taille;
    const char* attendu;
  } cas[] = {{"abc", 10, "abc"}, {"abcdef", 4, "abc"}, {"abc", 4, "abc"},
             {"abc", 1, ""},     {nullptr, 5, ""}};
  for (const auto& c : cas) {
    char dst[12];
    // The filler makes a stray write visible; sizes stay below 12, so dst[c.taille] exists.
    std::memset(dst, 'x', sizeof dst);
    copie(dst, c.src, c.taille);
    EXPECT_STREQ(dst, c.attendu);
    EXPECT_EQ(dst[c.taille], 'x') << "wrote past its size";
  }
  // With size 0 not even a terminator may be written.
  char rien = 'x';
  copie(&rien, "abc", 0);
  EXPECT_EQ(rien, 'x');
}

// The size is that of the whole buffer, not the room left: "ab" plus "cdef" in 5 gives "abcd".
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

// With no terminator in the first 5 bytes, dst[4] becomes one and nothing of "ab" is added.
TEST_F(Ajoute, UnterminatedTextIsCutToItsSize) {
  char dst[6];
  std::memset(dst, 'x', sizeof dst);
  ajoute(dst, "ab", 5);
  EXPECT_STREQ(dst, "xxxx");
}
