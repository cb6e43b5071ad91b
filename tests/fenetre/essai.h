// The host of the button tests: it holds a mouse button for a few polls and
// looks at one pixel while the button is held. Every test of this binary
// starts from the fixture Essai: the layer and this host at rest.
#pragma once

#include "tests/couche.h"

extern int sondes_restantes;   // polls before the mouse button is released; -1 at rest
extern int vu_pendant;         // pixel seen at the first poll, -1 until then
extern int regard_x, regard_y; // where that pixel is

struct Essai : Couche {
  void SetUp() override {
    Couche::SetUp();
    sondes_restantes = -1;
    vu_pendant = -1;
    regard_x = regard_y = 0;
  }
};
