// Snapshots of the screen as PNG files through libpng, a service of the layer
// that every host may call. The image is indexed: each pixel value is the
// screen's palette index itself, so that a test can read a drawing back index
// by index. The pointer is never drawn.
#include <png.h>

#include <cstdio> // fopen

#include "plateforme/hote.h"

// libpng reports a fault by jumping back to png_ecrit; warnings are dropped.
static void png_faute(png_structp png, png_const_charp) { png_longjmp(png, 1); }
static void png_avis(png_structp, png_const_charp) {}

// Entry i is the colour index i shows now.
static void png_palette(png_color couleurs[16]) {
  for (int i = 0; i < 16; i++) {
    unsigned char rgb[3];
    couleur_rvb(i, rgb);
    couleurs[i].red = rgb[0];
    couleurs[i].green = rgb[1];
    couleurs[i].blue = rgb[2];
  }
}

// Two pixels a byte, the left one in the high half; a plain loop over the
// row that the compiler turns into vector code.
static void png_lignes(png_structp png) {
  static png_byte ligne[ECRAN_L / 2];
  for (int y = 0; y < ECRAN_H; y++) {
    const unsigned char* p = ecran[y];
    for (int i = 0; i < ECRAN_L / 2; i++)
      ligne[i] = static_cast<png_byte>((p[2 * i] & 15) << 4 | (p[2 * i + 1] & 15));
    png_write_row(png, ligne);
  }
}

int png_ecrit(const char* fichier) {
  FILE* f = fopen(fichier, "wb");
  if (f == nullptr)
    return -1;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, png_faute, png_avis);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  volatile int resultat = -1;  // read back after a jump
  if (info != nullptr && setjmp(png_jmpbuf(png)) == 0) {
    png_init_io(png, f);
    // zlib's fastest level: a snapshot several times faster, files of a few
    // kB still (rows of a few runs of colour compress well at any level).
    png_set_compression_level(png, 1);
    png_set_IHDR(png, info, ECRAN_L, ECRAN_H, 4, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_color couleurs[16];
    png_palette(couleurs);
    png_set_PLTE(png, info, couleurs, 16);
    png_write_info(png, info);
    png_lignes(png);
    png_write_end(png, nullptr);
    resultat = 0;
  }
  png_destroy_write_struct(&png, &info);
  if (fclose(f) != 0)
    resultat = -1;
  return resultat;
}
