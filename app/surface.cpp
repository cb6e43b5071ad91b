// Surfaces x(t,u), y(t,u), z(t,u): the sampling grid, the bounding box, the
// isometric projection, the facet table sorted by depth and its drawing in
// the three modes, and the automatic framing of the surface.
#include <cfloat> // LDBL_MANT_DIG
#include <cstring>

#include "app/approche.h"
#include "app/vlt14.h"
#include "eval/eval.h"
#include "fenetre/fenetre.h"
#include "lbfonct/lbfonct.h"

short nbr;
float xmin, xmax, ymin, ymax, zmin, zmax;
facette tab[NB_FACETTES];
unsigned short xs, ys;

// ---------------------------------------------------------------------------
// Grid and projection
// ---------------------------------------------------------------------------

float u_de(int i) {
  return static_cast<float>(i * (static_cast<long double>(u_max) - u_min) / nbr + u_min);
}

float t_de(int j) {
  return static_cast<float>(j * (static_cast<long double>(t_max) - t_min) / nbr + t_min);
}

// Where long double is the x87's own it costs what double costs, and the
// double path would only add its checks (a fifth more time on the wire-frame
// torus); where it is software, as the quad precision of WebAssembly, the
// double path decides nearly everything. tests/app builds this file both ways.
#ifndef VOLUTRA_PROJECTION_DOUBLE
#define VOLUTRA_PROJECTION_DOUBLE (LDBL_MANT_DIG != 64)
#endif

namespace {

const bool PAR_DOUBLE = VOLUTRA_PROJECTION_DOUBLE;

// Each quantity of the projection below is written once, as a generic lambda
// over its number type: called with en_type of long double or of approche,
// it computes its expression in that type. The long double result is the
// picture's; the approche one, in double, stands for it where its bound
// proves the same float or integer (app/approche.h).

// What q gives in long double, rounded to a float.
template <class Q> float vers_float(Q q) {
  float f;
  if (PAR_DOUBLE && float_sur(q(en_type<approche>()), &f))
    return f;
  return static_cast<float>(q(en_type<long double>()));
}

// What q gives in long double, truncated as tronque does into bas..haut.
template <class Q> long vers_entier(Q q, long bas, long haut) {
  long r;
  if (PAR_DOUBLE && tronque_sur(q(en_type<approche>()), bas, haut, &r))
    return r;
  return tronque(q(en_type<long double>()), bas, haut);
}

} // namespace

// The rectangle the window's bounds fall on in the isometric view: 9 pixels
// inside button B_TRACE at the sides and the bottom, 29 below its top.
static zone zone_surface() {
  const elem& b = bt[B_TRACE];
  return {b.x1 + 9, b.y1 + 29, b.x2 - 9, b.y2 - 9};
}

static float normalise(float v, float bas, float haut) {
  return vers_float([=](auto en) { return (en(v) - bas) / (en(haut) - bas); });
}

// Plane coordinates of the view: +x goes down-left, +y down-right, +z up.
static float plan_x(float px, float py) {
  return vers_float([=](auto en) { return (en(py) - px) * 0.866; });
}

static float plan_y(float px, float py, float pz) {
  return vers_float([=](auto en) { return pz - (en(px) + py) / 2.0f; });
}

// Column and row of the pixel of a point of the view's plane.
static short colonne(float vx) {
  const zone r = zone_surface();
  return static_cast<short>(vers_entier(
      [=](auto en) { return (r.x2 - r.x1) * (en(vx) - fen_x1) / (en(fen_x2) - fen_x1) + r.x1; },
      -32768, 32767));
}

static short rangee(float vy) {
  const zone r = zone_surface();
  return static_cast<short>(vers_entier(
      [=](auto en) { return r.y2 - (r.y2 - r.y1) * (en(vy) - fen_y1) / (en(fen_y2) - fen_y1); },
      -32768, 32767));
}

short xecran(float px, float py) { return colonne(plan_x(px, py)); }

