// The vector record of the screen: every primitive that reaches the
// framebuffer, appended as graphe.cpp and texte.cpp draw, so that svg.cpp can
// write what is on show as shapes. It holds what is visible, not a history:
// a clear empties it, a bar drops what it covers, and when it fills up, the
// shapes drawn again over themselves go, then dense areas are left to the
// framebuffer's pixels (the raster mask), so that it never grows past its bound.
#include <cstdint>
#include <cstring> // memset

#include "plateforme/interne.h"

element releve[RELEVE_MAX];
int releve_n;
uint64_t releve_masque[ECRAN_H][MASQUE_MOTS];
int releve_raster;

// The boxes of the entries again, apart, so that a bar reads them alone; -1
// first for an entry that no bar may cover (T_SUITE, T_MORT).
static short boites[RELEVE_MAX][4];
static int morts;  // entries T_MORT, their T_SUITE included

// Entries appended since the last compaction: a full record is compacted
// again only after a quarter of it has come in, so that a record that stays
// full costs no more than one pass per quarter.
static int depuis_compacte;

// ---------------------------------------------------------------------------
// The raster mask: the pixels the framebuffer stands for
// ---------------------------------------------------------------------------

// The bits of columns xa..xb within word k of a row.
static uint64_t bits(int k, int xa, int xb) {
  int a = xa - 64 * k, b = xb - 64 * k;
  a = a < 0 ? 0 : a;
  b = b > 63 ? 63 : b;
  if (a > b)
    return 0;
  uint64_t haut = b == 63 ? ~uint64_t{0} : (uint64_t{1} << (b + 1)) - 1;
  return haut & ~((uint64_t{1} << a) - 1);
}

static void masque_pose(const element& t, bool mis) {
  for (int y = t.by1; y <= t.by2; y++)
    for (int k = t.bx1 / 64; k <= t.bx2 / 64; k++) {
      const uint64_t b = bits(k, t.bx1, t.bx2);
      releve_masque[y][k] = mis ? releve_masque[y][k] | b : releve_masque[y][k] & ~b;
    }
  if (mis)
    releve_raster = 1;
}

// Every pixel of the entry's box is left to the framebuffer.
static bool masque_couvre(const element& t) {
  for (int y = t.by1; y <= t.by2; y++)
    for (int k = t.bx1 / 64; k <= t.bx2 / 64; k++) {
      const uint64_t b = bits(k, t.bx1, t.bx2);
      if ((releve_masque[y][k] & b) != b)
        return false;
    }
  return true;
}

static void masque_revu() {
  for (const auto& rang : releve_masque)
    for (uint64_t m : rang)
      if (m != 0)
        return;
  releve_raster = 0;
}

// ---------------------------------------------------------------------------
// Compaction
// ---------------------------------------------------------------------------

// Entries an entry occupies: a polygon of more than four points continues in
// the entries after it.
static int longueur(const element& t) {
  return t.sorte == T_POLY || t.sorte == T_MORT ? 1 + t.taille : 1;
}

// Keeps the entries for which garde(i) holds, in their order.
template <class F> static int filtre(F garde) {
  int n = 0;
  for (int i = 0; i < releve_n;) {
    const int l = longueur(releve[i]);
    if (garde(i)) {
      if (n != i) {
        std::memmove(&releve[n], &releve[i], sizeof(element) * static_cast<size_t>(l));
        std::memmove(&boites[n], &boites[i], sizeof boites[0] * static_cast<size_t>(l));
      }
      n += l;
    }
    i += l;
  }
  const int ote = releve_n - n;
  releve_n = n;
  return ote;
}

static void sans_morts() {
  if (morts > 0)
    filtre([](int i) { return releve[i].sorte != T_MORT; });
  morts = 0;
}

