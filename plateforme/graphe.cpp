// The graphics device: the 640 x 480 screen of palette indices, its drawing
// state (colour, fill, current position), the 16-entry palette and the 256
// display colours it selects, the program's own colours for them, and the
// lines, bars and polygons drawn into it.
// Every shape is clipped to the screen before it is walked. Text: texte.cpp.
#include "plateforme/hote.h"

#include <climits> // INT_MIN, INT_MAX
#include <cstdint> // uint64_t
#include <cstring> // memcpy, memset

#include "plateforme/interne.h"

unsigned char ecran[ECRAN_H][ECRAN_L];
unsigned long ecran_dessins;
int releve_tenu = 1;

// ---------------------------------------------------------------------------
// Device state
// ---------------------------------------------------------------------------

static int couleur = 15;               // colour of lines, outlines and text
static int motif = SOLID_FILL;         // fill pattern: 0 empty, any other solid
static int remplissage = 15;           // colour of bar and fillpoly
static int pos_x, pos_y;               // current position
static signed char palette[16];        // display colour of each palette index
static unsigned char couleurs[256][3]; // display colours, components 0..63

// The EGA default: index 6 shows brown (20), 8 to 15 the bright colours.
static const signed char palette_ega[16] = {0,  1,  2,  3,  4,  5,  20, 7,
                                            56, 57, 58, 59, 60, 61, 62, 63};

// The first 64 display colours are the EGA ones: bits 0, 1, 2 add 42 to blue,
// green, red, bits 3, 4, 5 add 21; the others start black.
static void couleurs_ega() {
  std::memset(couleurs, 0, sizeof couleurs);
  for (int c = 0; c < 64; c++) {
    couleurs[c][0] = static_cast<unsigned char>(42 * (c >> 2 & 1) + 21 * (c >> 5 & 1));
    couleurs[c][1] = static_cast<unsigned char>(42 * (c >> 1 & 1) + 21 * (c >> 4 & 1));
    couleurs[c][2] = static_cast<unsigned char>(42 * (c & 1) + 21 * (c >> 3 & 1));
  }
  std::memcpy(palette, palette_ega, sizeof palette);
}

// Coordinates are checked here whatever the caller has clipped already.
static void pose(long long x, long long y, int c) {
  if (x >= 0 && x < ECRAN_L && y >= 0 && y < ECRAN_H)
    ecran[y][x] = static_cast<unsigned char>(c);
}

static int sature(long long v) {
  return v < INT_MIN ? INT_MIN : v > INT_MAX ? INT_MAX : static_cast<int>(v);
}

// ---------------------------------------------------------------------------
// Lines: Bresenham over the part of the segment that lies on the screen
// ---------------------------------------------------------------------------

namespace {
// A segment walked from its end with the smaller major coordinate: step i
// (0..l) is at major M0 + i and minor m0 + sm * q(i), where q(i) is i * m / l
// to the nearest integer, half-way cases away from the start. The start does
// not depend on the order the ends were given in, so a line and its reverse
// light the same pixels.
struct segment {
  long long M0, m0;  // start: major, minor coordinate
  int sm;            // direction of the minor coordinate, 1 or -1
  uint64_t l, m;     // lengths along the major and minor axes, m <= l
  bool x_majeur;     // the major axis is x
};
}  // namespace

// Int ends differ by less than 2^32, so i * m stays below 2^64.
static uint64_t mineur(const segment& s, uint64_t i) {
  uint64_t p = i * s.m;
  return p / s.l + (2 * (p % s.l) >= s.l ? 1 : 0);
}

// The first step of [bas, haut] whose q reaches cible, or haut + 1.
static long long premier(const segment& s, long long bas, long long haut,
                         long long cible) {
  if (cible <= 0)
    return bas;
  long long fin = haut + 1;
  while (bas < fin) {
    long long mi = bas + (fin - bas) / 2;
    if (mineur(s, static_cast<uint64_t>(mi)) >= static_cast<uint64_t>(cible))
      fin = mi;
    else
      bas = mi + 1;
  }
  return bas;
}

