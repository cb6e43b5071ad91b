// The zlib stream of the snapshots: deflate (RFC 1951) inside the zlib header
// and Adler-32 (RFC 1950), written a row at a time. A screen is rows of a few
// runs of colour, most rows like the one above, so a copy is looked for at
// only two distances, the byte before (a run) and the row above, and each
// block is coded with Huffman codes built from its own counts. No hashing: a
// snapshot costs about one pass over its bytes, and a screen packs into a few
// kB to a few tens of kB.
#include <cstdint>
#include <cstring> // memcmp, memcpy

#include "plateforme/encodeur.h"

// The row above is a copy's farthest distance, inside deflate's 32 kB window;
// the weighted sum of a row's bytes for the Adler-32 holds in 32 bits.
static_assert(DEFLATE_RANG_MAX <= 32768, "a row longer than the window");
static_assert(uint64_t{DEFLATE_RANG_MAX} * DEFLATE_RANG_MAX * 255 < uint64_t{1} << 32,
              "a row too long for the sums");

// ---------------------------------------------------------------------------
// The format's alphabets and tables (RFC 1951, 3.2.5 and 3.2.7), in its order
// ---------------------------------------------------------------------------

const int LITTERAUX = 286; // literal bytes 0..255, end of block 256, copy lengths 257..285
const int FIN_BLOC = 256;
const int DISTANCES = 30;
const int LONGUEURS = 19;  // the alphabet that codes the other two's code lengths
const int BITS_MAX = 15;   // the longest code of the first two alphabets
const int BITS_MAX_LONGUEURS = 7; // of the third, its lengths sent in 3 bits
const int COPIE_MIN = 3, COPIE_MAX = 258;

namespace {
// A code of the length or distance alphabet: the copies from base on, told
// apart by `extra` bits after the code.
struct code_copie {
  unsigned short code;
  unsigned char extra;
  unsigned short base;
};
} // namespace

// Length codes 257..285: code, extra bits, first length.
static const code_copie CODES_LONGUEUR[29] = {
    {257, 0, 3},   {258, 0, 4},   {259, 0, 5},   {260, 0, 6},   {261, 0, 7},   {262, 0, 8},
    {263, 0, 9},   {264, 0, 10},  {265, 1, 11},  {266, 1, 13},  {267, 1, 15},  {268, 1, 17},
    {269, 2, 19},  {270, 2, 23},  {271, 2, 27},  {272, 2, 31},  {273, 3, 35},  {274, 3, 43},
    {275, 3, 51},  {276, 3, 59},  {277, 4, 67},  {278, 4, 83},  {279, 4, 99},  {280, 4, 115},
    {281, 5, 131}, {282, 5, 163}, {283, 5, 195}, {284, 5, 227}, {285, 0, 258}};

// Distance codes 0..29: code, extra bits, first distance.
static const code_copie CODES_DISTANCE[DISTANCES] = {
    {0, 0, 1},      {1, 0, 2},      {2, 0, 3},      {3, 0, 4},       {4, 1, 5},
    {5, 1, 7},      {6, 2, 9},      {7, 2, 13},     {8, 3, 17},      {9, 3, 25},
    {10, 4, 33},    {11, 4, 49},    {12, 5, 65},    {13, 5, 97},     {14, 6, 129},
    {15, 6, 193},   {16, 7, 257},   {17, 7, 385},   {18, 8, 513},    {19, 8, 769},
    {20, 9, 1025},  {21, 9, 1537},  {22, 10, 2049}, {23, 10, 3073},  {24, 11, 4097},
    {25, 11, 6145}, {26, 12, 8193}, {27, 12, 12289}, {28, 13, 16385}, {29, 13, 24577}};

// The order in which a block's header gives the code length code's lengths.
static const unsigned char ORDRE_LONGUEURS[LONGUEURS] = {16, 17, 18, 0, 8,  7, 9,  6, 10, 5,
                                                         11, 4,  12, 3, 13, 2, 14, 1, 15};

