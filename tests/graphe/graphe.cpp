// The graphics device: lines and outlines with both ends, clipping of far
// coordinates to the exact on-screen pixels, bars, filled polygons (convex,
// self-intersecting, concave, degenerate) against a reference fill, the
// palette, and the state that persists between calls.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "plateforme/hote.h"
#include "plateforme/interne.h" // releve_n: what the vector record holds
#include "tests/couche.h"

typedef std::set<std::pair<int, int>> pixels; // (x, y) of lit pixels

// Every pixel of the screen holding colour c.
static pixels de_couleur(int c) {
  pixels p;
  for (int y = 0; y < ECRAN_H; y++)
    for (int x = 0; x < ECRAN_L; x++)
      if (ecran[y][x] == c)
        p.insert({x, y});
  return p;
}

static long compte(int c) {
  long n = 0;
  for (int y = 0; y < ECRAN_H; y++)
    for (int x = 0; x < ECRAN_L; x++)
      n += ecran[y][x] == c;
  return n;
}

// A segment walked step by step with no clipping: from the end with the smaller
// major coordinate, the minor offset is i * m / l to the nearest integer,
// half-way cases away from that end; the on-screen pixels are kept.
static pixels reference(long long x1, long long y1, long long x2, long long y2) {
  bool x_majeur = std::llabs(x2 - x1) >= std::llabs(y2 - y1);
  if (x_majeur ? x1 > x2 : y1 > y2) {
    std::swap(x1, x2);
    std::swap(y1, y2);
  }
  long long l = x_majeur ? x2 - x1 : y2 - y1;
  long long dm = x_majeur ? y2 - y1 : x2 - x1, m = std::llabs(dm);
  pixels p;
  for (long long i = 0; i <= l; i++) {
    long long q = l == 0 ? 0 : (2 * i * m + l) / (2 * l) * (dm < 0 ? -1 : 1);
    long long x = x_majeur ? x1 + i : x1 + q, y = x_majeur ? y1 + q : y1 + i;
    if (x >= 0 && x < ECRAN_L && y >= 0 && y < ECRAN_H)
      p.insert({static_cast<int>(x), static_cast<int>(y)});
  }
  return p;
}

struct Graphe : Couche {
  void SetUp() override {
    Couche::SetUp();
    int pilote = 0, mode = 0;
    initgraph(&pilote, &mode, "");
  }
  // Clears the screen, draws one line in colour 15 and returns its pixels.
  static pixels ligne_seule(int x1, int y1, int x2, int y2) {
    cleardevice();
    setcolor(15);
    line(x1, y1, x2, y2);
    return de_couleur(15);
  }
};

// ---------------------------------------------------------------------------
// Lines
// ---------------------------------------------------------------------------

TEST_F(Graphe, LinesIncludeBothEnds) {
  const struct {
    int x1, y1, x2, y2;
    size_t n;
  } cas[] = {{10, 10, 20, 10, 11}, {20, 10, 10, 10, 11}, {5, 5, 5, 9, 5},
             {5, 9, 5, 5, 5},      {0, 0, 4, 4, 5},      {4, 0, 0, 4, 5},
             {7, 7, 7, 7, 1},      {0, 0, 10, 3, 11},    {3, 0, 0, 10, 11},
             {639, 479, 600, 470, 40}};
  for (const auto& c : cas) {
    pixels p = ligne_seule(c.x1, c.y1, c.x2, c.y2);
    SCOPED_TRACE(testing::Message() << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2);
    EXPECT_EQ(p.size(), c.n);
    EXPECT_EQ(p.count({c.x1, c.y1}), 1u);
    EXPECT_EQ(p.count({c.x2, c.y2}), 1u);
    EXPECT_EQ(p, reference(c.x1, c.y1, c.x2, c.y2));
  }
}

// Half-way steps round toward the end with the larger major coordinate, in
// whichever order the ends are given.
TEST_F(Graphe, HalfWayStepsDoNotDependOnTheOrderOfTheEnds) {
  const pixels attendu = {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 1}};
  EXPECT_EQ(ligne_seule(0, 0, 4, 1), attendu);
  EXPECT_EQ(ligne_seule(4, 1, 0, 0), attendu);
  const pixels raide = {{0, 0}, {0, 1}, {1, 2}, {1, 3}, {1, 4}};
  EXPECT_EQ(ligne_seule(0, 0, 1, 4), raide);
  EXPECT_EQ(ligne_seule(1, 4, 0, 0), raide);
}

