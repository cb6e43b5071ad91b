// The fuzz target of the expression engine: any bytes, cut to a formula of at
// most 79 characters in an 80-byte buffer, are parsed and the tree evaluated
// for a few parameter values. A broken promise of the engine aborts.
#include <cstddef> // size_t
#include <cstdint> // uint8_t
#include <cstdlib> // abort
#include <cstring> // memcpy

#include "eval/eval.h"

// Values of T and U: ordinary, zero, large, and subnormal.
static const float valeurs[][2] = {
  {0, 0}, {1.5f, -2}, {-3, 0.25f}, {1e30f, -1e-30f}, {1e-40f, 7},
};

// A tree from a clean parse holds only complete nodes.
static bool complet(const noeud* f) {
  switch (f->nat) {
  case OPERATEUR:
    return f->num < 5 && f->fils1 && f->fils2 && complet(f->fils1) && complet(f->fils2);
  case APPEL:
    return f->num < nbrfonc && f->fils1 && !f->fils2 && complet(f->fils1);
  case CONSTANTE:
    return !f->fils1 && !f->fils2;
  case VARIABLE:
    return f->num >= 'A' && f->num <= 'Z' && !f->fils1 && !f->fils2;
  default:
    return false;
  }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  char* texte = new char[80]();
  memcpy(texte, data, size < 79 ? size : 79);
  noeud* f = construit(texte);
  int erreur = eval_erreur;
  if (f == nullptr || (erreur != 0 && erreur != 1) || texte[79] != 0)
    abort();
  if (erreur == 0 && !complet(f))
    abort();
  for (const float* v : valeurs) {
    setvar('T', v[0]);
    setvar('U', v[1]);
    init_erreur();
    float v_arbre = calcul_arbre(f);
    int e_arbre = eval_erreur;
    init_erreur();
    float v_plat = calcul(f);
    // A failed parse must draw nothing.
    if (erreur != 0 && eval_erreur == 0)
      abort();
    // The flat layout computes what the walk computes, to the bit.
    if (eval_erreur != e_arbre || (e_arbre == 0 && memcmp(&v_arbre, &v_plat, sizeof v_plat) != 0))
      abort();
  }
  detruit(f);
  delete[] texte;
  return 0;
}
