// A host with no screen and no input, for unit tests of code that never waits.
#include "plateforme/hote.h"

void hote_sonde() {}
