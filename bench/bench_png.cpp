// Snapshots: the screen as a PNG file, as F12 and volutra-script write it,
// for the start-up screen and for the shaded 80 x 80 torus, at scale 1 and 2;
// the torus's worksheet pictures, the plot area on paper as PNG at scale 1
// and 4 and as SVG (the whole screen too), with their sizes gzipped.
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

// The file's bytes, and gzip -9's.
static void tailles(benchmark::State& etat, const char* chemin) {
  FILE* f = fopen(chemin, "rb");
  if (f != nullptr) {
    fseek(f, 0, SEEK_END);
    etat.counters["octets"] = static_cast<double>(ftell(f));
    fclose(f);
  }
  const std::string commande = std::string("gzip -9 -c ") + chemin + " | wc -c";
  FILE* p = popen(commande.c_str(), "r");
  long n = 0;
  if (p != nullptr && fscanf(p, "%ld", &n) == 1)
    etat.counters["gzip"] = static_cast<double>(n);
  if (p != nullptr)
    pclose(p);
}

static vue_image trace_papier() {
  vue_image v;
  const zone trace = zone_cadre();
  v.x1 = trace.x1, v.y1 = trace.y1, v.x2 = trace.x2, v.y2 = trace.y2;
  v.papier = 1;
  return v;
}

// The torus in facets: 0 the plot on paper as PNG at scale range(1), 1 the
// same as SVG, 2 the whole screen as SVG.
static void BM_feuille(benchmark::State& etat) {
  ecran_de(1);
  const int quoi = static_cast<int>(etat.range(0)), echelle = static_cast<int>(etat.range(1));
  const vue_image v = quoi == 2 ? vue_image() : trace_papier();
  char chemin[] = "/tmp/volutra-bench-feuille-XXXXXX";
  const int fd = mkstemp(chemin);
  if (fd >= 0)
    close(fd);
  for (auto _ : etat)
    if ((quoi == 0 ? png_vue_ecrit(chemin, echelle, v) : svg_ecrit(chemin, v)) != 0)
      etat.SkipWithError("cannot write the picture");
  tailles(etat, chemin);
  unlink(chemin);
  etat.SetLabel(quoi == 0 ? "plot on paper, PNG, scale " + std::to_string(echelle)
                          : quoi == 1 ? std::string("plot on paper, SVG") : std::string("screen, SVG"));
}
BENCHMARK(BM_feuille)->Args({0, 1})->Args({0, 4})->Args({1, 1})->Args({2, 1})->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
