// Snapshots of the screen as PNG files, a service of the layer that every
// host may call. The image is indexed: each pixel value is the screen's
// palette index itself, so that a test can read a drawing back index by
// index. The pointer is never drawn.
//
// The encoder is our own and does one thing: a screen is rows of a few runs
// of colour, most rows like the one above, so the deflate stream looks for a
// copy at only two distances, the byte before (a run) and the row above, and
// codes each block with Huffman codes built from its own counts. No hashing:
// a snapshot costs about one pass over its bytes, and a screen packs into a
// few kB to a few tens of kB.
#include <cerrno>
#include <cstdint>
#include <cstdio> // fopen
#include <cstring>

#include "plateforme/hote.h"

// ---------------------------------------------------------------------------
// Output: chunks through one buffer
// ---------------------------------------------------------------------------

static FILE* png_f;             // the file being written
static bool png_faute;          // a write failed: the snapshot fails
static uint32_t png_crcs[256];  // CRC-32 of each byte value

static void png_tables_crc() {
  for (uint32_t n = 0; n < 256; n++) {
    uint32_t c = n;
    for (int k = 0; k < 8; k++)
      c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    png_crcs[n] = c;
  }
}

static uint32_t png_crc(uint32_t crc, const unsigned char* p, size_t n) {
  for (size_t i = 0; i < n; i++)
    crc = png_crcs[(crc ^ p[i]) & 0xFF] ^ (crc >> 8);
  return crc;
}

static void png_32(unsigned char* p, uint32_t v) {
  p[0] = static_cast<unsigned char>(v >> 24);
  p[1] = static_cast<unsigned char>(v >> 16);
  p[2] = static_cast<unsigned char>(v >> 8);
  p[3] = static_cast<unsigned char>(v);
}

static void png_octets(const void* p, size_t n) {
  if (!png_faute && n > 0 && fwrite(p, 1, n, png_f) != n)
    png_faute = true;
}

// One chunk: length, type, data, CRC of type and data.
static void png_bloc(const char type[4], const unsigned char* donnees, size_t n) {
  unsigned char tete[8];
  png_32(tete, static_cast<uint32_t>(n));
  memcpy(tete + 4, type, 4);
  uint32_t crc = png_crc(0xFFFFFFFFu, tete + 4, 4);
  crc = png_crc(crc, donnees, n) ^ 0xFFFFFFFFu;
  unsigned char fin[4];
  png_32(fin, crc);
  png_octets(tete, 8);
  png_octets(donnees, n);
  png_octets(fin, 4);
}

// ---------------------------------------------------------------------------
// The deflate stream, written into IDAT chunks as it fills
// ---------------------------------------------------------------------------

static unsigned char png_idat[1 << 16];  // the IDAT being filled
static size_t png_nidat;                 // bytes in it
static uint64_t png_bits;                // bits not yet in png_idat, first bit lowest
static int png_nbits;                    // how many, below 32 between calls

static void png_vide() {
  png_bloc("IDAT", png_idat, png_nidat);
  png_nidat = 0;
}

// At most 31 bits at a time; they leave for the buffer 32 at a time.
static void png_met(uint32_t v, int n) {
  png_bits |= static_cast<uint64_t>(v) << png_nbits;
  png_nbits += n;
  if (png_nbits < 32)
    return;
  if (png_nidat + 4 > sizeof png_idat)
    png_vide();
  for (int k = 0; k < 4; k++)
    png_idat[png_nidat + k] = static_cast<unsigned char>(png_bits >> (8 * k));
  png_nidat += 4;
  png_bits >>= 32;
  png_nbits -= 32;
}

// The last bits, the stream ending on a whole byte.
static void png_termine() {
  while (png_nbits > 0) {
    if (png_nidat == sizeof png_idat)
      png_vide();
    png_idat[png_nidat++] = static_cast<unsigned char>(png_bits);
    png_bits >>= 8;
    png_nbits -= 8;
  }
  png_nbits = 0;
}

// ---------------------------------------------------------------------------
// Huffman codes of a block, built from its symbols' counts
// ---------------------------------------------------------------------------

const int PNG_LITTERAUX = 286;  // literal bytes, end of block, copy lengths
const int PNG_DISTANCES = 30;
const int PNG_LONGUEURS = 19;   // the alphabet that codes the code lengths

