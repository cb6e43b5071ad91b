// The screen as an SVG drawing, written from the vector record (releve.cpp):
// each line as the band of its pixels between their centres, bars, pixels and
// the bitmap font's dots as squares, polygons filled then outlined, in the screen's
// 640 x 480 coordinates and in the order drawn, but the facets that later
// shapes paint over whole; then the areas the record left to the
// framebuffer, as its pixels. Edges stay crisp (crispEdges): the screen has
// 16 colours and no blend of them, and so has the drawing.
#include <cerrno>
#include <cmath>   // llround
#include <cstdio>  // fopen, fwrite
#include <cstdlib> // malloc, realloc
#include <algorithm> // equal, min, max
#include <cstdint>
#include <cstring> // memcpy
#include <utility> // swap

#include "plateforme/hote.h"
#include "plateforme/interne.h"

// ---------------------------------------------------------------------------
// Output: the whole file in one buffer, filled by hand, written at once
// ---------------------------------------------------------------------------

namespace {
struct sortie_svg {
  char* tampon;               // the file so far, kept from one drawing to the next
  size_t taille;              // its room
  size_t n;                   // bytes in it
  bool faute;                 // no room could be had: the drawing is lost
  int ouvert;                 // the colour of the path open, -1 when none is
  int defaut;                 // the colour the drawing's group gives a path without its own
  int groupe;                 // the colour of the group open inside it, -1 when none is
  long long candidat;         // where the last path with its own colour began, -1: none
  int candidat_c;             // that colour
  long long rx, ry;           // where its last subpath started, in hundredths of a pixel
};
}  // namespace

static sortie_svg svg;

// Every piece written at once is shorter than this: each writer asks for
// room once (de_la_place), then writes without counting.
const size_t PIECE_MAX = 256;
const size_t TAMPON_DEBUT = 1 << 20;  // a drawing's usual size: the torus in facets is less

// Room for a piece; svg_texte has made the first.
static void de_la_place() {
  if (svg.n + PIECE_MAX <= svg.taille)
    return;
  const size_t t = svg.taille * 2 > svg.n + PIECE_MAX ? svg.taille * 2 : svg.n + 2 * PIECE_MAX;
  char* b = static_cast<char*>(std::realloc(svg.tampon, t));
  if (b == nullptr) {  // written over from the start, the file given up
    svg.faute = true;
    svg.n = 0;
    return;
  }
  svg.tampon = b;
  svg.taille = t;
}

// The place to write at, with room for a piece; fin says where it ended.
// Each writer below takes the place and gives back where it stopped.
static char* ici() {
  de_la_place();
  return svg.tampon + svg.n;
}

static void fin(const char* p) { svg.n = static_cast<size_t>(p - svg.tampon); }

// A piece of text known at compile time.
template <size_t N> static char* mot(char* p, const char (&t)[N]) {
  std::memcpy(p, t, N - 1);
  return p + N - 1;
}

static char* octet(char* p, char c) {
  *p = c;
  return p + 1;
}

// The digits of 0..999, so that most numbers of a drawing take no division.
static char chiffres[1000][4];  // the text, its length in the last byte

static void chiffres_faits() {
  for (int i = 0; i < 1000; i++) {
    char* c = chiffres[i];
    const int n = i >= 100 ? 3 : i >= 10 ? 2 : 1;
    for (int k = n - 1, v = i; k >= 0; k--, v /= 10)
      c[k] = static_cast<char>('0' + v % 10);
    c[3] = static_cast<char>(n);
  }
}

static char* positif(char* p, unsigned long long u) {
  if (u < 1000) {
    const char* c = chiffres[u];
    std::memcpy(p, c, 4);
    return p + c[3];
  }
  char c[24];
  int k = 24;
  do {
    c[--k] = static_cast<char>('0' + u % 10);
    u /= 10;
  } while (u > 0);
  std::memcpy(p, c + k, static_cast<size_t>(24 - k));
  return p + (24 - k);
}

static unsigned long long absolu(long long v) {
  return v < 0 ? 0 - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
}

static char* entier(char* p, long long v) {
  if (v < 0)
    *p++ = '-';
  return positif(p, absolu(v));
}

// A number after another: a blank unless its sign separates them.
static char* nombre(char* p, long long v) {
  if (v >= 0)
    *p++ = ' ';
  return entier(p, v);
}

// v hundredths, as short as it goes: "3", "-.5", "12.01".
static char* centiemes(char* p, long long v) {
  if (v < 0)
    *p++ = '-';
  const unsigned long long a = absolu(v), e = a / 100, f = a % 100;
  if (e != 0 || f == 0)
    p = positif(p, e);
  if (f == 0)
    return p;
  *p++ = '.';
  *p++ = static_cast<char>('0' + f / 10);
  if (f % 10 != 0)
    *p++ = static_cast<char>('0' + f % 10);
  return p;
}

static char* centiemes_apres(char* p, long long v) {
  if (v >= 0)
    *p++ = ' ';
  return centiemes(p, v);
}

// A coordinate worked out in double (a cut line or polygon), to the
// hundredth, in hundredths.
static long long au_centieme(double v) { return std::llround(v * 100); }

