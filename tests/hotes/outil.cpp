// volutra-script run whole: bad arguments and malformed lines stop it before
// the program starts, scripts too large for it stop it in bounded memory,
// snapshots and --png are written, standard input is read, and the
// program's own ending gives the status.
#include <gtest/gtest.h>

#include <fcntl.h>     // open
#include <sys/stat.h>  // stat
#include <sys/wait.h>  // waitpid, WEXITSTATUS
#include <unistd.h>    // fork, execv, dup2

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "hotes/script/script.h"  // SCRIPT_MAX, COMMANDES_MAX
#include "tests/e2e/rejeu.h"
#include "tests/hotes/essai.h"

#if defined(__SANITIZE_ADDRESS__)
#define SOUS_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SOUS_ASAN 1
#endif
#endif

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

// A run whose memory is watched: its status (-1 when killed), its standard
// error and its peak resident size.
struct sortie_bornee {
  int statut = -1;
  std::string erreurs;
  long pic_kio = 0;
};

// volutra-script with args in dossier, standard input from entree when not
// null, asan added to ASAN_OPTIONS when not null, through borne_memoire:
// killed once it holds more than plafond_kio, so that a run without bound
// cannot take the machine with it.
sortie_bornee lance_borne(const std::string& dossier, std::vector<std::string> args,
                          const char* entree, long plafond_kio, const char* asan = nullptr) {
  args.insert(args.begin(), {"borne_memoire", std::to_string(plafond_kio), VOLUTRA_SCRIPT});
  std::vector<char*> argv;
  for (std::string& a : args)
    argv.push_back(&a[0]);
  argv.push_back(nullptr);
  const char* avant = getenv("ASAN_OPTIONS");
  const std::string options = std::string(avant != nullptr ? avant : "") + ":" + (asan ? asan : "");
  const std::string erreurs = dossier + "/erreurs.txt", mesure = dossier + "/mesure.txt";
  fflush(nullptr);
  const pid_t p = fork();
  if (p == 0) {
    if (chdir(dossier.c_str()) != 0)
      _exit(126);
    const int e = open(erreurs.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int m = open(mesure.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int i = entree != nullptr ? open(entree, O_RDONLY) : 0;
    if (e < 0 || m < 0 || i < 0 || dup2(e, 2) < 0 || dup2(m, 1) < 0 || dup2(i, 0) < 0)
      _exit(126);
    if (asan != nullptr)
      setenv("ASAN_OPTIONS", options.c_str(), 1);
    execv(BORNE_MEMOIRE, argv.data());
    _exit(127);
  }
  int statut = 0;
  sortie_bornee s;
  if (p < 0 || waitpid(p, &statut, 0) != p || !WIFEXITED(statut) || WEXITSTATUS(statut) != 0)
    return s;
  std::istringstream(lit_fichier(mesure)) >> s.statut >> s.pic_kio;
  s.erreurs = lit_fichier(erreurs);
  return s;
}

// A script over the bound, or an input without end, stops the tool before
// anything runs: status 2 and one line, the memory bounded by what the
// bound lets in. A script of the bound itself is played.
TEST_F(Outil, UnScriptTropGrandStatut2) {
  const std::string d = lance("").dossier;
  const long MIO = 1024;  // KiB
  {
    std::ofstream grand(d + "/grand.txt", std::ios::binary);
    for (size_t n = 0; n <= SCRIPT_MAX; n += 3)
      grand << "up\n";
    std::ofstream juste(d + "/juste.txt", std::ios::binary);
    juste << "#" << std::string(SCRIPT_MAX - 2, 'x') << "\n";
    std::ofstream trop(d + "/commandes.txt", std::ios::binary);
    for (size_t n = 0; n <= COMMANDES_MAX; n++)
      trop << "up\n";
  }
  const struct {
    std::vector<std::string> args;
    const char* entree;
    int statut;
    std::string message;
    long plafond_kio;
  } cas[] = {
      {{"grand.txt"}, nullptr, 2, "grand.txt is larger than a script may be (16 MiB)", 128 * MIO},
      {{"-"}, "grand.txt", 2, "(standard input) is larger than a script may be (16 MiB)", 128 * MIO},
      {{"/dev/zero"}, nullptr, 2, "/dev/zero is larger than a script may be (16 MiB)", 128 * MIO},
      {{"-"}, "/dev/zero", 2, "(standard input) is larger than a script may be (16 MiB)", 128 * MIO},
      {{"/dev/urandom"}, nullptr, 2, "/dev/urandom is larger than a script may be (16 MiB)", 128 * MIO},
      {{"juste.txt"}, nullptr, 0, "", 128 * MIO},
      // A million commands take about 90 MiB, and the sanitizers hold what
      // the growing list let go.
      {{"--hold", "1", "commandes.txt"}, nullptr, 2,
       "commandes.txt:1000001: more than 1000000 commands (a click is three)", 512 * MIO},
  };
  for (const auto& c : cas) {
    const std::string quoi = c.args.back() + (c.entree ? std::string(" < ") + c.entree : "");
    sortie_bornee s = lance_borne(d, c.args, c.entree, c.plafond_kio);
    EXPECT_EQ(s.statut, c.statut) << quoi << ": " << s.erreurs;
    EXPECT_EQ(s.erreurs, c.message.empty() ? "" : "volutra-script: " + c.message + "\n") << quoi;
    EXPECT_LT(s.pic_kio, c.plafond_kio) << quoi;
  }
}

// An allocation that fails ends the tool as a fault of the script does:
// under the sanitizers, whose allocator can be told to fail the reader's
// growth past 1 MiB (it ends the process on a failed new instead of
// throwing); elsewhere under a limit of the address space too small for a
// million commands.
TEST_F(Outil, PasAssezDeMemoireStatut2) {
  const std::string d = lance("").dossier;
#ifdef SOUS_ASAN
  sortie_bornee s = lance_borne(d, {"/dev/zero"}, nullptr, 256 * 1024,
                                "allocator_may_return_null=1:max_allocation_size_mb=1");
  EXPECT_EQ(s.statut, 2) << s.erreurs;
  EXPECT_NE(s.erreurs.find("volutra-script: not enough memory to read /dev/zero\n"), std::string::npos)
      << s.erreurs;
#else
  {
    std::ofstream trop(d + "/commandes.txt", std::ios::binary);
    for (size_t n = 0; n < COMMANDES_MAX; n++)
      trop << "up\n";
  }
  const std::string commande = "cd '" + d + "' && ulimit -v 60000 && '" VOLUTRA_SCRIPT
                               "' --hold 1 commandes.txt 2> erreurs.txt";
  const int s = std::system(commande.c_str());
  EXPECT_EQ(WIFEXITED(s) ? WEXITSTATUS(s) : -1, 2);
  EXPECT_EQ(lit_fichier(d + "/erreurs.txt"),
            "volutra-script: not enough memory for the commands of commandes.txt\n");
#endif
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
      {"--frame x s", "option '--frame' takes screen or plot, not 'x'"},
      {"s --frame", "option '--frame' needs screen or plot"},
      {"--colours paper --colours screen s", "option '--colours' given twice"},
      // An argument is quoted escaped: no terminal escape reaches the screen.
      {"\"$(printf '%s' '-\033[2J\\')\" s", "unknown option '-\\x1B[2J\\\\'"},
  };
  rejeu r = lance("");
  for (const auto& c : cas) {
    sortie_outil o = lance_outil(r.dossier, c.arguments);
    EXPECT_EQ(o.statut, 2) << c.arguments;
    EXPECT_EQ(o.sortie, "") << c.arguments;
    EXPECT_EQ(o.erreurs, std::string("volutra-script: ") + c.ligne +
                             "\nusage: volutra-script [-C DIR] [--hold N] [--png FILE] [--scale N] "
                             "SCRIPT\n                      [--frame screen|plot] "
                             "[--colours screen|paper]\n       volutra-script --help | --version\n")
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