static segment oriente(int x1, int y1, int x2, int y2) {
  long long dx = static_cast<long long>(x2) - x1;
  long long dy = static_cast<long long>(y2) - y1;
  long long adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
  segment s;
  s.x_majeur = adx >= ady;
  bool inverse = s.x_majeur ? dx < 0 : dy < 0;
  s.M0 = s.x_majeur ? (inverse ? x2 : x1) : (inverse ? y2 : y1);
  s.m0 = s.x_majeur ? (inverse ? y2 : y1) : (inverse ? x2 : x1);
  long long dm = s.x_majeur ? dy : dx;
  s.sm = (dm >= 0) != inverse ? 1 : -1;
  s.l = static_cast<uint64_t>(s.x_majeur ? adx : ady);
  s.m = static_cast<uint64_t>(s.x_majeur ? ady : adx);
  return s;
}

static bool sur_ecran(long long x, long long y) {
  return x >= 0 && x < ECRAN_L && y >= 0 && y < ECRAN_H;
}

// Steps i0..i1 of s from q = q(i0) and r, the remainder of 2 * i0 * m + l by
// 2l: q grows by one each time r, growing by 2m a step, passes 2l (2l < 2^33:
// no overflow).
static void marche(const segment& s, long long i0, long long i1, uint64_t q, uint64_t r,
                   int c) {
  long long maj = s.M0 + i0, min = s.m0 + s.sm * static_cast<long long>(q);
  const uint64_t deux_l = 2 * s.l, deux_m = 2 * s.m;
  for (long long i = i0; i <= i1; i++, maj++) {
    VERIFIE(s.x_majeur ? sur_ecran(maj, min) : sur_ecran(min, maj));
    if (s.x_majeur)
      pose(maj, min, c);
    else
      pose(min, maj, c);
    r += deux_m;
    if (r >= deux_l) {
      r -= deux_l;
      min += s.sm;
    }
  }
}

// The same steps as marche for a segment with both ends on the screen, most
// lines of a drawing: int arithmetic (lengths below 640) and no test of the
// screen's edges, which the ends bound. The pixel is an offset into the
// screen that each step moves by one along the major axis and, when the
// minor coordinate changes, by one along the other; a level or upright line,
// the edges of every button, is one run.
static void marche_dedans(int x1, int y1, int x2, int y2, int c) {
  int dx = x2 - x1, dy = y2 - y1;
  int l = dx < 0 ? -dx : dx, m = dy < 0 ? -dy : dy;
  unsigned char v = static_cast<unsigned char>(c);
  bool x_majeur = l >= m;
  if (!x_majeur) {
    int t = l;
    l = m, m = t;
  }
  if (x_majeur ? dx < 0 : dy < 0) {
    int tx = x1, ty = y1;
    x1 = x2, y1 = y2, x2 = tx, y2 = ty;
  }
  unsigned char* const p = &ecran[0][0];
  long k = static_cast<long>(y1) * ECRAN_L + x1;
  if (m == 0 && x_majeur) {
    std::memset(p + k, v, static_cast<size_t>(l + 1));
    return;
  }
  const long pas_majeur = x_majeur ? 1 : ECRAN_L;
  const long pas_mineur = x_majeur ? (y2 >= y1 ? ECRAN_L : -ECRAN_L) : (x2 >= x1 ? 1 : -1);
  const long pas_deux = pas_majeur + pas_mineur;
  // r less 2l: the minor coordinate moves when it is no longer negative.
  int r = -l;
  const int deux_l = 2 * l, deux_m = 2 * m;
  const long moins_mineur = -pas_mineur;
  for (int i = l; i >= 0; i--) {
    VERIFIE(k >= 0 && k < static_cast<long>(ECRAN_L) * ECRAN_H);
    p[k] = v;
    // A mask, not a branch: the outcome follows no pattern. reste is -1
    // while the minor coordinate stays, 0 when it moves.
    const int t = r + deux_m;
    const int reste = t >> 31;
    r = t - deux_l + (reste & deux_l);
    k += pas_deux + (reste & moins_mineur);
  }
}

