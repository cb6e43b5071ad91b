// The world window shown by the plot area: its setter, the mapping of world
// points to pixels and the clipped drawing primitives in world coordinates.
#include "lbfonct/lbfonct.h"

#include <cmath>   // isfinite
#include <cstring> // memcmp

#include "app/etat.h"
#include "fenetre/fenetre.h"

zone zone_trace() {
  const elem& b = bt[B_TRACE];
  return {b.x1 + 12, b.y1 + 32, b.x2 - 12, b.y2 - 12};
}

static long double colonne(float px) {
  zone r = zone_trace();
  long double largeur = r.x2 - r.x1;
  return r.x1 + largeur * (static_cast<long double>(px) - fen_x1) /
                    (static_cast<long double>(fen_x2) - fen_x1);
}

static long double rangee(float py) {
  zone r = zone_trace();
  long double hauteur = r.y2 - r.y1;
  return r.y2 - hauteur * (static_cast<long double>(py) - fen_y1) /
                    (static_cast<long double>(fen_y2) - fen_y1);
}

int pixel_x(float px) { return tronque16(colonne(px)); }

int pixel_y(float py) { return tronque16(rangee(py)); }

int dans_fenetre(float px, float py) {
  return fen_x1 <= px && px <= fen_x2 && fen_y1 <= py && py <= fen_y2;
}

void elargit(float& bas, float& haut) {
  if (bas == haut) {
    float a = bas;
    if (a > 0) {
      bas = 0;
      haut = 2 * a;
    } else {
      bas = 2 * a;
      haut = 0;
    }
  }
  if (bas == haut) {
    bas = -10;
    haut = 10;
  }
}

int pose_fenetre(float x1, float y1, float x2, float y2) {
  if (!std::isfinite(x1) || !std::isfinite(x2) || !std::isfinite(y1) || !std::isfinite(y2) ||
      !(x1 < x2) || !(y1 < y2))
    return 0;
  fen_x1 = x1;
  fen_x2 = x2;
  fen_y1 = y1;
  fen_y2 = y2;
  return 1;
}

static void echange(float& a, float& b) {
  float v = a;
  a = b;
  b = v;
}

// The labels of reversed bounds are rewritten once the window holds what
// could be taken.
void fenetre(float x1, float y1, float x2, float y2) {
  int inverse = x1 > x2 || y1 > y2;
  if (x1 > x2)
    echange(x1, x2);
  if (y1 > y2)
    echange(y1, y2);
  elargit(x1, x2);
  elargit(y1, y2);
  pose_fenetre(x1, y1, x2, y2);
  if (inverse)
    MAJ_FEN(1);
  restore(bt, B_TRACE);
  dessine_axes();
}

// Slides the end (ax, ay) along the line of slope `pente` until it lies on
// the window's edges; the other end is known to lie inside.
static void ramene(float& ax, float& ay, float pente) {
  if (ax < fen_x1) {
    ay = static_cast<float>(ay + (static_cast<long double>(fen_x1) - ax) * pente);
    ax = fen_x1;
  }
  if (ax > fen_x2) {
    ay = static_cast<float>(ay + (static_cast<long double>(fen_x2) - ax) * pente);
    ax = fen_x2;
  }
}

static void ramene_y(float& ax, float& ay, float pente) {
  if (ay < fen_y1) {
    ax = static_cast<float>(ax + (static_cast<long double>(fen_y1) - ay) / pente);
    ay = fen_y1;
  }
  if (ay > fen_y2) {
    ax = static_cast<float>(ax + (static_cast<long double>(fen_y2) - ay) / pente);
    ay = fen_y2;
  }
}

namespace {
// A line's far end and all its pixel was computed from, compared bit for bit
// with the next line's near end: a curve's step starts where the one before
// ended, and its pixel is then not computed again.
struct bout {
  float x, y;                   // the end, after clipping
  float fx1, fx2, fy1, fy2;     // the window
  zone r;                       // the plot rectangle
};
}  // namespace

static bout dernier_bout;       // the last line's far end
static int dernier_pixel[2];    // its pixel
static bool dernier_fait;       // a line was drawn

// A line with both ends outside the window is not drawn, even where it
// crosses the window. An end inside stays where it is, so that the slope,
// a division, is needed only when one end lies outside: a curve's steps
// mostly lie wholly inside.
void ligne(float x1, float y1, float x2, float y2) {
  const int dedans1 = dans_fenetre(x1, y1), dedans2 = dans_fenetre(x2, y2);
  if (!dedans1 && !dedans2)
    return;
  if (!dedans1 || !dedans2) {
    float pente = x1 != x2 ? static_cast<float>((static_cast<long double>(y2) - y1) /
                                                 (static_cast<long double>(x2) - x1))
                           : 1e30f;
    if (pente == 0)
      pente = 1e-30f;
    ramene(x1, y1, pente);
    ramene(x2, y2, pente);
    ramene_y(x1, y1, pente);
    ramene_y(x2, y2, pente);
  }
  const zone r = zone_trace();
  const bout pres = {x1, y1, fen_x1, fen_x2, fen_y1, fen_y2, r};
  int c1, r1;
  if (dernier_fait && std::memcmp(&pres, &dernier_bout, sizeof pres) == 0) {
    c1 = dernier_pixel[0];
    r1 = dernier_pixel[1];
  } else {
    c1 = pixel_x(x1);
    r1 = pixel_y(y1);
  }
  const int c2 = pixel_x(x2), r2 = pixel_y(y2);
  dernier_bout = {x2, y2, fen_x1, fen_x2, fen_y1, fen_y2, r};
  dernier_pixel[0] = c2;
  dernier_pixel[1] = r2;
  dernier_fait = true;
  cache_souris();
  line(c1, r1, c2, r2);
  montre_souris();
}

void point(float x1, float y1) {
  if (!dans_fenetre(x1, y1))
    return;
  int c = pixel_x(x1), r = pixel_y(y1);
  cache_souris();
  putpixel(c, r, couleur_trace);
  montre_souris();
}

void deplace(float x1, float y1) { moveto(pixel_x(x1), pixel_y(y1)); }

void ligne_rel(float x1, float y1, int dx1, int dy1) {
  if (!dans_fenetre(x1, y1))
    return;
  deplace(x1, y1);
  cache_souris();
  linerel(dx1, -dy1);
  montre_souris();
}
