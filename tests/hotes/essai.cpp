// A host with no screen: polls are counted and handed to the test.
#include "tests/hotes/essai.h"

#include "plateforme/hote.h"

std::function<void()> a_la_sonde;
unsigned long sondes_hote = 0;

void hote_sonde() {
  sondes_hote++;
  if (a_la_sonde)
    a_la_sonde();
}
