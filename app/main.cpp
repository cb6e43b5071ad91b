// The program's entry point: start-up in its fixed order, then the main loop.
// Each executable compiles this file with its own host.
#include <csignal> // signal, SIGFPE

#include "app/vlt14.h"
#include "eval/eval.h"
#include "fenetre/fenetre.h"
#include "lbfonct/lbfonct.h"
#include "plateforme/hote.h"

int main(int argc, char** argv) {
  hote_debut(argc, argv);
  signal(SIGFPE, Catcher);
  graphique();
  init_souris(0, 0, 639, 479);
  palette_16();
  initialise();
  montre_souris();
  affiche(bt);
  fenetre(-10, -10, 10, 10);
  for (unsigned char c = 'a'; c <= 'z'; c++)
    setvar(c, 0);
  boucle();
}
