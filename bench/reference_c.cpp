// The plain C references: straightforward code with no fault tests, timed
// against ours by bench_surface and standing for the drawing in the limit of
// bench_limite.
#include "bench/reference_c.h"

#include <cmath>   // cosf, sinf, ceil, floor
#include <cstdlib> // qsort, abs

#include "app/etat.h"  // couleur_trace
#include "app/vlt14.h"
#include "fenetre/fenetre.h"
#include "lbfonct/lbfonct.h"
#include "plateforme/hote.h" // ecran

// ---------------------------------------------------------------------------
// The torus
// ---------------------------------------------------------------------------

// Straightforward C: the torus in float math, the box and the window of the
// framing above, a float projection clamped to the plot area, qsort by depth
// for the filled modes, a Bresenham line and a scanline fill of its own into
// ecran. Its picture is close to ours, not the same (the counter `pareils`).
namespace {
const int N = 80; // divisions of each parameter
struct ref_point {
  int x, y;
  float s; // sum of the normalised coordinates
};
struct ref_facette {
  float cle;
  int i, j;
};
} // namespace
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

void ref_dessine(int mode) {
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
// A plane curve
// ---------------------------------------------------------------------------

// Each step a float sample, a float pixel of the window's rectangle, and a
// Bresenham line from the one before.
void ref_courbe(int n) {
  const zone r = zone_trace();
  const float ax = static_cast<float>(r.x2 - r.x1) / (fen_x2 - fen_x1);
  const float ay = static_cast<float>(r.y2 - r.y1) / (fen_y2 - fen_y1);
  int px0 = 0, py0 = 0;
  for (int k = 0; k <= n; k++) {
    float t = -10 + 20.f * static_cast<float>(k) / static_cast<float>(n);
    float cx = t, cy = 3 * sinf(t);
    int px = r.x1 + static_cast<int>((cx - fen_x1) * ax);
    int py = r.y2 - static_cast<int>((cy - fen_y1) * ay);
    if (k > 0)
      ref_ligne(px0, py0, px, py, couleur_trace);
    px0 = px;
    py0 = py;
  }
}
