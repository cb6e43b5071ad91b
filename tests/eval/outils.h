// What the engine's tests share: the tree written as text, and a fixture that
// gives every test the layer as at start, clear variables and a clear flag.
#pragma once

#include <string>

#include <gtest/gtest.h>

#include "eval/eval.h"
#include "tests/couche.h"

// [op left right], NAME(argument), a constant as %g, a variable's letter,
// ? for an unfilled node, _ for a missing child.
std::string ecrit(const noeud* f);

// The tree of a formula, parsed from an 80-byte copy as the plotting code
// does; the copy is on the heap so that AddressSanitizer sees any overrun.
struct arbre {
  char* texte;       // the copy, as construit left it
  noeud* racine;
  int erreur;        // the flag right after the parse
  explicit arbre(const char* formule);
  ~arbre() {
    detruit(racine);
    delete[] texte;
  }
  arbre(const arbre&) = delete;
  arbre& operator=(const arbre&) = delete;
};

class Moteur : public Couche {
 protected:
  void SetUp() override {
    Couche::SetUp();
    for (float& v : vartab)
      v = 0;
    init_erreur();
  }
};
