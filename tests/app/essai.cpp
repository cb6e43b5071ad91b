// The host of the main module's tests: it types the keys a test gives into
// the field being edited, once, when that field shows itself pressed.
#include "tests/app/essai.h"

#include "fenetre/fenetre.h"
#include "plateforme/hote.h"

std::string a_taper;
int bouton_saisi = 0;
bool en_attente = false;

void hote_sonde() {
  if (!en_attente || bt[bouton_saisi].etat != 1)
    return;
  en_attente = false;
  for (unsigned char c : a_taper)
    clavier_pousse(c);
  clavier_pousse(13);
}