short yecran(float px, float py, float pz) { return rangee(plan_y(px, py, pz)); }

void verif() {
  elargit(xmin, xmax);
  elargit(ymin, ymax);
  elargit(zmin, zmax);
}

// ---------------------------------------------------------------------------
// Depth sort
// ---------------------------------------------------------------------------

static void echange(unsigned a, unsigned b) {
  ys = tab[a].x;
  tab[a].x = tab[b].x;
  tab[b].x = ys;
  unsigned char c = tab[a].i;
  tab[a].i = tab[b].i;
  tab[b].i = c;
  c = tab[a].j;
  tab[a].j = tab[b].j;
  tab[b].j = c;
}

// The pivot is the entry just after the middle; equal keys stop both scans
// and are exchanged. The scans never leave l..r: the pivot stops the first
// ones, and each exchange leaves a stop for the next.
void sort(unsigned l, unsigned r) {
  VERIFIE(l < r);
  xs = tab[(l + r) / 2 + 1].x;
  unsigned i = l, j = r;
  do {
    while (tab[i].x < xs)
      i++;
    while (tab[j].x > xs)
      j--;
    VERIFIE(i <= r && j >= l);
    if (i <= j) {
      echange(i, j);
      i++;
      j--;
    }
  } while (i <= j);
  if (l < j)
    sort(l, j);
  if (i < r)
    sort(i, r);
}

// ---------------------------------------------------------------------------
// Sampling
// ---------------------------------------------------------------------------

static void etend(float v, float& bas, float& haut) {
  if (v < bas)
    bas = v;
  if (v > haut)
    haut = v;
}

static void box_point(fonction f, float& bas, float& haut) {
  float v = calcul(f);
  if (eval_erreur == 0)
    etend(v, bas, haut);
  else
    init_erreur();
}

namespace {
struct cadre {
  float X_min, X_max, Y_min, Y_max;
};
} // namespace

// One sample of the framing: an error in x or y drops the point, an error in
// z alone keeps its X.
static void cadre_point(cadre& c) {
  float vx = calcul(fx), vy = calcul(fy);
  if (eval_erreur != 0) {
    init_erreur();
    return;
  }
  etend(plan_x(vx, vy), c.X_min, c.X_max);
  float vz = calcul(fz);
  if (eval_erreur != 0) {
    init_erreur();
    return;
  }
  etend(plan_y(vx, vy, vz), c.Y_min, c.Y_max);
  etend(vy, ymin, ymax);
  etend(vx, xmin, xmax);
  etend(vz, zmin, zmax);
}

// Samples t and u by running sums, for the bounding box alone (c null) or
// for the framing. A step that no longer moves the running value ends its
// loop, so that narrow and empty ranges end too. The framing reads the mouse
// once per value of t and stops at "Annuler": 0 then, 1 once done.
static int balaye(int divisions, cadre* c) {
  xmin = ymin = zmin = MAX;
  xmax = ymax = zmax = MIN;
  long double pas_t = (static_cast<long double>(t_max) - t_min) / divisions;
  long double pas_u = (static_cast<long double>(u_max) - u_min) / divisions;
  for (float t = t_min; t <= t_max;) {
    if (c != nullptr && num_bout(bt) == B_QUITTER)
      return 0;
    for (float u = u_min; u <= u_max;) {
      setvar('t', t);
      setvar('u', u);
      if (c != nullptr) {
        cadre_point(*c);
      } else {
        box_point(fx, xmin, xmax);
        box_point(fy, ymin, ymax);
        box_point(fz, zmin, zmax);
      }
      float un = avance(u, pas_u);
      if (un == u)
        break;
      u = un;
    }
    float tn = avance(t, pas_t);
    if (tn == t)
      break;
    t = tn;
  }
  return 1;
}

// ---------------------------------------------------------------------------
// Facets
// ---------------------------------------------------------------------------

