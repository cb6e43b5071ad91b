// Between the two files of the snapshot encoder: deflate.cpp writes the zlib
// stream of an image's rows, png.cpp puts the rows in and the stream into
// chunks. The tests call the image entry here at any size and scale.
#pragma once

#include <cstddef>
#include <cstdio> // FILE

#include "plateforme/hote.h" // PNG_ECHELLE_MAX

// ---------------------------------------------------------------------------
// The zlib stream (RFC 1950) of rows of bytes, deflate.cpp
// ---------------------------------------------------------------------------

// The widest image, in pixels, and its rows as bytes: 4-bit pixels, two a
// byte, after the filter byte.
constexpr int PNG_LARGEUR_MAX = ECRAN_L * PNG_ECHELLE_MAX;
constexpr int DEFLATE_RANG_MAX = 1 + PNG_LARGEUR_MAX / 2;

// A new stream of rows of n bytes each (2..DEFLATE_RANG_MAX), its header
// written. Its bytes go to vide a buffer at a time, up to 64 kB each.
void deflate_commence(int n, void (*vide)(const unsigned char* octets, size_t n));
// Where the next row is to be written, n bytes, before deflate_rang codes it;
// DEFLATE_MARGE bytes after them may be written over.
constexpr int DEFLATE_MARGE = 4;
unsigned char* deflate_place();
// The row written at deflate_place, coded after the one before it.
void deflate_rang();
// A row equal to the last one, without writing it (not before the first).
void deflate_repete();
// The last block and the Adler-32: everything written has gone to vide.
void deflate_termine();

// ---------------------------------------------------------------------------
// The image, png.cpp
// ---------------------------------------------------------------------------

// An image being written: palette indices, row after row.
struct png_source {
  const unsigned char* pixels; // index of pixel (x, y) at pixels[y * pas + x], low 4 bits
  int l, h, pas;
  int e;                       // each pixel an e x e block; l * e and h * e at most PNG_LARGEUR_MAX
};

// The whole file into f, which it closes: 0, or -1 when a write failed. The
// entry of png_ecrit, png_cree and png_ecrit_image.
int png_fichier(FILE* f, const png_source& src, const unsigned char palette[48]);
