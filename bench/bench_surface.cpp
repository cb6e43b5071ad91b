// Whole surface drawings into the framebuffer: an 80 x 80 torus in each of
// the three modes, with corners evaluated once per grid point or at every use.
#include <benchmark/benchmark.h>

#include "app/vlt14.h"
#include "fenetre/fenetre.h"
#include "lbfonct/lbfonct.h"
#include "tests/ecran_neuf.h"

static void prepare() {
  static bool fait = false;
  if (fait)
    return;
  fait = true;
  ecran_neuf();
  dimension = 3;
  pas = 80;
  t_min = u_min = 0;
  t_max = u_max = 6.2831853f;
  bt[B_AUTOY].etat = 1;
  autoz("x(t,u)=(3+COS(U))*COS(T)", "y(t,u)=(3+COS(U))*SIN(T)", "z(t,u)=SIN(U)");
}

static void BM_tore(benchmark::State& etat) {
  prepare();
  dessin = static_cast<int>(etat.range(0));
  sommets_reutilises = static_cast<int>(etat.range(1));
  for (auto _ : etat) {
    dessine_facettes("x(t,u)=(3+COS(U))*COS(T)", "y(t,u)=(3+COS(U))*SIN(T)", "z(t,u)=SIN(U)");
    benchmark::ClobberMemory();
  }
  etat.SetLabel(std::string(dessin == 0 ? "wire frame" : dessin == 1 ? "hidden faces" : "facets") +
                (sommets_reutilises ? ", corners reused" : ", corners evaluated each time"));
}
BENCHMARK(BM_tore)
    ->ArgsProduct({{0, 1, 2}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
