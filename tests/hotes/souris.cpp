// The mouse driver through its one call: reset, the show/hide counter, the
// range that confines the pointer, and the read that is a poll.
#include <gtest/gtest.h>

#include "plateforme/hote.h"
#include "tests/hotes/essai.h"

namespace {

// bx goes in as 0 and the registers come back by value, so a test can tell what the driver wrote
// from what it left. The casts keep the low 16 bits: -5 goes in as 0xFFFB.
regs_souris appel(unsigned short service, int cx = 0, int dx = 0) {
  regs_souris r = {service, 0, static_cast<unsigned short>(cx), static_cast<unsigned short>(dx)};
  int33(r);
  return r;
}

struct Souris : Essai {
  // souris_limites fills left, top, right, bottom, so entries 0 and 2 are the x range and 1 and 3
  // the y range.
  static void limites(int attendu[4]) { souris_limites(&attendu[0], &attendu[1], &attendu[2], &attendu[3]); }
};

TEST_F(Souris, LaRemiseAZeroCentreCacheEtRendToutLEcran) {
  appel(7, 100, 200);
  appel(8, 50, 60);
  appel(4, 150, 55);
  appel(1);
  ASSERT_TRUE(souris_visible());
  regs_souris r = appel(0);
  EXPECT_EQ(r.ax, 0xFFFF) << "driver present";
  EXPECT_EQ(r.bx, 3) << "three buttons";
  EXPECT_FALSE(souris_visible());
  EXPECT_EQ(souris_x(), 320);
  EXPECT_EQ(souris_y(), 240);
  int l[4];
  limites(l);
  EXPECT_EQ(l[0], 0);
  EXPECT_EQ(l[1], 0);
  EXPECT_EQ(l[2], 639);
  EXPECT_EQ(l[3], 479);
}

// '1' shows, '2' hides; the pointer starts hidden once.
TEST_F(Souris, MontrerEtCacherSeComptent) {
  // The results fit a counter that starts at -1, shows the pointer at 0 and climbs no higher:
  // "1221" goes 0, -1, -2, -1 and stays hidden, while "1111112" sits at 0 through six shows and
  // one hide is enough.
  struct {
    const char* suite;
    bool visible;
  } cas[] = {
      {"", false},    {"1", true},      {"11", true},       {"112", false},
      {"12", false},  {"121", true},    {"21", false},      {"211", true},
      {"1221", false}, {"12211", true}, {"1111112", false},
  };
  for (auto& c : cas) {
    appel(0);
    for (const char* p = c.suite; *p != 0; p++)
      appel(*p == '1' ? 1 : 2);
    EXPECT_EQ(souris_visible() != 0, c.visible) << "after \"" << c.suite << "\"";
  }
}

TEST_F(Souris, LaPlageConfineLePointeur) {
  struct {
    int x1, x2, y1, y2;  // as given to services 7 and 8, in any order
    int vers_x, vers_y;  // service 4
    int x, y;            // where the pointer ends
  } cas[] = {
      {0, 639, 0, 479, 100, 200, 100, 200},
      {0, 639, 0, 479, 1000, -5, 639, 0},
      {0, 639, 0, 479, -32768, 32767, 0, 479},
      {500, 100, 300, 200, 50, 250, 100, 250},
      {100, 500, 200, 300, 600, 100, 500, 200},
      {-10, 10, -20, -5, -50, 0, -10, -5},
      {7, 7, 9, 9, 0, 0, 7, 9},
  };
  for (auto& c : cas) {
    appel(0);
    appel(7, c.x1, c.x2);
    appel(8, c.y1, c.y2);
    // Ranges given backwards are put in order: 500, 100 confines x to 100..500, so a move to 50
    // stops at 100. Coordinates count as signed, which -32768 ending at 0 checks.
    appel(4, c.vers_x, c.vers_y);
    EXPECT_EQ(souris_x(), c.x) << c.x1 << ".." << c.x2 << " to " << c.vers_x;
    EXPECT_EQ(souris_y(), c.y) << c.y1 << ".." << c.y2 << " to " << c.vers_y;
    souris_pose(c.vers_x, c.vers_y);
    EXPECT_EQ(souris_x(), c.x) << "the host's moves are confined too";
    EXPECT_EQ(souris_y(), c.y);
  }
}

TEST_F(Souris, UnePlageNouvelleRameneLePointeurDedans) {
  // No move follows: setting a range alone pulls the pointer from the centre, 320, 240, to the
  // nearest edge, 400 in x and 100 in y.
  appel(7, 400, 600);
  EXPECT_EQ(souris_x(), 400);
  appel(8, 0, 100);
  EXPECT_EQ(souris_y(), 100);
  int l[4];
  limites(l);
  EXPECT_EQ(l[0], 400);
  EXPECT_EQ(l[2], 600);
}

// The host runs first, so what it feeds at this poll is what is read.
TEST_F(Souris, LaLectureEstUneSondeQuiSuitLHote) {
  // The range must reach below zero, or -50 would be confined to 0 before it is read.
  appel(7, -100, 100);
  a_la_sonde = [] {
    souris_pose(-50, 20);
    souris_presse(5);
  };
  unsigned long avant = sondes, avant_hote = sondes_hote;
  regs_souris r = appel(3);
  EXPECT_EQ(sondes, avant + 1);
  EXPECT_EQ(sondes_hote, avant_hote + 1);
  // cx is unsigned, so -50 arrives as 65486 and the cast brings the sign back.
  EXPECT_EQ(static_cast<short>(r.cx), -50);
  EXPECT_EQ(static_cast<short>(r.dx), 20);
  EXPECT_EQ(r.bx, 5);
}

TEST_F(Souris, OctetDesBoutons) {
  struct {
    // Only the low three bits are kept: 0xF9 is 1111 1001 in binary, which leaves 1.
    unsigned char presse, lu;
  } cas[] = {{0, 0}, {1, 1}, {2, 2}, {4, 4}, {3, 3}, {7, 7}, {0xF9, 1}};
  for (auto& c : cas) {
    souris_presse(c.presse);
    EXPECT_EQ(appel(3).bx, c.lu) << "pressed " << int(c.presse);
    EXPECT_EQ(souris_boutons(), c.lu);
  }
}

TEST_F(Souris, LesAutresServicesNeTouchentRien) {
  unsigned long avant = sondes_hote;
  for (int service : {5, 6, 9, 0x21, 0xFFFF}) {
    unsigned short s = static_cast<unsigned short>(service);
    // 0xFFFF is also what a reset returns in ax; bx still 0, not 3, shows that none took place.
    regs_souris r = appel(s, 11, 22);
    EXPECT_EQ(r.ax, s);
    EXPECT_EQ(r.bx, 0);
    EXPECT_EQ(r.cx, 11);
    EXPECT_EQ(r.dx, 22);
  }
  EXPECT_EQ(sondes_hote, avant) << "only service 3 polls";
  EXPECT_EQ(souris_x(), 320);
}

}  // namespace
