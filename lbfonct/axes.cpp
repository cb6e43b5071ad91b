// The two axes of plane mode through the world origin, each with an arrowhead
// and one graduation at a fifth of its positive half.
#include "lbfonct/lbfonct.h"

#include "app/etat.h"
#include "fenetre/fenetre.h"

static long double part(float a, float b) {
  return static_cast<long double>(a) / (static_cast<long double>(a) - b);
}

// Room for the x value under the axis and for the axis's positive fifth.
static int graduation_x_possible() {
  return part(fen_x2, fen_x1) > 0.05 && fen_y1 < 0 && fen_y2 > 0 &&
         part(fen_y1, fen_y2) > 0.05 && fen_x1 <= 0 && fen_x2 > 0;
}

static int graduation_y_possible() {
  return fen_x1 <= 0 && fen_x2 > 0 && part(fen_x2, fen_x1) > 0.05 && fen_y2 > 0 &&
         fen_y1 <= 0 && part(fen_y2, fen_y1) > 0.05;
}

// The value of a fifth of the positive half-axis, written under the x axis
// (centred) or right of the y axis, and its tick across the axis.
static void graduation(int sur_x, float borne) {
  float g = static_cast<float>(static_cast<long double>(borne) / 5);
  float gx = sur_x ? g : 0, gy = sur_x ? 0 : g;
  char c[80];
  nombre_g(static_cast<double>(static_cast<long double>(borne) / 5), 3, c, sizeof c);
  setcolor(12);
  deplace(gx, gy);
  if (sur_x) {
    moverel(0, 4);
    settextjustify(CENTER_TEXT, TOP_TEXT);
  } else {
    moverel(3, 0);
    settextjustify(LEFT_TEXT, 1);
  }
  outtext(c);
  setcolor(15);
  deplace(gx, gy);
  moverel(sur_x ? 0 : -2, sur_x ? -2 : 0);
  linerel(sur_x ? 0 : 4, sur_x ? 4 : 0);
}

void dessine_axes() {
  if (dimension != 2)
    return;
  setcolor(15);
  cache_souris();
  ligne(fen_x1, 0, fen_x2, 0);
  ligne_rel(fen_x2, 0, -5, 4);
  ligne_rel(fen_x2, 0, -5, -4);
  ligne(0, fen_y1, 0, fen_y2);
  ligne_rel(0, fen_y2, 4, -5);
  ligne_rel(0, fen_y2, -4, -5);
  if (graduation_x_possible())
    graduation(1, fen_x2);
  if (graduation_y_possible())
    graduation(0, fen_y2);
  montre_souris();
}
