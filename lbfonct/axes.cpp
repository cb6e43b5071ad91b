// The two axes of plane mode through the world origin, each with an arrowhead
// and one graduation at a fifth of its positive half.
#include "lbfonct/lbfonct.h"

#include "app/vlt14.h"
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

static void graduation(float gx, float gy, int tx, int ty, int justif_h, int justif_v,
                       int rx, int ry, int lx, int ly, float valeur) {
  char c[80];
  nombre_g(static_cast<double>(static_cast<long double>(valeur) / 5), 3, c, sizeof c);
  setcolor(12);
  deplace(gx, gy);
  moverel(tx, ty);
  settextjustify(justif_h, justif_v);
  outtext(c);
  setcolor(15);
  deplace(gx, gy);
  moverel(rx, ry);
  linerel(lx, ly);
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
  if (graduation_x_possible()) {
    float gx = static_cast<float>(static_cast<long double>(fen_x2) / 5);
    graduation(gx, 0, 0, 4, CENTER_TEXT, TOP_TEXT, 0, -2, 0, 4, fen_x2);
  }
  if (graduation_y_possible()) {
    float gy = static_cast<float>(static_cast<long double>(fen_y2) / 5);
    graduation(0, gy, 3, 0, LEFT_TEXT, 1, -2, 0, 4, 0, fen_y2);
  }
  montre_souris();
}
