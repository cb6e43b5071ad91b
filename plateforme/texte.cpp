// Text on the graphics device: the 8 x 8 bitmap font and the stroked simplex
// font, both compiled in from data converted at build time, their placement
// by justification, and the records by which the ten stroked fonts register.
// Bitmap glyphs go straight into the screen, stroked ones through line, in
// the current colour.
#include "plateforme/plateforme.h"

#include <climits> // INT_MAX
#include <cstring> // memcmp, strlen

#include "plateforme/hote.h"    // ecran, ecran_dessins, releve_tenu
#include "plateforme/interne.h"

// Written by outils/gen_polices.cpp into the build folder (the bitmap font: interne.h).
extern const int simplex_nombre;               // stroked glyphs, from ASCII 32 on
extern const int simplex_haut, simplex_base;   // top of the capitals, baseline
extern const signed char simplex_bords[][2];   // left and right extents of each glyph
extern const unsigned short simplex_debut[];   // first point of each glyph, then the end
extern const signed char simplex_points[][2];  // x right, y down; LEVE lifts the pen

static const int LEVE = -128;

// ---------------------------------------------------------------------------
// Text state, kept between calls
// ---------------------------------------------------------------------------

static int just_h = LEFT_TEXT; // 0 left, 1 centre, 2 right
static int just_v = TOP_TEXT;  // 0 bottom, 1 centre, 2 top
static int police = DEFAULT_FONT; // 0 bitmap; 1..10 stroked, all drawn as simplex
static int taille = 1;            // magnification, 1..10

void texte_remet() {
  just_h = LEFT_TEXT;
  just_v = TOP_TEXT;
  police = DEFAULT_FONT;
  taille = 1;
}

// A justification out of 0..2 leaves that direction as it was.
void settextjustify(int horiz, int vert) {
  if (horiz >= 0 && horiz <= 2)
    just_h = horiz;
  if (vert >= 0 && vert <= 2)
    just_v = vert;
}

// An unknown font number gives the bitmap font; sizes below 1 count as 1 and
// above 10 as 10. Text is always drawn horizontally: no caller asks otherwise.
void settextstyle(int p, int, int t) {
  police = p >= 1 && p <= 10 ? p : DEFAULT_FONT;
  taille = t < 1 ? 1 : t > 10 ? 10 : t;
}

static int en_int(long long v) { return v > INT_MAX ? INT_MAX : static_cast<int>(v); }

// ---------------------------------------------------------------------------
// Bitmap font: cells of 8 x 8 pixels, each magnified taille times
// ---------------------------------------------------------------------------

// Placement of a text w pixels wide and h high at (x, y): horizontally its
// first column at x (left), x - w/2 (centre, integer half), x - w (right);
// vertically its first row at y (top), y - h/2 (centre), its last row at y
// (bottom, first row y - h + 1).
static long long place_h(long long x, long long w) {
  return just_h == LEFT_TEXT ? x : just_h == CENTER_TEXT ? x - w / 2 : x - w;
}

static long long place_v(long long y, long long h) {
  return just_v == TOP_TEXT ? y : just_v == CENTER_TEXT ? y - h / 2 : y - h + 1;
}

// The cell's pixels go straight into the screen, as putpixel would put them
// one by one (the record holds the cell as one entry), each counted as a
// drawing: a label of the panel is some hundred pixels.
static void glyphe_8x8(unsigned char octet, long long x, long long y, int c) {
  const unsigned char v = static_cast<unsigned char>(c & 15);
  unsigned long n = 0;
  // The common cell, at size 1 wholly on the screen: each row's bits in turn.
  if (taille == 1 && x >= 0 && x <= ECRAN_L - 8 && y >= 0 && y <= ECRAN_H - 8) {
    for (int r = 0; r < 8; r++) {
      const unsigned bits = police_8x8[octet][r];
      unsigned char* rang = &ecran[y + r][x];
      for (int k = 0; k < 8; k++)
        if ((bits & (0x80u >> k)) != 0) {
          rang[k] = v;
          n++;
        }
    }
    ecran_dessins += n;
    return;
  }
  for (int r = 0; r < 8; r++) {
    const unsigned bits = police_8x8[octet][r];
    for (int dy = 0; bits != 0 && dy < taille; dy++) {
      const long long yy = y + r * taille + dy;
      if (yy < 0 || yy >= ECRAN_H)
        continue;
      unsigned char* rang = ecran[yy];
      for (int k = 0; k < 8; k++)
        if ((bits & (0x80u >> k)) != 0)
          for (int dx = 0; dx < taille; dx++) {
            const long long xx = x + k * taille + dx;
            if (xx >= 0 && xx < ECRAN_L) {
              rang[xx] = v;
              n++;
            }
          }
    }
  }
  ecran_dessins += n;
}

