// The engine's globals and tables, the variables, and the two ways a fault
// reaches the flag from outside the evaluation: the floating-point signal
// and the math library's error hook.
#include <csignal> // signal, SIGFPE

#include "eval/eval.h"

noeud* fx = nullptr;
noeud* fy = nullptr;
noeud* fz = nullptr;

// ORDER OPER
const char oper[6] = "+-/*^";
// ORDER FONC
const char* const fonc[nbrfonc] = {
  "COS", "SIN", "TAN", "ACOS", "ASIN", "ATAN", "CH", "SH", "TH",
  "FLOOR", "CEIL", "ABS", "SQRT", "EXP", "LN", "LOG", "PTR",
};

float vartab[26];
int eval_erreur = 0;

void init(noeud* p) {
  p->nat = NON_REMPLI;
  p->num = 0;
  p->fils1 = nullptr;
  p->fils2 = nullptr;
}

void detruit(noeud* f) {
  if (f == nullptr)
    return;
  detruit(f->fils1);
  detruit(f->fils2);
  oublie_arbre(f);
  delete f;
}

// Only raise(SIGFPE) or kill reach it: the engine leaves the floating-point
// traps off and tests each node instead, since returning from a trap would
// run the faulting instruction again.
void Catcher(int) {
  eval_erreur = 1;
  signal(SIGFPE, Catcher);
}

int matherr(exception*) {
  eval_erreur = 1;
  return 1;
}
