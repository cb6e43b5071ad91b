// The graphics device: lines and outlines with both ends, clipping of far
// coordinates to the exact on-screen pixels, bars, filled polygons (convex,
// self-intersecting, concave, degenerate), the palette, and the state that
// persists between calls.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <functional>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "plateforme/hote.h"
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
