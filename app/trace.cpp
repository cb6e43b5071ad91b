// Plane curves: the orthonormal reshaping of the window, the plot of x(t),
// y(t) with its fill-in after a gap, and the automatic framing of one
// direction of the window.
#include <cstring>

#include "app/vlt14.h"
#include "eval/eval.h"
#include "fenetre/fenetre.h"
#include "lbfonct/lbfonct.h"

void orthonorme(int redess) {
  long double dx = static_cast<long double>(fen_x2) - fen_x1;
  long double dy = static_cast<long double>(fen_y2) - fen_y1;
  if (dx != 1.35 * dy)
    redess = 1;
  // A window whose reshaping would leave the float range stays as it is.
  if (1.35 * dy > dx)
    pose_fenetre(static_cast<float>(1.35 * static_cast<long double>(fen_y1)), fen_y1,
                 static_cast<float>(1.35 * static_cast<long double>(fen_y2)), fen_y2);
  else
    pose_fenetre(fen_x1, static_cast<float>(fen_x1 / 1.35L), fen_x2,
                 static_cast<float>(fen_x2 / 1.35L));
  if (redess != 0) {
    MAJ_FEN(1);
    restore(bt, B_TRACE);
    dessine_axes();
  }
}

float avance(float v, long double pas_v) { return static_cast<float>(v + pas_v); }

void ordonne(float& bas, float& haut) {
  if (bas > haut) {
    float v = bas;
    bas = haut;
    haut = v;
    MAJ_TU(1);
  }
}

// Dots over the interval just passed, from t - h up to t, after a stretch
// where the curve had no value. A step too small to move tt ends the dots.
static void comble(float t) {
  long double h = (static_cast<long double>(t_max) - t_min) / pas;
  float tt = static_cast<float>(t - h);
  while (tt <= t) {
    setvar('t', tt);
    float px = calcul(fx);
    float py = calcul(fy);
    if (eval_erreur == 0)
      point(px, py);
    else
      init_erreur();
    float suivant = avance(tt, h / pas);
    if (suivant == tt)
      break;
    tt = suivant;
  }
}

void trace_2d(const char* fx_texte, const char* fy_texte) {
  travail_debut();
  if (bt[B_ORTHO].etat != 0)
    orthonorme(0);
  init_erreur();
  ordonne(t_min, t_max);
  chaine texte_x, texte_y;
  copie(texte_x, strlen(fx_texte) > PREFIXE_2D ? fx_texte + PREFIXE_2D : "", sizeof texte_x);
  copie(texte_y, strlen(fy_texte) > PREFIXE_2D ? fy_texte + PREFIXE_2D : "", sizeof texte_y);
  fx = construit(texte_x);
  fy = construit(texte_y);
  setvar('t', t_min);
  float old_pos_x = calcul(fx);
  float old_pos_y = calcul(fy);
  int old_pos = eval_erreur != 0;
  init_erreur();
  etiquette(B_QUITTER, "Annuler");
  restore(bt, B_QUITTER);
  setcolor(couleur_trace);
  // The texts now hold what the first parse rewrote.
  detruit(fx);
  detruit(fy);
  fx = construit(texte_x);
  fy = construit(texte_y);
  for (float t = t_min; t <= t_max;) {
    setvar('t', t);
    float pos_x = calcul(fx);
    float pos_y = calcul(fy);
    if (eval_erreur == 0) {
      if (old_pos == 0)
        ligne(old_pos_x, old_pos_y, pos_x, pos_y);
      else
        comble(t);
      old_pos_x = pos_x;
      old_pos_y = pos_y;
    }
    old_pos = eval_erreur != 0;
    init_erreur();
    if (num_bout(bt) == B_QUITTER) {
      change(bt, B_QUITTER);
      break;
    }
    t = avance(t, (static_cast<long double>(t_max) - t_min) / pas);
  }
  etiquette(B_QUITTER, "Quitter");
  restore(bt, B_QUITTER);
  detruit(fx);
  detruit(fy);
  travail_fin();
}

// One sampling pass of the framing: the smallest and largest values of f
// over t_min..t_max by steps of `pas_t`. A pass ends once the step no longer
// moves the single-precision t, so that a range of zero width or a step
// below t's precision still ends.
static void passe(fonction f, long double pas_t, float& mini, float& maxi) {
  for (float t = t_min; t <= t_max;) {
    setvar('t', t);
    float c = calcul(f);
    if (eval_erreur == 0) {
      if (c > maxi)
        maxi = c;
      if (c < mini)
        mini = c;
    } else {
      init_erreur();
    }
    float suivant = avance(t, pas_t);
    if (suivant == t)
      break;
    t = suivant;
  }
}

void autoxy(const char* f, int num, int axes) {
  if (strlen(f) <= PREFIXE_2D)
    return;
  travail_debut();
  init_erreur();
  chaine texte;
  copie(texte, f + PREFIXE_2D, sizeof texte);
  fonction fxy = construit(texte);
  float maxi = MIN, mini = MAX;
  int nb_pas = pas > 10000 ? pas : 10000;
  long double etendue = static_cast<long double>(t_max) - t_min;
  passe(fxy, etendue / nb_pas, mini, maxi);
  float maxi2 = MIN, mini2 = MAX;
  passe(fxy, 2 * etendue / nb_pas, mini2, maxi2);
  if (maxi != mini) {
    long double r = (static_cast<long double>(maxi2) - mini2) /
                    (static_cast<long double>(maxi) - mini);
    // Near a pole the largest values found depend on where the samples fall.
    if (r > 2 || r < 0.5) {
      maxi = 20;
      mini = -20;
    }
  }
  detruit(fxy);
  int redess;
  if (num == 0) {
    redess = fen_y1 != mini || fen_y2 != maxi;
    fenetre(fen_x1, mini, fen_x2, maxi);
  } else {
    redess = fen_x1 != mini || fen_x2 != maxi;
    fenetre(mini, fen_y1, maxi, fen_y2);
  }
  MAJ_FEN(1);
  if (axes != 0) {
    if (redess == 1)
      restore(bt, B_TRACE);
    dessine_axes();
  }
  travail_fin();
}