// Cells wholly off the screen are passed over.
static void texte_8x8(int x, int y, const unsigned char* s, size_t n, int c) {
  long long cote = 8LL * taille;
  long long x0 = place_h(x, cote * static_cast<long long>(n)), y0 = place_v(y, cote);
  if (y0 >= ECRAN_H || y0 + cote <= 0)
    return;
  for (size_t i = 0; i < n; i++) {
    long long xi = x0 + cote * static_cast<long long>(i);
    if (xi < ECRAN_L && xi + cote > 0) {
      // One entry of the record for the cell, none for its pixels.
      if (releve_tenu)
        releve_glyphe(static_cast<int>(xi), static_cast<int>(y0), taille, s[i], c);
      glyphe_8x8(s[i], xi, y0, c);
    }
  }
}

// ---------------------------------------------------------------------------
// Stroked font: polylines in font units (x right, y down), a unit taille / 4
// pixels, so that at size 2 the capitals stand 11 to 12 pixels high. Letters
// with accents that the font lacks are a base letter and an accent drawn over.
// ---------------------------------------------------------------------------

enum { AUCUN, GRAVE, AIGU, CIRCONFLEXE, TREMA, TILDE, CEDILLE, ACCENTS };

namespace {
// Each accent's points from its anchor: above the middle of the letter's top,
// or for the cedilla below the middle of its bottom. ORDER ACCENTS
struct accent {
  int n;                    // points used
  signed char pts[6][2];    // LEVE, LEVE lifts the pen
};
}  // namespace

static const accent accents[ACCENTS] = {
    {0, {}},
    {2, {{-3, -6}, {2, -1}}},
    {2, {{3, -6}, {-2, -1}}},
    {3, {{-4, -1}, {0, -5}, {4, -1}}},
    {5, {{-3, -3}, {-3, -1}, {LEVE, LEVE}, {3, -3}, {3, -1}}},
    {6, {{-5, -1}, {-3, -3}, {-1, -3}, {1, -1}, {3, -1}, {5, -3}}},
    {5, {{0, 0}, {0, 2}, {2, 3}, {0, 5}, {-2, 5}}},
};

namespace {
struct compose {
  unsigned char octet; // cp850 byte
  char base;           // the ASCII letter drawn under the accent
  unsigned char accent;
};
}  // namespace

// The dotless i (0xD5) and the no-break space (0xFF) need no accent.
static const compose composes[] = {
    {0x85, 'a', GRAVE}, {0xA0, 'a', AIGU}, {0x83, 'a', CIRCONFLEXE},
    {0x84, 'a', TREMA}, {0xC6, 'a', TILDE}, {0xB7, 'A', GRAVE},
    {0xB5, 'A', AIGU}, {0xB6, 'A', CIRCONFLEXE}, {0x8E, 'A', TREMA},
    {0xC7, 'A', TILDE}, {0x87, 'c', CEDILLE}, {0x80, 'C', CEDILLE},
    {0x82, 'e', AIGU}, {0x8A, 'e', GRAVE}, {0x88, 'e', CIRCONFLEXE},
    {0x89, 'e', TREMA}, {0x90, 'E', AIGU}, {0xD4, 'E', GRAVE},
    {0xD2, 'E', CIRCONFLEXE}, {0xD3, 'E', TREMA}, {0xA1, 'i', AIGU},
    {0x8D, 'i', GRAVE}, {0x8C, 'i', CIRCONFLEXE}, {0x8B, 'i', TREMA},
    {0xD5, 'i', AUCUN}, {0xD6, 'I', AIGU}, {0xDE, 'I', GRAVE},
    {0xD7, 'I', CIRCONFLEXE}, {0xD8, 'I', TREMA}, {0xA4, 'n', TILDE},
    {0xA5, 'N', TILDE}, {0xA2, 'o', AIGU}, {0x95, 'o', GRAVE},
    {0x93, 'o', CIRCONFLEXE}, {0x94, 'o', TREMA}, {0xE4, 'o', TILDE},
    {0xE0, 'O', AIGU}, {0xE3, 'O', GRAVE}, {0xE2, 'O', CIRCONFLEXE},
    {0x99, 'O', TREMA}, {0xE5, 'O', TILDE}, {0xA3, 'u', AIGU},
    {0x97, 'u', GRAVE}, {0x96, 'u', CIRCONFLEXE}, {0x81, 'u', TREMA},
    {0xE9, 'U', AIGU}, {0xEB, 'U', GRAVE}, {0xEA, 'U', CIRCONFLEXE},
    {0x9A, 'U', TREMA}, {0xEC, 'y', AIGU}, {0x98, 'y', TREMA},
    {0xED, 'Y', AIGU}, {0xFF, ' ', AUCUN},
};