// ---------------------------------------------------------------------------
// Output: bits packed from each byte's lowest bit up (RFC 1951, 3.1.1)
// ---------------------------------------------------------------------------

static void (*sortie_pleine)(const unsigned char*, size_t); // takes the buffer's bytes
static unsigned char sortie[1 << 16]; // the stream's next bytes
static size_t nsortie;                // how many
static uint64_t bits;                 // bits not yet in sortie, the first lowest
static int nbits;                     // how many, below 32 between calls

static void vide_sortie() {
  sortie_pleine(sortie, nsortie);
  nsortie = 0;
}

// The n lowest bits of v (n at most 31), lowest first; they leave for the
// buffer 32 at a time, the first of them in the lowest bit of the first byte.
static void met(uint32_t v, int n) {
  bits |= static_cast<uint64_t>(v) << nbits;
  nbits += n;
  if (nbits < 32)
    return;
  if (nsortie + 4 > sizeof sortie)
    vide_sortie();
  for (int k = 0; k < 4; k++)
    sortie[nsortie + k] = static_cast<unsigned char>(bits >> (8 * k));
  nsortie += 4;
  bits >>= 32;
  nbits -= 32;
}

// The last bits, the stream ending on a whole byte.
static void termine_octet() {
  while (nbits > 0) {
    if (nsortie == sizeof sortie)
      vide_sortie();
    sortie[nsortie++] = static_cast<unsigned char>(bits);
    bits >>= 8;
    nbits -= 8;
  }
  nbits = 0;
}

// ---------------------------------------------------------------------------
// Huffman codes of a block, built from its symbols' counts
// ---------------------------------------------------------------------------

// The counted symbols among the n into feuille, by ascending count (the
// lower symbol first among equals), their counts into c; returns how many.
static int feuilles(const uint32_t* compte, int n, int* feuille, uint32_t* c) {
  int m = 0;
  for (int s = 0; s < n; s++)
    if (compte[s] > 0)
      feuille[m++] = s;
  for (int k = 0; k < m; k++)
    c[k] = compte[feuille[k]];
  for (int k = 1; k < m; k++)
    for (int l = k; l > 0 && c[l] < c[l - 1]; l--) {
      const uint32_t w = c[l];
      c[l] = c[l - 1], c[l - 1] = w;
      const int f = feuille[l];
      feuille[l] = feuille[l - 1], feuille[l - 1] = f;
    }
  return m;
}

// The depth of each of the m leaves of weights c (ascending) in their
// Huffman tree; returns the deepest. The leaves and the internal nodes, made
// in ascending weight, are two queues: each new node joins the two lightest
// heads.
static int profondeurs(const uint32_t* c, int m, int* profondeur) {
  uint32_t poids[2 * LITTERAUX];
  int parent[2 * LITTERAUX];
  for (int k = 0; k < m; k++)
    poids[k] = c[k];
  int f = 0, interne = m;
  for (int nouveau = m; nouveau < 2 * m - 1; nouveau++) {
    int deux[2];
    for (int& d : deux)
      d = f < m && (interne >= nouveau || poids[f] <= poids[interne]) ? f++ : interne++;
    poids[nouveau] = poids[deux[0]] + poids[deux[1]];
    parent[deux[0]] = parent[deux[1]] = nouveau;
  }
  profondeur[2 * m - 2] = 0;
  int plus = 0;
  for (int k = 2 * m - 3; k >= 0; k--) {
    profondeur[k] = profondeur[parent[k]] + 1;
    if (k < m && profondeur[k] > plus)
      plus = profondeur[k];
  }
  return plus;
}

