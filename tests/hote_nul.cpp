// A host with no screen and no input, for unit tests of code that never waits.
#include "plateforme/hote.h"

void hote_debut(int, char**) {}
void hote_ouvre() {}
void hote_ferme() {}
void hote_sonde() {}