// The 16 colours as "#rrggbb", made once a file.
static char couleurs_svg[16][8];

static void couleurs_de(bool papier) {
  for (int i = 0; i < 16; i++) {
    unsigned char c[3];
    if (papier)
      papier_rvb(i, c);
    else
      couleur_rvb(i, c);
    snprintf(couleurs_svg[i], sizeof couleurs_svg[i], "#%02x%02x%02x", c[0], c[1], c[2]);
  }
}

static char* couleur(char* p, int i) {
  std::memcpy(p, couleurs_svg[i & 15], 7);
  return p + 7;
}

// ---------------------------------------------------------------------------
// Paths: one for each run of shapes of one colour, in the order drawn
// ---------------------------------------------------------------------------

// Squares of one colour drawn one after the other are the subpaths of one
// path, each relative to the one before, which "z" took back to its start:
// a path of squares alone the renderer fills as boxes. A slanted band has a
// path of its own: librsvg's renderer, filling a path with slanted edges
// and crisp edges, runs its spans on over a gap of one pixel between two of
// them, and would light pixels between two bands that neither lights alone.
static void ferme() {
  if (svg.ouvert >= 0)
    fin(mot(ici(), "\"/>\n"));
  svg.ouvert = -1;
}

// The colour a path without its own takes where the writer is.
static int herite() { return svg.groupe >= 0 ? svg.groupe : svg.defaut; }

// The fill attribute of colour c, but for the colour it would take anyway.
static char* remplissage(char* p, int c) {
  if (c == herite())
    return p;
  p = mot(p, " fill=\"");
  p = couleur(p, c);
  return octet(p, '"');
}

static void ferme_groupe() {
  if (svg.groupe >= 0)
    fin(mot(ici(), "</g>\n"));
  svg.groupe = -1;
}

// Before a path of lines or squares of colour c: whether it needs its
// colour. Paths of one colour other than the drawing's, with nothing
// between them but fills of their own colours, go in a group of it: the
// first one, written with its colour, is made the group's first.
static bool avec_couleur(int c) {
  if (c == svg.groupe)
    return false;
  ferme_groupe();
  if (c == svg.defaut) {
    svg.candidat = -1;
    return false;
  }
  const size_t o = static_cast<size_t>(svg.candidat), avant = sizeof "<path fill=\"#rrggbb\"" - 1;
  if (svg.candidat < 0 || svg.candidat_c != c || svg.faute || o + avant > svg.n) {
    svg.candidat = static_cast<long long>(svg.n);
    svg.candidat_c = c;
    return true;
  }
  // "<path fill="#rrggbb"" becomes "<g fill="#rrggbb">\n<path".
  char debut[32];
  char* q = mot(debut, "<g fill=\"");
  q = mot(couleur(q, c), "\">\n<path");
  const size_t apres = static_cast<size_t>(q - debut);
  de_la_place();
  if (!svg.faute) {
    std::memmove(svg.tampon + o + apres, svg.tampon + o + avant, svg.n - o - avant);
    std::memcpy(svg.tampon + o, debut, apres);
    svg.n += apres - avant;
  }
  svg.groupe = c;
  svg.candidat = -1;
  return false;
}

// A subpath of colour c from (x, y), in hundredths: in the path of
// squares open (seul false) or in a path of its own.
static char* sous_chemin(int c, long long x, long long y, bool seul) {
  char* p;
  if (svg.ouvert == c && !seul) {
    p = octet(ici(), 'm');
    p = centiemes(p, x - svg.rx);
    p = centiemes_apres(p, y - svg.ry);
  } else {
    ferme();
    const bool propre = avec_couleur(c);
    p = mot(ici(), "<path");
    if (propre) {
      p = mot(p, " fill=\"");
      p = octet(couleur(p, c), '"');
    }
    p = mot(p, " d=\"M");
    p = centiemes(p, x);
    p = centiemes_apres(p, y);
    svg.ouvert = c;
  }
  svg.rx = x, svg.ry = y;
  return p;
}

// The square of pixels x..x+l-1, y..y+h-1, from the top left corner of
// pixel (x, y), half a pixel up and left of its centre.
static void carre(int c, long long x, long long y, long long l, long long h) {
  char* p = sous_chemin(c, 100 * x - 50, 100 * y - 50, false);
  p = entier(octet(p, 'h'), l);
  p = entier(octet(p, 'v'), h);
  p = entier(octet(p, 'h'), -l);
  fin(octet(p, 'z'));
}

// ---------------------------------------------------------------------------
// The entries
// ---------------------------------------------------------------------------

// Ends within a pixel of the screen are written as they are.
static bool pres(long long x, long long y) {
  return x >= -1 && x <= ECRAN_L && y >= -1 && y <= ECRAN_H;
}