// The pixels of an entry other than a long polygon do not depend on its
// colours: a later entry with the same key paints every one of them again.
static bool clef(const element& t, int k[6]) {
  if (t.sorte == T_POLY && t.taille != 0)
    return false;
  k[0] = t.sorte;
  k[1] = t.sorte == T_GLYPHE ? t.fond << 8 | t.taille : t.sorte == T_POLY ? t.n : 0;
  for (int j = 0; j < 4; j++)
    k[2 + j] = t.v[j];
  // A line and its reverse light the same pixels.
  if (t.sorte == T_LIGNE && (t.v[0] > t.v[2] || (t.v[0] == t.v[2] && t.v[1] > t.v[3]))) {
    k[2] = t.v[2], k[3] = t.v[3], k[4] = t.v[0], k[5] = t.v[1];
  }
  if (t.sorte == T_POLY) {
    k[2] ^= t.v[4] * 31 + t.v[5];  // the other two corners, folded in
    k[3] ^= t.v[6] * 31 + t.v[7];
  }
  return true;
}

static bool meme_clef(const element& a, const element& b) {
  int ka[6], kb[6];
  if (!clef(a, ka) || !clef(b, kb))
    return false;
  for (int j = 0; j < 6; j++)
    if (ka[j] != kb[j])
      return false;
  return a.sorte != T_POLY || std::memcmp(a.v, b.v, sizeof a.v) == 0;
}

static uint32_t hache(const int k[6]) {
  uint32_t h = 2166136261u;
  for (int j = 0; j < 6; j++)
    h = (h ^ static_cast<uint32_t>(k[j])) * 16777619u;
  return h;
}

// An open table from a key to the latest entry with it, index + 1.
static const int TABLE = 2 * RELEVE_MAX;  // a power of 2
static int table[TABLE];
static unsigned char vu[RELEVE_MAX]; // drawn again later: dropped

int releve_caches(unsigned char* cache) {
  // Twice the entries at least, a power of 2: what a drawing of a few
  // shapes clears and walks stays small.
  uint32_t places = 64;
  while (places < static_cast<uint32_t>(TABLE) && places < 2u * static_cast<uint32_t>(releve_n))
    places *= 2;
  std::memset(table, 0, sizeof table[0] * places);
  std::memset(cache, 0, static_cast<size_t>(releve_n));
  int n = 0;
  for (int i = releve_n - 1; i >= 0; i--) {
    int k[6];
    if (releve[i].sorte == T_SUITE || releve[i].sorte == T_MORT || !clef(releve[i], k))
      continue;
    for (uint32_t h = hache(k) & (places - 1);; h = (h + 1) & (places - 1)) {
      if (table[h] == 0) {
        table[h] = i + 1;
        break;
      }
      if (meme_clef(releve[table[h] - 1], releve[i])) {
        cache[i] = 1;
        n++;
        break;
      }
    }
  }
  return n;
}

// The 32 x 32 tile an entry lies wholly in, or -1.
static const int TUILE = 32, TUILES_L = ECRAN_L / TUILE, TUILES = TUILES_L * (ECRAN_H / TUILE);
static int tuile(const element& t) {
  if ((t.sorte == T_POLY && t.taille != 0) || t.sorte == T_MORT)
    return -1;
  if (t.bx1 / TUILE != t.bx2 / TUILE || t.by1 / TUILE != t.by2 / TUILE)
    return -1;
  return t.by1 / TUILE * TUILES_L + t.bx1 / TUILE;
}

// The densest tiles' small entries left to the framebuffer, tile after tile,
// until a quarter of the record is free.
static void rasterise() {
  static int compte[TUILES];
  std::memset(compte, 0, sizeof compte);
  for (int i = 0; i < releve_n; i += longueur(releve[i])) {
    const int k = tuile(releve[i]);
    if (k >= 0)
      compte[k]++;
  }
  while (releve_n > RELEVE_MAX - RELEVE_MAX / 4) {
    int m = 0;
    for (int k = 1; k < TUILES; k++)
      m = compte[k] > compte[m] ? k : m;
    if (compte[m] == 0)
      return;
    compte[m] = 0;
    filtre([m](int i) {
      if (tuile(releve[i]) != m)
        return true;
      masque_pose(releve[i], true);
      return false;
    });
  }
}