namespace {

// One grid point, evaluated and projected once per drawing. Evaluation and
// projection are deterministic and the window and box stay put while a
// surface is drawn, so the facets that share it draw as if each computed its
// corner again. Its raw values are projected at once and not kept, nor its
// depth sum once the keys of its facets are taken: the grid is the drawing's
// largest table, and each of its pages costs a fault.
struct sommet {
  short ex, ey;          // pixel, clamped as serre does
  unsigned char teinte;  // shade of the facets whose near corner it is
  unsigned char faute;   // an evaluation failed there
};

} // namespace

static sommet grille[nbr_max + 1][nbr_max + 1];
// The depth sums of the grid's last two rows (row i in sommes[i % 2]), in
// single precision, as the keys take them.
static float sommes[2][nbr_max + 1];

// A facet partly outside the window is squashed against the window's
// rectangle widened by two pixels.
static void serre(int* p) {
  const zone r = zone_surface();
  if (p[0] < r.x1 - 2) p[0] = r.x1 - 2;
  if (p[0] > r.x2 + 2) p[0] = r.x2 + 2;
  if (p[1] > r.y2 + 2) p[1] = r.y2 + 2;
  if (p[1] < r.y1 - 2) p[1] = r.y1 - 2;
}

// The shades of the ramp are 5..15.
static int teinte_bornee(long c) { return c < 5 ? 5 : c > 15 ? 15 : static_cast<int>(c); }

// Pixel, depth sum and shade of a grid point with the values vx, vy, vz. The
// shade is taken from the sum before it is rounded to single precision.
static void projette(sommet& s, float& somme_s, float vx, float vy, float vz) {
  const float n[3] = {normalise(vx, xmin, xmax), normalise(vy, ymin, ymax),
                      normalise(vz, zmin, zmax)};
  auto somme = [=](auto en) { return en(n[0]) + n[1] + n[2]; };
  somme_s = vers_float(somme);
  s.teinte = static_cast<unsigned char>(
      teinte_bornee(vers_entier([=](auto en) { return somme(en) * 3.33 + 5.0f; }, 0, 32767)));
  int p[2] = {xecran(vx, vy), yecran(vx, vy, vz)};
  serre(p);
  s.ex = static_cast<short>(p[0]);
  s.ey = static_cast<short>(p[1]);
}

// The grid points of facet (i, j), in the order of its outline.
static void quatre_coins(int i, int j, const sommet* c[4]) {
  c[0] = &grille[i][j];
  c[1] = &grille[i - 1][j];
  c[2] = &grille[i - 1][j - 1];
  c[3] = &grille[i][j - 1];
}

// The key of a facet from its corner sums in single precision: 0..12 mapped
// onto 0..65500, limited to the 16-bit field.
static unsigned short cle(const float s[4]) {
  return static_cast<unsigned short>(vers_entier(
      [=](auto en) { return (en(s[0]) + s[1] + s[2] + s[3]) * 65500 / 12; }, 0, 65535));
}

// The facets of row i (1..nbr) whose corners all have a value, t in turn,
// from entry count on; returns the count after them. An entry past the last
// one may hold the indices of a facet left out.
static int remplit_rangee(int i, int count) {
  const float* bas = sommes[i % 2];
  const float* haut = sommes[(i - 1) % 2];
  for (int j = 1; j <= nbr; j++) {
    tab[count].i = static_cast<unsigned char>(i);
    tab[count].j = static_cast<unsigned char>(j);
    const sommet* c[4];
    quatre_coins(i, j, c);
    if (c[0]->faute || c[1]->faute || c[2]->faute || c[3]->faute)
      continue;
    const float s[4] = {bas[j], haut[j], haut[j - 1], bas[j - 1]};
    tab[count].x = cle(s);
    count++;
  }
  return count;
}

