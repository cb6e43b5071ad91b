// The oracle of the surface tests (reference.h): each quantity in long
// double, as the program's expressions read, with nothing computed once for
// several uses.
#include "tests/app/reference.h"

#include <cstring>

#include "app/vlt14.h"
#include "eval/eval.h"
#include "fenetre/fenetre.h"
#include "lbfonct/lbfonct.h"

namespace {

typedef long double ld;

// The texts and the functions built from them stay together; each construit_formules must be
// matched by one detruit_formules.
struct formules {
  chaine texte[3];
  fonction f[3];
};

void construit_formules(formules& s, const char* const t[3]) {
  for (int k = 0; k < 3; k++) {
    // A text no longer than the prefix gives an empty formula, so the pointer never moves past the
    // terminator.
    copie(s.texte[k], strlen(t[k]) > PREFIXE_3D ? t[k] + PREFIXE_3D : "", sizeof(chaine));
    s.f[k] = construit(s.texte[k]);
  }
}

void detruit_formules(formules& s) {
  for (fonction f : s.f)
    detruit(f);
}

struct sommet_ref {
  float x, y, z;
  bool faute;
};

// The error state is cleared before, so that an earlier failure is not charged to this point, and
// after, so that this one does not leak out. One failing coordinate is enough to set faute.
sommet_ref evalue(const formules& s, int i, int j) {
  init_erreur();
  setvar('t', t_de(j));
  setvar('u', u_de(i));
  sommet_ref p;
  p.x = calcul(s.f[0]);
  p.y = calcul(s.f[1]);
  p.z = calcul(s.f[2]);
  p.faute = eval_erreur != 0;
  init_erreur();
  return p;
}

// Maps bas to 0 and haut to 1, which must differ: 1 in the range -1 to 3 gives 0.5. Only the
// result is rounded to float.
float norme(float v, float bas, float haut) {
  return static_cast<float>((static_cast<ld>(v) - bas) / (static_cast<ld>(haut) - bas));
}

ld somme(const sommet_ref& p) {
  return static_cast<ld>(norme(p.x, xmin, xmax)) + norme(p.y, ymin, ymax) +
         norme(p.z, zmin, zmax);
}

float plan_x(float px, float py) { return static_cast<float>((static_cast<ld>(py) - px) * 0.866); }

// With px = 1, py = 3 and pz = 5 this gives 5 - 4 / 2 = 3.
float plan_y(float px, float py, float pz) {
  return static_cast<float>(pz - (static_cast<ld>(px) + py) / 2.0f);
}

// The pixel, clamped to the plot area less 7 pixels at the sides and the
// bottom, 27 at the top.
void pixel(const sommet_ref& p, int* xy) {
  const elem& b = bt[B_TRACE];
  const ld vx = plan_x(p.x, p.y), vy = plan_y(p.x, p.y, p.z);
  // fen_x1 falls on b.x1 + 9 and fen_x2 on b.x2 - 9. Rows run the other way: fen_y1 falls on b.y2
  // - 9, fen_y2 on b.y1 + 29.
  int c = tronque16((b.x2 - b.x1 - 18) * (vx - fen_x1) / (static_cast<ld>(fen_x2) - fen_x1) +
                    (b.x1 + 9));
  int r = tronque16((b.y2 - 9) -
                    (b.y2 - b.y1 - 38) * (vy - fen_y1) / (static_cast<ld>(fen_y2) - fen_y1));
  c = c < b.x1 + 7 ? b.x1 + 7 : c > b.x2 - 7 ? b.x2 - 7 : c;
  r = r > b.y2 - 7 ? b.y2 - 7 : r < b.y1 + 27 ? b.y1 + 27 : r;
  xy[0] = c;
  xy[1] = r;
}

int teinte(const sommet_ref& p) {
  // For a point inside the box the sum runs from 0 to 3, hence 5 to 14.99 before tronque; the
  // clamp below holds points outside it.
  const long t = tronque(somme(p) * 3.33 + 5.0f, 0, 32767);
  return t < 5 ? 5 : t > 15 ? 15 : static_cast<int>(t);
}

// Grid sommet_ref (i, j): evaluated now, or read from the grid evaluated once.
struct grille {
  const formules* s;
  bool reevalue;
  sommet_ref p[nbr_max + 1][nbr_max + 1];
  sommet_ref operator()(int i, int j) const { return reevalue ? evalue(*s, i, j) : p[i][j]; }
};

// The corners of facet (i, j) in the order of its outline; false when one
// has no value.
bool coins(const grille& g, int i, int j, sommet_ref c[4]) {
  // Needs i and j of at least 1. Neighbours in c share an edge of the facet, and c[0] is the
  // corner that gives the colour.
  c[0] = g(i, j);
  c[1] = g(i - 1, j);
  c[2] = g(i - 1, j - 1);
  c[3] = g(i, j - 1);
  return !c[0].faute && !c[1].faute && !c[2].faute && !c[3].faute;
}

} // namespace

