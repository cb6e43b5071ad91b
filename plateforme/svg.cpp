// The screen as an SVG drawing, written from the vector record (releve.cpp):
// each line as the band of its pixels between their centres, bars, pixels and
// the bitmap font's dots as squares, polygons filled then outlined, in the screen's
// 640 x 480 coordinates and in the order drawn; then the areas the record
// left to the framebuffer, as its pixels. Edges stay crisp (crispEdges): the
// screen has 16 colours and no blend of them, and so has the drawing.
#include <cerrno>
#include <cstdio>  // fopen, fwrite
#include <algorithm> // equal
#include <cstdint>
#include <cstring> // memcpy
#include <utility> // swap

#include "plateforme/hote.h"
#include "plateforme/interne.h"

// ---------------------------------------------------------------------------
// Output through one buffer
// ---------------------------------------------------------------------------

namespace {
struct sortie_svg {
  FILE* f;
  bool faute;                 // a write failed
  size_t n;                   // bytes waiting in the buffer
  char tampon[1 << 16];
  int ouvert;                 // the colour of the group open, -1 when none is
  bool chemin;                // a path of squares is open in it
  long long rx, ry;           // the pixel where its last square started
};
}  // namespace

static sortie_svg svg;

static void vide() {
  if (!svg.faute && svg.n > 0 && fwrite(svg.tampon, 1, svg.n, svg.f) != svg.n)
    svg.faute = true;
  svg.n = 0;
}

// The buffer keeps room for the longest piece written at once (a colour's
// attribute, a number), so that a piece is copied whole.
const size_t PIECE_MAX = 64;

static void octets(const char* t, size_t n) {
  if (svg.n + n > sizeof svg.tampon)
    vide();
  if (n > sizeof svg.tampon) {
    if (!svg.faute && fwrite(t, 1, n, svg.f) != n)
      svg.faute = true;
    return;
  }
  std::memcpy(svg.tampon + svg.n, t, n);
  svg.n += n;
}

static void texte(const char* t) { octets(t, std::strlen(t)); }

// The digits of 0..999, so that most numbers of a drawing take no division.
static char chiffres[1000][4];  // the text, its length in the last byte

static void chiffres_faits() {
  for (int i = 0; i < 1000; i++) {
    const int n = snprintf(chiffres[i], 4, "%d", i);
    chiffres[i][3] = static_cast<char>(n);
  }
}

static void entier(long long v) {
  if (svg.n + PIECE_MAX > sizeof svg.tampon)
    vide();
  if (v > -1000 && v < 1000) {
    if (v < 0)
      svg.tampon[svg.n++] = '-';
    const char* c = chiffres[v < 0 ? -v : v];
    std::memcpy(svg.tampon + svg.n, c, 4);
    svg.n += static_cast<size_t>(c[3]);
    return;
  }
  unsigned long long u = v < 0 ? 0 - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
  char c[24];
  int k = 24;
  do {
    c[--k] = static_cast<char>('0' + u % 10);
    u /= 10;
  } while (u > 0);
  if (v < 0)
    c[--k] = '-';
  std::memcpy(svg.tampon + svg.n, c + k, static_cast<size_t>(24 - k));
  svg.n += static_cast<size_t>(24 - k);
}

// A coordinate of a clipped line, to the hundredth.
static void decimal(double v) {
  char t[40];
  snprintf(t, sizeof t, "%.2f", v);
  texte(t);
}

// A number after another: a blank unless its sign separates them.
static void nombre(long long v) {
  if (v >= 0)
    texte(" ");
  entier(v);
}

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

static void couleur(int i) { octets(couleurs_svg[i & 15], 7); }

// ---------------------------------------------------------------------------
// Fill paths: one for each run of shapes of one colour, in the order drawn
// ---------------------------------------------------------------------------

// Shapes of one colour go in a group of that colour; squares in a row share
// one path, each after the first relative to the one before; a slanted band
// has a path of its own. The renderer takes a pixel that a shape covers by
// half or more: bands in one path would add up where they overlap, and
// light pixels that none of them does alone.
static void ferme_chemin() {
  if (svg.chemin)
    texte("\"/>\n");
  svg.chemin = false;
}

static void ferme() {
  ferme_chemin();
  if (svg.ouvert >= 0)
    texte("</g>\n");
  svg.ouvert = -1;
}

static void groupe(int c) {
  if (svg.ouvert == c)
    return;
  ferme();
  texte("<g fill=\"");
  couleur(c);
  texte("\">\n");
  svg.ouvert = c;
}

// x - 1/2 for an integer x; after another number (apres) a blank unless
// the sign separates them.
static void demi(long long x, bool apres) {
  if (x >= 1) {
    if (apres)
      texte(" ");
    entier(x - 1);
  } else {
    texte("-");
    if (x < 0)
      entier(-x);
  }
  texte(".5");
}