// Code lengths, at most `max` bits, of the n symbols from their counts; a
// symbol of count 0 gets none. Takes at least two counted symbols. Where the
// tree is too deep, counts are halved (none below 1) and the tree rebuilt.
static void png_huffman(const uint32_t* compte, int n, int max, unsigned char* longueur) {
  int feuille[PNG_LITTERAUX];       // counted symbols, by ascending count
  uint32_t poids[2 * PNG_LITTERAUX];
  int parent[2 * PNG_LITTERAUX];
  int profondeur[2 * PNG_LITTERAUX];
  int m = 0;
  for (int s = 0; s < n; s++) {
    longueur[s] = 0;
    if (compte[s] > 0)
      feuille[m++] = s;
  }
  VERIFIE(m >= 2);
  uint32_t c[PNG_LITTERAUX];
  for (int k = 0; k < m; k++)
    c[k] = compte[feuille[k]];
  for (;;) {
    // Sorted leaves and the internal nodes, made in ascending weight, are two
    // queues: each new node joins the two lightest heads.
    for (int k = 1; k < m; k++)
      for (int l = k; l > 0 && c[l] < c[l - 1]; l--) {
        const uint32_t w = c[l];
        c[l] = c[l - 1], c[l - 1] = w;
        const int f = feuille[l];
        feuille[l] = feuille[l - 1], feuille[l - 1] = f;
      }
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
    if (plus <= max) {
      for (int k = 0; k < m; k++)
        longueur[feuille[k]] = static_cast<unsigned char>(profondeur[k]);
      return;
    }
    for (int k = 0; k < m; k++)
      c[k] = (c[k] >> 1) | 1;
  }
}

