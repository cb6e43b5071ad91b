// Snapshots: the screen as a PNG file, as F12 and volutra-script write it,
// for the start-up screen and for the shaded 80 x 80 torus, at scale 1 and 2.
#include <benchmark/benchmark.h>

#include <unistd.h> // unlink

#include <string>

#include "app/vlt14.h"
#include "fenetre/fenetre.h"
#include "lbfonct/lbfonct.h"
#include "bench/tore.h"
#include "tests/ecran_neuf.h"

// 0: the panel and the empty plot of the start-up; 1: the torus in facets.
static void ecran_de(int quoi) {
  ecran_neuf();
  affiche(bt);
  fenetre(-10, -10, 10, 10);
  if (quoi == 0)
    return;
  tore_cadre();
  dessin = FACETTES;
  dessine_facettes(TORE[0], TORE[1], TORE[2]);
}

static void BM_instantane(benchmark::State& etat) {
  ecran_de(static_cast<int>(etat.range(0)));
  const int echelle = static_cast<int>(etat.range(1));
  char chemin[] = "/tmp/volutra-bench-png-XXXXXX";
  const int fd = mkstemp(chemin);
  if (fd >= 0)
    close(fd);
  for (auto _ : etat)
    if (png_ecrit(chemin, echelle) != 0)
      etat.SkipWithError("cannot write the snapshot");
  FILE* f = fopen(chemin, "rb");
  if (f != nullptr) {
    fseek(f, 0, SEEK_END);
    etat.counters["octets"] = static_cast<double>(ftell(f));
    fclose(f);
  }
  unlink(chemin);
  etat.SetLabel(std::string(etat.range(0) == 0 ? "start-up" : "torus, facets") + ", scale " +
                std::to_string(echelle));
}
BENCHMARK(BM_instantane)->ArgsProduct({{0, 1}, {1, 2}})->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