// A line as the band of its pixels: along its major axis from the first
// pixel's outer edge to the last one's, across it the centres within half a
// pixel of the line between the end pixels' centres. These are Bresenham's
// pixels, in each column (or row) the one nearest the line; where two lie
// as near, the renderer's rule for a centre on an edge takes one of them,
// as Bresenham does.
static void bande(int c, long long x1, long long y1, long long x2, long long y2) {
  const long long adx = x2 > x1 ? x2 - x1 : x1 - x2, ady = y2 > y1 ? y2 - y1 : y1 - y2;
  const bool x_majeur = adx >= ady;
  if (x_majeur ? x2 < x1 : y2 < y1) {
    std::swap(x1, x2);
    std::swap(y1, y2);
  }
  if (y1 == y2 || x1 == x2) {
    carre(c, x1 < x2 ? x1 : x2, y1 < y2 ? y1 : y2, adx + 1, ady + 1);
    return;
  }
  // Of two pixels a band covers by half each, librsvg takes the lower one
  // for an x-major band, the left one for a y-major one; Bresenham the one
  // towards the line's end: the other way, the band goes a hundredth of a
  // pixel towards it (past the renderer's step, a 256th).
  const bool decale = x_majeur ? y2 < y1 : x2 > x1;
  char* p = sous_chemin(c, 100 * x1 - 50 + (decale && !x_majeur), 100 * y1 - 50 - (decale && x_majeur), true);
  p = x_majeur ? mot(p, "h.5l") : mot(p, "h1v.5l");
  p = nombre(entier(p, x2 - x1), y2 - y1);
  p = x_majeur ? mot(p, "h.5v1h-.5l") : mot(p, "v.5h-1v-.5l");
  p = nombre(entier(p, x1 - x2), y1 - y2);
  fin(x_majeur ? mot(p, "h-.5z") : octet(p, 'z'));
  ferme();
}

// A line with an end far off the screen: the band of its part within a
// pixel of the screen (cut by Liang and Barsky), to the hundredth of a pixel.
static void ligne_coupee(int couleur_, double x1, double y1, double x2, double y2) {
  const double dx = x2 - x1, dy = y2 - y1;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {x1 + 1, ECRAN_L - x1, y1 + 1, ECRAN_H - y1};
  double a = 0, b = 1;
  for (int k = 0; k < 4; k++) {
    if (p[k] == 0) {
      if (q[k] < 0)
        return;
      continue;
    }
    const double r = q[k] / p[k];
    if (p[k] < 0)
      a = r > a ? r : a;
    else
      b = r < b ? r : b;
  }
  if (a > b)
    return;
  const bool x_majeur = (dx < 0 ? -dx : dx) >= (dy < 0 ? -dy : dy);
  double ux = x1 + a * dx, uy = y1 + a * dy, wx = x1 + b * dx, wy = y1 + b * dy;
  if (x_majeur ? wx < ux : wy < uy) {
    std::swap(ux, wx);
    std::swap(uy, wy);
  }
  // The band's corners, clockwise from the first end's outer edge.
  const double h = 0.5;
  const double x_maj[8][2] = {{ux - h, uy - h}, {ux, uy - h}, {wx, wy - h}, {wx + h, wy - h},
                              {wx + h, wy + h}, {wx, wy + h}, {ux, uy + h}, {ux - h, uy + h}};
  const double y_maj[8][2] = {{ux - h, uy - h}, {ux + h, uy - h}, {ux + h, uy}, {wx + h, wy},
                              {wx + h, wy + h}, {wx - h, wy + h}, {wx - h, wy}, {ux - h, uy}};
  const double (*coins)[2] = x_majeur ? x_maj : y_maj;
  char* o = sous_chemin(couleur_, au_centieme(coins[0][0]), au_centieme(coins[0][1]), true);
  for (int k = 1; k < 8; k++) {
    o = centiemes(octet(o, 'L'), au_centieme(coins[k][0]));
    o = centiemes_apres(o, au_centieme(coins[k][1]));
  }
  fin(octet(o, 'z'));
  ferme();
}

static void ligne(int c, int x1, int y1, int x2, int y2) {
  if (!pres(x1, y1) || !pres(x2, y2))
    ligne_coupee(c, x1, y1, x2, y2);
  else
    bande(c, x1, y1, x2, y2);
}

// Each run of lit dots of each row of the cell, as a square.
static void glyphe(const element& t) {
  const long long k = t.taille;
  for (int r = 0; r < 8; r++) {
    const unsigned rang = police_8x8[t.fond][r];
    for (int c = 0; c < 8;) {
      if ((rang & (0x80u >> c)) == 0) {
        c++;
        continue;
      }
      int fin = c;
      while (fin < 8 && (rang & (0x80u >> fin)) != 0)
        fin++;
      carre(t.couleur, t.v[0] + c * k, t.v[1] + r * k, (fin - c) * k, k);
      c = fin;
    }
  }
}

