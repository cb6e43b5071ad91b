// Whole surface drawings into the framebuffer: an 80 x 80 torus in each of
// the three modes, and the same torus drawn by a plain C reference written
// here, timed side by side.
#include <benchmark/benchmark.h>

#include <chrono>  // steady_clock, for the side-by-side ratio
#include <cstring> // memcpy
#include <string>

#include "app/vlt14.h"
#include "fenetre/fenetre.h"
#include "lbfonct/lbfonct.h"
#include "bench/reference_c.h"
#include "bench/tore.h"
#include "tests/ecran_neuf.h"

static void prepare() {
  static bool fait = false;
  if (fait)
    return;
  fait = true;
  ecran_neuf();
  tore_cadre();
}

static void nous(int mode) {
  dessin = mode;
  dessine_facettes(TORE[0], TORE[1], TORE[2]);
}

// ---------------------------------------------------------------------------
// Benchmarks
// ---------------------------------------------------------------------------

static const char* const MODES[3] = {"wire frame", "hidden faces", "facets"};

// Share of the plot area's pixels the two drawings agree on, from a cleared area.
static double pareils(int mode) {
  static unsigned char nos_pixels[ECRAN_H][ECRAN_L];
  restore(bt, B_TRACE);
  nous(mode);
  std::memcpy(nos_pixels, ecran, sizeof ecran);
  restore(bt, B_TRACE);
  ref_dessine(mode);
  const elem& b = bt[B_TRACE];
  long n = 0, egaux = 0;
  for (int py = b.y1; py <= b.y2; py++)
    for (int px = b.x1; px <= b.x2; px++, n++)
      egaux += ecran[py][px] == nos_pixels[py][px];
  return static_cast<double>(egaux) / static_cast<double>(n);
}

static void BM_tore(benchmark::State& etat) {
  prepare();
  int mode = static_cast<int>(etat.range(0));
  for (auto _ : etat) {
    nous(mode);
    benchmark::ClobberMemory();
  }
  etat.SetLabel(MODES[mode]);
}
BENCHMARK(BM_tore)
    ->DenseRange(FIL_DE_FER, FACETTES)
    ->Unit(benchmark::kMillisecond);

// The same after the plot area is cleared, as TRACER does it: each drawing
// onto an empty plot (and into an empty record of the screen's shapes).
static void BM_tore_efface(benchmark::State& etat) {
  prepare();
  int mode = static_cast<int>(etat.range(0));
  for (auto _ : etat) {
    restore(bt, B_TRACE);
    nous(mode);
    benchmark::ClobberMemory();
  }
  etat.SetLabel(std::string(MODES[mode]) + ", plot cleared first");
}
BENCHMARK(BM_tore_efface)
    ->DenseRange(FIL_DE_FER, FACETTES)
    ->Unit(benchmark::kMillisecond);

static void BM_reference_c(benchmark::State& etat) {
  prepare();
  int mode = static_cast<int>(etat.range(0));
  for (auto _ : etat) {
    ref_dessine(mode);
    benchmark::ClobberMemory();
  }
  etat.SetLabel(std::string(MODES[mode]) + ", plain C");
}
BENCHMARK(BM_reference_c)
    ->DenseRange(FIL_DE_FER, FACETTES)
    ->Unit(benchmark::kMillisecond);

// Ours and the reference one after the other in each iteration, so that both
// see the same load: milliseconds per drawing of each and their ratio.
static void BM_rapport(benchmark::State& etat) {
  prepare();
  int mode = static_cast<int>(etat.range(0));
  double t_nous = 0, t_ref = 0;
  typedef std::chrono::steady_clock horloge;
  for (auto _ : etat) {
    horloge::time_point a = horloge::now();
    nous(mode);
    benchmark::ClobberMemory();
    horloge::time_point b = horloge::now();
    ref_dessine(mode);
    benchmark::ClobberMemory();
    horloge::time_point c = horloge::now();
    t_nous += std::chrono::duration<double, std::milli>(b - a).count();
    t_ref += std::chrono::duration<double, std::milli>(c - b).count();
  }
  double n = static_cast<double>(etat.iterations());
  etat.counters["ms_volutra"] = t_nous / n;
  etat.counters["ms_c"] = t_ref / n;
  etat.counters["rapport"] = t_nous / t_ref;
  etat.counters["pareils"] = pareils(mode);
  etat.SetLabel(std::string(MODES[mode]) + " against plain C");
}
BENCHMARK(BM_rapport)
    ->DenseRange(FIL_DE_FER, FACETTES)
    ->Unit(benchmark::kMillisecond);

// One truncation of a long double by tronque, the saturating conversion a
// drawing calls about 26,000 times (three per grid point, one per facet).
static void BM_tronque(benchmark::State& etat) {
  long double v[64];
  for (int k = 0; k < 64; k++)
    v[k] = 100.3L + 7 * k;
  long s = 0;
  for (auto _ : etat) {
    for (int k = 0; k < 64; k++)
      s += tronque(v[k], -32768, 32767);
    benchmark::DoNotOptimize(s);
  }
  etat.SetItemsProcessed(etat.iterations() * 64);
}
BENCHMARK(BM_tronque);

BENCHMARK_MAIN();