// Code lengths, at most `max` bits, of the n symbols from their counts; a
// symbol of count 0 gets none. Takes at least two counted symbols. Where the
// tree is too deep, counts are halved (none below 1, their order kept) and
// the tree rebuilt.
static void huffman(const uint32_t* compte, int n, int max, unsigned char* longueur) {
  int feuille[LITTERAUX];
  uint32_t c[LITTERAUX];
  int profondeur[2 * LITTERAUX];
  const int m = feuilles(compte, n, feuille, c);
  VERIFIE(m >= 2);
  while (profondeurs(c, m, profondeur) > max)
    for (int k = 0; k < m; k++)
      c[k] = (c[k] >> 1) | 1;
  for (int s = 0; s < n; s++)
    longueur[s] = 0;
  for (int k = 0; k < m; k++)
    longueur[feuille[k]] = static_cast<unsigned char>(profondeur[k]);
}

// The canonical codes of those lengths (RFC 1951, 3.2.2), reversed: a code
// goes highest bit first into a stream that fills from the lowest.
static void codes(const unsigned char* longueur, int n, uint32_t* code) {
  int nombre[BITS_MAX + 1] = {0};
  for (int s = 0; s < n; s++)
    nombre[longueur[s]]++;
  nombre[0] = 0;
  uint32_t suivant[BITS_MAX + 1];
  uint32_t c = 0;
  for (int b = 1; b <= BITS_MAX; b++) {
    c = (c + static_cast<uint32_t>(nombre[b - 1])) << 1;
    suivant[b] = c;
  }
  for (int s = 0; s < n; s++) {
    const int l = longueur[s];
    code[s] = 0;
    if (l == 0)
      continue;
    const uint32_t v = suivant[l]++;
    for (int i = 0; i < l; i++)
      code[s] |= ((v >> i) & 1) << (l - 1 - i);
  }
}

// ---------------------------------------------------------------------------
// Copies and literals, gathered a block at a time
// ---------------------------------------------------------------------------

namespace {
// A symbol of one of the alphabets with the extra bits after its code.
struct symbole {
  unsigned short s; // the symbol
  unsigned char n;  // extra bits
  unsigned short v; // their value
};
} // namespace

static symbole par_longueur[COPIE_MAX + 1]; // the symbol of each copy length 3..258
static symbole par_genre[2];                // of the copy kinds: one byte back, the row above

static void tables() {
  for (int s = 0; s < 29; s++) {
    const code_copie& c = CODES_LONGUEUR[s];
    const int fin = s == 28 ? COPIE_MAX : CODES_LONGUEUR[s + 1].base - 1;
    VERIFIE(c.code == 257 + s && fin - c.base < 1 << c.extra);
    for (int l = c.base; l <= fin; l++)
      par_longueur[l] = {c.code, c.extra, static_cast<unsigned short>(l - c.base)};
  }
}

// The distance d (1..32768) as its symbol and extra bits.
static symbole distance(int d) {
  int s = DISTANCES - 1;
  while (CODES_DISTANCE[s].base > d)
    s--;
  const code_copie& c = CODES_DISTANCE[s];
  VERIFIE(c.code == s && d - c.base < 1 << c.extra);
  return {c.code, c.extra, static_cast<unsigned short>(d - c.base)};
}

// A literal byte is itself; a copy is COPIE | length << 1 | kind. Sixteen
// bits a symbol: a snapshot's first block touches half the pages it would
// in 32, and each costs a fault.
const uint16_t COPIE = 0x8000;
static uint16_t jetons[1 << 16]; // the block being gathered
static int njetons;

static void litteral(unsigned char o) { jetons[njetons++] = o; }
static void copie(int l, int genre) {
  VERIFIE(l >= COPIE_MIN && l <= COPIE_MAX);
  jetons[njetons++] = static_cast<uint16_t>(COPIE | l << 1 | genre);
}

// ---------------------------------------------------------------------------
// A block with codes of its own (RFC 1951, 3.2.7)
// ---------------------------------------------------------------------------

namespace {
// The codes of an alphabet: each symbol's length in bits (0 when unused) and
// its code, reversed.
struct arbre {
  unsigned char longueur[LITTERAUX];
  uint32_t code[LITTERAUX];
};
} // namespace

