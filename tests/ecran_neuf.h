// Shared by the unit tests and benchmarks that draw: a fresh screen with the
// program's palette and its main panel in the button table.
#pragma once

#include "app/vlt14.h"
#include "fenetre/fenetre.h"
#include "lbfonct/lbfonct.h"
#include "plateforme/hote.h"

inline void ecran_neuf() {
  int pilote = 0, mode = 0;
  initgraph(&pilote, &mode, "");
  init_souris(0, 0, 639, 479);
  palette_16();
  initialise();
}

// Pixels of colour c in the rectangle, edges included.
inline int compte_ecran(int c, int x1, int y1, int x2, int y2) {
  int n = 0;
  for (int py = y1; py <= y2; py++)
    for (int px = x1; px <= x2; px++)
      n += ecran[py][px] == c;
  return n;
}