// The points of a polygon with one far off the screen, cut to a box a pixel
// and a half around it (Sutherland and Hodgman), which keeps the inside
// that shows; what the cut adds lies outside the picture.
static int coupe_poly(const double* p, int n, double* q) {
  static double a[2 * (POLY_MAX * 4 + 8)];
  std::memcpy(a, p, sizeof(double) * 2 * static_cast<size_t>(n));
  const double bords[4] = {-2, ECRAN_L + 1.0, -2, ECRAN_H + 1.0};
  for (int b = 0; b < 4 && n > 0; b++) {
    const int axe = b / 2;
    const bool bas = b % 2 == 0;
    auto dedans = [&](const double* pt) { return bas ? pt[axe] >= bords[b] : pt[axe] <= bords[b]; };
    int m = 0;
    for (int i = 0; i < n; i++) {
      const double* c = a + 2 * i;
      const double* d = a + 2 * ((i + 1) % n);
      if (dedans(c)) {
        q[2 * m] = c[0], q[2 * m + 1] = c[1];
        m++;
      }
      if (dedans(c) != dedans(d)) {
        const double s = (bords[b] - c[axe]) / (d[axe] - c[axe]);
        q[2 * m] = c[0] + s * (d[0] - c[0]);
        q[2 * m + 1] = c[1] + s * (d[1] - c[1]);
        q[2 * m + axe] = bords[b];
        m++;
      }
    }
    n = m;
    std::memcpy(a, q, sizeof(double) * 2 * static_cast<size_t>(n));
  }
  return n;
}

// Filled, then outlined, as fillpoly draws it: the fill with its corners
// at their pixels' centres, a path of its own (its points may wind either
// way), then each side as a line, but those that a later shape draws again
// (bit i of caches for side i). Its points follow the first entry, four in each.
static void poly(const element* t, unsigned caches) {
  ferme();
  const int n = t->n;
  static double p_[2 * POLY_MAX], q[2 * (POLY_MAX * 4 + 8)];
  static int pts[2 * POLY_MAX];
  bool loin = false;
  for (int i = 0; i < n; i++) {
    pts[2 * i] = t[i / 4].v[2 * (i % 4)];
    pts[2 * i + 1] = t[i / 4].v[2 * (i % 4) + 1];
    loin = loin || !pres(pts[2 * i], pts[2 * i + 1]);
  }
  if (t->fond == herite())  // it takes the colour it is in: no group may come round it
    svg.candidat = -1;
  char* p = mot(ici(), "<path");
  p = remplissage(p, t->fond);
  // Four points wind at most once around any point: the rules agree there.
  if (n >= 5)
    p = mot(p, " fill-rule=\"evenodd\"");
  p = mot(p, " d=\"M");
  if (loin) {
    for (int i = 0; i < 2 * n; i++)
      p_[i] = pts[i];
    const int m = coupe_poly(p_, n, q);
    for (int i = 0; i < m; i++) {
      fin(p);
      p = ici();
      if (i > 0)
        p = octet(p, 'L');
      p = centiemes(p, au_centieme(q[2 * i]));
      p = centiemes_apres(p, au_centieme(q[2 * i + 1]));
    }
  } else {
    p = nombre(entier(p, pts[0]), pts[1]);
    for (int i = 1; i < n; i++) {
      if (i % 4 == 0) {
        fin(p);
        p = ici();
      }
      p = octet(p, i == 1 ? 'l' : ' ');
      p = entier(p, pts[2 * i] - pts[2 * i - 2]);
      p = nombre(p, pts[2 * i + 1] - pts[2 * i - 1]);
    }
  }
  fin(p);
  fin(mot(ici(), "\"/>\n"));
  for (int i = 0; i < n; i++) {
    const int j = (i + 1) % n;
    const int x1 = pts[2 * i], y1 = pts[2 * i + 1], x2 = pts[2 * j], y2 = pts[2 * j + 1];
    if (x1 == x2 && y1 == y2) {
      if (pres(x1, y1))
        carre(t->couleur, x1, y1, 1, 1);
    } else if ((caches >> i & 1) == 0) {
      ligne(t->couleur, x1, y1, x2, y2);
    }
  }
}

// ---------------------------------------------------------------------------
// Sides drawn again: a line, or a side of a polygon of four points or fewer,
// that a later line or side with the same ends paints over, pixel for pixel
// (a line and its reverse light the same pixels). Neighbouring facets of a
// surface share their sides, and the later one's outline hides the earlier's.
// ---------------------------------------------------------------------------

namespace {
struct cote_vu {
  int c[4];       // the side's ends, the lesser first
  unsigned tour;  // the drawing that put it there: a place of another is free
};
}  // namespace

static const int COTES = 1 << 17;  // the table's most places, a power of 2
static cote_vu cotes[COTES];
static unsigned tour_cotes;        // this drawing's mark

// Side k of entry i as its ends in order; false when it has none of its own.
static bool cote(const element& t, int k, int c[4]) {
  if (t.sorte == T_LIGNE && k == 0) {
    c[0] = t.v[0], c[1] = t.v[1], c[2] = t.v[2], c[3] = t.v[3];
  } else if (t.sorte == T_POLY && t.taille == 0 && k < t.n && t.n >= 2) {
    const int j = (k + 1) % t.n;
    c[0] = t.v[2 * k], c[1] = t.v[2 * k + 1], c[2] = t.v[2 * j], c[3] = t.v[2 * j + 1];
  } else {
    return false;
  }
  if (c[0] > c[2] || (c[0] == c[2] && c[1] > c[3])) {
    std::swap(c[0], c[2]);
    std::swap(c[1], c[3]);
  }
  return c[0] != c[2] || c[1] != c[3];
}