TEST_F(Graphe, FarLinesKeepTheirOnScreenPixels) {
  const struct {
    int x1, y1, x2, y2;
  } cas[] = {
      {-32768, -32768, 32767, 32767}, {-32768, 100, 32767, 300},
      {320, -32768, 330, 32767},      {-1000, -5000, 2000, 6000},
      {700, -10, -100, 500},          {639, 479, -32768, 32767},
      {-32768, 479, 32767, 0},        {-5, 240, 645, 240},
      {100, -3, 100, 482},            {-32768, -32768, -1, -1},
      {-32768, 32767, 32767, -32768}, {32767, 0, 32767, 479},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(testing::Message() << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2);
    EXPECT_EQ(ligne_seule(c.x1, c.y1, c.x2, c.y2), reference(c.x1, c.y1, c.x2, c.y2));
  }
  pixels diagonale;
  for (int i = 0; i < ECRAN_H; i++)
    diagonale.insert({i, i});
  EXPECT_EQ(ligne_seule(-32768, -32768, 32767, 32767), diagonale);
}

// Random lines across and around the screen, against the step-by-step walk,
// both ways round.
TEST_F(Graphe, RandomLinesMatchTheStepByStepWalk) {
  std::mt19937 alea(14);
  std::uniform_int_distribution<int> pres(-60, 700), loin(-32768, 32767);
  for (int k = 0; k < 300; k++) {
    auto tire = [&](bool au_loin) { return au_loin ? loin(alea) : pres(alea); };
    int sorte = k % 3;
    int x1 = tire(sorte > 0), y1 = tire(sorte > 0), x2 = tire(sorte > 1), y2 = tire(sorte > 1);
    SCOPED_TRACE(testing::Message() << x1 << "," << y1 << " " << x2 << "," << y2);
    pixels attendu = reference(x1, y1, x2, y2);
    ASSERT_EQ(ligne_seule(x1, y1, x2, y2), attendu);
    ASSERT_EQ(ligne_seule(x2, y2, x1, y1), attendu);
  }
}

// Lines with both ends on the screen take the direct walk: every direction and
// length, ends on the screen's edges and corners, against the step-by-step
// walk both ways round.
TEST_F(Graphe, OnScreenLinesMatchTheStepByStepWalk) {
  std::mt19937 alea(1515);
  std::uniform_int_distribution<int> x(0, ECRAN_L - 1), y(0, ECRAN_H - 1), bord(0, 3), pres(-6, 6);
  auto au_bord = [&](int& px, int& py) {
    int b = bord(alea);
    px = b == 0 ? 0 : b == 1 ? ECRAN_L - 1 : x(alea);
    py = b == 2 ? 0 : b == 3 ? ECRAN_H - 1 : y(alea);
  };
  for (int k = 0; k < 240; k++) {
    int x1 = x(alea), y1 = y(alea), x2, y2;
    switch (k % 3) {
      case 0: x2 = x(alea), y2 = y(alea); break;
      case 1: au_bord(x1, y1), au_bord(x2, y2); break;
      default: // short ones, where the rounding of half-way steps tells
        x2 = std::max(0, std::min(ECRAN_L - 1, x1 + pres(alea)));
        y2 = std::max(0, std::min(ECRAN_H - 1, y1 + pres(alea)));
        break;
    }
    SCOPED_TRACE(testing::Message() << x1 << "," << y1 << " " << x2 << "," << y2);
    pixels attendu = reference(x1, y1, x2, y2);
    ASSERT_EQ(ligne_seule(x1, y1, x2, y2), attendu);
    ASSERT_EQ(ligne_seule(x2, y2, x1, y1), attendu);
  }
}

