// The host the unit tests of the stand-in layer run on: it counts the polls
// and, at each one, runs what the test asks for.
#pragma once

#include <functional>

extern std::function<void()> a_la_sonde; // run at every poll, when set
extern unsigned long sondes_hote;        // calls of hote_sonde so far