// Room for l more entries, found by compaction when it is due; false when
// the entry is to be left to the framebuffer.
static bool place(int l) {
  if (releve_n + l <= RELEVE_MAX)
    return true;
  sans_morts();
  if (releve_n + l <= RELEVE_MAX)
    return true;
  if (depuis_compacte < RELEVE_MAX / 4)
    return false;
  depuis_compacte = 0;
  releve_caches(vu);
  filtre([](int i) { return vu[i] == 0; });
  if (releve_n > RELEVE_MAX - RELEVE_MAX / 4)
    rasterise();
  return releve_n + l <= RELEVE_MAX;
}

// ---------------------------------------------------------------------------
// Appending
// ---------------------------------------------------------------------------

static short borne(long long v, int haut) {
  return static_cast<short>(v < 0 ? 0 : v > haut ? haut : v);
}

// The entry t of l entries (t first), its box the pixels it may touch,
// x1..x2 and y1..y2 before they are brought onto the screen; nothing when
// the box misses the screen or the framebuffer stands for it already.
static void ajoute(element* t, int l, long long x1, long long y1, long long x2, long long y2) {
  if (x2 < 0 || y2 < 0 || x1 >= ECRAN_L || y1 >= ECRAN_H)
    return;
  t[0].bx1 = borne(x1, ECRAN_L - 1), t[0].bx2 = borne(x2, ECRAN_L - 1);
  t[0].by1 = borne(y1, ECRAN_H - 1), t[0].by2 = borne(y2, ECRAN_H - 1);
  if (releve_raster && masque_couvre(t[0]))
    return;
  if (!place(l)) {
    masque_pose(t[0], true);
    return;
  }
  std::memcpy(&releve[releve_n], t, sizeof(element) * static_cast<size_t>(l));
  for (int k = 0; k < l; k++) {
    short* b = boites[releve_n + k];
    b[0] = k == 0 ? t[0].bx1 : -1, b[1] = t[0].by1, b[2] = t[0].bx2, b[3] = t[0].by2;
  }
  releve_n += l;
  depuis_compacte += l;
}

static long long mini(long long a, long long b) { return a < b ? a : b; }
static long long maxi(long long a, long long b) { return a > b ? a : b; }

// A single entry, the usual case: written in place while the record has
// room and nothing is left to the pixels, else through ajoute.
static void ajoute_un(int sorte, int c, int fond, int taille, int v0, int v1, int v2, int v3,
                      int x1, int y1, int x2, int y2) {
  if (x2 < 0 || y2 < 0 || x1 >= ECRAN_L || y1 >= ECRAN_H)
    return;
  element t;
  element& d = releve_n < RELEVE_MAX && !releve_raster ? releve[releve_n] : t;
  d.sorte = static_cast<unsigned char>(sorte);
  d.couleur = static_cast<unsigned char>(c);
  d.fond = static_cast<unsigned char>(fond);
  d.taille = static_cast<unsigned char>(taille);
  d.n = 0;
  d.v[0] = v0, d.v[1] = v1, d.v[2] = v2, d.v[3] = v3;
  d.v[4] = d.v[5] = d.v[6] = d.v[7] = 0;
  if (&d == &t) {
    ajoute(&t, 1, x1, y1, x2, y2);
    return;
  }
  d.bx1 = borne(x1, ECRAN_L - 1), d.bx2 = borne(x2, ECRAN_L - 1);
  d.by1 = borne(y1, ECRAN_H - 1), d.by2 = borne(y2, ECRAN_H - 1);
  short* b = boites[releve_n];
  b[0] = d.bx1, b[1] = d.by1, b[2] = d.bx2, b[3] = d.by2;
  releve_n++;
  depuis_compacte++;
}