TEST_F(Graphe, LinesAtTheLimitsOfInt) {
  pixels diagonale, rangee;
  for (int i = 0; i < ECRAN_H; i++)
    diagonale.insert({i, i});
  for (int x = 0; x < ECRAN_L; x++)
    rangee.insert({x, 0});
  EXPECT_EQ(ligne_seule(INT_MIN, INT_MIN, INT_MAX, INT_MAX), diagonale);
  EXPECT_EQ(ligne_seule(INT_MAX, 0, INT_MIN, 0), rangee);
  EXPECT_TRUE(ligne_seule(INT_MIN, INT_MAX, INT_MAX, INT_MIN).empty());
  EXPECT_TRUE(ligne_seule(INT_MAX, INT_MAX, INT_MAX, INT_MIN).empty());
}

TEST_F(Graphe, RectangleDrawsItsFourEdgesInEitherCornerOrder) {
  const int coins[][4] = {{50, 60, 80, 70}, {80, 70, 50, 60}, {80, 60, 50, 70}, {50, 70, 80, 60}};
  for (const auto& c : coins) {
    cleardevice();
    setcolor(3);
    rectangle(c[0], c[1], c[2], c[3]);
    pixels p = de_couleur(3);
    EXPECT_EQ(p.size(), 2u * (30 + 10));
    for (int x = 50; x <= 80; x++)
      EXPECT_TRUE(p.count({x, 60}) && p.count({x, 70}));
    for (int y = 60; y <= 70; y++)
      EXPECT_TRUE(p.count({50, y}) && p.count({80, y}));
  }
  cleardevice();
  rectangle(-10, -10, 700, 500); // wholly around the screen
  EXPECT_EQ(compte(0), static_cast<long>(ECRAN_L) * ECRAN_H);
}

// ---------------------------------------------------------------------------
// Bars and pixels
// ---------------------------------------------------------------------------

TEST_F(Graphe, BarFillsBetweenItsCornersWithNoOutline) {
  const struct {
    int x1, y1, x2, y2;
    long n;
  } cas[] = {{10, 20, 19, 24, 50},          {19, 24, 10, 20, 50},
             {19, 20, 10, 24, 50},          {5, 5, 5, 5, 1},
             {-10, -10, 9, 4, 50},          {630, 470, 700, 500, 100},
             {-32768, -32768, 32767, 32767, 640L * 480},
             {640, 0, 700, 479, 0},         {-500, -500, -1, 479, 0},
             {0, 480, 639, 32767, 0},       {INT_MIN, INT_MIN, INT_MAX, -1, 0}};
  for (const auto& c : cas) {
    cleardevice();
    setcolor(3);
    setfillstyle(SOLID_FILL, 9);
    bar(c.x1, c.y1, c.x2, c.y2);
    SCOPED_TRACE(testing::Message() << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2);
    EXPECT_EQ(compte(9), c.n);
    EXPECT_EQ(compte(3), 0);
  }
}

// The empty pattern fills with the background, colour 0.
TEST_F(Graphe, EmptyFillPatternFillsWithTheBackground) {
  setfillstyle(SOLID_FILL, 9);
  bar(0, 0, 9, 9);
  setfillstyle(0, 9);
  bar(0, 0, 4, 9);
  EXPECT_EQ(compte(9), 50);
}

TEST_F(Graphe, PixelsOffTheScreenAreNotWritten) {
  const int hors[][2] = {{640, 0}, {-1, 0}, {0, 480}, {0, -1}, {640, 479},
                         {32767, 32767}, {-32768, -32768}, {INT_MIN, INT_MAX}};
  for (const auto& p : hors)
    putpixel(p[0], p[1], 15);
  EXPECT_EQ(compte(0), static_cast<long>(ECRAN_L) * ECRAN_H);
  putpixel(639, 479, 15);
  putpixel(0, 0, 15 + 16); // colours keep their low four bits
  EXPECT_EQ(de_couleur(15), (pixels{{0, 0}, {639, 479}}));
}

// ---------------------------------------------------------------------------
// Polygons
// ---------------------------------------------------------------------------

struct sonde {
  int x, y, couleur;
};