// The steps of a segment with an end off the screen whose major coordinate
// lies on the screen, narrowed by binary search to those whose minor
// coordinate does too (q never decreases), then walked. Out of line: trace's
// common case then sets up no frame.
[[gnu::noinline]] static void trace_coupe(int x1, int y1, int x2, int y2, int c) {
  segment s = oriente(x1, y1, x2, y2);
  if (s.l == 0) {
    pose(x1, y1, c);
    return;
  }
  long long maj_max = s.x_majeur ? ECRAN_L - 1 : ECRAN_H - 1;
  long long min_max = s.x_majeur ? ECRAN_H - 1 : ECRAN_L - 1;
  long long i0 = s.M0 < 0 ? -s.M0 : 0;
  long long i1 = maj_max - s.M0;
  if (i1 > static_cast<long long>(s.l))
    i1 = static_cast<long long>(s.l);
  long long qbas = s.sm > 0 ? -s.m0 : s.m0 - min_max;
  long long qhaut = s.sm > 0 ? min_max - s.m0 : s.m0;
  if (i0 > i1 || qhaut < 0)
    return;
  i0 = premier(s, i0, i1, qbas);
  i1 = premier(s, i0, i1, qhaut + 1) - 1;
  uint64_t p = static_cast<uint64_t>(i0) * s.m;
  uint64_t a = p / s.l, b = p % s.l;
  if (2 * b < s.l)
    marche(s, i0, i1, a, 2 * b + s.l, c);
  else
    marche(s, i0, i1, a + 1, 2 * b - s.l, c);
}

// A segment with both ends on the screen, most lines of a drawing, is walked
// whole.
static inline void trace(int x1, int y1, int x2, int y2, int c) {
  if (sur_ecran(x1, y1) && sur_ecran(x2, y2))
    marche_dedans(x1, y1, x2, y2, c);
  else
    trace_coupe(x1, y1, x2, y2, c);
}

// ---------------------------------------------------------------------------
// Filled polygons: even-odd rule sampled at pixel centres, row by row
// ---------------------------------------------------------------------------

namespace {
// An edge from (xa, ya) down to (xb, yb), ya < yb, crosses row y at column
// xa + w * t / d, t = y - ya, d = yb - ya, w = xb - xa. It is walked row by
// row from its first row on the screen as an exact quotient and remainder of
// t * |w| by d: each row adds |w| / d and |w| % d, so that only its start
// divides. Int ends differ by less than 2^32: t * |w| stays below 2^64.
struct arete {
  long long xa, ya, yb; // top end, and the row just past the edge
  bool gauche;          // w < 0
  uint64_t d, pas_q, pas_r;
  uint64_t q, r;        // t * |w| / d and its remainder, at the current row
};
}  // namespace

// The edge between two points from the first row y0 on, false when it lies
// wholly above y0 or is horizontal (it then crosses no row).
static bool arete_de(const int* a, const int* b, long long y0, arete& e) {
  const int* h = a[1] <= b[1] ? a : b;
  const int* l = a[1] <= b[1] ? b : a;
  e.xa = h[0], e.ya = h[1], e.yb = l[1];
  if (e.ya == e.yb || e.yb <= y0)
    return false;
  long long w = static_cast<long long>(l[0]) - h[0];
  uint64_t aw = static_cast<uint64_t>(w < 0 ? -w : w);
  e.gauche = w < 0;
  e.d = static_cast<uint64_t>(e.yb - e.ya);
  e.pas_q = aw / e.d;
  e.pas_r = aw % e.d;
  e.q = e.r = 0;
  if (y0 > e.ya) {
    uint64_t produit = static_cast<uint64_t>(y0 - e.ya) * aw;
    e.q = produit / e.d;
    e.r = produit % e.d;
  }
  return true;
}

