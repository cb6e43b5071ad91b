// The program's icon, drawn in code in its own 16 colours: the window icon a
// host sets, the desktop icons the build writes (PNG at two sizes, SVG) and
// the browser page's (PNG up to 512).
// One list of shapes, made for each size, is both the image and the vector.
#pragma once

const int ICONE_MAX = 512; // largest size drawn, in pixels: the page's largest icon

// Fills taille x taille palette indices (0..15, row after row) with the icon
// drawn for that size, so that small sizes stay crisp. For taille outside
// 16..ICONE_MAX nothing is written.
void icone_dessine(int taille, unsigned char* indices);

// The 16 colours the program programs at start-up, r, g, b, 8 bits each.
void icone_palette(unsigned char rvb[48]);

// ---------------------------------------------------------------------------
// The shapes behind the image, for the build tool that writes it as SVG
// ---------------------------------------------------------------------------

enum { FORME_POLYGONE = 0, FORME_TRAIT = 1 };
const int FORME_POINTS = 64; // most points of one shape

struct forme {
  int sorte;       // FORME_POLYGONE (filled, even-odd) or FORME_TRAIT (open line)
  int couleur;     // fill of a polygon, colour of a line; palette index
  int bord;        // outline colour of a polygon, -1 for none
  float epaisseur; // width of a line or outline, pixels; round ends and joins
  int n;           // points used, at most FORME_POINTS
  float x[FORME_POINTS], y[FORME_POINTS]; // pixels from the top left corner
};

// Gives the icon at taille (16..ICONE_MAX, else nothing) to f as shapes,
// back to front, with contexte passed through; the image is those shapes
// painted in order, a pixel taking a shape when its centre lies inside.
void icone_formes(int taille, void (*f)(const forme& s, void* contexte), void* contexte);