// Reference fill: the device's row-by-row rule computed afresh for every row
// and edge, with one 64-bit division each: an edge from (xa, ya) down to
// (xb, yb) crosses row y, ya <= y < yb, at xa + (xb - xa) * (y - ya) / (yb - ya);
// its key is twice the floor of that column, first kept to -2..641, plus 1
// when the crossing lies strictly between two columns. Between each pair of
// sorted keys, the columns from the first one's ceiling to the second one's
// floor are filled.
static int cle_reference(long long xa, long long ya, long long xb, long long yb, long long y) {
  uint64_t t = static_cast<uint64_t>(y - ya), d = static_cast<uint64_t>(yb - ya);
  long long w = xb - xa;
  uint64_t produit = t * static_cast<uint64_t>(w < 0 ? -w : w);
  long long q = static_cast<long long>(produit / d);
  int reste = produit % d != 0 ? 1 : 0;
  long long plancher = w >= 0 ? xa + q : xa - q - reste;
  if (plancher < -1)
    return 0;
  if (plancher > ECRAN_L)
    return 2 * (ECRAN_L + 3);
  return static_cast<int>(2 * (plancher + 2) + reste);
}

static void remplit_reference(const std::vector<int>& pts, int c) {
  size_t n = pts.size() / 2;
  long long haut = pts[1], bas = pts[1];
  for (size_t i = 0; i < n; i++) {
    haut = std::min<long long>(haut, pts[2 * i + 1]);
    bas = std::max<long long>(bas, pts[2 * i + 1]);
  }
  for (long long y = std::max(haut, 0LL); y <= std::min<long long>(bas, ECRAN_H - 1); y++) {
    std::vector<int> cles;
    for (size_t i = 0; i < n; i++) {
      long long xa = pts[2 * i], ya = pts[2 * i + 1];
      long long xb = pts[2 * ((i + 1) % n)], yb = pts[2 * ((i + 1) % n) + 1];
      if (ya > yb) {
        std::swap(xa, xb);
        std::swap(ya, yb);
      }
      if (ya <= y && y < yb)
        cles.push_back(cle_reference(xa, ya, xb, yb, y));
    }
    std::sort(cles.begin(), cles.end());
    for (size_t j = 0; j + 1 < cles.size(); j += 2) {
      int de = cles[j] / 2 - 2 + cles[j] % 2, a = cles[j + 1] / 2 - 2;
      for (int x = std::max(de, 0); x <= std::min(a, ECRAN_L - 1); x++)
        ecran[y][x] = static_cast<unsigned char>(c);
    }
  }
}

// The screen fillpoly should leave from a clear one: the reference fill in
// colour 9, then the closed outline in colour 2 as drawpoly draws it.
static std::vector<unsigned char> attendu_fillpoly(const std::vector<int>& pts) {
  cleardevice();
  remplit_reference(pts, 9);
  std::vector<int> ferme = pts;
  ferme.push_back(pts[0]);
  ferme.push_back(pts[1]);
  setcolor(2);
  drawpoly(static_cast<int>(ferme.size() / 2), ferme.data());
  return std::vector<unsigned char>(&ecran[0][0], &ecran[0][0] + ECRAN_L * ECRAN_H);
}

static bool ecran_egal(const std::vector<unsigned char>& v) {
  return std::memcmp(v.data(), &ecran[0][0], v.size()) == 0;
}

