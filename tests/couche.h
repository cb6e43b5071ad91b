// The fixture every test starts from: the whole stand-in layer as at process
// start (screen, palette, device and text state, mouse driver, key queue,
// counters), whatever the test before it left, so that tests pass in any
// order and in one process. A suite with more to reset derives from it and
// calls Couche::SetUp() first.
#pragma once

#include <gtest/gtest.h>

#include "plateforme/hote.h"

struct Couche : ::testing::Test {
  void SetUp() override { couche_remet(); }
};
