// The host of the main module's tests: at rest it does nothing; given keys,
// it types them, then Enter, once the field being edited shows itself
// pressed (after the field has emptied the keyboard). Every test of this
// binary starts from the fixture Essai: the layer and this host at rest.
#pragma once

#include <string>

#include "tests/couche.h"

extern std::string a_taper; // keys of the case
extern int bouton_saisi;    // the field being edited
extern bool en_attente;     // the keys are still to be typed

struct Essai : Couche {
  void SetUp() override {
    Couche::SetUp();
    a_taper.clear();
    bouton_saisi = 0;
    en_attente = false;
  }
};
