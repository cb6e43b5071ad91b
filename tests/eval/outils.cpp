// The engine's test helpers: writing a tree as text, parsing from a copy.
#include "tests/eval/outils.h"

#include <cstdio>  // snprintf
#include <cstring> // strncpy

std::string ecrit(const noeud* f) {
  if (f == nullptr)
    return "_";
  switch (f->nat) {
  case OPERATEUR:
    return std::string("[") + oper[f->num] + " " + ecrit(f->fils1) + " " +
           ecrit(f->fils2) + "]";
  case APPEL:
    return std::string(fonc[f->num]) + "(" + ecrit(f->fils1) + ")";
  case CONSTANTE: {
    char t[32];
    snprintf(t, sizeof t, "%g", static_cast<double>(f->val));
    return t;
  }
  case VARIABLE:
    return std::string(1, static_cast<char>(f->num));
  default:
    return "?";
  }
}

arbre::arbre(const char* formule) {
  texte = new char[80]();
  strncpy(texte, formule, 79);
  racine = construit(texte);
  erreur = eval_erreur;
}