static arbre lit, dist; // the block's literal and length codes, its distance codes

// A symbol's code then its extra bits, each lowest bit first.
static void met_symbole(const arbre& a, const symbole& y) {
  const int n = a.longueur[y.s];
  met(a.code[y.s] | static_cast<uint32_t>(y.v) << n, n + y.n);
}

// The codes that the block's own counts give. Both copy kinds are given a
// code, so that the distance tree is whole.
static void bloc_codes() {
  uint32_t compte[LITTERAUX] = {0}, compte_d[DISTANCES] = {0};
  for (int k = 0; k < njetons; k++) {
    const uint32_t j = jetons[k];
    if (j < COPIE) {
      compte[j]++;
      continue;
    }
    compte[par_longueur[(j ^ COPIE) >> 1].s]++;
    compte_d[par_genre[j & 1].s]++;
  }
  compte[FIN_BLOC] = 1;
  compte[0] += compte[0] == 0 && njetons == 0; // a second symbol for the tree
  for (const symbole& d : par_genre)
    compte_d[d.s] += compte_d[d.s] == 0;
  huffman(compte, LITTERAUX, BITS_MAX, lit.longueur);
  huffman(compte_d, DISTANCES, BITS_MAX, dist.longueur);
  codes(lit.longueur, LITTERAUX, lit.code);
  codes(dist.longueur, DISTANCES, dist.code);
}

// The n code lengths as the run-length symbols of the code length alphabet:
// 16 repeats the last length 3..6 times, 17 and 18 give 3..10 and 11..138
// zeros. Returns their number.
static int en_suite(const unsigned char* l, int n, symbole* suite) {
  int k = 0;
  for (int i = 0; i < n;) {
    int r = 1;
    while (i + r < n && l[i + r] == l[i])
      r++;
    if (l[i] == 0 && r >= 11) {
      r = r < 138 ? r : 138;
      suite[k++] = {18, 7, static_cast<unsigned short>(r - 11)};
    } else if (l[i] == 0 && r >= 3) {
      suite[k++] = {17, 3, static_cast<unsigned short>(r - 3)};
    } else if (i > 0 && l[i] == l[i - 1] && r >= 3) {
      r = r < 6 ? r : 6;
      suite[k++] = {16, 2, static_cast<unsigned short>(r - 3)};
    } else {
      r = 1;
      suite[k++] = {l[i], 0, 0};
    }
    i += r;
  }
  return k;
}

// The lengths of both codes, each without its unused tail, as one run-length
// sequence; returns its length, with how many lengths each code gives.
static int bloc_suite(symbole* suite, int& hlit, int& hdist) {
  hlit = LITTERAUX;
  while (lit.longueur[hlit - 1] == 0)
    hlit--;
  hdist = DISTANCES;
  while (dist.longueur[hdist - 1] == 0)
    hdist--;
  unsigned char toutes[LITTERAUX + DISTANCES];
  memcpy(toutes, lit.longueur, static_cast<size_t>(hlit));
  memcpy(toutes + hlit, dist.longueur, static_cast<size_t>(hdist));
  return en_suite(toutes, hlit + hdist, suite);
}

// The block's header: its kind, the code length code, then the lengths of
// the block's codes in it.
static void bloc_entete(bool dernier) {
  symbole suite[LITTERAUX + DISTANCES];
  int hlit, hdist;
  const int nsuite = bloc_suite(suite, hlit, hdist);
  uint32_t compte[LONGUEURS] = {0};
  for (int k = 0; k < nsuite; k++)
    compte[suite[k].s]++;
  int distincts = 0;
  for (uint32_t c : compte)
    distincts += c > 0;
  for (int s = 0; distincts < 2; s++) // a tree needs two symbols
    if (compte[s] == 0)
      compte[s] = 1, distincts++;
  arbre l;
  huffman(compte, LONGUEURS, BITS_MAX_LONGUEURS, l.longueur);
  codes(l.longueur, LONGUEURS, l.code);
  int hclen = LONGUEURS;
  while (hclen > 4 && l.longueur[ORDRE_LONGUEURS[hclen - 1]] == 0)
    hclen--;
  met(dernier ? 5u : 4u, 3); // the last block or not, then 2: codes of its own
  met(static_cast<uint32_t>(hlit - 257), 5);
  met(static_cast<uint32_t>(hdist - 1), 5);
  met(static_cast<uint32_t>(hclen - 4), 4);
  for (int k = 0; k < hclen; k++)
    met(l.longueur[ORDRE_LONGUEURS[k]], 3);
  for (int k = 0; k < nsuite; k++)
    met_symbole(l, suite[k]);
}

