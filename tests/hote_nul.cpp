// A host with no screen and no input, for unit tests of code that never waits.
#include <cstdio>
#include <cstdlib>

#include "plateforme/hote.h"

void hote_debut(int, char**) {}
void hote_ouvre() {}
void hote_ferme() {}
void hote_fin(const char* message, int statut) {
  if (message != nullptr)
    fprintf(stderr, "%s\n", message);
  exit(statut);
}
void hote_sonde() {}
