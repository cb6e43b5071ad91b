// The working state of the program and its named colours: what the lower
// modules (the buttons, the panel, the plot window) read of the main module.
// Defined in etat.cpp; the main module's own interfaces are in vlt14.h.
#pragma once

#include "plateforme/plateforme.h" // chaine

// ---------------------------------------------------------------------------
// Working state
// ---------------------------------------------------------------------------

// ORDER DESSIN: the rendering modes of surfaces, in the order the button
// steps through them; the labels of DESS_PAS follow the same order.
enum { FIL_DE_FER = 0, FACES_CACHEES = 1, FACETTES = 2, NB_MODES_DESSIN = 3 };

extern int dimension;       // 2 plane, 3 space; 1 during a numeric entry, 0 in the library
extern int dessin;          // surface rendering, one of FIL_DE_FER..FACETTES
extern int pas;             // number of divisions
extern int couleur_trace;   // colour of plane curves
extern float t_min, t_max;  // range of the parameter t
extern float u_min, u_max;  // range of the parameter u
extern chaine x, y, z;      // formula strings, label prefix included
extern float xm, ym;        // world coordinates last shown by the pointer readout
extern const float MAX;     // 1e25, start of every running minimum
extern const float MIN;     // -1e25, start of every running maximum

// Prefixes of the formula strings in plane and space mode.
const int PREFIXE_2D = 5;   // "x(t)="
const int PREFIXE_3D = 7;   // "x(t,u)="

// ---------------------------------------------------------------------------
// Named colours (palette indices; palette_16 gives them their final values)
// ---------------------------------------------------------------------------

extern int noir;        // 0, black
extern int bleu;        // 1
extern int rouge;       // 2
extern int vert_clair;  // 3, cyan
extern int jaune;       // 4
extern int gris_fonce;  // 7, grey 17
extern int gris;        // 12, grey 46
extern int blanc;       // 15, white
