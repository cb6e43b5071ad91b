// Whole surface drawings into the framebuffer: an 80 x 80 torus in each of
// the three modes, and the same torus drawn by a plain C reference written
// here, timed side by side.
#include <benchmark/benchmark.h>

#include <chrono>  // steady_clock, for the side-by-side ratio
#include <cmath>   // cosf, sinf
#include <cstdlib> // qsort, abs
#include <cstring> // memcpy
#include <string>

#include "app/vlt14.h"
#include "fenetre/fenetre.h"
#include "lbfonct/lbfonct.h"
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
// The reference: the same torus drawn by plain C code
// ---------------------------------------------------------------------------

// Straightforward C: the torus in float math, the box and the window of the
// framing above, a float projection clamped to the plot area, qsort by depth
// for the filled modes, a Bresenham line and a scanline fill of its own into
// ecran. Its picture is close to ours, not the same (the counter `pareils`).
const int N = 80; // divisions of each parameter
struct ref_point {
  int x, y;
  float s; // sum of the normalised coordinates
};
struct ref_facette {
  float cle;
  int i, j;
};
static ref_point ref_grille[N + 1][N + 1];
static ref_facette ref_tab[N * N];

static void ref_pixel(int px, int py, int c) {
  if (px >= 0 && px < ECRAN_L && py >= 0 && py < ECRAN_H)
    ecran[py][px] = static_cast<unsigned char>(c);
}

static void ref_ligne(int x0, int y0, int x1, int y1, int c) {
  int dx = abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
  int dy = -abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
  int err = dx + dy;
  for (;;) {
    ref_pixel(x0, y0, c);
    if (x0 == x1 && y0 == y1)
      break;
    int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x0 += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y0 += sy;
    }
  }
}

// Even-odd fill of a quadrilateral at pixel centres, crossings in float from
// each edge's slope.
static void ref_quad(const int* p, int c) {
  int haut = p[1], bas = p[1];
  float pente[4];
  for (int k = 0; k < 4; k++) {
    int ax = p[2 * k], ay = p[2 * k + 1], bx = p[(2 * k + 2) % 8], by = p[(2 * k + 3) % 8];
    pente[k] = ay != by ? static_cast<float>(bx - ax) / static_cast<float>(by - ay) : 0;
    haut = ay < haut ? ay : haut;
    bas = ay > bas ? ay : bas;
  }
  haut = haut < 0 ? 0 : haut;
  bas = bas > ECRAN_H - 1 ? ECRAN_H - 1 : bas;
  for (int py = haut; py <= bas; py++) {
    float cx[4];
    int n = 0;
    for (int k = 0; k < 4; k++) {
      int ax = p[2 * k], ay = p[2 * k + 1], by = p[(2 * k + 3) % 8];
      if ((ay <= py) != (by <= py))
        cx[n++] = static_cast<float>(ax) + static_cast<float>(py - ay) * pente[k];
    }
    for (int a = 1; a < n; a++) {
      float t = cx[a];
      int b = a;
      for (; b > 0 && cx[b - 1] > t; b--)
        cx[b] = cx[b - 1];
      cx[b] = t;
    }
    for (int a = 0; a + 1 < n; a += 2) {
      int de = static_cast<int>(std::ceil(cx[a])), fin = static_cast<int>(std::floor(cx[a + 1]));
      de = de < 0 ? 0 : de;
      fin = fin > ECRAN_L - 1 ? ECRAN_L - 1 : fin;
      for (int px = de; px <= fin; px++)
        ecran[py][px] = static_cast<unsigned char>(c);
    }
  }
}

static int ref_compare(const void* a, const void* b) {
  float ka = static_cast<const ref_facette*>(a)->cle, kb = static_cast<const ref_facette*>(b)->cle;
  return ka < kb ? -1 : ka > kb ? 1 : 0;
}

static int ref_borne(int v, int bas, int haut) { return v < bas ? bas : v > haut ? haut : v; }

static void ref_grille_calcule() {
  const elem& b = bt[B_TRACE];
  float largeur = static_cast<float>(b.x2 - b.x1 - 18);
  float hauteur = static_cast<float>(b.y2 - b.y1 - 38);
  for (int i = 0; i <= N; i++)
    for (int j = 0; j <= N; j++) {
      float u = u_min + static_cast<float>(i) * (u_max - u_min) / N;
      float t = t_min + static_cast<float>(j) * (t_max - t_min) / N;
      float r = 3 + cosf(u);
      float vx = r * cosf(t), vy = r * sinf(t), vz = sinf(u);
      float px = (vy - vx) * 0.866f, py = vz - (vx + vy) / 2;
      ref_point& g = ref_grille[i][j];
      g.s = (vx - xmin) / (xmax - xmin) + (vy - ymin) / (ymax - ymin) + (vz - zmin) / (zmax - zmin);
      g.x = static_cast<int>(largeur * (px - fen_x1) / (fen_x2 - fen_x1)) + b.x1 + 9;
      g.y = b.y2 - 9 - static_cast<int>(hauteur * (py - fen_y1) / (fen_y2 - fen_y1));
      g.x = ref_borne(g.x, b.x1 + 7, b.x2 - 7);
      g.y = ref_borne(g.y, b.y1 + 27, b.y2 - 7);
    }
}

static void ref_dessine(int mode) {
  ref_grille_calcule();
  int n = 0;
  for (int i = 1; i <= N; i++)
    for (int j = 1; j <= N; j++) {
      ref_tab[n].cle = ref_grille[i][j].s + ref_grille[i - 1][j].s + ref_grille[i - 1][j - 1].s +
                       ref_grille[i][j - 1].s;
      ref_tab[n].i = i;
      ref_tab[n].j = j;
      n++;
    }
  if (mode != FIL_DE_FER)
    qsort(ref_tab, static_cast<size_t>(n), sizeof ref_tab[0], ref_compare);
  for (int k = 0; k < n; k++) {
    int i = ref_tab[k].i, j = ref_tab[k].j;
    const ref_point* c[4] = {&ref_grille[i][j], &ref_grille[i - 1][j], &ref_grille[i - 1][j - 1],
                             &ref_grille[i][j - 1]};
    int p[8];
    for (int a = 0; a < 4; a++) {
      p[2 * a] = c[a]->x;
      p[2 * a + 1] = c[a]->y;
    }
    int teinte = ref_borne(5 + static_cast<int>(ref_grille[i][j].s * 3.33f), 5, 15);
    int trait = mode == FACETTES ? (teinte == 10 ? 11 : 20 - teinte) : teinte;
    if (mode != FIL_DE_FER)
      ref_quad(p, mode == FACES_CACHEES ? 0 : teinte);
    for (int a = 0; a < 4; a++)
      ref_ligne(p[2 * a], p[2 * a + 1], p[(2 * a + 2) % 8], p[(2 * a + 3) % 8], trait);
  }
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
