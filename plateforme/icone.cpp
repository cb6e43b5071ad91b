// The program's icon: its framed plot area, a yellow curve and a torus of
// facets shaded in its grey ramp, all in its start-up colours. The design is a
// list of shapes made for each size (whole-pixel frames, fewer facets when
// small), painted here into palette indices and written as SVG by the build.
#include "plateforme/icone.h"

#include <algorithm> // sort
#include <cmath>     // cos, sin, ceil, lround
#include <cstring>   // memset

#include "plateforme/interne.h"   // composante_8
#include "plateforme/plateforme.h" // couleur_depart

// ---------------------------------------------------------------------------
// Colours
// ---------------------------------------------------------------------------

// The indices the design uses, named after the program's colours.
enum { NOIR = 0, BLEU = 1, JAUNE = 4, GRIS_FONCE = 7, GRIS = 12, BLANC = 15 };
const int GRIS_BAS = 7; // darkest grey of a facet; 15 the brightest

void icone_palette(unsigned char rvb[48]) {
  for (int i = 0; i < 16; i++) {
    unsigned char c[3];
    couleur_depart(i, c);
    for (int k = 0; k < 3; k++)
      rvb[3 * i + k] = composante_8(c[k]);
  }
}

// ---------------------------------------------------------------------------
// Shapes
// ---------------------------------------------------------------------------

typedef void (*sortie)(const forme& s, void* contexte);

namespace {
struct trace_icone {
  sortie f;
  void* contexte;
};
}  // namespace

// One shape of n points (x, y pairs in xy), given to the caller's function.
static void donne(const trace_icone& t, int sorte, const float* xy, int n, int couleur,
                  int bord, float epaisseur) {
  forme s;
  s.sorte = sorte;
  s.couleur = couleur;
  s.bord = bord;
  s.epaisseur = epaisseur;
  s.n = std::min(n, FORME_POINTS);
  for (int i = 0; i < s.n; i++) {
    s.x[i] = xy[2 * i];
    s.y[i] = xy[2 * i + 1];
  }
  t.f(s, t.contexte);
}

static void polygone(const trace_icone& t, const float* xy, int n, int couleur, int bord,
                     float epaisseur) {
  donne(t, FORME_POLYGONE, xy, n, couleur, bord, epaisseur);
}

static void trait(const trace_icone& t, const float* xy, int n, int couleur, float epaisseur) {
  donne(t, FORME_TRAIT, xy, n, couleur, -1, epaisseur);
}

static void rectangle(const trace_icone& t, float x1, float y1, float x2, float y2, int c) {
  const float xy[8] = {x1, y1, x2, y1, x2, y2, x1, y2};
  polygone(t, xy, 4, c, -1, 0);
}

// A bevel of width b inside the square (x1, y1)-(x2, y2): haut on the top and
// left sides, bas on the bottom and right, meeting on the diagonals.
static void biseau(const trace_icone& t, float x1, float y1, float x2, float y2, float b,
                   int haut, int bas) {
  const float h[12] = {x1, y1, x2, y1, x2 - b, y1 + b, x1 + b, y1 + b, x1 + b, y2 - b, x1, y2};
  const float l[12] = {x2, y2, x1, y2, x1 + b, y2 - b, x2 - b, y2 - b, x2 - b, y1 + b, x2, y1};
  polygone(t, h, 6, haut, -1, 0);
  polygone(t, l, 6, bas, -1, 0);
}

// ---------------------------------------------------------------------------
// The design
// ---------------------------------------------------------------------------

namespace {
// The plot area, in pixels, once the frames are drawn.
struct zone {
  float x1, y1, x2, y2;
};
}  // namespace

// A raised grey panel with a black rim, and in it the sunken plot area. The
// widths are whole pixels at every size, so that the edges stay sharp; below
// 32 pixels the bevels go, to leave room for the plot.
static zone cadre(const trace_icone& t, int taille) {
  float s = static_cast<float>(taille);
  float b = static_cast<float>(std::max(1L, std::lround(s / 96)));
  float g = static_cast<float>(std::max(1L, std::lround(s * 0.045f)));
  rectangle(t, 0, 0, s, s, NOIR);
  rectangle(t, b, b, s - b, s - b, GRIS);
  float m = b + g;
  if (taille >= 32) {
    biseau(t, b, b, s - b, s - b, b, BLANC, GRIS_FONCE);
    m += b;
    biseau(t, m, m, s - m, s - m, b, GRIS_FONCE, BLANC);
    m += b;
  }
  rectangle(t, m, m, s - m, s - m, BLEU);
  return {m, m, s - m, s - m};
}