static int cotes_de(const element& t) {
  return t.sorte == T_LIGNE ? 1 : t.sorte == T_POLY && t.taille == 0 ? t.n : 0;
}

// Bit k of caches[i] for each side k of entry i that a later one draws again;
// entries already dropped (drop[i]) neither hide nor are hidden. The table
// holds twice the sides at least, half of it at most when they are too many.
static void cotes_caches(const unsigned char* drop, unsigned char* caches) {
  int total = 0;
  for (int i = 0; i < releve_n; i++)
    total += drop[i] == 0 ? cotes_de(releve[i]) : 0;
  unsigned places = 64;
  while (places < COTES && places < 2u * static_cast<unsigned>(total))
    places *= 2;
  if (++tour_cotes == 0) {  // the marks went round: none stands for a drawing now
    std::memset(cotes, 0, sizeof cotes);
    tour_cotes = 1;
  }
  const unsigned masque = places - 1;
  unsigned libres = places / 2;
  for (int i = releve_n - 1; i >= 0; i--) {
    caches[i] = 0;
    if (drop[i] != 0)
      continue;
    const element& t = releve[i];
    const int m = cotes_de(t);
    for (int k = 0; k < m; k++) {
      int c[4];
      if (!cote(t, k, c))
        continue;
      uint32_t h = 2166136261u;
      for (int v : c)
        h = (h ^ static_cast<uint32_t>(v)) * 16777619u;
      for (h &= masque;; h = (h + 1) & masque) {
        cote_vu& e = cotes[h];
        if (e.tour != tour_cotes) {
          if (libres > 0) {
            std::memcpy(e.c, c, sizeof c);
            e.tour = tour_cotes;
            libres--;
          }
          break;
        }
        if (std::equal(c, c + 4, e.c)) {
          caches[i] = static_cast<unsigned char>(caches[i] | 1u << k);
          break;
        }
      }
    }
  }
}

// The colour most of the lines and sides to write have, which the
// drawing's group gives them.
static int couleur_commune(const unsigned char* drop, const unsigned char* caches) {
  int compte[16] = {};
  for (int i = 0; i < releve_n; i++) {
    if (drop[i] != 0)
      continue;
    const element& t = releve[i];
    if (t.sorte == T_LIGNE)
      compte[t.couleur & 15] += caches[i] == 0;
    else if (t.sorte == T_POLY)
      for (int k = 0; k < t.n; k++)
        compte[t.couleur & 15] += k >= 8 || (caches[i] >> k & 1) == 0;
  }
  int c = 0;
  for (int k = 1; k < 16; k++)
    c = compte[k] > compte[c] ? k : c;
  return c;
}

// ---------------------------------------------------------------------------
// Facets hidden whole: a polygon of four points or fewer every pixel of
// which, fill and outline, however a renderer decides their edges, later
// shapes paint over. Most of the facets of a surface's far side are.
// ---------------------------------------------------------------------------

// Pixels that a shape after the one looked at paints whatever the
// renderer: bit x % 64 of word x / 64 of row y.
static uint64_t couverts[ECRAN_H][MASQUE_MOTS];

// Bits a..b of a word, 0 <= a <= b <= 63.
static uint64_t bits_de(int a, int b) { return (~uint64_t{0} >> (63 - (b - a))) << a; }

// Pixels xa..xb of row y painted, within the screen.
static void couvre(int y, int xa, int xb) {
  if (y < 0 || y >= ECRAN_H)
    return;
  xa = xa < 0 ? 0 : xa, xb = xb >= ECRAN_L ? ECRAN_L - 1 : xb;
  if (xa > xb)
    return;
  uint64_t* rang = couverts[y];
  const int ka = xa / 64, kb = xb / 64;
  if (ka == kb) {
    rang[ka] |= bits_de(xa % 64, xb % 64);
    return;
  }
  rang[ka] |= bits_de(xa % 64, 63);
  for (int k = ka + 1; k < kb; k++)
    rang[k] = ~uint64_t{0};
  rang[kb] |= bits_de(0, xb % 64);
}

static void couvre_pixel(long long x, long long y) {
  if (x >= 0 && x < ECRAN_L && y >= 0 && y < ECRAN_H)
    couverts[y][x / 64] |= uint64_t{1} << (x % 64);
}

// Every pixel of row y within columns xa..xb that lies on the screen is painted.
static bool rang_couvert(int y, int xa, int xb) {
  xa = xa < 0 ? 0 : xa, xb = xb >= ECRAN_L ? ECRAN_L - 1 : xb;
  if (xa > xb)
    return true;
  const uint64_t* rang = couverts[y];
  const int ka = xa / 64, kb = xb / 64;
  if (ka == kb) {
    const uint64_t b = bits_de(xa % 64, xb % 64);
    return (rang[ka] & b) == b;
  }
  uint64_t manque = ~rang[ka] & bits_de(xa % 64, 63);
  for (int k = ka + 1; k < kb; k++)
    manque |= ~rang[k];
  return (manque | (~rang[kb] & bits_de(0, xb % 64))) == 0;
}