// Fill colour 9, outline colour 2, background 0.
TEST_F(Graphe, FillpolyFillsTheInsideThenDrawsTheOutline) {
  const struct {
    const char* nom;
    std::vector<int> pts;
    std::vector<sonde> sondes;
    long contour, fond; // pixels of outline and fill colour, -1 unchecked
  } cas[] = {
      {"square", {100, 100, 140, 100, 140, 130, 100, 130},
       {{100, 100, 2}, {140, 130, 2}, {120, 100, 2}, {101, 101, 9}, {139, 129, 9}, {141, 115, 0}},
       140, 39 * 29},
      {"bow-tie", {100, 100, 140, 140, 140, 100, 100, 140},
       {{105, 120, 9}, {135, 120, 9}, {120, 105, 0}, {120, 135, 0}, {120, 120, 2}, {140, 100, 2}},
       -1, -1},
      {"concave", {200, 100, 260, 100, 260, 160, 240, 160, 240, 120, 220, 120, 220, 160, 200, 160},
       {{210, 140, 9}, {250, 140, 9}, {230, 110, 9}, {230, 140, 0}, {230, 120, 2}, {230, 161, 0}},
       -1, -1},
      {"one column", {300, 100, 300, 200, 300, 200, 300, 100},
       {{300, 100, 2}, {300, 150, 2}, {300, 200, 2}, {299, 150, 0}, {301, 150, 0}}, 101, 0},
      {"one point", {50, 60}, {{50, 60, 2}}, 1, 0},
      {"whole screen", {-32768, -32768, 32767, -32768, 32767, 32767, -32768, 32767},
       {{0, 0, 9}, {639, 479, 9}}, 0, 640L * 480},
      {"int limits", {INT_MIN, INT_MIN, INT_MAX, 0, INT_MIN, INT_MAX},
       {{0, 0, 9}, {639, 479, 9}}, 0, 640L * 480},
      {"clamped to a column", {493, 50, 493, 60, 493, 80, 493, 70},
       {{493, 50, 2}, {493, 80, 2}, {492, 65, 0}}, 31, 0},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    cleardevice();
    setcolor(2);
    setfillstyle(SOLID_FILL, 9);
    fillpoly(static_cast<int>(c.pts.size() / 2), c.pts.data());
    for (const sonde& s : c.sondes)
      EXPECT_EQ(ecran[s.y][s.x], s.couleur) << "at " << s.x << "," << s.y;
    if (c.contour >= 0) {
      EXPECT_EQ(compte(2), c.contour);
    }
    if (c.fond >= 0) {
      EXPECT_EQ(compte(9), c.fond);
    }
  }
}

// Where pixel centre (px, py) lies against a polygon, by exact integer tests:
// 0 outside, 1 inside by the even-odd rule, 2 on an edge.
static int place(const std::vector<int>& pts, long long px, long long py) {
  size_t n = pts.size() / 2;
  bool dedans = false;
  for (size_t i = 0; i < n; i++) {
    long long ax = pts[2 * i], ay = pts[2 * i + 1];
    long long bx = pts[2 * ((i + 1) % n)], by = pts[2 * ((i + 1) % n) + 1];
    long long vect = (bx - ax) * (py - ay) - (by - ay) * (px - ax);
    if (vect == 0 && std::min(ax, bx) <= px && px <= std::max(ax, bx) &&
        std::min(ay, by) <= py && py <= std::max(ay, by))
      return 2;
    if ((ay > py) != (by > py)) {
      // the edge crosses the row right of the centre: sign of vect against
      // the edge's direction
      if ((by > ay) ? vect > 0 : vect < 0)
        dedans = !dedans;
    }
  }
  return dedans ? 1 : 0;
}

// Random polygons, some self-intersecting, some partly off the screen: a
// centre strictly inside shows fill or outline, one strictly outside
// background or outline, and the outline is the closed drawpoly's.
TEST_F(Graphe, FillFollowsTheEvenOddRuleAtPixelCentres) {
  std::mt19937 alea(850);
  std::uniform_int_distribution<int> coord(-30, 160), nombre(3, 7);
  for (int k = 0; k < 40; k++) {
    std::vector<int> pts(2 * static_cast<size_t>(nombre(alea)));
    for (int& v : pts)
      v = coord(alea);
    std::vector<int> ferme = pts;
    ferme.push_back(pts[0]);
    ferme.push_back(pts[1]);
    cleardevice();
    setcolor(2);
    drawpoly(static_cast<int>(ferme.size() / 2), ferme.data());
    pixels contour = de_couleur(2);
    cleardevice();
    setfillstyle(SOLID_FILL, 9);
    fillpoly(static_cast<int>(pts.size() / 2), pts.data());
    ASSERT_EQ(de_couleur(2), contour) << "polygon " << k;
    for (int y = 0; y <= 160; y++)
      for (int x = 0; x <= 160; x++) {
        int p = place(pts, x, y), c = ecran[y][x];
        if (c != 2 && p != 2) {
          ASSERT_EQ(c, p == 1 ? 9 : 0) << "polygon " << k << " at " << x << "," << y;
        }
      }
  }
}

