// The library file: the new file's bytes, damaged and short files, the
// formats of the fields, a round trip, and a save that cannot be written.
#include <gtest/gtest.h>
#include <sys/stat.h>  // mkdir
#include <unistd.h>    // chdir

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "app/vlt14.h"
#include "tests/app/essai.h"

namespace {

std::string lit(const char* chemin) {
  std::ifstream f(chemin, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

void ecrit(const std::string& contenu) {
  std::ofstream(FICHIER_BIBLI, std::ios::binary) << contenu;
}

// One slot as the program writes it.
std::string emplacement(const char* n, const char* fx, const char* fy, const char* fz,
                        const char* nombres, int p, int d) {
  std::string s = std::string(n) + "\r\n" + fx + "\r\n" + fy + "\r\n" + fz + "\r\n" + nombres;
  return s + std::to_string(p) + "\r\n" + std::to_string(d) + "\r\n";
}

struct Bibli : Essai {
  char dossier[64] = "/tmp/volutra-bibli-XXXXXX";
  char ancien[4096];
  void SetUp() override {
    Essai::SetUp();
    ASSERT_NE(getcwd(ancien, sizeof ancien), nullptr);
    ASSERT_NE(mkdtemp(dossier), nullptr);
    ASSERT_EQ(chdir(dossier), 0);
  }
  void TearDown() override {
    ASSERT_EQ(chdir(ancien), 0);
    std::system((std::string("rm -rf ") + dossier).c_str());
  }
};

TEST_F(Bibli, NouveauFichier) {
  ASSERT_TRUE(charge_bibli());
  std::string un = emplacement("VIDE", "VIDE", "VIDE", "VIDE",
                               "0.000000\r\n0.000000\r\n0.000000\r\n0.000000\r\n"
                               "0.000000\r\n0.000000\r\n0.000000\r\n0.000000\r\n", 0, 0);
  std::string attendu;
  for (int k = 0; k < 15; k++)
    attendu += un;
  EXPECT_EQ(lit(FICHIER_BIBLI), attendu);
  EXPECT_EQ(PAS[14], 0);
  EXPECT_STREQ(nom[0], "VIDE");
}

TEST_F(Bibli, FichierVide) {
  ecrit("");
  ASSERT_TRUE(charge_bibli());
  for (int k = 0; k < 15; k++) {
    EXPECT_STREQ(zz[k], "VIDE");
    EXPECT_EQ(tmi[k], -10);
    EXPECT_EQ(yma[k], 10);
    EXPECT_EQ(PAS[k], 50);
    EXPECT_EQ(DESS[k], 0);
  }
}

TEST_F(Bibli, FichierCourtApresLaCinquiemeLigneDeLEmplacement3) {
  std::string s;
  for (int k = 0; k < 3; k++)
    s += emplacement("n", "x(t)=T", "y(t)=T", "VIDE",
                     "1.000000\r\n2.000000\r\n3.000000\r\n4.000000\r\n"
                     "5.000000\r\n6.000000\r\n7.000000\r\n8.000000\r\n", 9, 1);
  s += "trois\r\nx(t,u)=T\r\ny(t,u)=U\r\nz(t,u)=0\r\n-2.500000\r\n";
  ecrit(s);
  ASSERT_TRUE(charge_bibli());
  EXPECT_EQ(PAS[2], 9);
  EXPECT_STREQ(nom[3], "trois");
  EXPECT_STREQ(zz[3], "z(t,u)=0");
  EXPECT_EQ(tmi[3], -2.5f);
  EXPECT_EQ(tma[3], 10);
  EXPECT_EQ(PAS[3], 50);
  EXPECT_STREQ(nom[4], "VIDE");
  EXPECT_EQ(umi[14], -10);
}

TEST_F(Bibli, MotsSurUneLigneTropLongsOuNonNumeriques) {
  std::string long_mot(100, 'A');
  ecrit("a b c d 1 2 3 4 5 6 7 8 9 1\r\n" +                // slot 0 on one line
        long_mot + " x y z abc 2 3 4 5 6 7 8 99999 -99999\r\n"  // slot 1
        "n x y z 1.5e1 1e39 .5 -.25 +3 0.0000001 -0.0000001 7 12.7 x1\r\n");
  ASSERT_TRUE(charge_bibli());
  EXPECT_STREQ(nom[0], "a");
  EXPECT_EQ(yma[0], 8);
  EXPECT_EQ(DESS[0], 1);
  EXPECT_EQ(std::string(nom[1]), std::string(79, 'A')) << "first 79 kept";
  EXPECT_STREQ(xx[1], "x") << "the rest of the word skipped, fields in step";
  EXPECT_EQ(tmi[1], -10) << "a word where a number belongs";
  EXPECT_EQ(tma[1], 2);
  EXPECT_EQ(PAS[1], 32767) << "saturated";
  EXPECT_EQ(DESS[1], -32768);
  EXPECT_EQ(tmi[2], 15);
  EXPECT_EQ(umi[2], 0.5f);
  EXPECT_EQ(uma[2], -0.25f);
  EXPECT_EQ(xmi[2], 3);
  EXPECT_EQ(PAS[2], 12);
  EXPECT_EQ(DESS[2], 0) << "x1 is not a number";
  ASSERT_TRUE(sauve_bibli());
  std::string s = lit(FICHIER_BIBLI);
  EXPECT_NE(s.find("\r\n0.000000\r\n-0.000000\r\n7.000000\r\n"), std::string::npos);
  EXPECT_NE(s.find("\r\ninf\r\n"), std::string::npos) << "1e39 does not fit a float";
}

TEST_F(Bibli, AllerRetourDeChaqueChamp) {
  ecrit("");
  ASSERT_TRUE(charge_bibli());
  for (int k = 0; k < 15; k++) {
    snprintf(nom[k], sizeof nom[k], "nom%d\202", k);
    snprintf(xx[k], sizeof xx[k], "x(t)=T*%d", k);
    snprintf(yy[k], sizeof yy[k], "y(t)=COS(T)");
    snprintf(zz[k], sizeof zz[k], k % 2 ? "VIDE" : "z(t,u)=U");
    tmi[k] = -1.5f * static_cast<float>(k), tma[k] = 2.25f, umi[k] = -3, uma[k] = 1e6f;
    xmi[k] = -0.125f, xma[k] = 17.32f, ymi[k] = -10, yma[k] = 0.5f;
    PAS[k] = static_cast<short>(5 + k);
    DESS[k] = static_cast<short>(k % 3);
  }
  ASSERT_TRUE(sauve_bibli());
  std::string premier = lit(FICHIER_BIBLI);
  ASSERT_TRUE(charge_bibli());
  EXPECT_STREQ(nom[7], "nom7\202");
  EXPECT_STREQ(xx[3], "x(t)=T*3");
  EXPECT_STREQ(zz[1], "VIDE");
  EXPECT_EQ(tmi[4], -6);
  EXPECT_EQ(uma[9], 1e6f);
  EXPECT_EQ(xma[0], 17.32f);
  EXPECT_EQ(PAS[14], 19);
  EXPECT_EQ(DESS[14], 2);
  ASSERT_TRUE(sauve_bibli());
  EXPECT_EQ(lit(FICHIER_BIBLI), premier);
}

TEST_F(Bibli, LignesEnTropDisparaissent) {
  ecrit("");
  ASSERT_TRUE(charge_bibli());
  ASSERT_TRUE(sauve_bibli());
  std::string propre = lit(FICHIER_BIBLI);
  ecrit(propre + "en\r\ntrop\r\n");
  ASSERT_TRUE(charge_bibli());
  ASSERT_TRUE(sauve_bibli());
  EXPECT_EQ(lit(FICHIER_BIBLI), propre);
}

TEST_F(Bibli, SauvegardeImpossibleGardeLAncienFichier) {
  ecrit("garde\r\n");
  ASSERT_TRUE(charge_bibli());
  copie(nom[0], "change", sizeof nom[0]);
  // A folder where the new file would go: no one, root included, can write it.
  ASSERT_EQ(mkdir("VLT-14.DAT.tmp", 0700), 0);
  EXPECT_FALSE(sauve_bibli());
  EXPECT_EQ(lit(FICHIER_BIBLI), "garde\r\n");
  EXPECT_STREQ(nom[0], "change") << "the library stays in memory";
}

TEST_F(Bibli, CreationImpossible) {
  ASSERT_EQ(mkdir("VLT-14.DAT.tmp", 0700), 0);
  EXPECT_FALSE(charge_bibli());
}

}  // namespace
