// LBFONCT: graphics start-up, the control panel's button table and the labels
// that display the program's settings, the world window of the plot area.
#pragma once

#include <cstddef> // size_t

// ---------------------------------------------------------------------------
// World window (plane coordinates shown by the plot area)
// ---------------------------------------------------------------------------

extern float fen_x1, fen_x2; // horizontal bounds, finite, fen_x1 < fen_x2 once set
extern float fen_y1, fen_y2; // vertical bounds, finite, fen_y1 < fen_y2 once set

// The one writer of the window (lower-left corner, then upper-right): takes
// it when its four bounds are finite and each lower bound is below its upper
// one, and returns 1; otherwise returns 0 and the window stays as it was.
// Draws nothing and rewrites no label.
int pose_fenetre(float x1, float y1, float x2, float y2);
// Sets the window as the user gives it: puts reversed bounds in order
// (rewriting the labels), widens a range of zero width, then pose_fenetre;
// clears the plot area and draws the axes whether it was taken or not.
void fenetre(float x1, float y1, float x2, float y2);
// A range of zero width at a becomes 0..2a or 2a..0, and 0..0 becomes -10..10.
void elargit(float& bas, float& haut);

// The plot rectangle in pixels, edges included: 12 pixels inside button
// B_TRACE at the sides and the bottom, 32 below its top, so that the title
// strip stays free.
struct zone {
  int x1, y1, x2, y2;
};
zone zone_trace();
// The plot frame's black interior, within its dark outline, where the main
// panel puts it: what a picture of the plot area shows.
zone zone_cadre();
// Pixel of a world coordinate in the plot rectangle, truncated toward zero and
// saturated into the 16-bit range.
int pixel_x(float px);
int pixel_y(float py);
int dans_fenetre(float px, float py); // edges included
// Clipped drawing in world coordinates, in the current colour; each hides
// the pointer around its one drawing call, and draws nothing outside.
void ligne(float x1, float y1, float x2, float y2);
void point(float x1, float y1);        // in couleur_trace
void deplace(float x1, float y1);      // moves the current position only
// From a point in the window, a short line dx1 pixels right and dy1 up.
void ligne_rel(float x1, float y1, int dx1, int dy1);
// The axes through the origin with arrowheads and one graduation each;
// nothing in space mode.
void dessine_axes();

// ---------------------------------------------------------------------------
// Graphics start-up
// ---------------------------------------------------------------------------

// Makes the driver and the ten stroked fonts known, then enters graphics mode;
// a refused registration ends the program with status 1, silently.
void graphique();

// ---------------------------------------------------------------------------
// Control panel
// ---------------------------------------------------------------------------

// Button numbers of the main panel.
enum {
  B_TRACE = 1, B_QUITTER, B_INFO, B_X, B_Y, B_Z, B_AUTOX, B_AUTOY,
  B_XMIN, B_XMAX, B_YMIN, B_YMAX, B_DESSIN, B_DIV, B_EFFACER, B_TRACER,
  B_MODE, B_TMIN, B_TMAX, B_UMIN, B_UMAX, B_DISQUE, B_ORTHO,
  NB_BOUTONS = B_ORTHO
};

// Fills bt with the 23 buttons of the main panel, states and labels as at
// start-up; draws nothing.
void initialise();
// Sets the label of button n (0..24) of bt, cut to its size; draws nothing.
void etiquette(int n, const char* texte);
// Rewrite the labels of the window bounds, the parameter ranges, the
// rendering mode and the divisions; redess != 0 also redraws those buttons.
void MAJ_FEN(int redess);
void MAJ_TU(int redess);
void DESS_PAS(int redess);
// "Div=" and the number of divisions into the label of B_DIV; draws nothing.
void etiquette_div();

// v in the general floating-point notation with `chiffres` significant
// digits: no trailing zeros, exponent form outside 1e-4 .. 10^chiffres.
void nombre_g(double v, int chiffres, char* dst, size_t taille);