// The pixels of a line's band whose centres lie inside it, not on its edge:
// those a renderer cannot decide either way. Across the major axis, the
// centre nearest y1 + (x - x1) dy / dx, stepped as Bresenham does: r is
// 2 (x - x1) dy + dx less 2 dx for each pixel gone across, 0 where two are as near.
static void couvre_bande(long long x1, long long y1, long long x2, long long y2) {
  const bool x_majeur = (x2 > x1 ? x2 - x1 : x1 - x2) >= (y2 > y1 ? y2 - y1 : y1 - y2);
  if (!x_majeur) {
    std::swap(x1, y1);
    std::swap(x2, y2);
  }
  if (x2 < x1) {
    std::swap(x1, x2);
    std::swap(y1, y2);
  }
  const long long dx = x2 - x1, dy = y2 - y1;
  long long r = dx, y = y1;
  for (long long x = x1; x <= x2; x++) {
    if (r != 0 || dx == 0) {
      if (x_majeur)
        couvre_pixel(x, y);
      else
        couvre_pixel(y, x);
    }
    r += 2 * dy;
    if (r >= 2 * dx)
      r -= 2 * dx, y++;
    else if (r < 0)
      r += 2 * dx, y--;
  }
}

namespace {
// A side walked down a row at a time: it meets the line of row y at
// x = q + r / den, 0 <= r < den, until row fin.
struct pas_cote {
  int q, r, den, pq, pr, fin;
};
}  // namespace

// The side from a down to b, a[1] < b[1].
static void cote_depuis(pas_cote& c, const int* a, const int* b) {
  c.den = b[1] - a[1];
  const int pas = b[0] - a[0];
  c.pq = static_cast<int>(plancher(pas, c.den));
  c.pr = pas - c.pq * c.den;
  c.q = a[0], c.r = 0, c.fin = b[1];
}

static void descend(pas_cote& c) {
  c.q += c.pq, c.r += c.pr;
  if (c.r >= c.den)
    c.r -= c.den, c.q++;
}

// One of the two ways down a convex polygon from its top point: the sides
// that go down from point i, sens +1 or -1 round the points, its first
// flat side passed over.
namespace {
struct descente {
  const int* p;
  int n, sens, i;
  pas_cote c;
};
}  // namespace

static void chaine_suivante(descente& h) {
  const int j = (h.i + h.sens + h.n) % h.n;
  cote_depuis(h.c, h.p + 2 * h.i, h.p + 2 * j);
  h.i = j;
}

static void chaine_depuis(descente& h, const int* p, int n, int sens, int haut) {
  h.p = p, h.n = n, h.sens = sens, h.i = haut;
  for (int j = (haut + sens + n) % n; p[2 * j + 1] == p[2 * haut + 1]; j = (j + sens + n) % n)
    h.i = j;
  chaine_suivante(h);
}

// Where a convex polygon of whole points (convexe) meets each line of
// height y1..y2, the span of its points, as the pixels whose centres lie
// nearest: for line y1 + k, from bo[k][0], nearest its left side (the
// inner one of two), to bo[k][1], nearest its right side; bo[-2], bo[-1]
// and the two after the last, none. signe: the way its points turn, 1
// clockwise on the screen.
static void etendues(const int* p, int n, int signe, int y1, int y2, int (*bo)[2]) {
  int haut = 0;
  for (int k : {-2, -1, 0, y2 - y1, y2 - y1 + 1, y2 - y1 + 2})
    bo[k][0] = INT32_MAX, bo[k][1] = INT32_MIN;
  for (int k = 0; k < n; k++) {
    const int x = p[2 * k], y = p[2 * k + 1];
    if (y == y1 || y == y2) {  // the top and bottom rows: their points
      int* c = bo[y - y1];
      c[0] = x < c[0] ? x : c[0], c[1] = x > c[1] ? x : c[1];
    }
    haut = y == y1 && p[2 * haut + 1] != y1 ? k : haut;
  }
  // Clockwise, the way forward from the top goes down the right side.
  descente d, g;
  chaine_depuis(d, p, n, signe, haut);
  chaine_depuis(g, p, n, -signe, haut);
  for (int y = y1 + 1; y < y2; y++) {
    if (g.c.fin < y)  // a side ended at a point on the row above: the next one
      chaine_suivante(g);
    if (d.c.fin < y)
      chaine_suivante(d);
    descend(g.c);
    descend(d.c);
    bo[y - y1][0] = g.c.q + (2 * g.c.r >= g.c.den);
    bo[y - y1][1] = d.c.q + (2 * d.c.r > d.c.den);
  }
}

// Every pixel the polygon's fill or a side's band may paint is painted
// later: in row y, those within a pixel of where it meets rows y - 1 to
// y + 1, which its whole points make where it meets those three lines,
// and which lie within two pixels of the centres nearest those crossings.
static bool poly_couvert(int y1, int y2, const int (*bo)[2]) {
  const int ya = y1 - 1 < 0 ? 0 : y1 - 1, yb = y2 + 1 >= ECRAN_H ? ECRAN_H - 1 : y2 + 1;
  for (int y = ya; y <= yb; y++) {
    const int k = y - y1;
    const int a = std::min(std::min(bo[k - 1][0], bo[k][0]), bo[k + 1][0]);
    const int b = std::max(std::max(bo[k - 1][1], bo[k][1]), bo[k + 1][1]);
    if (a > b || !rang_couvert(y, a - 2, b + 2))  // each of these rows meets it
      return false;
  }
  return true;
}