namespace {
// What one byte draws: a glyph of the font (or -1, a box) and an accent.
struct trace_car {
  int k;             // glyph index, or -1
  int accent;        // AUCUN or an accent
  bool sans_point;   // an i whose dot gives way to the accent
};
}  // namespace

// The font's 96th glyph, where the file has one, is the degree sign.
static trace_car car_de(unsigned char c) {
  if (c >= 32 && c < 127)
    return {c - 32, AUCUN, false};
  if (c == 0xF8 && simplex_nombre > 95)
    return {95, AUCUN, false};
  for (const compose& e : composes)
    if (e.octet == c)
      return {e.base - 32, e.accent, e.base == 'i'};
  return {-1, AUCUN, false};
}

namespace {
// How a text's font units become pixels: x + (2 u - hx) t / 8 rounded, where
// u counts from the first glyph's left extent and hx is 0 (left), the text's
// width W (centre) or 2 W (right); y + (2 v - hy) t / 8 rounded, where hy is
// twice the capitals' top (top), top + baseline (centre) or twice the baseline
// (bottom). Centring thus falls on the middle of the width and of the capitals.
struct placement {
  long long x, y, hx, hy;
};
}  // namespace

static long long px(const placement& p, long long u) {
  return p.x + plancher((2 * u - p.hx) * taille + 4, 8);
}

static long long py(const placement& p, long long v) {
  return p.y + plancher((2 * v - p.hy) * taille + 4, 8);
}

// A segment with an end past 2^30 pixels lies far off the screen anyway.
static void segment(const placement& p, long long ua, long long va, long long ub,
                    long long vb) {
  long long xa = px(p, ua), ya = py(p, va), xb = px(p, ub), yb = py(p, vb);
  const long long lim = 1LL << 30;
  if (xa < -lim || xa > lim || ya < -lim || ya > lim || xb < -lim || xb > lim ||
      yb < -lim || yb > lim)
    return;
  line(static_cast<int>(xa), static_cast<int>(ya), static_cast<int>(xb),
       static_cast<int>(yb));
}

// Joins the points pts[0..n) at offset (du, dv), lifting the pen at LEVE.
static void polyligne(const placement& p, const signed char (*pts)[2], size_t n,
                      long long du, long long dv) {
  for (size_t i = 1; i < n; i++)
    if (pts[i - 1][0] != LEVE && pts[i][0] != LEVE)
      segment(p, du + pts[i - 1][0], dv + pts[i - 1][1], du + pts[i][0],
              dv + pts[i][1]);
}

// The end of the polyline of the glyph's points that starts at i.
static size_t fin_trait(size_t i, size_t fin) {
  while (i < fin && simplex_points[i][0] != LEVE)
    i++;
  return i;
}

// The dot of an i: a polyline wholly above the middle of the capitals.
static bool est_point(size_t i, size_t j) {
  for (; i < j; i++)
    if (2 * simplex_points[i][1] >= simplex_haut + simplex_base)
      return false;
  return true;
}

// Draws glyph k with its left extent at u0 and leaves in boite the extremes
// of what it drew: x min, x max, y min, y max.
static void glyphe_traits(const placement& p, const trace_car& g, long long u0,
                          int boite[4]) {
  size_t fin = simplex_debut[g.k + 1];
  boite[0] = boite[2] = 127;
  boite[1] = boite[3] = -127;
  for (size_t i = simplex_debut[g.k]; i < fin; i++) {
    size_t j = fin_trait(i, fin);
    if (!(g.sans_point && est_point(i, j))) {
      polyligne(p, simplex_points + i, j - i, u0 - simplex_bords[g.k][0], 0);
      for (; i < j; i++) {
        int x = simplex_points[i][0], y = simplex_points[i][1];
        boite[0] = x < boite[0] ? x : boite[0];
        boite[1] = x > boite[1] ? x : boite[1];
        boite[2] = y < boite[2] ? y : boite[2];
        boite[3] = y > boite[3] ? y : boite[3];
      }
    }
    i = j;
  }
}

static long long avance(const trace_car& g) {
  return g.k < 0 ? 12 : simplex_bords[g.k][1] - simplex_bords[g.k][0];
}

