// The surfaces computed the plain way, the oracle of the surface tests: every
// corner of every facet projected again at each use, in long double, and
// evaluated again at each use too when asked; none of the program's reuse of
// grid points nor its arithmetic in double.
#pragma once

// What dessine_facettes must leave in the plot area, in tab and in xs, ys,
// for the three formula texts (their prefix included), the box, the window,
// the ranges and nbr as the program's drawing left them. Clears the plot area
// and draws; reevalue evaluates every corner at each use, else each grid
// point once.
void dessine_reference(const char* tx, const char* ty, const char* tz, bool reevalue);

// The samples of autoz: the box they span and the window it must be given
// (fenetre's arguments), from the ranges and pas as they stand.
struct cadre_ref {
  float boite[6];      // xmin, xmax, ymin, ymax, zmin, zmax
  float x1, y1, x2, y2; // plane extents of the samples
};
cadre_ref cadre_reference(const char* tx, const char* ty, const char* tz);
