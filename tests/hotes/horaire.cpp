// The replay's timing over simulated polls: which command is taken at which
// poll under the hold, the stillness, the ceiling and `wait`; and what taking
// a command does to the mouse and the key queue.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "plateforme/hote.h"
#include "hotes/script/script.h"
#include "plateforme/touches.h"
#include "tests/hotes/essai.h"

namespace {

using Horaire = Essai;

typedef std::vector<std::pair<unsigned long long, long>> prises; // (poll, command)

bool jamais(unsigned long long) { return false; }

// Replays texte over n polls; dessine(p) tells whether the program drew
// between poll p - 1 and poll p (poll 0 being the start), travaille(p)
// whether it worked at poll p.
prises deroule(const char* texte, bool (*dessine)(unsigned long long), unsigned long long n,
               unsigned long long tenue = TENUE, unsigned long long plafond = PLAFOND,
               bool (*travaille)(unsigned long long) = jamais) {
  script s;
  char erreur[200];
  if (script_lit(texte, std::string(texte).size(), s, erreur, sizeof erreur) != 0) {
    ADD_FAILURE() << texte << ": " << erreur;
    return {};
  }
  horaire h;
  unsigned long dessins = 0;
  horaire_debut(h, s, tenue, plafond, dessins);
  prises vu;
  for (unsigned long long p = 1; p <= n && !h.fini; p++) {
    if (dessine(p))
      dessins++;
    horaire_sonde(h, dessins, 0, travaille(p));
    for (long i; (i = horaire_prend(h)) >= 0;)
      vu.push_back({p, i});
  }
  return vu;
}

bool toujours(unsigned long long) { return true; }
bool jusqu_a_40(unsigned long long p) { return p <= 40; }
bool de_40_a_45(unsigned long long p) { return p >= 40 && p <= 45; }
bool une_sur_32(unsigned long long p) { return p % 32 == 0; }

TEST_F(Horaire, ReglesDeTemps) {
  struct {
    const char* quoi;
    const char* texte;
    bool (*dessine)(unsigned long long);
    unsigned long long tenue, plafond;
    prises attendu;  // the last one is the end of the script
    bool (*travaille)(unsigned long long) = jamais;
  } cas[] = {
      {"a still screen: H polls apart", "up\nup\n", jamais, 32, PLAFOND,
       {{32, 0}, {64, 1}, {96, 2}}},
      {"drawing at the start delays the first command", "up\n", jusqu_a_40, 32, PLAFOND,
       {{72, 0}, {104, 1}}},
      {"drawing after a command starts the count again", "up\nup\n", de_40_a_45, 32, PLAFOND,
       {{32, 0}, {77, 1}, {109, 2}}},
      {"a drawing every H polls is never still: the ceiling", "up\nup\n", une_sur_32, 32, 1000,
       {{1000, 0}, {2000, 1}, {3000, 2}}},
      {"a program that never stops drawing: the ceiling", "up\n", toujours, 32, 100,
       {{100, 0}, {200, 1}}},
      {"--hold sets H", "up\n", jamais, 3, PLAFOND, {{3, 0}, {6, 1}}},
      {"wait is exact whatever the screen", "wait 5\nup\nwait 0\nup\nwait 3\nup\n", toujours, 32,
       1000, {{5, 0}, {5, 1}, {8, 2}, {1008, 3}}},
      {"wait on a still screen is exact too", "up\nwait 3\nup\n", jamais, 32, PLAFOND,
       {{32, 0}, {35, 1}, {67, 2}}},
      {"waits add up; a last wait times the end", "up\nwait 2\nwait 3\nup\nwait 7\n", jamais, 32,
       PLAFOND, {{32, 0}, {37, 1}, {44, 2}}},
      {"wait 0 first: the first poll", "wait 0\nup\n", jamais, 32, PLAFOND, {{1, 0}, {33, 1}}},
      {"click is three steps, each held", "wait 4\nclick 1 2\n", jamais, 32, PLAFOND,
       {{4, 0}, {36, 1}, {68, 2}, {100, 3}}},
      {"an empty script still waits for stillness", "", jusqu_a_40, 32, PLAFOND, {{72, 0}}},
      {"work that draws nothing is not stillness either", "up\n", jamais, 32, PLAFOND,
       {{72, 0}, {104, 1}}, jusqu_a_40},
      {"work that never ends: the ceiling", "up\n", jamais, 32, 100, {{100, 0}, {200, 1}},
       toujours},
      {"a wait is exact while the program works", "wait 5\nup\n", jamais, 32, PLAFOND,
       {{5, 0}, {72, 1}}, jusqu_a_40},
  };
  for (auto& c : cas)
    EXPECT_EQ(deroule(c.texte, c.dessine, 10000, c.tenue, c.plafond, c.travaille), c.attendu)
        << c.quoi;
}

// Keys queued at once are read one a pass, with nothing drawn: the program
// reading them is not still, and the end waits for the last one read.
TEST_F(Horaire, UneToucheLueRompLeCalme) {
  script s;
  horaire h;
  horaire_debut(h, s, 32, PLAFOND, 0);
  unsigned long lus = 0;
  unsigned long long p = 1;
  for (; p <= 200; p++) {
    if (p % 4 == 0 && lus < 40)
      lus++;  // the 40th key is read at poll 160
    horaire_sonde(h, 0, lus, 0);
    if (horaire_prend(h) >= 0)
      break;
  }
  EXPECT_EQ(p, 192u) << "32 still polls after the last key read";
}

TEST_F(Horaire, RienNEstPrisApresLaFin) {
  script s;
  horaire h;
  horaire_debut(h, s, 1, PLAFOND, 0);
  horaire_sonde(h, 0, 0, 0);
  EXPECT_EQ(horaire_prend(h), 0) << "the end of an empty script";
  EXPECT_EQ(horaire_prend(h), -1);
  horaire_sonde(h, 0, 0, 0);
  EXPECT_EQ(horaire_prend(h), -1);
}

TEST_F(Horaire, LeDefautEstLeMillionDeSondes) {
  EXPECT_EQ(TENUE, 32u);
  EXPECT_EQ(PLAFOND, 1000000u);
  horaire h;
  EXPECT_EQ(h.plafond, PLAFOND);
}

// Taking a command changes the driver and the queue at once, before the
// poll that took it reads anything.
struct Application : Essai {
  script s;
  void lit(const char* texte) {
    char erreur[200];
    ASSERT_EQ(script_lit(texte, std::string(texte).size(), s, erreur, sizeof erreur), 0) << erreur;
  }
};

// A replayed extended key goes into a nearly full queue whole or not at all.
TEST_F(Application, UneToucheEtendueNeSeCoupePas) {
  lit("key F1 -\n");
  for (int i = 0; i < 1000; i++)
    clavier_pousse('a');
  getch();
  commande_applique(s.commandes[0]);
  std::string lu;
  while (!clavier_vide())
    lu += static_cast<char>(getch());
  EXPECT_EQ(lu.substr(lu.size() - 2), "a-") << "F1 dropped whole, the - kept";
  EXPECT_EQ(lu.find('\0'), std::string::npos);
}

TEST_F(Application, ClicEnTroisPas) {
  lit("click 700 -5 6\n");
  ASSERT_EQ(s.commandes.size(), 3u);
  commande_applique(s.commandes[0]);
  EXPECT_EQ(souris_x(), 639) << "moved within the driver's range";
  EXPECT_EQ(souris_y(), 0);
  EXPECT_EQ(souris_boutons(), 0) << "the move alone presses nothing";
  commande_applique(s.commandes[1]);
  EXPECT_EQ(souris_boutons(), 6);
  commande_applique(s.commandes[2]);
  EXPECT_EQ(souris_boutons(), 0);
  EXPECT_EQ(souris_x(), 639) << "the release stays where it was";
}

TEST_F(Application, KeyEtTypeRemplissentLaFileDUnCoup) {
  lit("key a ENTER ALT-X\ntype \xc3\xa9 b\n");
  commande_applique(s.commandes[0]);
  const int attendus[] = {'a', TOUCHE_ENTREE, TOUCHE_ETENDUE, SCAN_ALT_X};
  for (int c : attendus) {
    ASSERT_FALSE(clavier_vide());
    EXPECT_EQ(getch(), c);
  }
  EXPECT_TRUE(clavier_vide());
  commande_applique(s.commandes[1]);
  for (int c : {0x82, 0x20, 0x62})
    EXPECT_EQ(getch(), c);
  EXPECT_TRUE(clavier_vide());
}

TEST_F(Application, UnInstantaneNeToucheNiSourisNiFile) {
  lit("snap x.png\n");
  commande_applique(s.commandes[0]);
  EXPECT_TRUE(clavier_vide());
  EXPECT_EQ(souris_x(), 320);
}

}  // namespace
