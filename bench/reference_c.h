// The plain C references of the benchmarks: the drawings of bench_surface's
// torus and of a plane curve, written the way a C programmer would, with no
// fault tests, into the program's screen. Their pictures are close to ours,
// not the same.
#pragma once

// The 80 x 80 torus of bench/tore.h in a rendering mode (FIL_DE_FER,
// FACES_CACHEES, FACETTES), in the box and the window of its framing.
void ref_dessine(int mode);
// The curve x = T, y = SIN(T)*3 over -10..10 in n steps, in the window as it
// stands, in the plot rectangle.
void ref_courbe(int n);