// The block gathered so far, its header first, then its symbols and its end.
static void bloc(bool dernier) {
  bloc_codes();
  bloc_entete(dernier);
  for (int k = 0; k < njetons; k++) {
    const uint32_t j = jetons[k];
    if (j < COPIE) {
      met(lit.code[j], lit.longueur[j]);
      continue;
    }
    met_symbole(lit, par_longueur[(j ^ COPIE) >> 1]);
    met_symbole(dist, par_genre[j & 1]);
  }
  met(lit.code[FIN_BLOC], lit.longueur[FIN_BLOC]);
  njetons = 0;
}

// ---------------------------------------------------------------------------
// Copies found in a row
// ---------------------------------------------------------------------------

// The bytes from p on as a number, the first the lowest (one load where the
// machine's order is the same).
static uint32_t en32(const unsigned char* p) {
  return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}
static uint64_t en64(const unsigned char* p) { return en32(p) | uint64_t{en32(p + 4)} << 32; }

// Bytes from p on equal to those from q on, at most n; eight at a time.
// Inline: out of the row's loop, a snapshot costs 7 % more.
static inline int pareils(const unsigned char* p, const unsigned char* q, int n) {
  int k = 0;
  while (k + 8 <= n) {
    const uint64_t x = en64(p + k) ^ en64(q + k);
    if (x != 0)
      return k + __builtin_ctzll(x) / 8; // the first differing byte, the lowest
    k += 8;
  }
  while (k < n && p[k] == q[k])
    k++;
  return k;
}

// Whether the three bytes from p on equal those from q on, reading four:
// rows are kept with room after them (DEFLATE_MARGE).
static bool trois(const unsigned char* p, const unsigned char* q) {
  return ((en32(p) ^ en32(q)) & 0x00FFFFFFu) == 0;
}

// One row of n bytes, with the row above when there is one. A copy never
// crosses the row's start, so only two rows are kept. A run is a copy from
// one byte back: the bytes overlap as they are compared. A copy needs three
// equal bytes, which most places of a busy row fail at once.
static void rang_neuf(const unsigned char* ligne, const unsigned char* dessus, int n) {
  int i = 0;
  while (i < n) {
    const int reste = n - i < COPIE_MAX ? n - i : COPIE_MAX;
    int haut = 0, course = 0;
    if (reste >= COPIE_MIN) {
      if (dessus != nullptr && trois(ligne + i, dessus + i))
        haut = pareils(ligne + i, dessus + i, reste);
      if (i > 0 && haut < reste && trois(ligne + i, ligne + i - 1))
        course = pareils(ligne + i, ligne + i - 1, reste);
    }
    if (haut < COPIE_MIN && course < COPIE_MIN) {
      litteral(ligne[i]);
      i++;
    } else if (course > haut) {
      copie(course, 0);
      i += course;
    } else {
      copie(haut, 1);
      i += haut;
    }
  }
}

// A row equal to the one above, as copies of it: the longest each time, but
// none shorter than 3 at the end. A row shorter than any copy goes as its
// bytes.
static void rang_pareil(const unsigned char* ligne, int n) {
  if (n < COPIE_MIN) {
    for (int i = 0; i < n; i++)
      litteral(ligne[i]);
    return;
  }
  while (n > 0) {
    int l = n < COPIE_MAX ? n : COPIE_MAX;
    if (n - l > 0 && n - l < COPIE_MIN)
      l = n - COPIE_MIN;
    copie(l, 1);
    n -= l;
  }
}

