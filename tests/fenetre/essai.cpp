// The host of the button tests: at rest it does nothing; once a test sets
// sondes_restantes, it notes one pixel at the first poll and releases the
// mouse button after that many polls.
#include "tests/fenetre/essai.h"

#include "plateforme/hote.h"

int sondes_restantes = -1;
int vu_pendant = -1;
int regard_x = 0, regard_y = 0;

void hote_sonde() {
  if (sondes_restantes < 0)
    return;
  if (vu_pendant < 0)
    vu_pendant = ecran[regard_y][regard_x];
  if (sondes_restantes-- == 0)
    souris_presse(0);
}