// The top left corner of pixel (x, y), half a pixel up and left of its
// centre, where a shape of colour c starts: in the open path of squares
// (seul false) relative to the square before, which "z" took back to its
// start, or in a path of its own.
static void debut(int c, long long x, long long y, bool seul) {
  groupe(c);
  if (seul)
    ferme_chemin();
  if (svg.chemin) {
    texte("m");
    entier(x - svg.rx);
    nombre(y - svg.ry);
  } else {
    texte("<path d=\"M");
    demi(x, false);
    demi(y, true);
    svg.chemin = true;
  }
  svg.rx = x, svg.ry = y;
}

// The square of pixels x..x+l-1, y..y+h-1.
static void carre(int c, long long x, long long y, long long l, long long h) {
  debut(c, x, y, false);
  texte("h");
  entier(l);
  texte("v");
  entier(h);
  texte("h");
  entier(-l);
  texte("z");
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
    const long long x = x1, y = y1;
    x1 = x2, y1 = y2, x2 = x, y2 = y;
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
  debut(c, x1, y1, true);
  if (decale)
    texte(x_majeur ? "m0-.01" : "m.01 0");
  texte(x_majeur ? "h.5l" : "h1v.5l");
  entier(x2 - x1);
  nombre(y2 - y1);
  texte(x_majeur ? "h.5v1h-.5l" : "v.5h-1v-.5l");
  entier(x1 - x2);
  nombre(y1 - y2);
  texte(x_majeur ? "h-.5z" : "z");
  ferme_chemin();
}

// A line with an end far off the screen: the band of its part within a
// pixel of the screen (cut by Liang and Barsky), to the hundredth of a pixel.
static void ligne_coupee(const element& t) {
  const double x1 = t.v[0], y1 = t.v[1];
  const double dx = static_cast<double>(t.v[2]) - x1, dy = static_cast<double>(t.v[3]) - y1;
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
  groupe(t.couleur);
  ferme_chemin();
  for (int k = 0; k < 8; k++) {
    texte(k == 0 ? "<path d=\"M" : "L");
    decimal(coins[k][0]);
    texte(" ");
    decimal(coins[k][1]);
  }
  texte("z\"/>\n");
}