// What a convex polygon paints for sure, when each of its sides is drawn
// (by it, or by a later shape): in row y, the pixels from the centre
// nearest where it meets line y on the left to the one on the right. A
// pixel there whose centre lies near a side is that side's band's (across
// the major axis within half a pixel of the line), the others its fill's;
// where a side passes halfway between two centres, the inner one, whose
// centre lies inside the fill by half a pixel along the row.
static void couvre_dedans(int y1, int y2, const int (*bo)[2]) {
  for (int y = y1; y <= y2; y++)
    couvre(y, bo[y - y1][0], bo[y - y1][1]);
}

// The way its points turn, 1 clockwise on the screen, -1 the other way,
// when they all turn the same way, none in line with its neighbours; else 0.
static int convexe(const int* p, int n) {
  int signe = 0;
  for (int i = 0; i < n; i++) {
    const int* a = p + 2 * i;
    const int* b = p + 2 * ((i + 1) % n);
    const int* c = p + 2 * ((i + 2) % n);
    const long long z = static_cast<long long>(b[0] - a[0]) * (c[1] - b[1]) -
                        static_cast<long long>(b[1] - a[1]) * (c[0] - b[0]);
    const int s = z > 0 ? 1 : z < 0 ? -1 : 0;
    if (s == 0 || (signe != 0 && s != signe))
      return 0;
    signe = s;
  }
  return signe;
}

// Marks in cache, besides the entries drawn over exactly, each polygon of
// four points or fewer hidden whole, going from the last entry back.
static void facettes_cachees(unsigned char* cache) {
  // What comes before the first facet hides none.
  int premier = 0;
  while (premier < releve_n && (releve[premier].sorte != T_POLY || releve[premier].taille != 0 ||
                                releve[premier].n < 3 || cache[premier] != 0))
    premier++;
  if (premier == releve_n)
    return;
  std::memset(couverts, 0, sizeof couverts);
  for (int i = releve_n - 1; i >= premier; i--) {
    const element& t = releve[i];
    if (cache[i] != 0)
      continue;
    if (t.sorte == T_BARRE || t.sorte == T_POINT) {
      const int x2 = t.sorte == T_BARRE ? t.v[2] : t.v[0], y2 = t.sorte == T_BARRE ? t.v[3] : t.v[1];
      for (int y = t.v[1] < 0 ? 0 : t.v[1]; y <= y2 && y < ECRAN_H; y++)
        couvre(y, t.v[0], x2);
      continue;
    }
    if (t.sorte == T_LIGNE) {
      if (pres(t.v[0], t.v[1]) && pres(t.v[2], t.v[3]))
        couvre_bande(t.v[0], t.v[1], t.v[2], t.v[3]);
      continue;
    }
    if (t.sorte != T_POLY || t.taille != 0 || t.n < 3)
      continue;
    // Its box first, a pixel around it, which holds all it may
    // paint: enough for most of those hidden.
    bool boite = true;
    for (int y = t.by1 - 1 < 0 ? 0 : t.by1 - 1; y <= t.by2 + 1 && y < ECRAN_H && boite; y++)
      boite = rang_couvert(y, t.bx1 - 1, t.bx2 + 1);
    if (boite) {
      cache[i] = 2;
      continue;
    }
    int y1 = t.v[1], y2 = t.v[1];
    bool pres_tous = true;
    for (int k = 0; k < t.n; k++) {
      pres_tous = pres_tous && pres(t.v[2 * k], t.v[2 * k + 1]);
      y1 = t.v[2 * k + 1] < y1 ? t.v[2 * k + 1] : y1;
      y2 = t.v[2 * k + 1] > y2 ? t.v[2 * k + 1] : y2;
    }
    const int signe = pres_tous ? convexe(t.v, t.n) : 0;
    if (signe == 0)
      continue;
    static int lignes[ECRAN_H + 7][2];
    int (*bo)[2] = lignes + 2;
    etendues(t.v, t.n, signe, y1, y2, bo);
    if (poly_couvert(y1, y2, bo))
      cache[i] = 2;
    else
      couvre_dedans(y1, y2, bo);
  }
}

// The pixels of the masked areas within v, one path a colour.
static void raster(const vue_image& v) {
  for (int c = 0; c < 16; c++) {
    for (int y = v.y1; y <= v.y2; y++)
      for (int x = v.x1; x <= v.x2;) {
        const bool m = (releve_masque[y][x / 64] >> (x % 64) & 1) != 0;
        if (!m || ecran[y][x] != c) {
          x++;
          continue;
        }
        int fin = x;
        while (fin <= v.x2 && ecran[y][fin] == c && (releve_masque[y][fin / 64] >> (fin % 64) & 1) != 0)
          fin++;
        carre(c, x, y, fin - x, 1);
        x = fin;
      }
    ferme();
  }
}