// One character with its left extent at u0; a box for a byte the font lacks.
static void car_traits(const placement& p, unsigned char c, long long u0) {
  trace_car g = car_de(c);
  if (g.k < 0) {
    const signed char h = static_cast<signed char>(simplex_haut);
    const signed char b = static_cast<signed char>(simplex_base);
    const signed char carre[5][2] = {{2, h}, {10, h}, {10, b}, {2, b}, {2, h}};
    polyligne(p, carre, 5, u0, 0);
    return;
  }
  int boite[4];
  glyphe_traits(p, g, u0, boite);
  if (g.accent == AUCUN || boite[0] > boite[1])
    return;
  long long du = u0 - simplex_bords[g.k][0] + (boite[0] + boite[1]) / 2;
  long long dv = g.accent == CEDILLE ? boite[3] : boite[2] - 1;
  const accent& a = accents[g.accent];
  polyligne(p, a.pts, static_cast<size_t>(a.n), du, dv);
}

static long long largeur_unites(const unsigned char* s, size_t n) {
  long long w = 0;
  for (size_t i = 0; i < n; i++)
    w += avance(car_de(s[i]));
  return w;
}

static void texte_traits(int x, int y, const unsigned char* s, size_t n) {
  long long w = largeur_unites(s, n);
  placement p;
  p.x = x;
  p.y = y;
  p.hx = just_h == LEFT_TEXT ? 0 : just_h == CENTER_TEXT ? w : 2 * w;
  p.hy = just_v == TOP_TEXT      ? 2 * simplex_haut
         : just_v == CENTER_TEXT ? simplex_haut + simplex_base
                                 : 2 * simplex_base;
  long long u = 0;
  for (size_t i = 0; i < n; i++) {
    car_traits(p, s[i], u);
    u += avance(car_de(s[i]));
  }
}

// ---------------------------------------------------------------------------
// The text operations
// ---------------------------------------------------------------------------

// Only the glyphs' pixels are written, in the current colour.
void outtextxy(int x, int y, const char* texte) {
  if (texte == nullptr)
    return;
  const unsigned char* s = reinterpret_cast<const unsigned char*>(texte);
  size_t n = std::strlen(texte);
  if (police == DEFAULT_FONT)
    texte_8x8(x, y, s, n, getcolor());
  else
    texte_traits(x, y, s, n);
}

void outtext(const char* texte) {
  outtextxy(getx(), gety(), texte);
  if (just_h == LEFT_TEXT)
    moverel(textwidth(texte), 0);
}

// Widths past the int range are held at its top.
int textwidth(const char* texte) {
  if (texte == nullptr)
    return 0;
  size_t n = std::strlen(texte);
  if (police == DEFAULT_FONT)
    return en_int(8LL * taille * static_cast<long long>(n));
  long long w = largeur_unites(reinterpret_cast<const unsigned char*>(texte), n);
  return en_int(plancher(2 * w * taille + 4, 8));
}

// The height of the capitals; 8 pixels a size for the bitmap font.
int textheight(const char*) {
  if (police == DEFAULT_FONT)
    return 8 * taille;
  return static_cast<int>(plancher(2 * (simplex_base - simplex_haut) * taille + 4, 8));
}

// ---------------------------------------------------------------------------
// Registration of the stroked fonts
// ---------------------------------------------------------------------------

// A stroked font's record: a magic of seven bytes, then its font number.
static const unsigned char fiches[10][8] = {
    {'V', 'L', 'T', 'F', 'O', 'N', 'T', 2},  // small
    {'V', 'L', 'T', 'F', 'O', 'N', 'T', 4},  // gothic
    {'V', 'L', 'T', 'F', 'O', 'N', 'T', 3},  // sans-serif
    {'V', 'L', 'T', 'F', 'O', 'N', 'T', 1},  // triplex
    {'V', 'L', 'T', 'F', 'O', 'N', 'T', 10}, // bold
    {'V', 'L', 'T', 'F', 'O', 'N', 'T', 8},  // complex
    {'V', 'L', 'T', 'F', 'O', 'N', 'T', 9},  // European
    {'V', 'L', 'T', 'F', 'O', 'N', 'T', 5},  // script
    {'V', 'L', 'T', 'F', 'O', 'N', 'T', 7},  // triplex script
    {'V', 'L', 'T', 'F', 'O', 'N', 'T', 6},  // simplex
};

const unsigned char* const polices_traits[10] = {
    fiches[0], fiches[1], fiches[2], fiches[3], fiches[4],
    fiches[5], fiches[6], fiches[7], fiches[8], fiches[9],
};

// Reads the first 8 bytes at police; anything but one of the ten records is
// refused with -13, the old library's "invalid font".
int registerfarbgifont(const void* p) {
  if (p == nullptr)
    return -13;
  for (const unsigned char* f : fiches)
    if (std::memcmp(p, f, sizeof fiches[0]) == 0)
      return f[7];
  return -13;
}