// The grid, u outer and t inner, and after each row the facets it closes:
// returns their number. The parameters of each row and column are computed
// once; the window and the box are final.
static int evalue_grille() {
  VERIFIE(nbr >= 1 && nbr <= nbr_max && nbr_max * nbr_max <= NB_FACETTES);
  float t[nbr_max + 1];
  for (int j = 0; j <= nbr; j++)
    t[j] = t_de(j);
  int count = 0;
  for (int i = 0; i <= nbr; i++) {
    float u = u_de(i);
    for (int j = 0; j <= nbr; j++) {
      sommet& s = grille[i][j];
      init_erreur();
      setvar('t', t[j]);
      setvar('u', u);
      float vx = calcul(fx);
      float vy = calcul(fy);
      float vz = calcul(fz);
      s.faute = eval_erreur != 0;
      if (!s.faute)
        projette(s, sommes[i % 2][j], vx, vy, vz);
    }
    if (i >= 1)
      count = remplit_rangee(i, count);
  }
  init_erreur();
  return count;
}

// The four corners of facet (i, j), clamped, in the order of its outline;
// false when one has no value.
static bool coins(int i, int j, int* poly) {
  const sommet* c[4];
  quatre_coins(i, j, c);
  for (int k = 0; k < 4; k++) {
    if (c[k]->faute)
      return false;
    poly[2 * k] = c[k]->ex;
    poly[2 * k + 1] = c[k]->ey;
  }
  return true;
}

int contour(int color, int mode) {
  if (mode != FACETTES)
    return color;
  return color == 10 ? 11 : 20 - color;
}

// Draws facet k of the table; false when a corner has no value.
static bool dessine_facette(int k) {
  int i = tab[k].i, j = tab[k].j;
  int poly[10];
  init_erreur();
  if (!coins(i, j, poly))
    return false;
  int color = grille[i][j].teinte;
  setcolor(contour(color, dessin));
  cache_souris();
  if (dessin == FIL_DE_FER) {
    poly[8] = poly[0];
    poly[9] = poly[1];
    drawpoly(5, poly);
  } else {
    setfillstyle(SOLID_FILL, dessin == FACES_CACHEES ? noir : color);
    fillpoly(4, poly);
  }
  montre_souris();
  return true;
}

// The three formula texts without their prefix, parsed into fx, fy, fz.
static void construit_surface(const char* a, const char* b, const char* c, chaine textes[3]) {
  const char* sources[3] = {a, b, c};
  for (int k = 0; k < 3; k++)
    copie(textes[k], strlen(sources[k]) > PREFIXE_3D ? sources[k] + PREFIXE_3D : "",
          sizeof(chaine));
  fx = construit(textes[0]);
  fy = construit(textes[1]);
  fz = construit(textes[2]);
}

static void detruit_surface() {
  detruit(fx);
  detruit(fy);
  detruit(fz);
}

void dessine_facettes(const char* fx_texte, const char* fy_texte, const char* fz_texte) {
  init_erreur();
  nbr = static_cast<short>(pas < nbr_max ? pas : nbr_max);
  // A number of divisions below 1 (from a library file) draws nothing.
  if (nbr < 1)
    return;
  travail_debut();
  ordonne(t_min, t_max);
  ordonne(u_min, u_max);
  chaine textes[3];
  construit_surface(fx_texte, fy_texte, fz_texte, textes);
  if (bt[B_AUTOY].etat == 0)
    balaye(nbr, nullptr);
  if (bt[B_ORTHO].etat != 0)
    orthonorme(0);
  verif();
  int count = evalue_grille();
  if (dessin != FIL_DE_FER && count >= 2)
    sort(0, static_cast<unsigned>(count - 1));
  etiquette(B_QUITTER, "Annuler");
  restore(bt, B_QUITTER);
  for (int k = 0; k < count; k++) {
    if (!dessine_facette(k))
      continue;
    if (num_bout(bt) == B_QUITTER) {
      change(bt, B_QUITTER);
      break;
    }
  }
  etiquette(B_QUITTER, "Quitter");
  restore(bt, B_QUITTER);
  detruit_surface();
  travail_fin();
}

// ---------------------------------------------------------------------------
// Automatic framing
// ---------------------------------------------------------------------------

