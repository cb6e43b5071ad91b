// Between the files of the stand-in layer only: what each puts back as at
// process start, for couche_remet, the colour rule and the bitmap font they
// share, and the vector record that the drawing feeds and svg.cpp reads.
#pragma once

#include <cstdint> // uint64_t

#include "plateforme/plateforme.h" // ECRAN_L, VERIFIE

void graphe_remet();  // screen, palette, colours, fill and position
void texte_remet();   // justification, font and size
void souris_remet();  // pointer, buttons, hide counter and range
void clavier_remet(); // an empty key queue

// A 6-bit colour component (the low 6 bits of v) made 8-bit, round(v * 255 / 63):
// the screen's colours for a host (couleur_rvb) and the icon's.
unsigned char composante_8(int v);

// The 8 x 8 bitmap font, written by outils/gen_polices.cpp into the build
// folder: the rows of each cp850 byte, bit 7 leftmost.
extern const unsigned char police_8x8[256][8];

const int POLY_MAX = 256; // points of a filled polygon; beyond, outline only

// Division rounded toward minus infinity, for coordinates of either sign.
long long plancher(long long a, long long b);

// ---------------------------------------------------------------------------
// The vector record of what the screen shows (releve.cpp), fed by graphe.cpp
// and texte.cpp as they draw, read by svg.cpp
// ---------------------------------------------------------------------------

// What an entry draws. ORDER of the cases in svg.cpp's writer. T_MORT: an
// entry a bar covered, left out, until a compaction drops it (with the
// T_SUITE after it, its taille of them).
enum { T_LIGNE, T_POINT, T_BARRE, T_GLYPHE, T_POLY, T_SUITE, T_MORT };

// One entry, fixed in size; coordinates as the program gave them.
struct element {
  unsigned char sorte;       // T_*
  unsigned char couleur;     // of the line, the pixel, the bar, the glyph, the outline
  unsigned char fond;        // a polygon's fill colour; a glyph's byte
  unsigned char taille;      // a glyph's size; the entries T_SUITE after a polygon
  short n;                   // a polygon's points
  short bx1, by1, bx2, by2;  // on the screen, the pixels it may touch, edges included
  int v[8];                  // line x1 y1 x2 y2; pixel x y; bar xa ya xb yb; glyph's cell
                             // x y (top left); up to four points x y of a polygon
};

const int RELEVE_MAX = 1 << 15;   // entries of the record
const int MASQUE_MOTS = ECRAN_L / 64;
extern element releve[RELEVE_MAX];  // the entries, in the order drawn
extern int releve_n;              // entries in use, T_MORT ones included
// Pixels left to the framebuffer: bit x % 64 of word x / 64 of row y.
extern uint64_t releve_masque[ECRAN_H][MASQUE_MOTS];
extern int releve_raster;         // some bit of releve_masque is set

void releve_vide();  // a cleared screen: nothing recorded, nothing left to the pixels
void releve_ligne(int x1, int y1, int x2, int y2, int c);
void releve_point(int x, int y, int c);
// A cell of the bitmap font, its top left pixel at (x, y), taille pixels a dot.
void releve_glyphe(int x, int y, int taille, unsigned char octet, int c);
// A bar over xa..xb, ya..yb, already brought onto the screen: drops what it covers.
void releve_barre(int xa, int ya, int xb, int yb, int c);
// A filled polygon of 1..POLY_MAX points, fill colour fond, outline c.
void releve_poly(int n, const int* pts, int fond, int c);
// Marks in cache (releve_n bytes) each entry that a later one draws over
// exactly, whatever its colours; returns how many.
int releve_caches(unsigned char* cache);