void dessine_reference(const char* tx, const char* ty, const char* tz, bool reevalue) {
  const char* const t[3] = {tx, ty, tz};
  formules s;
  construit_formules(s, t);
  // Static keeps the large table off the stack; the pointer, the flag and the cells in use are set
  // again on each call.
  static grille g;
  g.s = &s;
  g.reevalue = reevalue;
  for (int i = 0; i <= nbr; i++)
    for (int j = 0; j <= nbr; j++)
      g.p[i][j] = evalue(s, i, j);
  restore(bt, B_TRACE);
  std::memset(tab, 0, sizeof tab);
  xs = ys = 0;
  int n = 0;
  for (int i = 1; i <= nbr; i++)
    for (int j = 1; j <= nbr; j++) {
      // Written before the corners are checked: a facet without a value leaves n alone, so the
      // next one takes over its slot.
      tab[n].i = static_cast<unsigned char>(i);
      tab[n].j = static_cast<unsigned char>(j);
      sommet_ref c[4];
      if (!coins(g, i, j, c))
        continue;
      // Four sums of 0 to 3 scale to 0 to 65500: four of 1.5 give 6 * 65500 / 12 = 32750. Each sum
      // is rounded to float before the addition.
      const ld cle = (static_cast<ld>(static_cast<float>(somme(c[0]))) +
                      static_cast<float>(somme(c[1])) + static_cast<float>(somme(c[2])) +
                      static_cast<float>(somme(c[3]))) *
                     65500 / 12;
      tab[n].x = static_cast<unsigned short>(tronque(cle, 0, 65535));
      n++;
    }
  // The upper bound is inclusive and unsigned, so n = 0 must not reach it.
  if (dessin != FIL_DE_FER && n >= 2)
    sort(0, static_cast<unsigned>(n - 1));
  for (int k = 0; k < n; k++) {
    sommet_ref c[4];
    if (!coins(g, tab[k].i, tab[k].j, c))
      continue;
    int poly[10];
    for (int m = 0; m < 4; m++)
      pixel(c[m], poly + 2 * m);
    const int color = teinte(c[0]);
    setcolor(contour(color, dessin));
    cache_souris();
    if (dessin == FIL_DE_FER) {
      // drawpoly does not close an outline, so the first corner is repeated as a fifth point;
      // fillpoly closes its own.
      poly[8] = poly[0];
      poly[9] = poly[1];
      drawpoly(5, poly);
    } else {
      // Filling with noir lets a facet cover what was drawn before it, leaving its outline
      // visible.
      setfillstyle(SOLID_FILL, dessin == FACES_CACHEES ? noir : color);
      fillpoly(4, poly);
    }
    montre_souris();
  }
  detruit_formules(s);
}

static void etend(float v, float& bas, float& haut) {
  // Two separate tests, since a first sample may have to set both bounds.
  if (v < bas)
    bas = v;
  if (v > haut)
    haut = v;
}

// The samples by running sums of pas steps, as autoz takes them: an error in
// x or y drops the sample, one in z alone keeps its plane X.
cadre_ref cadre_reference(const char* tx, const char* ty, const char* tz) {
  const char* const t[3] = {tx, ty, tz};
  formules s;
  construit_formules(s, t);
  // Lows start at MAX and highs at MIN; if no sample has a value, they are returned as they are.
  cadre_ref c = {{MAX, MIN, MAX, MIN, MAX, MIN}, MAX, MAX, MIN, MIN};
  const ld pas_t = (static_cast<ld>(t_max) - t_min) / pas;
  const ld pas_u = (static_cast<ld>(u_max) - u_min) / pas;
  init_erreur();
  for (float vt = t_min; vt <= t_max;) {
    for (float vu = u_min; vu <= u_max;) {
      setvar('t', vt);
      setvar('u', vu);
      const float vx = calcul(s.f[0]), vy = calcul(s.f[1]);
      if (eval_erreur == 0) {
        // Plane X needs only x and y, while plane Y and the box wait for z, so the two may cover
        // different samples.
        etend(plan_x(vx, vy), c.x1, c.x2);
        const float vz = calcul(s.f[2]);
        if (eval_erreur == 0) {
          etend(plan_y(vx, vy, vz), c.y1, c.y2);
          etend(vx, c.boite[0], c.boite[1]);
          etend(vy, c.boite[2], c.boite[3]);
          etend(vz, c.boite[4], c.boite[5]);
        }
      }
      init_erreur();
      const float un = avance(vu, pas_u);
      // A step too small to change the float would loop for ever, so the loop ends after the
      // current sample.
      if (un == vu)
        break;
      vu = un;
    }
    const float tn = avance(vt, pas_t);
    if (tn == vt)
      break;
    vt = tn;
  }
  detruit_formules(s);
  return c;
}