// Random polygons of every sort against the reference fill, screen compared
// byte for byte: around the screen, far off it, up to the limits of int
// (where products of coordinates need all 64 bits), thin slivers whose rows
// cross between columns, and degenerate ones with repeated points, flat
// stretches and points in a line.
TEST_F(Graphe, FillMatchesTheReferenceFill) {
  std::mt19937 alea(1989);
  std::uniform_int_distribution<int> pres(-40, 680), loin(-40000, 40000), nombre(1, 9);
  std::uniform_int_distribution<int> tout(INT_MIN, INT_MAX), petit(-3, 3);
  for (int k = 0; k < 600; k++) {
    int sorte = k % 6;
    std::vector<int> pts(2 * static_cast<size_t>(nombre(alea)));
    for (size_t i = 0; i < pts.size(); i++) {
      switch (sorte) {
        case 0: pts[i] = pres(alea); break;
        case 1: pts[i] = loin(alea); break;
        case 2: pts[i] = tout(alea); break;
        case 3: pts[i] = i % 2 == 0 ? loin(alea) : pres(alea); break; // long thin slivers
        case 4: pts[i] = i >= 2 && petit(alea) < 0 ? pts[i - 2] : pres(alea); break; // repeats
        default: pts[i] = (i % 2 == 0 ? 300 : 200) + petit(alea) * (i < 4 ? 1 : 40); break;
      }
    }
    if (sorte == 2 && k % 12 == 2) // some ends at the very limits
      pts[0] = k % 24 == 2 ? INT_MIN : INT_MAX;
    SCOPED_TRACE(testing::Message() << "polygon " << k << " of sort " << sorte);
    std::vector<unsigned char> attendu = attendu_fillpoly(pts);
    cleardevice();
    setcolor(2);
    setfillstyle(SOLID_FILL, 9);
    fillpoly(static_cast<int>(pts.size() / 2), pts.data());
    ASSERT_TRUE(ecran_egal(attendu));
  }
}

// Edges whose crossings need exact rationals: slopes with large quotients and
// remainders, walked from far above the screen, and edges of height 1.
TEST_F(Graphe, FillMatchesTheReferenceOnSteepAndShallowEdges) {
  const std::vector<int> cas[] = {
      {INT_MIN, INT_MIN, INT_MAX, INT_MAX, INT_MIN, INT_MAX},
      {INT_MAX, INT_MIN, 0, 479, INT_MIN, 300},
      {-2147483000, -2000000000, 2147483000, 2000000001, 320, 240},
      {0, -1000000007, 639, 1000000009, 1, 1000000009},
      {100, 100, 101, 101, 700, 100},
      {5, 0, 634, 1, 5, 2, -634, 1},
      {-1, -1, 641, 481, 641, -1, -1, 481},
      {320, 0, 320, 479, 321, 240},
      {0, 0, 639, 0, 639, 479, 0, 479},
  };
  for (const auto& pts : cas) {
    SCOPED_TRACE(testing::Message() << pts[0] << "," << pts[1] << " " << pts[2] << "," << pts[3]);
    std::vector<unsigned char> attendu = attendu_fillpoly(pts);
    cleardevice();
    setcolor(2);
    setfillstyle(SOLID_FILL, 9);
    fillpoly(static_cast<int>(pts.size() / 2), pts.data());
    EXPECT_TRUE(ecran_egal(attendu));
  }
}

// The outline of a filled polygon is the one drawpoly draws once closed.
TEST_F(Graphe, FillpolyOutlineIsTheClosedDrawpoly) {
  const int pts[] = {30, 40, 90, 55, 70, 120, 20, 100, 30, 40};
  cleardevice();
  setcolor(2);
  drawpoly(5, pts);
  pixels ferme = de_couleur(2);
  cleardevice();
  setfillstyle(SOLID_FILL, 9);
  fillpoly(4, pts);
  EXPECT_EQ(de_couleur(2), ferme);
  EXPECT_GT(compte(9), 0);
}

TEST_F(Graphe, DrawpolyDrawsTheSegmentsBetweenItsPoints) {
  const struct {
    std::vector<int> pts;
    long n;
  } cas[] = {{{10, 10, 20, 10, 20, 20, 10, 20, 10, 10}, 40}, // closed by its caller
             {{10, 10, 20, 10, 20, 20}, 21},                 // left open
             {{10, 10}, 0}};
  for (const auto& c : cas) {
    cleardevice();
    setcolor(5);
    drawpoly(static_cast<int>(c.pts.size() / 2), c.pts.data());
    EXPECT_EQ(compte(5), c.n);
    EXPECT_EQ(ecran[15][15], 0);
  }
}