// Where edge e crosses its current row, as a sort key: twice the column's
// floor plus 1 when the crossing lies between two columns, the floor first
// kept to -2..641 so that the key stays small (0..1286). Then steps e to the
// next row.
static int croisement(arete& e) {
  int reste = e.r != 0 ? 1 : 0;
  long long q = static_cast<long long>(e.q); // at most |w|
  long long plancher = e.gauche ? e.xa - q - reste : e.xa + q;
  e.q += e.pas_q;
  e.r += e.pas_r;
  if (e.r >= e.d) {
    e.r -= e.d;
    e.q++;
  }
  if (plancher < -1)
    return 0;
  if (plancher > ECRAN_L)
    return 2 * (ECRAN_L + 3);
  return static_cast<int>(2 * (plancher + 2) + reste);
}

// The crossings of each row of the polygon being filled, edge after edge:
// their number and their keys (0..1286), its n edges' crossings of its r-th
// row on the screen from cles[r * n] on. Packed so, a small polygon touches
// a few bytes, not a page of its own for every 8 rows.
static int nb_cles[ECRAN_H];
static short cles[ECRAN_H * POLY_MAX];

// Row y's k crossings, from r on, sorted; between each pair, the columns
// from the first one's ceiling to the second one's floor.
static void remplit_rangee(long long y, short* r, int k, int c) {
  for (int i = 1; i < k; i++) {
    short cle = r[i];
    int j = i;
    for (; j > 0 && r[j - 1] > cle; j--)
      r[j] = r[j - 1];
    r[j] = cle;
  }
  for (int j = 0; j + 1 < k; j += 2) {
    int de = r[j] / 2 - 2 + r[j] % 2, a = r[j + 1] / 2 - 2;
    de = de < 0 ? 0 : de;
    a = a > ECRAN_L - 1 ? ECRAN_L - 1 : a;
    if (de <= a)
      std::memset(&ecran[y][de], c, static_cast<size_t>(a - de + 1));
  }
}

// Each edge walks down its rows on the screen leaving its crossing in each,
// with no scan of the other edges per row; then the rows are filled.
static void remplit(int n, const int* pts, int c) {
  long long haut = pts[1], bas = pts[1];
  for (int i = 1; i < n; i++) {
    haut = pts[2 * i + 1] < haut ? pts[2 * i + 1] : haut;
    bas = pts[2 * i + 1] > bas ? pts[2 * i + 1] : bas;
  }
  long long y0 = haut < 0 ? 0 : haut, y1 = bas < ECRAN_H ? bas : ECRAN_H - 1;
  if (y0 > y1)
    return;
  for (long long y = y0; y <= y1; y++)
    nb_cles[y - y0] = 0;
  for (int i = 0; i < n; i++) {
    arete e;
    if (!arete_de(pts + 2 * i, pts + 2 * ((i + 1) % n), y0, e))
      continue;
    long long fin = e.yb - 1 < y1 ? e.yb - 1 : y1;
    for (long long y = e.ya > y0 ? e.ya : y0; y <= fin; y++) {
      int& k = nb_cles[y - y0];
      VERIFIE(k < n);
      cles[(y - y0) * n + k++] = static_cast<short>(croisement(e));
    }
  }
  for (long long y = y0; y <= y1; y++)
    remplit_rangee(y, cles + (y - y0) * n, nb_cles[y - y0], c);
}

// ---------------------------------------------------------------------------
// Registration, mode and palette
// ---------------------------------------------------------------------------

const unsigned char pilote_egavga[] = "VOLUTRA pilote EGA/VGA 640x480x16";

// Refuses anything that does not start with the driver's record.
int registerfarbgidriver(const void* pilote) {
  const unsigned char* p = static_cast<const unsigned char*>(pilote);
  if (p == nullptr)
    return -4;
  for (size_t i = 0; i < sizeof pilote_egavga; i++)
    if (p[i] != pilote_egavga[i])
      return -4;
  return EGAVGA_PILOTE;
}

// Whatever driver is asked for, the one mode is entered and reported back.
void initgraph(int* pilote, int* mode, const char*) {
  if (pilote != nullptr)
    *pilote = EGAVGA_PILOTE;
  if (mode != nullptr)
    *mode = 2;
  couleurs_ega();
  couleur = 15;
  motif = SOLID_FILL;
  remplissage = 15;
  pos_x = pos_y = 0;
  std::memset(ecran, 0, sizeof ecran);
  releve_vide();
  ecran_dessins++;
  settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
  settextjustify(LEFT_TEXT, TOP_TEXT);
  hote_ouvre();
}