// The bounding box as it stands, to be put back when a framing is cancelled.
namespace {
struct boite {
  float x1, x2, y1, y2, z1, z2;
};

// The last sampling of a framing that ran to its end: what it read, and what
// it left. Plotting with AutoY on frames the surface again, most often just
// after the AutoY button framed the same one: the sampling is deterministic,
// so the same formulas, ranges and divisions give the same bits again.
struct cadrage {
  bool fait;
  chaine textes[3];                  // the formula strings, prefix included
  int pas;
  float t_min, t_max, u_min, u_max;
  cadre c;
  boite b;
  float t, u;                        // the parameters the last sample set
  int erreur;                        // the flag it left
};
} // namespace

static cadrage dernier_cadrage;

static bool meme_float(float a, float b) { return memcmp(&a, &b, sizeof a) == 0; }

static bool meme_cadrage(const cadrage& d, const char* const textes[3]) {
  for (int k = 0; k < 3; k++)
    if (strcmp(d.textes[k], textes[k]) != 0)
      return false;
  return d.fait && d.pas == pas && meme_float(d.t_min, t_min) && meme_float(d.t_max, t_max) &&
         meme_float(d.u_min, u_min) && meme_float(d.u_max, u_max);
}

// The framing's sampling into c, or what the same one left last time; 0 when
// cancelled.
static int balaye_cadre(const char* const textes[3], cadre& c) {
  cadrage& d = dernier_cadrage;
  if (meme_cadrage(d, textes)) {
    c = d.c;
    xmin = d.b.x1, xmax = d.b.x2, ymin = d.b.y1, ymax = d.b.y2, zmin = d.b.z1, zmax = d.b.z2;
    setvar('t', d.t);
    setvar('u', d.u);
    eval_erreur = d.erreur;
    return 1;
  }
  d.fait = false;
  chaine formules[3];
  construit_surface(textes[0], textes[1], textes[2], formules);
  int fini = balaye(pas, &c);
  detruit_surface();
  if (!fini)
    return 0;
  for (int k = 0; k < 3; k++)
    copie(d.textes[k], textes[k], sizeof d.textes[k]);
  d.pas = pas;
  d.t_min = t_min, d.t_max = t_max, d.u_min = u_min, d.u_max = u_max;
  d.c = c;
  d.b = {xmin, xmax, ymin, ymax, zmin, zmax};
  d.t = vartab['T' - 'A'];
  d.u = vartab['U' - 'A'];
  d.erreur = eval_erreur;
  d.fait = true;
  return 1;
}

int autoz(const char* fx_texte, const char* fy_texte, const char* fz_texte) {
  if (strlen(fx_texte) <= PREFIXE_3D || strlen(fy_texte) <= PREFIXE_3D ||
      strlen(fz_texte) <= PREFIXE_3D)
    return 1;
  // Sampling runs by `pas` itself: a count below 1 (from a library file)
  // would never end, so it frames nothing.
  if (pas < 1)
    return 1;
  travail_debut();
  init_erreur();
  const char* const textes[3] = {fx_texte, fy_texte, fz_texte};
  const boite avant = {xmin, xmax, ymin, ymax, zmin, zmax};
  cadre c = {MAX, MIN, MAX, MIN};
  // Up to 32767 divisions a side come from a library: long enough to cancel.
  etiquette(B_QUITTER, "Annuler");
  restore(bt, B_QUITTER);
  int fini = balaye_cadre(textes, c);
  if (!fini)
    change(bt, B_QUITTER);
  etiquette(B_QUITTER, "Quitter");
  restore(bt, B_QUITTER);
  if (!fini) {
    xmin = avant.x1, xmax = avant.x2, ymin = avant.y1, ymax = avant.y2;
    zmin = avant.z1, zmax = avant.z2;
    travail_fin();
    return 0;
  }
  fenetre(c.X_min, c.Y_min, c.X_max, c.Y_max);
  MAJ_FEN(1);
  travail_fin();
  return 1;
}