// ---------------------------------------------------------------------------
// Palette
// ---------------------------------------------------------------------------

TEST_F(Graphe, DefaultPaletteShowsTheEgaColours) {
  const struct {
    int index;
    unsigned char r, g, b;
  } cas[] = {{0, 0, 0, 0},    {1, 0, 0, 42},   {4, 42, 0, 0},    {6, 42, 21, 0},
             {7, 42, 42, 42}, {8, 21, 21, 21}, {9, 21, 21, 63},  {12, 63, 21, 21},
             {14, 63, 63, 21}, {15, 63, 63, 63}};
  for (const auto& c : cas) {
    unsigned char rgb[3];
    couleur_index(c.index, rgb);
    EXPECT_EQ(rgb[0], c.r) << c.index;
    EXPECT_EQ(rgb[1], c.g) << c.index;
    EXPECT_EQ(rgb[2], c.b) << c.index;
  }
  palette16 p;
  getpalette(&p);
  const signed char ega[16] = {0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};
  EXPECT_EQ(p.taille, 16);
  for (int i = 0; i < 16; i++)
    EXPECT_EQ(p.couleurs[i], ega[i]) << i;
}

// A colour programmed into the display colour an index selects shows at that
// index, and at no other; initgraph puts the defaults back.
TEST_F(Graphe, SetrgbpaletteThroughTheEntryGetpaletteGives) {
  palette16 p;
  getpalette(&p);
  setrgbpalette(p.couleurs[6], 17, 64 + 30, 63);
  setrgbpalette(6, 1, 2, 3);   // display colour 6, which no index selects
  setrgbpalette(256, 9, 9, 9); // no such display colour
  unsigned char rgb[3];
  couleur_index(6, rgb);
  EXPECT_EQ(rgb[0], 17);
  EXPECT_EQ(rgb[1], 30);
  EXPECT_EQ(rgb[2], 63);
  couleur_index(5, rgb);
  EXPECT_EQ(rgb[0], 42);
  EXPECT_EQ(rgb[1], 0);
  EXPECT_EQ(rgb[2], 42);
  int pilote = 0, mode = 0;
  initgraph(&pilote, &mode, "");
  couleur_index(6, rgb);
  EXPECT_EQ(rgb[0], 42);
  EXPECT_EQ(rgb[1], 21);
  EXPECT_EQ(rgb[2], 0);
}

// ---------------------------------------------------------------------------
// State that persists, registration, the count of drawing calls
// ---------------------------------------------------------------------------

TEST_F(Graphe, InitgraphResetsTheState) {
  setcolor(3);
  setfillstyle(SOLID_FILL, 4);
  moveto(100, 200);
  bar(0, 0, 639, 479);
  int pilote = 0, mode = 0;
  initgraph(&pilote, &mode, "");
  EXPECT_EQ(pilote, EGAVGA_PILOTE);
  EXPECT_EQ(compte(0), static_cast<long>(ECRAN_L) * ECRAN_H);
  EXPECT_EQ(getcolor(), 15);
  EXPECT_EQ(getx(), 0);
  EXPECT_EQ(gety(), 0);
  bar(0, 0, 0, 0);
  EXPECT_EQ(ecran[0][0], 15);
}

TEST_F(Graphe, OnlyLinerelDrawsFromTheCurrentPosition) {
  setcolor(7);
  moveto(10, 20);
  moverel(5, -3);
  EXPECT_EQ(getx(), 15);
  EXPECT_EQ(gety(), 17);
  EXPECT_EQ(compte(7), 0);
  linerel(10, 0);
  EXPECT_EQ(getx(), 25);
  EXPECT_EQ(gety(), 17);
  EXPECT_EQ(de_couleur(7), reference(15, 17, 25, 17));
  line(0, 0, 5, 5); // line, rectangle and bar leave the position alone
  rectangle(1, 1, 3, 3);
  bar(1, 1, 3, 3);
  EXPECT_EQ(getx(), 25);
  EXPECT_EQ(gety(), 17);
  moveto(INT_MAX - 1, INT_MIN + 1);
  linerel(10, -10); // stops at the edge of the int range
  EXPECT_EQ(getx(), INT_MAX);
  EXPECT_EQ(gety(), INT_MIN);
  cleardevice();
  EXPECT_EQ(getx(), 0);
  EXPECT_EQ(gety(), 0);
}