void closegraph() { hote_ferme(); }

// Also takes the current position home, as the old library did.
void cleardevice() {
  std::memset(ecran, 0, sizeof ecran);
  releve_vide();
  pos_x = pos_y = 0;
  ecran_dessins++;
}

void setcolor(int c) { couleur = c & 15; }

int getcolor() { return couleur; }

void setfillstyle(int m, int c) {
  motif = m;
  remplissage = c & 15;
}

void getpalette(palette16* p) {
  if (p == nullptr)
    return;
  p->taille = 16;
  std::memcpy(p->couleurs, palette, sizeof palette);
}

// A display colour outside 0..255 is ignored. Counts as drawing: the picture
// on show changes.
void setrgbpalette(int c, int r, int g, int b) {
  if (c < 0 || c > 255)
    return;
  couleurs[c][0] = static_cast<unsigned char>(r & 63);
  couleurs[c][1] = static_cast<unsigned char>(g & 63);
  couleurs[c][2] = static_cast<unsigned char>(b & 63);
  ecran_dessins++;
}

void couleur_index(int i, unsigned char rgb[3]) {
  const unsigned char* c = couleurs[static_cast<unsigned char>(palette[i & 15])];
  rgb[0] = c[0];
  rgb[1] = c[1];
  rgb[2] = c[2];
}

unsigned char composante_8(int v) {
  return static_cast<unsigned char>(((v & 63) * 255 + 31) / 63);
}

void couleur_rvb(int i, unsigned char rgb[3]) {
  couleur_index(i, rgb);
  for (int k = 0; k < 3; k++)
    rgb[k] = composante_8(rgb[k]);
}

// ORDER of the program's colours (couleurs_vives), then the grey ramp from
// index 5, a step of 23 from 230 down to black.
static const unsigned char papier[16][3] = {
    {255, 255, 255}, {0, 0, 140}, {140, 0, 0}, {0, 110, 110}, {128, 100, 0},
    {230, 230, 230}, {207, 207, 207}, {184, 184, 184}, {161, 161, 161}, {138, 138, 138},
    {115, 115, 115}, {92, 92, 92}, {69, 69, 69}, {46, 46, 46}, {23, 23, 23}, {0, 0, 0}};

void papier_rvb(int i, unsigned char rgb[3]) { std::memcpy(rgb, papier[i & 15], 3); }

// (i - 4) x 5.8 in extended precision: 5.8 is a little below 5.8, so index 9
// gets 28 and index 14 gets 57.
int niveau_gris(int i) {
  return static_cast<int>(tronque((static_cast<long double>(i) - 4) * 5.8, 0, 63));
}

// The program's colours below its grey ramp: ORDER of its names in etat.h,
// noir, bleu, rouge, vert_clair, jaune.
static const unsigned char couleurs_vives[5][3] = {
    {0, 0, 0}, {0, 0, 50}, {50, 0, 0}, {0, 60, 60}, {60, 60, 0}};

void couleur_depart(int i, unsigned char rgb[3]) {
  i &= 15;
  if (i < 5) {
    std::memcpy(rgb, couleurs_vives[i], 3);
    return;
  }
  rgb[0] = rgb[1] = rgb[2] = static_cast<unsigned char>(niveau_gris(i));
}

// Before initgraph: a black screen, every palette entry and display colour 0.
void graphe_remet() {
  std::memset(ecran, 0, sizeof ecran);
  releve_vide();
  std::memset(palette, 0, sizeof palette);
  std::memset(couleurs, 0, sizeof couleurs);
  couleur = 15;
  motif = SOLID_FILL;
  remplissage = 15;
  pos_x = pos_y = 0;
  releve_tenu = 1;
}

