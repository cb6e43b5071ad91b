// Graphics start-up: the driver and the ten stroked fonts are handed over from
// memory, then the device enters its 640 x 480 mode in 16 colours.
#include "lbfonct/lbfonct.h"

#include "plateforme/plateforme.h"

void graphique() {
  if (registerfarbgidriver(pilote_egavga) < 0)
    termine(1);
  for (const unsigned char* police : polices_traits)
    if (registerfarbgifont(police) < 0)
      termine(1);
  int pilote = 0, mode = 0; // the driver detects its own mode
  initgraph(&pilote, &mode, "");
}
