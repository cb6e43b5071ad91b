// The host the unit tests of the stand-in layer run on: it counts the polls
// and, at each one, runs what the test asks for. Every test of this binary
// starts from the fixture Essai: the layer and this host at rest.
#pragma once

#include <functional>

#include "tests/couche.h"

extern std::function<void()> a_la_sonde; // run at every poll, when set
extern unsigned long sondes_hote;        // calls of hote_sonde so far

struct Essai : Couche {
  void SetUp() override {
    Couche::SetUp();
    a_la_sonde = nullptr;
    sondes_hote = 0;
  }
};