// The canonical codes of those lengths, reversed since Huffman codes go
// highest bit first into a stream that fills from the lowest.
static void png_codes(const unsigned char* longueur, int n, uint32_t* code) {
  int nombre[16] = {0};
  for (int s = 0; s < n; s++)
    nombre[longueur[s]]++;
  nombre[0] = 0;
  uint32_t suivant[16];
  uint32_t c = 0;
  for (int b = 1; b < 16; b++) {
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

// A symbol of the deflate alphabets with its extra bits.
struct png_symbole {
  unsigned short s;  // the symbol
  unsigned char n;   // extra bits
  unsigned short v;  // their value
};

static png_symbole png_longueurs[259];  // copy lengths 3..258
static png_symbole png_distances[2];    // the copy kinds: one byte back, the row above

static void png_tables_deflate() {
  static const int base[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                               31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
  for (int s = 0; s < 29; s++) {
    const int extra = s < 8 || s == 28 ? 0 : (s - 4) / 4;
    const int fin = s == 28 ? 258 : base[s + 1] - 1;
    for (int l = base[s]; l <= fin; l++)
      png_longueurs[l] = {static_cast<unsigned short>(257 + s), static_cast<unsigned char>(extra),
                          static_cast<unsigned short>(l - base[s])};
  }
}

// The distance d (1..32768) as its symbol and extra bits.
static png_symbole png_distance(int d) {
  int s = 0, base = 1, extra = 0;
  while (s < 29) {
    const int suivant = base + (1 << extra);
    if (d < suivant)
      break;
    base = suivant;
    s++;
    extra = s < 4 ? 0 : (s - 2) / 2;
  }
  return {static_cast<unsigned short>(s), static_cast<unsigned char>(extra),
          static_cast<unsigned short>(d - base)};
}

// A literal byte is itself; a copy is PNG_COPIE | length << 1 | kind.
const uint32_t PNG_COPIE = 0x10000;
static uint32_t png_jetons[1 << 16];  // the block being gathered
static int png_njetons;

static void png_litteral(unsigned char o) { png_jetons[png_njetons++] = o; }
static void png_copie(int l, int genre) {
  png_jetons[png_njetons++] = PNG_COPIE | static_cast<uint32_t>(l) << 1 | static_cast<uint32_t>(genre);
}

// The code lengths of both alphabets, as the run-length symbols of the
// code length alphabet: 16 repeats the last length 3..6 times, 17 and 18
// give 3..10 and 11..138 zeros. Returns their number.
static int png_suite(const unsigned char* l, int n, png_symbole* suite) {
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

// The block gathered so far, with the codes its own counts give.
static void png_bloc_dynamique(bool dernier) {
  uint32_t compte[PNG_LITTERAUX] = {0}, compte_d[PNG_DISTANCES] = {0};
  for (int k = 0; k < png_njetons; k++) {
    const uint32_t j = png_jetons[k];
    if (j < PNG_COPIE) {
      compte[j]++;
      continue;
    }
    compte[png_longueurs[(j & 0xFFFF) >> 1].s]++;
    compte_d[png_distances[j & 1].s]++;
  }
  compte[256] = 1;  // the end of the block
  compte[0] += compte[0] == 0 && png_njetons == 0;  // a second symbol for the tree
  // Both copy kinds are given a code, so that the distance tree is whole.
  for (const png_symbole& d : png_distances)
    compte_d[d.s] += compte_d[d.s] == 0;
  unsigned char longueurs[PNG_LITTERAUX + PNG_DISTANCES];
  png_huffman(compte, PNG_LITTERAUX, 15, longueurs);
  png_huffman(compte_d, PNG_DISTANCES, 15, longueurs + PNG_LITTERAUX);
  uint32_t code[PNG_LITTERAUX], code_d[PNG_DISTANCES];
  png_codes(longueurs, PNG_LITTERAUX, code);
  png_codes(longueurs + PNG_LITTERAUX, PNG_DISTANCES, code_d);

  int hlit = PNG_LITTERAUX, hdist = PNG_DISTANCES;
  while (longueurs[hlit - 1] == 0)
    hlit--;
  while (longueurs[PNG_LITTERAUX + hdist - 1] == 0)
    hdist--;
  unsigned char toutes[PNG_LITTERAUX + PNG_DISTANCES];
  memcpy(toutes, longueurs, static_cast<size_t>(hlit));
  memcpy(toutes + hlit, longueurs + PNG_LITTERAUX, static_cast<size_t>(hdist));
  png_symbole suite[PNG_LITTERAUX + PNG_DISTANCES];
  const int nsuite = png_suite(toutes, hlit + hdist, suite);
  uint32_t compte_l[PNG_LONGUEURS] = {0};
  for (int k = 0; k < nsuite; k++)
    compte_l[suite[k].s]++;
  int distincts = 0;
  for (uint32_t c : compte_l)
    distincts += c > 0;
  for (int s = 0; distincts < 2; s++)  // a tree needs two symbols
    if (compte_l[s] == 0)
      compte_l[s] = 1, distincts++;
  unsigned char longueurs_l[PNG_LONGUEURS];
  png_huffman(compte_l, PNG_LONGUEURS, 7, longueurs_l);
  uint32_t code_l[PNG_LONGUEURS];
  png_codes(longueurs_l, PNG_LONGUEURS, code_l);
  static const unsigned char ordre[PNG_LONGUEURS] = {16, 17, 18, 0, 8,  7, 9,  6, 10, 5,
                                                     11, 4,  12, 3, 13, 2, 14, 1, 15};
  int hclen = PNG_LONGUEURS;
  while (hclen > 4 && longueurs_l[ordre[hclen - 1]] == 0)
    hclen--;

  png_met(dernier ? 5u : 4u, 3);  // dynamic codes, last block or not
  png_met(static_cast<uint32_t>(hlit - 257), 5);
  png_met(static_cast<uint32_t>(hdist - 1), 5);
  png_met(static_cast<uint32_t>(hclen - 4), 4);
  for (int k = 0; k < hclen; k++)
    png_met(longueurs_l[ordre[k]], 3);
  for (int k = 0; k < nsuite; k++)
    png_met(code_l[suite[k].s] | static_cast<uint32_t>(suite[k].v) << longueurs_l[suite[k].s],
            longueurs_l[suite[k].s] + suite[k].n);

  for (int k = 0; k < png_njetons; k++) {
    const uint32_t j = png_jetons[k];
    if (j < PNG_COPIE) {
      png_met(code[j], longueurs[j]);
      continue;
    }
    const png_symbole& l = png_longueurs[(j & 0xFFFF) >> 1];
    const png_symbole& d = png_distances[j & 1];
    png_met(code[l.s] | static_cast<uint32_t>(l.v) << longueurs[l.s], longueurs[l.s] + l.n);
    const int nd = longueurs[PNG_LITTERAUX + d.s];
    png_met(code_d[d.s] | static_cast<uint32_t>(d.v) << nd, nd + d.n);
  }
  png_met(code[256], longueurs[256]);
  png_njetons = 0;
}

// Bytes from p on equal to those from q on, at most n; eight at a time.
static int png_pareils(const unsigned char* p, const unsigned char* q, int n) {
  int k = 0;
  while (k + 8 <= n) {
    uint64_t a, b;
    memcpy(&a, p + k, 8);
    memcpy(&b, q + k, 8);
    if (a != b)
      return k + __builtin_ctzll(a ^ b) / 8;  // the first differing byte, lowest first
    k += 8;
  }
  while (k < n && p[k] == q[k])
    k++;
  return k;
}

// Whether the three bytes from p on equal those from q on, reading four:
// rows are kept with room after them.
static bool png_trois(const unsigned char* p, const unsigned char* q) {
  uint32_t a, b;
  memcpy(&a, p, 4);
  memcpy(&b, q, 4);
  return ((a ^ b) & 0x00FFFFFFu) == 0;  // the three lowest bytes come first
}

// One row of raw bytes (filter byte first), with the row above when there is
// one. A copy never crosses the row's start, so only two rows are kept. A
// run is a copy from one byte back: the bytes overlap as they are compared.
// A copy needs three equal bytes, which most places of a busy row fail at
// once.
static void png_ligne(const unsigned char* ligne, const unsigned char* dessus, int n) {
  int i = 0;
  while (i < n) {
    const int reste = n - i < 258 ? n - i : 258;
    int haut = 0, course = 0;
    if (reste >= 3) {
      if (dessus != nullptr && png_trois(ligne + i, dessus + i))
        haut = png_pareils(ligne + i, dessus + i, reste);
      if (i > 0 && haut < reste && png_trois(ligne + i, ligne + i - 1))
        course = png_pareils(ligne + i, ligne + i - 1, reste);
    }
    if (haut < 3 && course < 3) {
      png_litteral(ligne[i]);
      i++;
    } else if (course > haut) {
      png_copie(course, 0);
      i += course;
    } else {
      png_copie(haut, 1);
      i += haut;
    }
  }
}

// A row equal to the one above, as copies of it: the longest copy each time,
// but none shorter than 3 at the end.
static void png_copies(int n) {
  while (n > 0) {
    int l = n < 258 ? n : 258;
    if (n - l > 0 && n - l < 3)
      l = n - 3;
    png_copie(l, 1);
    n -= l;
  }
}

// What a row of n bytes adds to the Adler-32 sums: a grows by their sum, b
// by n times a plus each byte weighted by the number of sums it enters.
struct png_sommes {
  uint32_t somme, pesee;
};

// A row is short enough (n * n * 255 < 2^32) for the weighted sum, a loop
// the compiler makes vector code.
static png_sommes png_sommes_ligne(const unsigned char* p, int n) {
  png_sommes s = {0, 0};
  for (int i = 0; i < n; i++) {
    s.somme += p[i];
    s.pesee += static_cast<uint32_t>(n - i) * p[i];
  }
  return s;
}

static void png_adler(png_sommes s, int n, uint32_t& a, uint32_t& b) {
  b = (b + static_cast<uint32_t>(n) * a + s.pesee) % 65521;
  a = (a + s.somme) % 65521;
}

// ---------------------------------------------------------------------------
// The image
// ---------------------------------------------------------------------------

// The image being written: palette indices, row after row.
struct png_source {
  const unsigned char* pixels;  // index of pixel (x, y) at pixels[y * pas + x], low 4 bits
  int l, h, pas;
  int e;                        // each pixel an e x e block
};

// Row y of the source as raw bytes, each pixel repeated e times across: the
// filter byte (none), then two pixels a byte, the left one in the high half;
// an odd last pixel is padded with 0.
static void png_brut(const png_source& src, int y, unsigned char* ligne) {
  const unsigned char* p = src.pixels + static_cast<size_t>(y) * static_cast<size_t>(src.pas);
  ligne[0] = 0;
  unsigned char* o = ligne + 1;
  const int largeur = src.l * src.e;
  if (src.e == 1 && largeur % 2 == 0) {
    for (int i = 0; i < largeur / 2; i++)  // a loop the compiler makes vector code
      o[i] = static_cast<unsigned char>((p[2 * i] & 15) << 4 | (p[2 * i + 1] & 15));
    return;
  }
  // Pixel by pixel, each one e nibbles; an even e gives whole bytes.
  if (src.e % 2 == 0) {
    for (int x = 0; x < src.l; x++)
      memset(o + x * (src.e / 2), (p[x] & 15) * 0x11, static_cast<size_t>(src.e / 2));
    return;
  }
  memset(o, 0, static_cast<size_t>((largeur + 1) / 2));
  for (int x = 0, k = 0; x < src.l; x++)
    for (int r = 0; r < src.e; r++, k++)
      o[k / 2] = static_cast<unsigned char>(o[k / 2] | (p[x] & 15) << (k % 2 == 0 ? 4 : 0));
}

// The widest row, in pixels, that the encoder keeps.
const int PNG_LARGEUR_MAX = ECRAN_L * PNG_ECHELLE_MAX;

static void png_image(const png_source& src) {
  static unsigned char lignes[2][1 + PNG_LARGEUR_MAX / 2 + 4];  // room for png_trois
  const int e = src.e;
  const int n = 1 + (src.l * e + 1) / 2;
  png_distances[0] = png_distance(1);
  png_distances[1] = png_distance(n);
  uint32_t a = 1, b = 0;  // the Adler-32 of the raw bytes
  png_met(0x78, 8);  // deflate, 32 kB window, no dictionary, fastest
  png_met(0x01, 8);
  png_njetons = 0;
  png_sommes sommes = {0, 0};
  for (int y = 0; y < src.h * e; y++) {
    unsigned char* ligne = lignes[y & 1];
    const unsigned char* dessus = y > 0 ? lignes[(y - 1) & 1] : nullptr;
    if (png_njetons + n > static_cast<int>(sizeof png_jetons / sizeof *png_jetons))
      png_bloc_dynamique(false);  // the copies reach back into the block before
    if (y % e == 0)
      png_brut(src, y / e, ligne);
    // A row like the one above, common on a screen and the rule for the
    // rows of a scaled one, is coded whole and adds the same sums.
    if (dessus != nullptr && (y % e != 0 || memcmp(ligne, dessus, static_cast<size_t>(n)) == 0)) {
      if (y % e != 0)
        memcpy(ligne, dessus, static_cast<size_t>(n));
      png_copies(n);
    } else {
      png_ligne(ligne, dessus, n);
      sommes = png_sommes_ligne(ligne, n);
    }
    png_adler(sommes, n, a, b);
  }
  png_bloc_dynamique(true);
  png_termine();
  const uint32_t adler = b << 16 | a;
  for (int k = 24; k >= 0; k -= 8)
    png_met(adler >> k & 0xFF, 8);
  png_termine();
  png_vide();
}

// The whole file into f, which it closes: 0, or -1 when a write failed.
static int png_fichier(FILE* f, const png_source& src, const unsigned char palette[48]) {
  static bool tables;
  if (!tables) {
    png_tables_crc();
    png_tables_deflate();
    tables = true;
  }
  png_f = f;
  png_faute = false;
  png_nidat = 0;
  png_bits = 0;
  png_nbits = 0;
  static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  png_octets(signature, sizeof signature);
  unsigned char ihdr[13];
  png_32(ihdr, static_cast<uint32_t>(src.l * src.e));
  png_32(ihdr + 4, static_cast<uint32_t>(src.h * src.e));
  const unsigned char reste[5] = {4, 3, 0, 0, 0};  // 4 bits, palette, deflate, filters, no interlace
  memcpy(ihdr + 8, reste, 5);
  png_bloc("IHDR", ihdr, sizeof ihdr);
  png_bloc("PLTE", palette, 48);
  png_image(src);
  png_bloc("IEND", nullptr, 0);
  const bool ferme = fclose(png_f) == 0;
  png_f = nullptr;
  return ferme && !png_faute ? 0 : -1;
}

// Entry i is the colour index i shows now.
static void png_palette_ecran(unsigned char palette[48]) {
  for (int i = 0; i < 16; i++)
    couleur_rvb(i, palette + 3 * i);
}

static png_source png_ecran(int echelle) {
  return {&ecran[0][0], ECRAN_L, ECRAN_H, ECRAN_L, echelle};
}

int png_ecrit(const char* fichier, int echelle) {
  if (echelle < 1 || echelle > PNG_ECHELLE_MAX)
    return -1;
  FILE* f = fopen(fichier, "wb");
  if (f == nullptr)
    return -1;
  unsigned char palette[48];
  png_palette_ecran(palette);
  return png_fichier(f, png_ecran(echelle), palette);
}

int png_cree(const char* fichier, int echelle) {
  if (echelle < 1 || echelle > PNG_ECHELLE_MAX)
    return -1;
  FILE* f = fopen(fichier, "wbx");  // created here or not at all
  if (f == nullptr)
    return errno == EEXIST ? PNG_EXISTE : -1;
  unsigned char palette[48];
  png_palette_ecran(palette);
  if (png_fichier(f, png_ecran(echelle), palette) == 0)
    return 0;
  remove(fichier);  // a snapshot half written is no snapshot
  return -1;
}

int png_ecrit_image(const char* fichier, const unsigned char* indices, int l, int h,
                    const unsigned char palette[48]) {
  if (l < 1 || h < 1 || l > PNG_LARGEUR_MAX || h > PNG_LARGEUR_MAX)
    return -1;
  FILE* f = fopen(fichier, "wb");
  if (f == nullptr)
    return -1;
  return png_fichier(f, {indices, l, h, l, 1}, palette);
}
