// The 80 x 80 torus the benchmarks draw, framed once by AutoY.
#pragma once

#include "app/vlt14.h"
#include "fenetre/fenetre.h"
#include "lbfonct/lbfonct.h"

static const char* const TORE[3] = {"x(t,u)=(3+COS(U))*COS(T)", "y(t,u)=(3+COS(U))*SIN(T)",
                                    "z(t,u)=SIN(U)"};

// The working state of the torus in space mode, and its framing.
inline void tore_cadre() {
  dimension = 3;
  pas = 80;
  t_min = u_min = 0;
  t_max = u_max = 6.2831853f;
  bt[B_AUTOY].etat = 1;
  autoz(TORE[0], TORE[1], TORE[2]);
}