// The axes of a plane plot, as the program draws them: a cross with arrow
// heads at the right and top ends, meeting on the curve's middle line.
static void axes(const trace_icone& t, const zone& z, int taille) {
  float l = z.x2 - z.x1, h = z.y2 - z.y1;
  float w = std::max(1.0f, static_cast<float>(taille) / 128);
  float ox = z.x1 + l * 0.5f, oy = z.y1 + h * 0.3f, f = l * 0.04f;
  float gauche = z.x1 + l * 0.03f, droite = z.x2 - l * 0.03f;
  float bas = z.y2 - h * 0.03f, haut = z.y1 + h * 0.03f;
  const float horizontal[4] = {gauche, oy, droite, oy};
  const float vertical[4] = {ox, bas, ox, haut};
  const float fleche_d[6] = {droite - f, oy - f, droite, oy, droite - f, oy + f};
  const float fleche_h[6] = {ox - f, haut + f, ox, haut, ox + f, haut + f};
  trait(t, horizontal, 2, BLANC, w);
  trait(t, vertical, 2, BLANC, w);
  trait(t, fleche_d, 3, BLANC, w);
  trait(t, fleche_h, 3, BLANC, w);
}

// One and a half waves of a sine across the plot area, behind the torus and
// seen through its hole.
static void courbe(const trace_icone& t, const zone& z, int taille) {
  float l = z.x2 - z.x1, h = z.y2 - z.y1;
  float xy[2 * FORME_POINTS];
  for (int i = 0; i < FORME_POINTS; i++) {
    float u = static_cast<float>(i) / (FORME_POINTS - 1);
    xy[2 * i] = z.x1 + l * (0.04f + 0.92f * u);
    xy[2 * i + 1] = z.y1 + h * (0.3f - 0.18f * std::sin(3.14159265f * (3 * u - 0.5f)));
  }
  trait(t, xy, FORME_POINTS, JAUNE, 1 + static_cast<float>(taille) / 48);
}

namespace {
// A point of the torus of radii 3 and 1.05 around the vertical axis, seen from
// 40 degrees above: screen x, screen y (downwards) and depth (towards the eye).
struct point_vu {
  float x, y, p;
};
}  // namespace

const float TORE_R = 3, TORE_r = 1.05f;
const float VUE_SIN = 0.6427876f, VUE_COS = 0.7660444f; // 40 degrees

static point_vu vu(float a, float b) {
  float d = TORE_R + TORE_r * std::cos(b);
  float x = d * std::cos(a), y = d * std::sin(a), z = TORE_r * std::sin(b);
  return {x, -(y * VUE_SIN + z * VUE_COS), -y * VUE_COS + z * VUE_SIN};
}

namespace {
struct facette {
  float p;  // depth of its centre
  int i, j; // its place around the ring and around the tube
  int gris; // its shade
};
}  // namespace

// Lambert shading from a light at the upper left, in front, on the grey
// ramp, in steps of pas shades; faces turned away from the eye get -1.
static int teinte(float a, float b, int pas) {
  float nx = std::cos(b) * std::cos(a), ny = std::cos(b) * std::sin(a), nz = std::sin(b);
  if (-ny * VUE_COS + nz * VUE_SIN <= 0)
    return -1;
  float k = std::max(0.0f, -0.66f * nx - 0.36f * ny + 0.66f * nz);
  int n = (BLANC - GRIS_BAS) / pas;
  return GRIS_BAS + pas * static_cast<int>(std::lround(k * static_cast<float>(n)));
}

// The facets that face the eye, painted far to near; fewer and without edges
// at small sizes, where edges would drown the shading.
static void tore(const trace_icone& t, const zone& z, int taille) {
  const int NA_MAX = 28, NB_MAX = 14;
  int na = taille >= 128 ? NA_MAX : taille >= 64 ? 20 : 14;
  int nb = na / 2;
  float l = z.x2 - z.x1, h = z.y2 - z.y1;
  float e = 0.8f * l / (2 * (TORE_R + TORE_r));
  float cx = z.x1 + l / 2, cy = z.y1 + h * 0.64f;
  const float PI2 = 6.2831853f;
  float da = PI2 / static_cast<float>(na), db = PI2 / static_cast<float>(nb);
  facette f[NA_MAX * NB_MAX];
  int n = 0;
  for (int i = 0; i < na; i++)
    for (int j = 0; j < nb; j++) {
      float a = (static_cast<float>(i) + 0.5f) * da, b = (static_cast<float>(j) + 0.5f) * db;
      int g = teinte(a, b, taille >= 96 ? 1 : 2);
      if (g >= 0)
        f[n++] = {vu(a, b).p, i, j, g};
    }
  std::sort(f, f + n, [](const facette& u, const facette& v) {
    return u.p != v.p ? u.p < v.p : u.i * NB_MAX + u.j < v.i * NB_MAX + v.j;
  });
  float bord = taille >= 96 ? 1 : 0; // one pixel
  for (int k = 0; k < n; k++) {
    float a = static_cast<float>(f[k].i) * da, b = static_cast<float>(f[k].j) * db;
    point_vu q[4] = {vu(a, b), vu(a + da, b), vu(a + da, b + db), vu(a, b + db)};
    float xy[8];
    for (int m = 0; m < 4; m++) {
      xy[2 * m] = cx + e * q[m].x;
      xy[2 * m + 1] = cy + e * q[m].y;
    }
    polygone(t, xy, 4, f[k].gris, bord > 0 ? std::max(GRIS_BAS - 1, f[k].gris - 3) : -1, bord);
  }
}