static void ligne(const element& t) {
  if (!pres(t.v[0], t.v[1]) || !pres(t.v[2], t.v[3]))
    ligne_coupee(t);
  else
    bande(t.couleur, t.v[0], t.v[1], t.v[2], t.v[3]);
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
// at their pixels' centres, then each side as a line, but those that a
// later shape draws again (bit i of caches for side i). Its points follow
// the first entry, four in each.
static void poly(const element* t, unsigned caches) {
  ferme();
  const int n = t->n;
  static double p[2 * POLY_MAX], q[2 * (POLY_MAX * 4 + 8)];
  static long long pts[2 * POLY_MAX];
  bool loin = false;
  for (int i = 0; i < n; i++) {
    pts[2 * i] = t[i / 4].v[2 * (i % 4)];
    pts[2 * i + 1] = t[i / 4].v[2 * (i % 4) + 1];
    p[2 * i] = static_cast<double>(pts[2 * i]);
    p[2 * i + 1] = static_cast<double>(pts[2 * i + 1]);
    loin = loin || !pres(pts[2 * i], pts[2 * i + 1]);
  }
  texte("<path fill=\"");
  couleur(t->fond);
  // Four points wind at most once around any point: the rules agree there.
  if (n >= 5)
    texte("\" fill-rule=\"evenodd");
  texte("\" d=\"M");
  if (loin) {
    const int m = coupe_poly(p, n, q);
    for (int i = 0; i < m; i++) {
      if (i > 0)
        texte("L");
      decimal(q[2 * i]);
      texte(" ");
      decimal(q[2 * i + 1]);
    }
  } else {
    entier(pts[0]);
    nombre(pts[1]);
    for (int i = 1; i < n; i++) {
      texte(i == 1 ? "l" : " ");
      entier(pts[2 * i] - pts[2 * i - 2]);
      nombre(pts[2 * i + 1] - pts[2 * i - 1]);
    }
  }
  texte("z\"/>\n");
  for (int i = 0; i < n; i++) {
    element e = *t;
    const int j = (i + 1) % n;
    e.v[0] = static_cast<int>(pts[2 * i]), e.v[1] = static_cast<int>(pts[2 * i + 1]);
    e.v[2] = static_cast<int>(pts[2 * j]), e.v[3] = static_cast<int>(pts[2 * j + 1]);
    if (e.v[0] == e.v[2] && e.v[1] == e.v[3]) {
      if (pres(e.v[0], e.v[1]))
        carre(t->couleur, e.v[0], e.v[1], 1, 1);
    } else if ((caches >> i & 1) == 0) {
      ligne(e);
    }
  }
}

// ---------------------------------------------------------------------------
// Sides drawn again: a line, or a side of a polygon of four points or fewer,
// that a later line or side with the same ends paints over, pixel for pixel
// (a line and its reverse light the same pixels). Neighbouring facets of a
// surface share their sides, and the later one's outline hides the earlier's.
// ---------------------------------------------------------------------------

static const int COTES = 1 << 17;  // the table of sides seen, index * 4 + side + 1
static int cotes[COTES];

// Side k of entry i as its ends in order; false when it has none of its own.
static bool cote(int i, int k, int c[4]) {
  const element& t = releve[i];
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

// Bit k of caches[i] for each side k of entry i that a later one draws again;
// entries already dropped (drop[i]) neither hide nor are hidden.
static void cotes_caches(const unsigned char* drop, unsigned char* caches) {
  std::memset(cotes, 0, sizeof cotes);
  int places = COTES / 2;  // the table kept at most half full
  for (int i = releve_n - 1; i >= 0; i--) {
    caches[i] = 0;
    if (drop[i] != 0)
      continue;
    for (int k = 0; k < 4; k++) {
      int c[4];
      if (!cote(i, k, c))
        continue;
      uint32_t h = 2166136261u;
      for (int v : c)
        h = (h ^ static_cast<uint32_t>(v)) * 16777619u;
      for (h %= COTES;; h = (h + 1) % COTES) {
        const int code = cotes[h];
        if (code == 0) {
          if (places > 0) {
            cotes[h] = i * 4 + k + 1;
            places--;
          }
          break;
        }
        int d[4];
        if (cote((code - 1) / 4, (code - 1) % 4, d) && std::equal(c, c + 4, d)) {
          caches[i] = static_cast<unsigned char>(caches[i] | 1u << k);
          break;
        }
      }
    }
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

// Everything v shows, into f, which it closes: 0, or -1 when a write failed.
static int svg_fichier(FILE* f, const vue_image& v) {
  svg.f = f;
  svg.faute = false;
  svg.n = 0;
  svg.ouvert = -1;
  svg.chemin = false;
  couleurs_de(v.papier != 0);
  if (chiffres[0][3] == 0)
    chiffres_faits();
  const int l = v.x2 - v.x1 + 1, h = v.y2 - v.y1 + 1;
  texte("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"");
  entier(l);
  texte("\" height=\"");
  entier(h);
  texte("\" viewBox=\"");
  entier(v.x1);
  nombre(v.y1);
  nombre(l);
  nombre(h);
  // Pixel centres on whole numbers: each line runs between its pixels' centres.
  texte("\" shape-rendering=\"crispEdges\">\n");
  // A part of the screen shows nothing beyond it, whatever the viewer's
  // room around the viewBox.
  const bool partie = l < ECRAN_L || h < ECRAN_H;
  if (partie) {
    texte("<clipPath id=\"volutra-trace\"><rect x=\"");
    entier(v.x1);
    texte("\" y=\"");
    entier(v.y1);
    texte("\" width=\"");
    entier(l);
    texte("\" height=\"");
    entier(h);
    texte("\"/></clipPath>\n<g clip-path=\"url(#volutra-trace)\">\n");
  }
  texte("<g transform=\"translate(.5 .5)\">\n");
  carre(0, v.x1, v.y1, l, h);  // what a clear leaves
  ferme();
  static unsigned char cache[RELEVE_MAX], cotes_vus[RELEVE_MAX];
  releve_caches(cache);
  cotes_caches(cache, cotes_vus);
  for (int i = 0; i < releve_n; i++) {
    const element& t = releve[i];
    if (t.sorte == T_SUITE || cache[i] != 0 || t.bx2 < v.x1 || t.bx1 > v.x2 || t.by2 < v.y1 ||
        t.by1 > v.y2)
      continue;
    switch (t.sorte) {
      case T_LIGNE:
        if (cotes_vus[i] == 0)
          ligne(t);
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
  texte(partie ? "</g>\n</g>\n</svg>\n" : "</g>\n</svg>\n");
  vide();
  const bool ferme_ok = fclose(f) == 0;
  return ferme_ok && !svg.faute ? 0 : -1;
}

int svg_ecrit(const char* fichier, const vue_image& v) {
  if (!vue_bonne(v))
    return -1;
  FILE* f = fopen(fichier, "wb");
  if (f == nullptr)
    return -1;
  return svg_fichier(f, v);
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
