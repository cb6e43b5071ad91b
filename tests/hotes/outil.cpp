// volutra-script run whole: bad arguments and malformed lines stop it before
// the program starts, snapshots and --png are written, standard input is read,
// and the program's own ending gives the status.
#include <gtest/gtest.h>

#include <sys/stat.h>  // stat
#include <sys/wait.h>  // WEXITSTATUS

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/e2e/rejeu.h"
#include "tests/hotes/essai.h"

namespace {

bool existe(const std::string& chemin) {
  struct stat s;
  return stat(chemin.c_str(), &s) == 0;
}

// Each run's folder is removed after the test.
struct Outil : Essai {
  std::vector<std::string> dossiers;
  rejeu lance(const std::string& script, const std::string& options = "") {
    rejeu r = joue(script, options);
    if (!r.dossier.empty())
      dossiers.push_back(r.dossier);
    return r;
  }
  void TearDown() override {
    for (auto& d : dossiers) {
      std::error_code e;
      std::filesystem::remove_all(d, e);
    }
  }
};

TEST_F(Outil, MauvaisArgumentsStatut2) {
  for (const char* options : {"--hold 0", "--hold", "--bogus", "--png", "--hold 5 --hold 6", "extra"}) {
    rejeu r = lance("", options);
    EXPECT_EQ(r.statut, 2) << options;
    EXPECT_NE(r.erreurs.find("usage: volutra-script [-C DIR] [--hold N] [--png FILE] [--scale N] SCRIPT"),
              std::string::npos)
        << options << " gave: " << r.erreurs;
  }
}

TEST_F(Outil, LigneMalFormeeAvantToutStatut2) {
  rejeu r = lance("snap avant.png\n# fine\nclick 1\n", "--png fin.png");
  EXPECT_EQ(r.statut, 2);
  EXPECT_NE(r.erreurs.find("session.txt:3: "), std::string::npos) << r.erreurs;
  EXPECT_EQ(r.erreurs.find('\n'), r.erreurs.size() - 1) << "one line: " << r.erreurs;
  EXPECT_FALSE(existe(r.dossier + "/avant.png")) << "nothing ran";
  EXPECT_FALSE(existe(r.dossier + "/fin.png"));
}

TEST_F(Outil, ScriptIntrouvableStatut2) {
  rejeu r = lance("", "--png fin.png absent.txt");
  EXPECT_EQ(r.statut, 2) << "two scripts given";
  int s = std::system("'" VOLUTRA_SCRIPT "' /no/such/script.txt 2>/dev/null");
  EXPECT_EQ(WIFEXITED(s) ? WEXITSTATUS(s) : -1, 2);
}

TEST_F(Outil, InstantanesEtPngDeFin) {
  rejeu r = lance("snap un.png\nkey UP\nsnap deux.png\n", "--hold 8 --png fin.png");
  EXPECT_EQ(r.statut, 0) << r.erreurs;
  EXPECT_EQ(r.erreurs, "");
  image un, deux, fin;
  ASSERT_TRUE(lit_png(r.dossier + "/un.png", un));
  ASSERT_TRUE(lit_png(r.dossier + "/deux.png", deux));
  ASSERT_TRUE(lit_png(r.dossier + "/fin.png", fin));
  EXPECT_NE(un.index, deux.index) << "the Up key moved the axes";
  EXPECT_EQ(deux.index, fin.index);
}

TEST_F(Outil, EntreeStandardEtRienSurLaSortie) {
  rejeu r = lance("snap vue.png\n");
  ASSERT_EQ(r.statut, 0) << r.erreurs;
  std::string commande = "cd '" + r.dossier + "' && '" VOLUTRA_SCRIPT
                         "' --png stdin.png - < session.txt > sortie.txt 2> erreurs.txt";
  int s = std::system(commande.c_str());
  EXPECT_EQ(WIFEXITED(s) ? WEXITSTATUS(s) : -1, 0);
  EXPECT_TRUE(existe(r.dossier + "/stdin.png"));
  EXPECT_TRUE(existe(r.dossier + "/vue.png"));
  EXPECT_EQ(lit_fichier(r.dossier + "/sortie.txt"), "");
}

TEST_F(Outil, LaFinDuProgrammeDonneLeStatutEtArreteLeScript) {
  rejeu r = lance("key ALT-X\nsnap apres.png\n", "--png fin.png");
  EXPECT_EQ(r.statut, 1);
  EXPECT_FALSE(existe(r.dossier + "/apres.png"));
  EXPECT_FALSE(existe(r.dossier + "/fin.png"));
}

// Status, standard output and standard error of a command line.
struct sortie_outil {
  int statut;
  std::string sortie, erreurs;
};
sortie_outil lance_outil(const std::string& dossier, const std::string& arguments) {
  std::string commande = "cd '" + dossier + "' && '" VOLUTRA_SCRIPT "' " + arguments +
                         " > sortie.txt 2> erreurs.txt";
  int s = std::system(commande.c_str());
  return {WIFEXITED(s) ? WEXITSTATUS(s) : -1, lit_fichier(dossier + "/sortie.txt"),
          lit_fichier(dossier + "/erreurs.txt")};
}

TEST_F(Outil, AideEtVersionSurLaSortieStatut0) {
  rejeu r = lance("");
  sortie_outil aide = lance_outil(r.dossier, "--help");
  EXPECT_EQ(aide.statut, 0);
  EXPECT_EQ(aide.sortie.rfind("usage: volutra-script [-C DIR]", 0), 0u) << aide.sortie;
  EXPECT_NE(aide.sortie.find("--scale N"), std::string::npos);
  EXPECT_EQ(aide.erreurs, "");
  sortie_outil version = lance_outil(r.dossier, "--version");
  EXPECT_EQ(version.statut, 0);
  EXPECT_EQ(version.sortie, "volutra-script " VOLUTRA_VERSION "\n");
  EXPECT_EQ(version.erreurs, "");
}

// Each bad command line says which argument is at fault, then gives the usage.
TEST_F(Outil, ChaqueMauvaisArgumentEstNomme) {
  const struct {
    const char* arguments;
    const char* ligne;
  } cas[] = {
      {"--bogus s", "unknown option '--bogus'"},
      {"s -x", "unknown option '-x'"},
      {"", "no SCRIPT given (- for standard input)"},
      {"--png fin.png", "no SCRIPT given (- for standard input)"},
      {"a b", "unexpected argument 'b' after the SCRIPT 'a'"},
      {"s ''", "an empty argument where SCRIPT was awaited"},
      {"s --hold", "option '--hold' needs a number of polls"},
      {"--hold '' s", "option '--hold' needs a number of polls"},
      {"--hold 0 s", "option '--hold' takes a number from 1 to 1000000, not '0'"},
      {"--hold 1000001 s", "option '--hold' takes a number from 1 to 1000000, not '1000001'"},
      {"--hold x s", "option '--hold' takes a number from 1 to 1000000, not 'x'"},
      {"--hold 3 --hold 4 s", "option '--hold' given twice"},
      {"s --scale", "option '--scale' needs a factor"},
      {"--scale 9 s", "option '--scale' takes a number from 1 to 8, not '9'"},
      {"--scale 2 --scale 2 s", "option '--scale' given twice"},
      {"s --png", "option '--png' needs a file name"},
      {"--png a.png --png b.png s", "option '--png' given twice"},
      {"s -C", "option '-C' needs a folder"},
      {"-C a -C b s", "option '-C' given twice"},
  };
  rejeu r = lance("");
  for (const auto& c : cas) {
    sortie_outil o = lance_outil(r.dossier, c.arguments);
    EXPECT_EQ(o.statut, 2) << c.arguments;
    EXPECT_EQ(o.sortie, "") << c.arguments;
    EXPECT_EQ(o.erreurs, std::string("volutra-script: ") + c.ligne +
                             "\nusage: volutra-script [-C DIR] [--hold N] [--png FILE] [--scale N] "
                             "SCRIPT\n       volutra-script --help | --version\n")
        << c.arguments;
  }
}

// -C: the script, the snapshots and the library are all in DIR; --scale
// makes every snapshot N times larger.
TEST_F(Outil, DossierDeTravailEtEchelle) {
  rejeu un = lance("snap vue.png\n", "--png fin.png");
  ASSERT_EQ(un.statut, 0) << un.erreurs;
  image petit;
  ASSERT_TRUE(lit_png(un.dossier + "/fin.png", petit));
  rejeu r = lance("");
  std::system(("mkdir '" + r.dossier + "/d' && cp '" + un.dossier + "/session.txt' '" + r.dossier +
               "/d/'").c_str());
  sortie_outil s = lance_outil(r.dossier, "-C d --scale 3 --png fin.png session.txt");
  ASSERT_EQ(s.statut, 0) << s.erreurs;
  for (const char* nom : {"/d/fin.png", "/d/vue.png"}) {
    image grand;
    ASSERT_TRUE(lit_png(r.dossier + nom, grand)) << nom;
    ASSERT_EQ(grand.largeur, 3 * 640);
    ASSERT_EQ(grand.hauteur, 3 * 480);
    int ecarts = 0;
    for (int y = 0; y < grand.hauteur; y++)
      for (int x = 0; x < grand.largeur; x++)
        ecarts += grand.pixel(x, y) != petit.pixel(x / 3, y / 3);
    EXPECT_EQ(ecarts, 0) << nom;
    EXPECT_EQ(grand.palette, petit.palette);
  }
  EXPECT_FALSE(existe(r.dossier + "/fin.png"));
  sortie_outil absent = lance_outil(r.dossier, "-C absent session.txt");
  EXPECT_EQ(absent.statut, 2);
  EXPECT_NE(absent.erreurs.find("cannot work in absent"), std::string::npos) << absent.erreurs;
}

TEST_F(Outil, UnPngImpossibleStatut2) {
  rejeu r = lance("", "--png no/such/folder/fin.png");
  EXPECT_EQ(r.statut, 2);
  EXPECT_NE(r.erreurs.find("no/such/folder/fin.png"), std::string::npos) << r.erreurs;
}

}  // namespace
