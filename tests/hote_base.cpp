// What every test host shares: no window to open or close, no arguments, and
// an end that only says its message. Each test host adds its own hote_sonde.
#include <cstdio>
#include <cstdlib>

#include "plateforme/hote.h"

void hote_debut(int, char**) {}
void hote_ouvre() {}
void hote_ferme() {}
void hote_fichier_ecrit() {}
void hote_fin(const char* message, int statut) {
  if (message != nullptr)
    fprintf(stderr, "%s\n", message);
  exit(statut);
}