void icone_formes(int taille, sortie f, void* contexte) {
  if (taille < 16 || taille > ICONE_MAX || f == nullptr)
    return;
  trace_icone t = {f, contexte};
  zone z = cadre(t, taille);
  if (taille >= 96) // below, the axes crowd the curve
    axes(t, z, taille);
  courbe(t, z, taille);
  tore(t, z, taille);
}

// ---------------------------------------------------------------------------
// Painting: a pixel takes a shape when its centre is inside it
// ---------------------------------------------------------------------------

namespace {
struct toile {
  unsigned char* p;
  int taille;
};
}  // namespace

// The first pixel whose centre is at or past v, kept within 0..n.
static int borne(float v, int n) {
  float c = std::ceil(v - 0.5f);
  return c <= 0 ? 0 : c >= static_cast<float>(n) ? n : static_cast<int>(c);
}

static void remplit(const forme& s, const toile& t) {
  for (int py = 0; py < t.taille; py++) {
    float yc = static_cast<float>(py) + 0.5f;
    float xs[FORME_POINTS];
    int k = 0;
    for (int i = 0; i < s.n; i++) {
      int j = (i + 1) % s.n;
      float ya = s.y[i], yb = s.y[j];
      if ((ya <= yc && yc < yb) || (yb <= yc && yc < ya))
        xs[k++] = s.x[i] + (yc - ya) * (s.x[j] - s.x[i]) / (yb - ya);
    }
    std::sort(xs, xs + k);
    for (int i = 0; i + 1 < k; i += 2)
      for (int px = borne(xs[i], t.taille); px < borne(xs[i + 1], t.taille); px++)
        t.p[py * t.taille + px] = static_cast<unsigned char>(s.couleur & 15);
  }
}

// The pixels whose centre lies within w / 2 of the segment (a, b).
static void segment(float xa, float ya, float xb, float yb, float w, int c, const toile& t) {
  float r = w / 2;
  int x1 = borne(std::min(xa, xb) - r, t.taille), x2 = borne(std::max(xa, xb) + r, t.taille);
  int y1 = borne(std::min(ya, yb) - r, t.taille), y2 = borne(std::max(ya, yb) + r, t.taille);
  float dx = xb - xa, dy = yb - ya, l2 = dx * dx + dy * dy;
  for (int py = y1; py < y2; py++)
    for (int px = x1; px < x2; px++) {
      float qx = static_cast<float>(px) + 0.5f - xa, qy = static_cast<float>(py) + 0.5f - ya;
      float u = l2 > 0 ? std::min(1.0f, std::max(0.0f, (qx * dx + qy * dy) / l2)) : 0;
      float ex = qx - u * dx, ey = qy - u * dy;
      if (ex * ex + ey * ey <= r * r)
        t.p[py * t.taille + px] = static_cast<unsigned char>(c & 15);
    }
}

static void peint(const forme& s, void* contexte) {
  const toile& t = *static_cast<const toile*>(contexte);
  if (s.n < 1 || s.n > FORME_POINTS)
    return;
  if (s.sorte == FORME_POLYGONE) {
    remplit(s, t);
    if (s.bord >= 0)
      for (int i = 0; i < s.n; i++) {
        int j = (i + 1) % s.n;
        segment(s.x[i], s.y[i], s.x[j], s.y[j], s.epaisseur, s.bord, t);
      }
    return;
  }
  for (int i = 0; i + 1 < s.n; i++)
    segment(s.x[i], s.y[i], s.x[i + 1], s.y[i + 1], s.epaisseur, s.couleur, t);
}

void icone_dessine(int taille, unsigned char* indices) {
  if (taille < 16 || taille > ICONE_MAX || indices == nullptr)
    return;
  std::memset(indices, NOIR, static_cast<size_t>(taille) * static_cast<size_t>(taille));
  toile t = {indices, taille};
  icone_formes(taille, peint, &t);
}