TEST_F(Graphe, ColourAndFillPersistBetweenCalls) {
  setcolor(5);
  setfillstyle(SOLID_FILL, 11);
  line(0, 0, 9, 0);
  bar(0, 5, 9, 5);
  line(0, 10, 9, 10);
  EXPECT_EQ(compte(5), 20);
  EXPECT_EQ(compte(11), 10);
  EXPECT_EQ(getcolor(), 5);
}

TEST_F(Graphe, RegistrationTakesOnlyTheDriver) {
  EXPECT_EQ(registerfarbgidriver(pilote_egavga), EGAVGA_PILOTE);
  const unsigned char autre[64] = "not a driver";
  EXPECT_LT(registerfarbgidriver(autre), 0);
  EXPECT_LT(registerfarbgidriver(nullptr), 0);
}

TEST_F(Graphe, EachDrawingCallCountsOnce) {
  const int carre[] = {10, 10, 300, 10, 300, 300, 10, 300, 10, 10};
  const struct {
    const char* nom;
    std::function<void()> appel;
    unsigned long n;
  } cas[] = {
      {"putpixel", [] { putpixel(1, 1, 3); }, 1},
      {"line", [] { line(0, 0, 639, 479); }, 1},
      {"rectangle", [] { rectangle(0, 0, 639, 479); }, 1},
      {"bar", [] { bar(0, 0, 639, 479); }, 1},
      {"linerel", [] { linerel(100, 100); }, 1},
      {"drawpoly", [&] { drawpoly(5, carre); }, 1},
      {"fillpoly", [&] { fillpoly(4, carre); }, 1},
      {"cleardevice", [] { cleardevice(); }, 1},
      {"moveto", [] { moveto(5, 5); }, 0},
      {"moverel", [] { moverel(5, 5); }, 0},
      {"setcolor", [] { setcolor(4); }, 0},
      {"setfillstyle", [] { setfillstyle(SOLID_FILL, 4); }, 0},
  };
  for (const auto& c : cas) {
    unsigned long avant = ecran_dessins;
    c.appel();
    EXPECT_EQ(ecran_dessins - avant, c.n) << c.nom;
  }
}

// Every kind of primitive, text in both fonts included, over one screen.
static void tout_dessine() {
  const int carre[] = {10, 10, 300, 10, 300, 300, 10, 300, 10, 10};
  setfillstyle(SOLID_FILL, 6);
  bar(5, 5, 400, 400);
  setcolor(12);
  line(-50, 20, 700, 460);
  rectangle(20, 30, 200, 90);
  drawpoly(5, carre);
  fillpoly(4, carre);
  moveto(50, 50);
  linerel(30, 200);
  putpixel(600, 10, 9);
  settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
  outtextxy(-3, 100, "Xmin=-10");
  settextstyle(DEFAULT_FONT, HORIZ_DIR, 3);
  outtextxy(500, 470, "Tracer");
  settextstyle(SIMPLEX_FONT, HORIZ_DIR, 2);
  outtextxy(320, 240, "Quitter");
}

// Without the vector record (a run that writes no SVG) the screen and the
// drawing count come out the same, and nothing is recorded.
TEST_F(Graphe, WithoutTheRecordTheScreenIsTheSame) {
  EXPECT_EQ(releve_tenu, 1);
  tout_dessine();
  const int avec_n = releve_n;
  const unsigned long avec_dessins = ecran_dessins;
  std::vector<unsigned char> avec(&ecran[0][0], &ecran[0][0] + sizeof ecran);
  EXPECT_GT(avec_n, 0);

  couche_remet();
  int pilote = 0, mode = 0;
  initgraph(&pilote, &mode, "");
  releve_tenu = 0;
  tout_dessine();
  EXPECT_EQ(releve_n, 0);
  EXPECT_EQ(ecran_dessins, avec_dessins);
  EXPECT_TRUE(std::equal(avec.begin(), avec.end(), &ecran[0][0]));
  couche_remet();
  EXPECT_EQ(releve_tenu, 1);
}
