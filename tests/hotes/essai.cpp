// A host with no screen: polls are counted and handed to the test.
#include "tests/hotes/essai.h"

#include <cstdio>
#include <cstdlib>

#include "plateforme/hote.h"

std::function<void()> a_la_sonde;
unsigned long sondes_hote = 0;

void hote_debut(int, char**) {}
void hote_ouvre() {}
void hote_ferme() {}
void hote_fin(const char* message, int statut) {
  if (message != nullptr)
    fprintf(stderr, "%s\n", message);
  exit(statut);
}

void hote_sonde() {
  sondes_hote++;
  if (a_la_sonde)
    a_la_sonde();
}