void releve_ligne(int x1, int y1, int x2, int y2, int c) {
  if (x1 == x2 && y1 == y2) {
    releve_point(x1, y1, c);
    return;
  }
  ajoute_un(T_LIGNE, c, 0, 0, x1, y1, x2, y2, x1 < x2 ? x1 : x2, y1 < y2 ? y1 : y2,
            x1 < x2 ? x2 : x1, y1 < y2 ? y2 : y1);
}

void releve_point(int x, int y, int c) { ajoute_un(T_POINT, c, 0, 0, x, y, 0, 0, x, y, x, y); }

// The cell lies partly on the screen (texte.cpp): its far corner is an int.
void releve_glyphe(int x, int y, int taille, unsigned char octet, int c) {
  ajoute_un(T_GLYPHE, c, octet, taille, x, y, 0, 0, x, y, x + 8 * taille - 1, y + 8 * taille - 1);
}

// What the bar covers goes, raster bits included; then the bar itself.
void releve_barre(int xa, int ya, int xb, int yb, int c) {
  if (xa > xb || ya > yb)
    return;
  element t = {};
  t.sorte = T_BARRE;
  t.couleur = static_cast<unsigned char>(c);
  t.v[0] = xa, t.v[1] = ya, t.v[2] = xb, t.v[3] = yb;
  t.bx1 = static_cast<short>(xa), t.by1 = static_cast<short>(ya);
  t.bx2 = static_cast<short>(xb), t.by2 = static_cast<short>(yb);
  // Marked now, dropped when half the record is dead or room is needed: a
  // compaction moves every entry after the first one dropped.
  for (int i = 0; i < releve_n; i++) {
    const short* b = boites[i];
    if (b[0] < xa || b[2] > xb || b[1] < ya || b[3] > yb)
      continue;
    element& e = releve[i];
    const int suites = e.sorte == T_POLY ? e.taille : 0;
    e.sorte = T_MORT;
    e.taille = static_cast<unsigned char>(suites);
    boites[i][0] = -1;
    morts += 1 + suites;
  }
  if (morts > releve_n / 2)
    sans_morts();
  if (releve_raster) {
    masque_pose(t, false);
    masque_revu();
  }
  ajoute(&t, 1, xa, ya, xb, yb);
}

void releve_poly(int n, const int* pts, int fond, int c) {
  VERIFIE(n >= 1 && n <= POLY_MAX);
  static element t[1 + POLY_MAX / 4];
  const int suites = (n - 1) / 4;  // entries after the first, four points each
  std::memset(t, 0, sizeof(element) * static_cast<size_t>(1 + suites));
  t[0].sorte = T_POLY;
  t[0].couleur = static_cast<unsigned char>(c);
  t[0].fond = static_cast<unsigned char>(fond);
  t[0].taille = static_cast<unsigned char>(suites);
  t[0].n = static_cast<short>(n);
  long long x1 = pts[0], y1 = pts[1], x2 = pts[0], y2 = pts[1];
  for (int i = 0; i < n; i++) {
    element& e = t[i / 4];
    if (i > 0 && i % 4 == 0)
      e.sorte = T_SUITE;
    e.v[2 * (i % 4)] = pts[2 * i];
    e.v[2 * (i % 4) + 1] = pts[2 * i + 1];
    x1 = mini(x1, pts[2 * i]), x2 = maxi(x2, pts[2 * i]);
    y1 = mini(y1, pts[2 * i + 1]), y2 = maxi(y2, pts[2 * i + 1]);
  }
  ajoute(t, 1 + suites, x1, y1, x2, y2);
}

void releve_vide() {
  releve_n = 0;
  morts = 0;
  depuis_compacte = 0;
  if (releve_raster)
    std::memset(releve_masque, 0, sizeof releve_masque);
  releve_raster = 0;
}
