// The key queue: codes in order, the test that is a poll and never blocks,
// the read that polls until a code waits, and the full queue.
#include <gtest/gtest.h>

#include <string>

#include "plateforme/hote.h"
#include "plateforme/touches.h"
#include "tests/hotes/essai.h"

namespace {

using Clavier = Essai;

TEST_F(Clavier, LesCodesSortentDansLOrdre) {
  const unsigned char codes[] = {'a', TOUCHE_ETENDUE, SCAN_HAUT, TOUCHE_ENTREE, 0x82, 255, 0};
  for (unsigned char c : codes)
    clavier_pousse(c);
  for (unsigned char c : codes)
    EXPECT_EQ(getch(), c);
  EXPECT_TRUE(clavier_vide());
}

TEST_F(Clavier, KbhitEstUneSondeQuiNeBloquePas) {
  unsigned long avant = sondes_hote, avant_sondes = sondes;
  EXPECT_EQ(kbhit(), 0);
  EXPECT_EQ(sondes_hote, avant + 1);
  EXPECT_EQ(sondes, avant_sondes + 1);
  clavier_pousse('x');
  EXPECT_NE(kbhit(), 0);
  EXPECT_NE(kbhit(), 0) << "testing does not take the code";
  EXPECT_EQ(getch(), 'x');
}

TEST_F(Clavier, UneToucheDonneeParLHoteEstVueALaMemeSonde) {
  a_la_sonde = [] { clavier_pousse('k'); };
  EXPECT_NE(kbhit(), 0);
}

TEST_F(Clavier, GetchSondeJusquAUnCode) {
  unsigned long debut = sondes_hote;
  a_la_sonde = [debut] {
    if (sondes_hote == debut + 3)
      clavier_pousse('z');
  };
  EXPECT_EQ(getch(), 'z');
  EXPECT_EQ(sondes_hote, debut + 3);
  a_la_sonde = nullptr;
  clavier_pousse('y');
  EXPECT_EQ(getch(), 'y');
  EXPECT_EQ(sondes_hote, debut + 3) << "a waiting code is read without a poll";
}

TEST_F(Clavier, UneFilePleineLaissePerdreLesCodesNouveaux) {
  for (int i = 0; i < 1000; i++)
    clavier_pousse(static_cast<unsigned char>(i));
  int n = 0;
  while (!clavier_vide()) {
    ASSERT_EQ(getch(), n & 255) << "code " << n;
    n++;
  }
  EXPECT_GE(n, 256) << "the queue holds a few hundred codes";
  EXPECT_LT(n, 1000);
  clavier_pousse('a');
  EXPECT_EQ(getch(), 'a') << "emptied, it takes codes again";
}

// With one place left, an extended key is dropped whole: its 0 alone would
// make the next plain code (a "-", 0x2D) read as the scan code of Alt+X.
TEST_F(Clavier, UneToucheEtendueEntreEntiereOuPasDuTout) {
  const unsigned char f1[] = {TOUCHE_ETENDUE, SCAN_F1};
  for (int places : {1, 2}) {
    for (int i = 0; i < 1000; i++)
      clavier_pousse('a');
    for (int i = 0; i < places; i++)
      getch();
    clavier_pousse_touche(f1, 2);
    clavier_pousse('-');
    std::string lu;
    while (!clavier_vide())
      lu += static_cast<char>(getch());
    // One place: F1 is dropped, the "-" comes as a plain code. Two: F1 whole.
    std::string fin = places == 1 ? std::string("a-") : std::string("a\0\x3B", 3);
    EXPECT_EQ(lu.substr(lu.size() - fin.size()), fin) << places << " place(s) left";
    EXPECT_EQ(lu.find('\0') == std::string::npos, places == 1) << places << " place(s) left";
  }
}

}  // namespace
