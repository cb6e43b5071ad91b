// Surfaces x(t,u), y(t,u), z(t,u): the sampling grid, the bounding box, the
// isometric projection, the facet table sorted by depth and its drawing in
// the three modes, and the automatic framing of the surface.
#include <cfloat> // LDBL_MANT_DIG
#include <cmath>  // fabs
#include <cstring>

#include "app/vlt14.h"
#include "eval/eval.h"
#include "fenetre/fenetre.h"
#include "lbfonct/lbfonct.h"

short nbr;
float xmin, xmax, ymin, ymax, zmin, zmax;
facette tab[NB_FACETTES];
unsigned short xs, ys;
int sommets_reutilises = SOMMETS_PROJETES;
int projection_double = LDBL_MANT_DIG != 64;

// ---------------------------------------------------------------------------
// Grid and projection
// ---------------------------------------------------------------------------

float u_de(int i) {
  return static_cast<float>(i * (static_cast<long double>(u_max) - u_min) / nbr + u_min);
}

float t_de(int j) {
  return static_cast<float>(j * (static_cast<long double>(t_max) - t_min) / nbr + t_min);
}

static float normalise(float v, float bas, float haut) {
  return static_cast<float>((static_cast<long double>(v) - bas) /
                            (static_cast<long double>(haut) - bas));
}

static float evalue_en(fonction f, int i, int j) {
  setvar('u', u_de(i));
  setvar('t', t_de(j));
  return calcul(f);
}

float xf(int i, int j) { return normalise(evalue_en(fx, i, j), xmin, xmax); }
float yf(int i, int j) { return normalise(evalue_en(fy, i, j), ymin, ymax); }
float zf(int i, int j) { return normalise(evalue_en(fz, i, j), zmin, zmax); }

// Plane coordinates of the view: +x goes down-left, +y down-right, +z up.
static float plan_x(float px, float py) {
  return static_cast<float>((static_cast<long double>(py) - px) * 0.866);
}

static float plan_y(float px, float py, float pz) {
  return static_cast<float>(pz - (static_cast<long double>(px) + py) / 2.0f);
}

// Column and row of the pixel of a point of the view's plane, before
// truncation.
static long double colonne(float vx) {
  const elem& b = bt[B_TRACE];
  int largeur = b.x2 - b.x1 - 18;
  return largeur * (static_cast<long double>(vx) - fen_x1) /
             (static_cast<long double>(fen_x2) - fen_x1) + (b.x1 + 9);
}

static long double rangee(float vy) {
  const elem& b = bt[B_TRACE];
  int hauteur = b.y2 - b.y1 - 38;
  return (b.y2 - 9) - hauteur * (static_cast<long double>(vy) - fen_y1) /
                          (static_cast<long double>(fen_y2) - fen_y1);
}

// The same plane coordinates, computed in double where that gives them too.
static float plan_x_vite(float px, float py);
static float plan_y_vite(float px, float py, float pz);

static long double abscisse(float px, float py) { return colonne(plan_x(px, py)); }

static long double ordonnee(float px, float py, float pz) { return rangee(plan_y(px, py, pz)); }

short xecran(float px, float py) { return tronque16(abscisse(px, py)); }

short yecran(float px, float py, float pz) { return tronque16(ordonnee(px, py, pz)); }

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

struct cadre {
  float X_min, X_max, Y_min, Y_max;
};

