// Snapshots of the screen as PNG files, a service of the layer that every
// host may call. The image is indexed: each pixel value is the screen's
// palette index itself, so that a test can read a drawing back index by
// index. The pointer is never drawn.
//
// This file makes the rows and the chunks around them; deflate.cpp packs the
// rows, with an encoder of our own made for screens.
#include <cerrno>
#include <cstdint>
#include <cstdio> // fopen
#include <cstring>

#include "plateforme/encodeur.h"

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

// v as four bytes, the highest first: every number of a PNG file.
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

// One chunk: length, type, data, CRC of type and data (RFC 2083, 3.2).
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

// The deflate stream's bytes, each buffer of them an IDAT chunk.
static void png_idat(const unsigned char* octets, size_t n) { png_bloc("IDAT", octets, n); }

// ---------------------------------------------------------------------------
// The image
// ---------------------------------------------------------------------------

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
  // An even e gives each pixel e / 2 whole bytes: at 2 a loop the compiler
  // makes vector code.
  if (src.e == 2) {
    for (int x = 0; x < src.l; x++)
      o[x] = static_cast<unsigned char>((p[x] & 15) * 0x11);
    return;
  }
  // Above, 2 to 4 bytes a pixel, written as four equal bytes (in any byte
  // order) that the next pixel's overwrite; the last pixel's go at most 2
  // bytes past the row, into the room deflate_place leaves.
  if (src.e % 2 == 0) {
    static_assert(PNG_ECHELLE_MAX / 2 <= 4 && DEFLATE_MARGE >= 2, "four bytes a pixel");
    const int k = src.e / 2;
    for (int x = 0; x < src.l; x++) {
      const uint32_t v = (p[x] & 15u) * 0x11111111u;
      memcpy(o + x * k, &v, 4);
    }
    return;
  }
  // Otherwise nibble by nibble, each pixel e of them.
  memset(o, 0, static_cast<size_t>((largeur + 1) / 2));
  for (int x = 0, k = 0; x < src.l; x++)
    for (int r = 0; r < src.e; r++, k++)
      o[k / 2] = static_cast<unsigned char>(o[k / 2] | (p[x] & 15) << (k % 2 == 0 ? 4 : 0));
}

// Each row of the image e times: a scaled row after its first is coded as
// a repeat of it.
static void png_image(const png_source& src) {
  const int e = src.e;
  deflate_commence(1 + (src.l * e + 1) / 2, png_idat);
  for (int y = 0; y < src.h * e; y++) {
    if (y % e != 0) {
      deflate_repete();
      continue;
    }
    png_brut(src, y / e, deflate_place());
    deflate_rang();
  }
  deflate_termine();
}

int png_fichier(FILE* f, const png_source& src, const unsigned char palette[48]) {
  VERIFIE(src.l >= 1 && src.h >= 1 && src.e >= 1 && src.l * src.e <= PNG_LARGEUR_MAX &&
          src.h * src.e <= PNG_LARGEUR_MAX);
  static bool tables;
  if (!tables) {
    png_tables_crc();
    tables = true;
  }
  png_f = f;
  png_faute = false;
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

// Entry i is the colour index i shows now, or has on paper.
static void png_palette(unsigned char palette[48], int papier) {
  for (int i = 0; i < 16; i++)
    if (papier)
      papier_rvb(i, palette + 3 * i);
    else
      couleur_rvb(i, palette + 3 * i);
}

static bool png_vue_bonne(int echelle, const vue_image& v) {
  return echelle >= 1 && echelle <= PNG_ECHELLE_MAX && v.x1 >= 0 && v.x1 <= v.x2 &&
         v.x2 < ECRAN_L && v.y1 >= 0 && v.y1 <= v.y2 && v.y2 < ECRAN_H;
}

static png_source png_ecran(int echelle, const vue_image& v) {
  return {&ecran[v.y1][v.x1], v.x2 - v.x1 + 1, v.y2 - v.y1 + 1, ECRAN_L, echelle};
}

int png_vue_flux(FILE* f, int echelle, const vue_image& v) {
  if (!png_vue_bonne(echelle, v)) {
    fclose(f);
    return -1;
  }
  unsigned char palette[48];
  png_palette(palette, v.papier);
  return png_fichier(f, png_ecran(echelle, v), palette);
}

int png_vue_ecrit(const char* fichier, int echelle, const vue_image& v) {
  if (!png_vue_bonne(echelle, v))
    return -1;
  FILE* f = fopen(fichier, "wb");
  return f == nullptr ? -1 : png_vue_flux(f, echelle, v);
}

int png_vue_cree(const char* fichier, int echelle, const vue_image& v) {
  if (!png_vue_bonne(echelle, v))
    return -1;
  FILE* f = fopen(fichier, "wbx");  // created here or not at all
  if (f == nullptr)
    return errno == EEXIST ? PNG_EXISTE : -1;
  if (png_vue_flux(f, echelle, v) == 0)
    return 0;
  remove(fichier);  // a snapshot half written is no snapshot
  return -1;
}

int png_ecrit(const char* fichier, int echelle) { return png_vue_ecrit(fichier, echelle, vue_image()); }

int png_cree(const char* fichier, int echelle) { return png_vue_cree(fichier, echelle, vue_image()); }

int png_ecrit_image(const char* fichier, const unsigned char* indices, int l, int h,
                    const unsigned char palette[48]) {
  if (l < 1 || h < 1 || l > PNG_LARGEUR_MAX || h > PNG_LARGEUR_MAX)
    return -1;
  FILE* f = fopen(fichier, "wb");
  if (f == nullptr)
    return -1;
  return png_fichier(f, {indices, l, h, l, 1}, palette);
}