// ---------------------------------------------------------------------------
// The Adler-32 of the rows (RFC 1950, 8.2)
// ---------------------------------------------------------------------------

// What a row of n bytes adds to the Adler-32 sums: a grows by their sum, b
// by n times a plus each byte weighted by the number of sums it enters.
namespace {
struct sommes {
  uint32_t somme, pesee;
};
} // namespace

static uint32_t adler_a, adler_b; // the two sums so far

// A loop the compiler makes vector code; the static_assert above bounds it.
static sommes sommes_rang(const unsigned char* p, int n) {
  sommes s = {0, 0};
  for (int i = 0; i < n; i++) {
    s.somme += p[i];
    s.pesee += static_cast<uint32_t>(n - i) * p[i];
  }
  return s;
}

static void adler_ajoute(sommes s, int n) {
  adler_b = (adler_b + static_cast<uint32_t>(n) * adler_a + s.pesee) % 65521;
  adler_a = (adler_a + s.somme) % 65521;
}

// ---------------------------------------------------------------------------
// The stream
// ---------------------------------------------------------------------------

static int n_rang;                                   // bytes a row
static unsigned char rangs[2][DEFLATE_RANG_MAX + DEFLATE_MARGE]; // the last row and the next
static int dernier;                                  // rangs[dernier] the last row, -1 before the first
static sommes sommes_dernier;                        // what the last row added to the sums

void deflate_commence(int n, void (*vide)(const unsigned char* octets, size_t n)) {
  static bool prets;
  if (!prets) {
    tables();
    prets = true;
  }
  VERIFIE(n >= 2 && n <= DEFLATE_RANG_MAX); // two distances, two distance codes
  sortie_pleine = vide;
  nsortie = 0;
  bits = 0;
  nbits = 0;
  njetons = 0;
  n_rang = n;
  dernier = -1;
  par_genre[0] = distance(1);
  par_genre[1] = distance(n);
  adler_a = 1, adler_b = 0;
  sommes_dernier = {0, 0};
  met(0x78, 8); // deflate, 32 kB window
  met(0x01, 8); // fastest, no dictionary; 0x7801 is a multiple of 31
}

unsigned char* deflate_place() { return rangs[dernier == 0 ? 1 : 0]; }

// Room in the block for a row's symbols, n at most; the next block's copies
// reach back into this one.
static void place_jetons() {
  if (njetons + n_rang > static_cast<int>(sizeof jetons / sizeof *jetons))
    bloc(false);
}

void deflate_rang() {
  unsigned char* ligne = deflate_place();
  const unsigned char* dessus = dernier >= 0 ? rangs[dernier] : nullptr;
  place_jetons();
  // A row like the one above, common on a screen, is coded whole and adds
  // the same sums.
  if (dessus != nullptr && memcmp(ligne, dessus, static_cast<size_t>(n_rang)) == 0) {
    rang_pareil(ligne, n_rang);
  } else {
    rang_neuf(ligne, dessus, n_rang);
    sommes_dernier = sommes_rang(ligne, n_rang);
  }
  adler_ajoute(sommes_dernier, n_rang);
  dernier = ligne == rangs[0] ? 0 : 1;
}

void deflate_repete() {
  VERIFIE(dernier >= 0);
  place_jetons();
  rang_pareil(rangs[dernier], n_rang);
  adler_ajoute(sommes_dernier, n_rang);
}

void deflate_termine() {
  bloc(true);
  termine_octet();
  const uint32_t adler = adler_b << 16 | adler_a;
  for (int k = 24; k >= 0; k -= 8) // highest byte first, as every number of zlib's
    met(adler >> k & 0xFF, 8);
  termine_octet();
  vide_sortie();
}