// ---------------------------------------------------------------------------
// The file
// ---------------------------------------------------------------------------

static bool vue_bonne(const vue_image& v) {
  return v.x1 >= 0 && v.x1 <= v.x2 && v.x2 < ECRAN_L && v.y1 >= 0 && v.y1 <= v.y2 &&
         v.y2 < ECRAN_H;
}

// Everything v shows, into the buffer; false when it had no room at all.
static bool svg_texte(const vue_image& v) {
  svg.n = 0;
  svg.faute = false;
  svg.ouvert = -1;
  svg.groupe = -1;
  svg.candidat = -1;
  if (svg.tampon == nullptr) {
    svg.tampon = static_cast<char*>(std::malloc(TAMPON_DEBUT));
    if (svg.tampon == nullptr)
      return false;
    svg.taille = TAMPON_DEBUT;
  }
  couleurs_de(v.papier != 0);
  if (chiffres[0][3] == 0)
    chiffres_faits();
  static unsigned char cache[RELEVE_MAX], cotes_vus[RELEVE_MAX];
  releve_caches(cache);
  facettes_cachees(cache);
  cotes_caches(cache, cotes_vus);
  svg.defaut = couleur_commune(cache, cotes_vus);
  const int l = v.x2 - v.x1 + 1, h = v.y2 - v.y1 + 1;
  char* p = mot(ici(), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                        "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"");
  p = mot(entier(p, l), "\" height=\"");
  p = mot(entier(p, h), "\" viewBox=\"");
  p = nombre(nombre(nombre(entier(p, v.x1), v.y1), l), h);
  fin(mot(p, "\" shape-rendering=\"crispEdges\">\n"));
  // A part of the screen shows nothing beyond it, whatever the viewer's
  // room around the viewBox.
  const bool partie = l < ECRAN_L || h < ECRAN_H;
  if (partie) {
    p = mot(ici(), "<clipPath id=\"volutra-trace\"><rect x=\"");
    p = mot(entier(p, v.x1), "\" y=\"");
    p = mot(entier(p, v.y1), "\" width=\"");
    p = mot(entier(p, l), "\" height=\"");
    p = mot(entier(p, h), "\"/></clipPath>\n<g clip-path=\"url(#volutra-trace)\">\n");
    fin(p);
  }
  // Pixel centres on whole numbers: each line runs between its pixels' centres.
  p = mot(ici(), "<g transform=\"translate(.5 .5)\" fill=\"");
  fin(mot(couleur(p, svg.defaut), "\">\n"));
  carre(0, v.x1, v.y1, l, h);  // what a clear leaves
  for (int i = 0; i < releve_n; i++) {
    const element& t = releve[i];
    if (t.sorte == T_SUITE || cache[i] != 0 || t.bx2 < v.x1 || t.bx1 > v.x2 || t.by2 < v.y1 ||
        t.by1 > v.y2)
      continue;
    switch (t.sorte) {
      case T_LIGNE:
        if (cotes_vus[i] == 0)
          ligne(t.couleur, t.v[0], t.v[1], t.v[2], t.v[3]);
        break;
      case T_POINT: carre(t.couleur, t.v[0], t.v[1], 1, 1); break;
      case T_BARRE: carre(t.couleur, t.v[0], t.v[1], t.v[2] - t.v[0] + 1, t.v[3] - t.v[1] + 1); break;
      case T_GLYPHE: glyphe(t); break;
      case T_POLY: poly(&t, cotes_vus[i]); break;
      default: break;
    }
  }
  ferme();
  if (releve_raster)
    raster(v);
  ferme_groupe();
  fin(partie ? mot(ici(), "</g>\n</g>\n</svg>\n") : mot(ici(), "</g>\n</svg>\n"));
  return !svg.faute;
}

// Everything v shows, into f, which it closes: 0, or -1 when a write failed.
static int svg_fichier(FILE* f, const vue_image& v) {
  const bool ecrit = svg_texte(v) && std::fwrite(svg.tampon, 1, svg.n, f) == svg.n;
  const bool ferme_ok = fclose(f) == 0;
  return ecrit && ferme_ok ? 0 : -1;
}

int svg_flux(FILE* f, const vue_image& v) {
  if (!vue_bonne(v)) {
    fclose(f);
    return -1;
  }
  return svg_fichier(f, v);
}

int svg_ecrit(const char* fichier, const vue_image& v) {
  if (!vue_bonne(v))
    return -1;
  FILE* f = fopen(fichier, "wb");
  return f == nullptr ? -1 : svg_fichier(f, v);
}

int svg_cree(const char* fichier, const vue_image& v) {
  if (!vue_bonne(v))
    return -1;
  FILE* f = fopen(fichier, "wbx");  // created here or not at all
  if (f == nullptr)
    return errno == EEXIST ? PNG_EXISTE : -1;
  if (svg_fichier(f, v) == 0)
    return 0;
  remove(fichier);  // a drawing half written is no drawing
  return -1;
}