// One sample of the framing: an error in x or y drops the point, an error in
// z alone keeps its X.
static void cadre_point(cadre& c) {
  float vx = calcul(fx), vy = calcul(fy);
  if (eval_erreur != 0) {
    init_erreur();
    return;
  }
  etend(plan_x_vite(vx, vy), c.X_min, c.X_max);
  float vz = calcul(fz);
  if (eval_erreur != 0) {
    init_erreur();
    return;
  }
  etend(plan_y_vite(vx, vy, vz), c.Y_min, c.Y_max);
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

// One grid point, evaluated once per drawing when corners are reused, and
// projected once too at SOMMETS_PROJETES. Evaluation and projection are
// deterministic and the window and box stay put while a surface is drawn,
// so the picture is the same as when every corner is computed again.
struct sommet {
  float x, y, z;         // raw values
  float somme;           // depth sum in single precision, as the key takes it
  short ex, ey;          // pixel, clamped as serre does
  unsigned char teinte;  // shade of the facets whose near corner it is
  unsigned char faute;   // an evaluation failed there
};
static sommet grille[nbr_max + 1][nbr_max + 1];

// The parameters of each row and column are computed once.
static void evalue_grille() {
  float t[nbr_max + 1];
  for (int j = 0; j <= nbr; j++)
    t[j] = t_de(j);
  for (int i = 0; i <= nbr; i++) {
    float u = u_de(i);
    for (int j = 0; j <= nbr; j++) {
      sommet& s = grille[i][j];
      init_erreur();
      setvar('t', t[j]);
      setvar('u', u);
      s.x = calcul(fx);
      s.y = calcul(fy);
      s.z = calcul(fz);
      s.faute = eval_erreur != 0;
    }
  }
  init_erreur();
}

static long double somme_de(const sommet& s) {
  return static_cast<long double>(normalise(s.x, xmin, xmax)) + normalise(s.y, ymin, ymax) +
         normalise(s.z, zmin, zmax);
}

// Sum of the normalised coordinates of grid point (i, j), 0..3 in the box.
static long double somme(int i, int j) {
  if (sommets_reutilises == SOMMETS_EVALUES)
    return static_cast<long double>(xf(i, j)) + yf(i, j) + zf(i, j);
  const sommet& s = grille[i][j];
  if (s.faute)
    eval_erreur = 1;
  return somme_de(s);
}

// The grid points of facet (i, j), in the order of its outline.
static void quatre_coins(int i, int j, const sommet* c[4]) {
  c[0] = &grille[i][j];
  c[1] = &grille[i - 1][j];
  c[2] = &grille[i - 1][j - 1];
  c[3] = &grille[i][j - 1];
}

// Corner sums of facet (i, j) in single precision, as remplit_table reads
// them; sets the error flag when a corner has no value.
static void sommes(int i, int j, float s[4]) {
  if (sommets_reutilises != SOMMETS_PROJETES) {
    s[0] = static_cast<float>(somme(i, j));
    s[1] = static_cast<float>(somme(i - 1, j));
    s[2] = static_cast<float>(somme(i - 1, j - 1));
    s[3] = static_cast<float>(somme(i, j - 1));
    return;
  }
  const sommet* c[4];
  quatre_coins(i, j, c);
  for (int k = 0; k < 4; k++) {
    if (c[k]->faute)
      eval_erreur = 1;
    s[k] = c[k]->somme;
  }
}

// The key of a facet from its corner sums in single precision: 0..12 mapped
// onto 0..65500, limited to the 16-bit field.
static long double cle_reelle(const float s[4]) {
  long double total = static_cast<long double>(s[0]) + s[1] + s[2] + s[3];
  return total * 65500 / 12;
}

static unsigned short cle(const float s[4]);  // the same, in double where it may

static int remplit_table() {
  VERIFIE(nbr >= 1 && nbr <= nbr_max && nbr_max * nbr_max <= NB_FACETTES);
  int count = 0;
  for (int i = 1; i <= nbr; i++)
    for (int j = 1; j <= nbr; j++) {
      tab[count].i = static_cast<unsigned char>(i);
      tab[count].j = static_cast<unsigned char>(j);
      float s[4];
      sommes(i, j, s);
      if (eval_erreur == 0) {
        tab[count].x = cle(s);
        count++;
      } else {
        init_erreur();
      }
    }
  return count;
}

// Raw point of grid point (i, j) projected; false when it has no value.
static bool coin(int i, int j, int* p) {
  float px, py, pz;
  if (sommets_reutilises != SOMMETS_EVALUES) {
    const sommet& s = grille[i][j];
    if (s.faute)
      return false;
    px = s.x, py = s.y, pz = s.z;
  } else {
    setvar('t', t_de(j));
    setvar('u', u_de(i));
    px = calcul(fx);
    py = calcul(fy);
    pz = calcul(fz);
    if (eval_erreur != 0)
      return false;
  }
  p[0] = xecran(px, py);
  p[1] = yecran(px, py, pz);
  return true;
}

// A facet partly outside the window is squashed against the inner area.
static void serre(int* p) {
  const elem& b = bt[B_TRACE];
  if (p[0] < b.x1 + 7) p[0] = b.x1 + 7;
  if (p[0] > b.x2 - 7) p[0] = b.x2 - 7;
  if (p[1] > b.y2 - 7) p[1] = b.y2 - 7;
  if (p[1] < b.y1 + 27) p[1] = b.y1 + 27;
}

static long double teinte_reelle(long double somme_coin) { return somme_coin * 3.33 + 5.0f; }

// The shades of the ramp are 5..15.
static int teinte_bornee(long c) { return c < 5 ? 5 : c > 15 ? 15 : static_cast<int>(c); }

static int teinte_de_reelle(long double c) { return teinte_bornee(tronque(c, 0, 32767)); }

static int teinte(int i, int j) {
  if (sommets_reutilises == SOMMETS_PROJETES)
    return grille[i][j].teinte;
  return teinte_de_reelle(teinte_reelle(somme(i, j)));
}

// ---------------------------------------------------------------------------
// The projection in double
// ---------------------------------------------------------------------------

// Each function below gives what its long double form above gives, computed
// in double, or false when it cannot be sure of it (a sum that is not exact,
// a result next to a rounding boundary), the long double form then deciding.
// The error of a few roundings in double, with room to spare.
const double ERREUR_DOUBLE = 1.0 / (1LL << 48);

// What stays the same for a whole drawing: the spans of the box and of the
// window, 0 where one is not exact in double.
struct vue {
  double dx, dy, dz;  // xmax - xmin, ...
  double fx, fy;      // fen_x2 - fen_x1, fen_y2 - fen_y1
};

static double etendue(float bas, float haut) {
  double d = 0;
  return somme_exacte(haut, -static_cast<double>(bas), &d) ? d : 0;
}

static vue vue_de() {
  return {etendue(xmin, xmax), etendue(ymin, ymax), etendue(zmin, zmax), etendue(fen_x1, fen_x2),
          etendue(fen_y1, fen_y2)};
}

static float normalise_vite(float v, float bas, float haut, double d) {
  double a;
  float r;
  if (projection_double && d != 0 && somme_exacte(v, -static_cast<double>(bas), &a) &&
      float_sur(a / d, &r))
    return r;
  return normalise(v, bas, haut);
}

static float plan_x_vite(float px, float py) {
  double d;
  float r;
  if (projection_double && somme_exacte(py, -static_cast<double>(px), &d) &&
      float_sur(d * 0.866, &r))
    return r;
  return plan_x(px, py);
}

// Every step exact, the float of the same value.
static float plan_y_vite(float px, float py, float pz) {
  double s, t;
  if (projection_double && somme_exacte(px, py, &s) && (s / 2) * 2 == s &&
      somme_exacte(pz, -(s / 2), &t))
    return static_cast<float>(t);
  return plan_y(px, py, pz);
}

// The pixel c = base + q truncated, when the roundings of q and c cannot
// move it across an integer.
static bool pixel_sur(double q, double c, long* r) {
  return tronque_sur(c, (std::fabs(q) + std::fabs(c)) * ERREUR_DOUBLE, -32768, 32767, r);
}

static short colonne_vite(float vx, const vue& v) {
  long r;
  if (projection_double && v.fx != 0) {
    const elem& b = bt[B_TRACE];
    const double q = (b.x2 - b.x1 - 18) * (static_cast<double>(vx) - fen_x1) / v.fx;
    if (pixel_sur(q, q + (b.x1 + 9), &r))
      return static_cast<short>(r);
  }
  return tronque16(colonne(vx));
}

static short rangee_vite(float vy, const vue& v) {
  long r;
  if (projection_double && v.fy != 0) {
    const elem& b = bt[B_TRACE];
    const double q = (b.y2 - b.y1 - 38) * (static_cast<double>(vy) - fen_y1) / v.fy;
    if (pixel_sur(q, (b.y2 - 9) - q, &r))
      return static_cast<short>(r);
  }
  return tronque16(rangee(vy));
}

// The depth sum in single precision and the shade of grid point s.
static void somme_et_teinte(sommet& s, const vue& v) {
  const float n[3] = {normalise_vite(s.x, xmin, xmax, v.dx), normalise_vite(s.y, ymin, ymax, v.dy),
                      normalise_vite(s.z, zmin, zmax, v.dz)};
  double t2, t;
  long c;
  if (projection_double && somme_exacte(n[0], n[1], &t2) && somme_exacte(t2, n[2], &t)) {
    const double m = t * 3.33, e = m + 5.0f;
    if (tronque_sur(e, (std::fabs(m) + std::fabs(e)) * ERREUR_DOUBLE, 0, 32767, &c)) {
      s.somme = static_cast<float>(t);
      s.teinte = static_cast<unsigned char>(teinte_bornee(c));
      return;
    }
  }
  const long double tl = static_cast<long double>(n[0]) + n[1] + n[2];
  s.somme = static_cast<float>(tl);
  s.teinte = static_cast<unsigned char>(teinte_de_reelle(teinte_reelle(tl)));
}

static unsigned short cle(const float s[4]) {
  double a, b, t;
  long r;
  if (projection_double && somme_exacte(s[0], s[1], &a) && somme_exacte(a, s[2], &b) &&
      somme_exacte(b, s[3], &t)) {
    const double k = t * 65500 / 12;
    if (tronque_sur(k, std::fabs(k) * ERREUR_DOUBLE, 0, 65535, &r))
      return static_cast<unsigned short>(r);
  }
  return static_cast<unsigned short>(tronque(cle_reelle(s), 0, 65535));
}

// Pixel, depth sum and shade of every grid point with a value, once the
// window and the box are final.
static void projette_grille() {
  const vue v = vue_de();
  for (int i = 0; i <= nbr; i++)
    for (int j = 0; j <= nbr; j++) {
      sommet& s = grille[i][j];
      if (s.faute)
        continue;
      somme_et_teinte(s, v);
      int p[2] = {colonne_vite(plan_x_vite(s.x, s.y), v),
                  rangee_vite(plan_y_vite(s.x, s.y, s.z), v)};
      serre(p);
      s.ex = static_cast<short>(p[0]);
      s.ey = static_cast<short>(p[1]);
    }
}

// The four corners of facet (i, j), clamped, in the order of its outline;
// false when one has no value.
static bool coins(int i, int j, int* poly) {
  if (sommets_reutilises == SOMMETS_PROJETES) {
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
  if (!coin(i, j, poly) || !coin(i - 1, j - 1, poly + 4) || !coin(i - 1, j, poly + 2) ||
      !coin(i, j - 1, poly + 6))
    return false;
  for (int c = 0; c < 4; c++)
    serre(poly + 2 * c);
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
  int color = teinte(i, j);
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
  if (sommets_reutilises != SOMMETS_EVALUES)
    evalue_grille();
  if (sommets_reutilises == SOMMETS_PROJETES)
    projette_grille();
  int count = remplit_table();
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
struct boite {
  float x1, x2, y1, y2, z1, z2;
};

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
  chaine textes[3];
  construit_surface(fx_texte, fy_texte, fz_texte, textes);
  const boite avant = {xmin, xmax, ymin, ymax, zmin, zmax};
  cadre c = {MAX, MIN, MAX, MIN};
  // Up to 32767 divisions a side come from a library: long enough to cancel.
  etiquette(B_QUITTER, "Annuler");
  restore(bt, B_QUITTER);
  int fini = balaye(pas, &c);
  if (!fini)
    change(bt, B_QUITTER);
  etiquette(B_QUITTER, "Quitter");
  restore(bt, B_QUITTER);
  detruit_surface();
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
