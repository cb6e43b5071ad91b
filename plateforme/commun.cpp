// Helpers every module shares: the one saturating conversion of a floating
// value to an integer, and the bounded string copies, so that no input can
// reach an undefined conversion or write past a buffer.
#include "plateforme/hote.h"

#include <cfloat>  // FLT_MAX
#include <cmath>   // isnan, trunc
#include <cstdio>  // fprintf
#include <cstdlib> // abort
#include <cstring> // memmove, strlen

#include "plateforme/interne.h"

// Beyond 2^53, and NaN. Compared after truncation: an integral value below
// the limit converts back exactly, even where the limit itself does not fit
// a long double.
long tronque_loin(long double v, long bas, long haut) {
  if (std::isnan(v))
    return bas <= 0 && 0 <= haut ? 0 : bas;
  long double t = std::trunc(v);
  if (t <= static_cast<long double>(bas))
    return bas;
  if (t >= static_cast<long double>(haut))
    return haut;
  return static_cast<long>(t);
}

// A null source copies as the empty text; a zero size writes nothing.
void copie(char* dst, const char* src, size_t taille) {
  if (taille == 0)
    return;
  size_t n = 0;
  if (src != nullptr)
    while (n + 1 < taille && src[n] != 0)
      n++;
  std::memmove(dst, src != nullptr ? src : "", n);
  dst[n] = 0;
}

// A dst with no zero within taille bytes is cut to taille-1 bytes first.
void ajoute(char* dst, const char* src, size_t taille) {
  if (taille == 0)
    return;
  size_t l = 0;
  while (l < taille && dst[l] != 0)
    l++;
  if (l == taille) {
    dst[taille - 1] = 0;
    return;
  }
  copie(dst + l, src, taille - l);
}

void verifie_echec(const char* condition, const char* fichier, int ligne) {
  fprintf(stderr, "%s:%d: invariant broken: %s\n", fichier, ligne, condition);
  abort();
}

void termine(int statut) { hote_fin(nullptr, statut); }

int au_travail = 0;

void travail_debut() { au_travail = 1; }
void travail_fin() { au_travail = 0; }

void couche_remet() {
  graphe_remet();
  texte_remet();
  souris_remet();
  clavier_remet();
  ecran_dessins = 0;
  sondes = 0;
  au_travail = 0;
}

float en_float(double v) {
  if (std::isnan(v))
    return 0;
  if (v >= static_cast<double>(FLT_MAX))
    return FLT_MAX;
  if (v <= -static_cast<double>(FLT_MAX))
    return -FLT_MAX;
  return static_cast<float>(v);
}

long long plancher(long long a, long long b) {
  return a / b - (a % b != 0 && (a < 0) != (b < 0) ? 1 : 0);
}