// ---------------------------------------------------------------------------
// Drawing operations, each also appended to the vector record (releve.cpp)
// while it is kept
// ---------------------------------------------------------------------------

void putpixel(int x, int y, int c) {
  pose(x, y, c & 15);
  if (releve_tenu)
    releve_point(x, y, c & 15);
  ecran_dessins++;
}

void line(int x1, int y1, int x2, int y2) {
  trace(x1, y1, x2, y2, couleur);
  if (releve_tenu)
    releve_ligne(x1, y1, x2, y2, couleur);
  ecran_dessins++;
}

void rectangle(int x1, int y1, int x2, int y2) {
  trace(x1, y1, x2, y1, couleur);
  trace(x2, y1, x2, y2, couleur);
  trace(x2, y2, x1, y2, couleur);
  trace(x1, y2, x1, y1, couleur);
  if (releve_tenu) {
    releve_ligne(x1, y1, x2, y1, couleur);
    releve_ligne(x2, y1, x2, y2, couleur);
    releve_ligne(x2, y2, x1, y2, couleur);
    releve_ligne(x1, y2, x1, y1, couleur);
  }
  ecran_dessins++;
}

void bar(int x1, int y1, int x2, int y2) {
  int xa = x1 < x2 ? x1 : x2, xb = x1 < x2 ? x2 : x1;
  int ya = y1 < y2 ? y1 : y2, yb = y1 < y2 ? y2 : y1;
  xa = xa < 0 ? 0 : xa;
  ya = ya < 0 ? 0 : ya;
  xb = xb > ECRAN_L - 1 ? ECRAN_L - 1 : xb;
  yb = yb > ECRAN_H - 1 ? ECRAN_H - 1 : yb;
  int c = motif == 0 ? 0 : remplissage;
  for (int y = ya; y <= yb && xa <= xb; y++)
    std::memset(&ecran[y][xa], c, static_cast<size_t>(xb - xa + 1));
  if (releve_tenu)
    releve_barre(xa, ya, xb, yb, c);
  ecran_dessins++;
}

void moveto(int x, int y) {
  pos_x = x;
  pos_y = y;
}

// A move past the int range stops at its edge.
void moverel(int dx, int dy) {
  pos_x = sature(static_cast<long long>(pos_x) + dx);
  pos_y = sature(static_cast<long long>(pos_y) + dy);
}

void linerel(int dx, int dy) {
  int x0 = pos_x, y0 = pos_y;
  moverel(dx, dy);
  trace(x0, y0, pos_x, pos_y, couleur);
  if (releve_tenu)
    releve_ligne(x0, y0, pos_x, pos_y, couleur);
  ecran_dessins++;
}

int getx() { return pos_x; }

int gety() { return pos_y; }

// Fewer than two points draw nothing.
void drawpoly(int n, const int* pts) {
  for (int i = 0; pts != nullptr && i + 1 < n; i++) {
    trace(pts[2 * i], pts[2 * i + 1], pts[2 * i + 2], pts[2 * i + 3], couleur);
    if (releve_tenu)
      releve_ligne(pts[2 * i], pts[2 * i + 1], pts[2 * i + 2], pts[2 * i + 3], couleur);
  }
  ecran_dessins++;
}

// The inside first, then the closed outline over it, so that a polygon with
// no inside (a line, a point) still shows; a polygon of more than POLY_MAX
// points gets its outline only.
void fillpoly(int n, const int* pts) {
  ecran_dessins++;
  if (pts == nullptr || n < 1)
    return;
  if (n <= POLY_MAX) {
    remplit(n, pts, motif == 0 ? 0 : remplissage);
    if (releve_tenu)
      releve_poly(n, pts, motif == 0 ? 0 : remplissage, couleur);
  }
  for (int i = 0; i < n; i++) {
    int j = (i + 1) % n;
    trace(pts[2 * i], pts[2 * i + 1], pts[2 * j], pts[2 * j + 1], couleur);
    if (n > POLY_MAX && releve_tenu)
      releve_ligne(pts[2 * i], pts[2 * i + 1], pts[2 * j], pts[2 * j + 1], couleur);
  }
}
