// The library file: the new file's bytes, damaged and short files, the
// formats of the fields, a round trip; files that cannot be read or written,
// links, NUL bytes, planted and left-over temporary files, two instances
// saving at once, and saves killed half-way; file systems without locks and
// a close that fails; one slot read and written alone, and the working
// state as Importer stores it.
#include <dirent.h>    // opendir
#include <fcntl.h>     // open
#include <gtest/gtest.h>
#include <sys/file.h>  // flock
#include <sys/stat.h>  // mkdir, mkfifo, chmod
#include <sys/time.h>  // utimes
#include <sys/wait.h>  // waitpid
#include <unistd.h>    // chdir, symlink, fork

#include <algorithm>
#include <cerrno>
#include <cfloat>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "app/vlt14.h"
#include "lbfonct/lbfonct.h" // pose_fenetre
#include "tests/app/essai.h"
#include "tests/app/pannes.h"
#include "tests/sans_droits.h"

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
  ASSERT_EQ(charge_bibli(), BIBLI_CHARGEE);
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
  ASSERT_EQ(charge_bibli(), BIBLI_CHARGEE);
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
  ASSERT_EQ(charge_bibli(), BIBLI_CHARGEE);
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
  ASSERT_EQ(charge_bibli(), BIBLI_CHARGEE);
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
  EXPECT_EQ(tma[2], FLT_MAX) << "beyond the float range: the largest float";
  EXPECT_EQ(umi[2], 0.5f);
  EXPECT_EQ(uma[2], -0.25f);
  EXPECT_EQ(xmi[2], 3);
  EXPECT_EQ(PAS[2], 12);
  EXPECT_EQ(DESS[2], 0) << "x1 is not a number";
  ASSERT_TRUE(sauve_bibli());
  std::string s = lit(FICHIER_BIBLI);
  EXPECT_NE(s.find("\r\n0.000000\r\n-0.000000\r\n7.000000\r\n"), std::string::npos);
  EXPECT_NE(s.find("\r\n340282346638528859811704183484516925440.000000\r\n"), std::string::npos)
      << "1e39 does not fit a float: saved as the largest one";
  ASSERT_EQ(charge_bibli(), BIBLI_CHARGEE);
  EXPECT_EQ(tma[2], FLT_MAX) << "and read back as it";
}

TEST_F(Bibli, AllerRetourDeChaqueChamp) {
  ecrit("");
  ASSERT_EQ(charge_bibli(), BIBLI_CHARGEE);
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
  ASSERT_EQ(charge_bibli(), BIBLI_CHARGEE);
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
  ASSERT_EQ(charge_bibli(), BIBLI_CHARGEE);
  ASSERT_TRUE(sauve_bibli());
  std::string propre = lit(FICHIER_BIBLI);
  ecrit(propre + "en\r\ntrop\r\n");
  ASSERT_EQ(charge_bibli(), BIBLI_CHARGEE);
  ASSERT_TRUE(sauve_bibli());
  EXPECT_EQ(lit(FICHIER_BIBLI), propre);
}

// ---------------------------------------------------------------------------
// Hostile files: what cannot be read or written, links, odd bytes, rivals
// ---------------------------------------------------------------------------

// Every name in the current folder but . and .., sorted.
std::vector<std::string> entrees() {
  std::vector<std::string> v;
  DIR* d = opendir(".");
  for (struct dirent* e; d != nullptr && (e = readdir(d)) != nullptr;)
    if (strcmp(e->d_name, ".") != 0 && strcmp(e->d_name, "..") != 0)
      v.push_back(e->d_name);
  if (d != nullptr)
    closedir(d);
  std::sort(v.begin(), v.end());
  return v;
}

mode_t mode_de(const char* chemin) {
  struct stat st;
  return lstat(chemin, &st) == 0 ? st.st_mode : 0;
}

void vide_dossier() { ASSERT_EQ(std::system("rm -rf ./* ./.[!.]*"), 0); }

// Runs f as a user without privileges; the test is skipped where none can be had.
#define SANS_DROITS(f)                                                            \
  do {                                                                            \
    int r_ = sans_droits(f);                                                      \
    if (r_ == SANS_DROITS_IMPOSSIBLE)                                             \
      GTEST_SKIP() << "no user without privileges to run as (setuid to nobody failed)"; \
    resultat = r_;                                                                \
  } while (0)

struct cas_fichier {
  const char* quoi;
  std::function<void()> prepare; // makes VLT-14.DAT (and what it needs) in the folder
};

const cas_fichier illisibles[] = {
    {"a folder", [] { mkdir(FICHIER_BIBLI, 0755); }},
    {"a fifo", [] { mkfifo(FICHIER_BIBLI, 0644); }},
    {"a link to a device", [] { symlink("/dev/zero", FICHIER_BIBLI); }},
    {"links that loop", [] { symlink("boucle", FICHIER_BIBLI); symlink(FICHIER_BIBLI, "boucle"); }},
};

TEST_F(Bibli, UnFichierIllisibleNEstJamaisRemplace) {
  for (const cas_fichier& c : illisibles) {
    vide_dossier();
    c.prepare();
    std::vector<std::string> avant = entrees();
    mode_t mode = mode_de(FICHIER_BIBLI);
    copie(nom[0], "memoire", sizeof nom[0]);
    EXPECT_EQ(charge_bibli(), BIBLI_ILLISIBLE) << c.quoi;
    EXPECT_STREQ(nom[0], "memoire") << c.quoi << ": the library in memory untouched";
    EXPECT_EQ(entrees(), avant) << c.quoi << ": nothing created";
    EXPECT_EQ(mode_de(FICHIER_BIBLI), mode) << c.quoi;
  }
}

// A file of mode 000, or another user's private file in a shared folder.
TEST_F(Bibli, UnFichierSansDroitDeLectureNEstJamaisRemplace) {
  for (unsigned mode : {0000u, 0600u}) {
    vide_dossier();
    ecrit("prive\r\n");
    chmod(FICHIER_BIBLI, mode);
    donne_dossier(dossier, 0777);
    int resultat = -1;
    SANS_DROITS([] { return charge_bibli(); });
    EXPECT_EQ(resultat, BIBLI_ILLISIBLE) << "mode " << mode;
    EXPECT_EQ(lit(FICHIER_BIBLI), "prive\r\n");
    EXPECT_EQ(mode_de(FICHIER_BIBLI) & 07777, mode);
    EXPECT_EQ(entrees(), std::vector<std::string>{FICHIER_BIBLI});
  }
}

const cas_fichier non_remplacables[] = {
    {"a folder", [] { mkdir(FICHIER_BIBLI, 0755); }},
    {"a fifo", [] { mkfifo(FICHIER_BIBLI, 0644); }},
    {"a link into a folder that does not exist", [] { symlink("nulle/part", FICHIER_BIBLI); }},
};

TEST_F(Bibli, SauvegardeImpossibleGardeLAncienFichier) {
  for (const cas_fichier& c : non_remplacables) {
    vide_dossier();
    c.prepare();
    std::vector<std::string> avant = entrees();
    mode_t mode = mode_de(FICHIER_BIBLI);
    EXPECT_FALSE(sauve_bibli()) << c.quoi;
    EXPECT_EQ(entrees(), avant) << c.quoi << ": no file left behind";
    EXPECT_EQ(mode_de(FICHIER_BIBLI), mode) << c.quoi;
  }
  // A folder where the library cannot be replaced: the name its new copy
  // would once take does not stand in the way any more.
  vide_dossier();
  ecrit("garde\r\n");
  ASSERT_EQ(mkdir("VLT-14.DAT.tmp", 0700), 0);
  ASSERT_EQ(charge_bibli(), BIBLI_CHARGEE);
  EXPECT_TRUE(sauve_bibli());
  EXPECT_TRUE(S_ISDIR(mode_de("VLT-14.DAT.tmp")));
}

// A library the user may not write, and a folder the user may not write.
TEST_F(Bibli, SansDroitDEcritureLaSauvegardeEchoue) {
  for (unsigned dossier_mode : {0777u, 0555u}) {
    vide_dossier();
    ecrit("garde\r\n");
    unsigned mode = dossier_mode == 0777 ? 0444 : 0666;
    chmod(FICHIER_BIBLI, mode);
    donne_dossier(dossier, dossier_mode);
    int resultat = -1;
    SANS_DROITS([] {
      if (charge_bibli() != BIBLI_CHARGEE)
        return 2;
      copie(nom[0], "change", sizeof nom[0]);
      return sauve_bibli();
    });
    donne_dossier(dossier, 0700);
    EXPECT_EQ(resultat, 0) << "folder " << dossier_mode << ", file " << mode;
    EXPECT_EQ(lit(FICHIER_BIBLI), "garde\r\n");
    EXPECT_EQ(mode_de(FICHIER_BIBLI) & 07777, mode);
    EXPECT_EQ(entrees(), std::vector<std::string>{FICHIER_BIBLI});
  }
}

TEST_F(Bibli, CreationImpossible) {
  ASSERT_EQ(symlink("nulle/part", FICHIER_BIBLI), 0);
  EXPECT_EQ(charge_bibli(), BIBLI_NON_CREEE);
  vide_dossier();
  donne_dossier(dossier, 0555);
  int resultat = -1;
  SANS_DROITS([] { return charge_bibli(); });
  donne_dossier(dossier, 0700);
  EXPECT_EQ(resultat, BIBLI_NON_CREEE) << "a folder the user may not write";
  EXPECT_TRUE(entrees().empty());
}

// A NUL byte is left out of its word; a word of NUL bytes alone is an empty
// field. Each word stays one field, so what is saved reads back the same.
TEST_F(Bibli, LesOctetsNulsGardentLesChampsALeurPlace) {
  const std::string n(1, '\0');
  std::string s = n + "\r\nx(t)=" + n + "T\r\n" + n + n + "\r\nVIDE\r\n1" + n + ".5\r\n" + n +
                  "\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n1\r\n" +
                  emplacement("suivant", "x(t)=U", "y(t)=U", "VIDE",
                              "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n", 5, 2);
  ecrit(s);
  ASSERT_EQ(charge_bibli(), BIBLI_CHARGEE);
  EXPECT_STREQ(nom[0], "VIDE");
  EXPECT_STREQ(xx[0], "x(t)=T");
  EXPECT_STREQ(yy[0], "VIDE");
  EXPECT_EQ(tmi[0], 1.5f);
  EXPECT_EQ(tma[0], 10) << "a word of NUL bytes where a number belongs";
  EXPECT_EQ(PAS[0], 9);
  EXPECT_EQ(DESS[0], 1);
  EXPECT_STREQ(nom[1], "suivant") << "the next slot in its place";
  EXPECT_EQ(PAS[1], 5);
  ASSERT_TRUE(sauve_bibli());
  std::string premier = lit(FICHIER_BIBLI);
  ASSERT_EQ(charge_bibli(), BIBLI_CHARGEE);
  EXPECT_STREQ(nom[1], "suivant");
  EXPECT_EQ(DESS[1], 2);
  ASSERT_TRUE(sauve_bibli());
  EXPECT_EQ(lit(FICHIER_BIBLI), premier);
}

TEST_F(Bibli, LaSauvegardePasseParLesLiens) {
  ASSERT_EQ(mkdir("ailleurs", 0755), 0);
  std::ofstream("ailleurs/bibli.dat", std::ios::binary) << "loin\r\n";
  ASSERT_EQ(symlink("bibli.dat", "ailleurs/lien"), 0);
  ASSERT_EQ(symlink("ailleurs/lien", FICHIER_BIBLI), 0);  // two links, both relative
  ASSERT_EQ(charge_bibli(), BIBLI_CHARGEE);
  EXPECT_STREQ(nom[0], "loin");
  copie(nom[0], "nouveau", sizeof nom[0]);
  ASSERT_TRUE(sauve_bibli());
  EXPECT_TRUE(S_ISLNK(mode_de(FICHIER_BIBLI)));
  EXPECT_TRUE(S_ISLNK(mode_de("ailleurs/lien")));
  EXPECT_EQ(lit("ailleurs/bibli.dat").substr(0, 9), "nouveau\r\n") << "the target replaced";
  ASSERT_EQ(chdir("ailleurs"), 0);
  EXPECT_EQ(entrees(), (std::vector<std::string>{"bibli.dat", "lien"})) << "no file left";
  ASSERT_EQ(chdir(".."), 0);
  // A link to a file that does not exist yet: the file is made where it leads.
  ASSERT_EQ(unlink(FICHIER_BIBLI), 0);
  ASSERT_EQ(symlink("ailleurs/neuf.dat", FICHIER_BIBLI), 0);
  ASSERT_EQ(charge_bibli(), BIBLI_CHARGEE);
  EXPECT_TRUE(S_ISLNK(mode_de(FICHIER_BIBLI)));
  EXPECT_TRUE(S_ISREG(mode_de("ailleurs/neuf.dat")));
}

TEST_F(Bibli, LeModeEtLeProprietaireSontGardes) {
  mode_t masque = umask(022);
  umask(masque);
  ASSERT_EQ(charge_bibli(), BIBLI_CHARGEE);
  EXPECT_EQ(mode_de(FICHIER_BIBLI) & 07777, 0666 & ~masque) << "a new file as a creation makes it";
  for (mode_t mode : {0600, 0640, 0604}) {
    ASSERT_EQ(chmod(FICHIER_BIBLI, mode), 0);
    ASSERT_TRUE(sauve_bibli());
    EXPECT_EQ(mode_de(FICHIER_BIBLI) & 07777, mode);
  }
  if (geteuid() == 0) {
    ASSERT_EQ(chown(FICHIER_BIBLI, 65534, 65534), 0);
    ASSERT_TRUE(sauve_bibli());
    struct stat st;
    ASSERT_EQ(stat(FICHIER_BIBLI, &st), 0);
    EXPECT_EQ(st.st_uid, 65534u) << "the owner kept where the process may";
    EXPECT_EQ(st.st_gid, 65534u);
  }
}

TEST_F(Bibli, UnTemporairePlanteNEstJamaisSuivi) {
  std::ofstream("victime", std::ios::binary) << "intact";
  ASSERT_EQ(symlink("victime", "VLT-14.DAT.tmp"), 0);
  ASSERT_EQ(symlink("victime", "VLT-14.DAT.tmp-AAAAAA"), 0);  // named like a save's own
  ASSERT_EQ(charge_bibli(), BIBLI_CHARGEE);
  ASSERT_TRUE(sauve_bibli());
  EXPECT_EQ(lit("victime"), "intact");
  EXPECT_TRUE(S_ISREG(mode_de(FICHIER_BIBLI)));
  EXPECT_TRUE(S_ISLNK(mode_de("VLT-14.DAT.tmp")));
  EXPECT_TRUE(S_ISLNK(mode_de("VLT-14.DAT.tmp-AAAAAA")));
}

// What a killed save left is removed at the next load; what a running save
// writes (its lock held) is not, nor anything that is not such a file.
TEST_F(Bibli, LesRestesDesSauvegardesTueesSontNettoyes) {
  std::ofstream("VLT-14.DAT.tmp-abc123") << "reste";
  std::ofstream("VLT-14.DAT.tmp-def456") << "en cours";
  int en_cours = open("VLT-14.DAT.tmp-def456", O_RDONLY);
  ASSERT_EQ(flock(en_cours, LOCK_EX), 0);
  ASSERT_EQ(mkdir("VLT-14.DAT.tmp-ghi789", 0755), 0);
  std::ofstream("VLT-14.DAT.tmp-x") << "pas un reste";
  std::ofstream("autre.tmp-abc123") << "pas un reste";
  ASSERT_EQ(charge_bibli(), BIBLI_CHARGEE);
  close(en_cours);
  EXPECT_EQ(entrees(), (std::vector<std::string>{"VLT-14.DAT", "VLT-14.DAT.tmp-def456",
                                                 "VLT-14.DAT.tmp-ghi789", "VLT-14.DAT.tmp-x",
                                                 "autre.tmp-abc123"}));
}

// Saves with flock and fclose failing as a test asks.
struct Pannes : Bibli {
  void SetUp() override {
    pannes_remet();
    Bibli::SetUp();
  }
  void TearDown() override {
    pannes_remet();
    Bibli::TearDown();
  }
};

// Where flock fails: a file system that keeps no locks (ENOLCK, EOPNOTSUPP,
// ENOSYS) is saved to without them, a signal is waited out, and any other
// failure fails the save. No temporary file is ever left behind.
TEST_F(Pannes, UnVerrouQuiEchoue) {
  const struct {
    int faute, fois;
    bool sauve;
  } cas[] = {
      {ENOLCK, -1, true}, {EOPNOTSUPP, -1, true}, {ENOSYS, -1, true},
      {EINTR, 3, true},   {EIO, -1, false},       {EIO, 1, false},
  };
  for (const auto& c : cas) {
    vide_dossier();
    ecrit("ancien\r\n");
    ASSERT_EQ(charge_bibli(), BIBLI_CHARGEE);
    copie(nom[0], "nouveau", sizeof nom[0]);
    panne_flock = c.faute;
    panne_flock_fois = c.fois;
    const int sauve = sauve_bibli();
    pannes_remet();
    const std::string apres = lit(FICHIER_BIBLI);
    ASSERT_TRUE(sauve_bibli());
    const std::string nouveau = lit(FICHIER_BIBLI);
    EXPECT_EQ(sauve, c.sauve) << strerror(c.faute) << " " << c.fois;
    EXPECT_EQ(apres, c.sauve ? nouveau : std::string("ancien\r\n")) << strerror(c.faute);
    EXPECT_EQ(entrees(), std::vector<std::string>{FICHIER_BIBLI}) << strerror(c.faute);
  }
}

// Without locks, a temporary file unchanged for ten minutes is what a killed
// save left; a younger one may be another instance's, still being written.
TEST_F(Pannes, SansVerrousLesVieuxRestesSontNettoyes) {
  std::ofstream("VLT-14.DAT.tmp-vieux1") << "reste";
  std::ofstream("VLT-14.DAT.tmp-jeune1") << "en cours";
  const struct timeval il_y_a_11_minutes[2] = {{time(nullptr) - 660, 0}, {time(nullptr) - 660, 0}};
  ASSERT_EQ(utimes("VLT-14.DAT.tmp-vieux1", il_y_a_11_minutes), 0);
  panne_flock = ENOLCK;
  ASSERT_EQ(charge_bibli(), BIBLI_CHARGEE) << "the new library made without locks";
  EXPECT_EQ(entrees(), (std::vector<std::string>{"VLT-14.DAT", "VLT-14.DAT.tmp-jeune1"}));
}

// A close that fails once the data were synced, as a network file system
// may tell of a lost write: the save fails, as the message will say, and
// the library is the old one.
TEST_F(Pannes, UneFermetureQuiEchoueLaisseLAncien) {
  ecrit("ancien\r\n");
  ASSERT_EQ(charge_bibli(), BIBLI_CHARGEE);
  copie(nom[0], "nouveau", sizeof nom[0]);
  panne_fclose = EIO;
  EXPECT_FALSE(sauve_bibli());
  EXPECT_EQ(panne_fclose, 0) << "the save closed its file";
  EXPECT_EQ(lit(FICHIER_BIBLI), "ancien\r\n");
  EXPECT_EQ(entrees(), std::vector<std::string>{FICHIER_BIBLI});
  EXPECT_TRUE(sauve_bibli()) << "the next save goes through";
  EXPECT_EQ(lit(FICHIER_BIBLI).substr(0, 9), "nouveau\r\n");
}

// The bytes of the library saved with slot 0 named n.
std::string bibli_nommee(const char* n) {
  copie(nom[0], n, sizeof nom[0]);
  if (!sauve_bibli())
    return "";
  return lit(FICHIER_BIBLI);
}

// Forks a child that runs f, then ends.
pid_t fils(const std::function<void()>& f) {
  fflush(nullptr);
  pid_t p = fork();
  if (p == 0) {
    f();
    _exit(0);
  }
  return p;
}

TEST_F(Bibli, DeuxInstancesQuiSauventEnMemeTemps) {
  ASSERT_EQ(charge_bibli(), BIBLI_CHARGEE);
  std::string a = bibli_nommee("A"), b = bibli_nommee("B");
  ASSERT_FALSE(a.empty());
  pid_t p1 = fils([] { copie(nom[0], "A", sizeof nom[0]); for (int i = 0; i < 60; i++) sauve_bibli(); });
  pid_t p2 = fils([] { copie(nom[0], "B", sizeof nom[0]); for (int i = 0; i < 60; i++) sauve_bibli(); });
  int lus = 0, faux = 0;
  for (int fin = 0; fin < 2;) {
    std::string s = lit(FICHIER_BIBLI);
    lus++;
    faux += s != a && s != b;
    int statut;
    for (pid_t p : {p1, p2})
      if (p > 0 && waitpid(p, &statut, WNOHANG) == p)
        fin++;
  }
  EXPECT_EQ(faux, 0) << "of " << lus << " reads, each must find one whole library";
  std::string s = lit(FICHIER_BIBLI);
  EXPECT_TRUE(s == a || s == b);
  EXPECT_EQ(entrees(), std::vector<std::string>{FICHIER_BIBLI}) << "each save renamed its own file";
}

// Killed anywhere in a save, the library is the old one or the new one, whole.
TEST_F(Bibli, UneSauvegardeTueeLaisseLAncienOuLeNouveau) {
  ASSERT_EQ(charge_bibli(), BIBLI_CHARGEE);
  std::string b = bibli_nommee("nouveau"), a = bibli_nommee("ancien");
  std::mt19937 hasard(7);
  for (int k = 0; k < 40; k++) {
    pid_t p = fils([k] {
      copie(nom[0], k % 2 ? "ancien" : "nouveau", sizeof nom[0]);
      for (;;)
        sauve_bibli();
    });
    ASSERT_GT(p, 0);
    usleep(static_cast<useconds_t>(hasard() % 3000));
    kill(p, SIGKILL);
    int statut;
    waitpid(p, &statut, 0);
    std::string s = lit(FICHIER_BIBLI);
    EXPECT_TRUE(s == a || s == b) << "kill " << k << ": " << s.size() << " bytes";
  }
  ASSERT_EQ(charge_bibli(), BIBLI_CHARGEE);
  EXPECT_EQ(entrees(), std::vector<std::string>{FICHIER_BIBLI}) << "what the kills left is cleaned";
}

// (The slot's type is ::emplacement here: emplacement() above makes a slot's text.)
// A slot alone is the file's own lines for it, and reads back as the whole
// file reads it.
TEST_F(Bibli, UnEmplacementSeulCommeDansLeFichier) {
  ecrit("");
  ASSERT_EQ(charge_bibli(), BIBLI_CHARGEE);
  for (int k = 0; k < NB_DESSINS; k++) {
    snprintf(nom[k], sizeof nom[k], "n\202%d", k);
    snprintf(xx[k], sizeof xx[k], "x(t,u)=U*%d", k);
    copie(yy[k], k % 2 ? "VIDE" : "y(t)=T", sizeof yy[k]);
    tmi[k] = -1.5f * static_cast<float>(k), tma[k] = FLT_MAX, umi[k] = -0.0f, uma[k] = 1e-7f;
    xmi[k] = -3, xma[k] = 3, ymi[k] = -2, yma[k] = 2;
    PAS[k] = static_cast<short>(k * 1000 - 7000);
    DESS[k] = static_cast<short>(k % 3);
  }
  ASSERT_TRUE(sauve_bibli());
  const std::string fichier = lit(FICHIER_BIBLI);
  std::string bout_a_bout;
  for (int k = 0; k < NB_DESSINS; k++) {
    ::emplacement e;
    prend_emplacement(k, e);
    char texte[EMPLACEMENT_MAX];
    const size_t n = ecrit_emplacement_texte(e, texte, sizeof texte);
    ASSERT_GT(n, 0u) << k;
    EXPECT_EQ(strlen(texte), n);
    bout_a_bout.append(texte, n);
    ::emplacement r;
    ASSERT_EQ(lit_emplacement_texte(texte, n, r), 1) << texte;
    pose_emplacement(k, r);
  }
  EXPECT_EQ(bout_a_bout, fichier);
  ASSERT_TRUE(sauve_bibli());
  EXPECT_EQ(lit(FICHIER_BIBLI), fichier) << "each slot read alone gives the same file";
  ::emplacement e;
  prend_emplacement(0, e);
  char petit[20];
  EXPECT_EQ(ecrit_emplacement_texte(e, petit, sizeof petit), 0u) << "too small: nothing";
}

// Read alone, a slot is whole or it is not: each field a word of its kind,
// nothing after them. What it does not read is what the whole file would
// make of it.
TEST_F(Bibli, UnEmplacementSeulEntierOuNon) {
  const std::string nombres = "0.000000\r\n6.283200\r\n-10\r\n10\r\n-13.5\r\n13.5\r\n-10\r\n10\r\n";
  const std::string entier = "sinus\r\nx(t)=T\r\ny(t)=SIN(T)\r\nVIDE\r\n" + nombres + "500\r\n0\r\n";
  struct {
    std::string texte;
    int lu;
  } cas[] = {
      {entier, 1},
      {entier.substr(0, entier.size() - 2), 1},                 // the last line end
      {"sinus\nx(t)=T\ny(t)=SIN(T)\nVIDE\n" + nombres + "500\n0", 1},  // LF alone
      {"  sinus x(t)=T\ty(t)=SIN(T) VIDE " + nombres + " 500 0 \r\n\r\n", 1},  // any blanks
      {entier + "en_trop\r\n", 0},
      {entier.substr(0, entier.size() - 3), 0},                 // no rendering
      {"", 0},
      {"sinus\r\n", 0},
      {"sinus\r\nx(t)=T\r\ny(t)=SIN(T)\r\n" + nombres + "500\r\n0\r\n", 0},  // a text missing
      {"a b\r\nx(t)=T\r\ny(t)=SIN(T)\r\nVIDE\r\n" + nombres + "500\r\n0\r\n", 0},  // a blank in a name
      {"sinus\r\nx(t)=T\r\ny(t)=SIN(T)\r\nVIDE\r\nzero\r\n" + nombres.substr(10) + "500\r\n0\r\n", 0},
      {"sinus\r\nx(t)=T\r\ny(t)=SIN(T)\r\nVIDE\r\n" + nombres + "cinq\r\n0\r\n", 0},
      {"sinus\r\nx(t)=T\r\ny(t)=SIN(T)\r\nVIDE\r\n" + nombres + "500\r\n1.5\r\n", 1},  // as strtoll reads it
  };
  for (const auto& c : cas) {
    ::emplacement e;
    EXPECT_EQ(lit_emplacement_texte(c.texte.data(), c.texte.size(), e), c.lu) << c.texte;
    ecrit(c.texte);
    ASSERT_EQ(charge_bibli(), BIBLI_CHARGEE);
    ::emplacement f;
    prend_emplacement(0, f);
    for (int i = 0; i < 4; i++)
      EXPECT_STREQ(e.texte[i], f.texte[i]) << c.texte;
    EXPECT_EQ(memcmp(e.nombre, f.nombre, sizeof e.nombre), 0) << c.texte;
    EXPECT_EQ(e.pas, f.pas) << c.texte;
    EXPECT_EQ(e.rendu, f.rendu) << c.texte;
  }
}

// The working state as Importer stores it: empty texts as VIDE, the
// window's bounds, divisions and rendering within 16 bits; the name left.
TEST_F(Bibli, LEtatCommeLImporterLeRange) {
  struct {
    const char *fx, *fy, *fz;
    int p, d;
    const char *sx, *sy, *sz;
    short sp, sd;
  } cas[] = {
      {"x(t)=T", "y(t)=SIN(T)", "", 500, FIL_DE_FER, "x(t)=T", "y(t)=SIN(T)", "VIDE", 500, 0},
      {"x(t,u)=U", "y(t,u)=T", "z(t,u)=", 80, FACETTES, "x(t,u)=U", "y(t,u)=T", "z(t,u)=", 80, 2},
      {"", "", "", 70000, -40000, "VIDE", "VIDE", "VIDE", 32767, -32768},
  };
  // The working state as it was, for the tests after this one.
  ::emplacement avant;
  emplacement_etat(avant);
  const int pas_avant = pas, dessin_avant = dessin;
  const std::string x_avant = x, y_avant = y, z_avant = z;
  for (const auto& c : cas) {
    copie(x, c.fx, sizeof x);
    copie(y, c.fy, sizeof y);
    copie(z, c.fz, sizeof z);
    pas = c.p;
    dessin = c.d;
    t_min = -1, t_max = 2, u_min = -3, u_max = 4;
    ASSERT_TRUE(pose_fenetre(-5, -6, 7, 8));
    ::emplacement e;
    copie(e.texte[0], "garde", sizeof e.texte[0]);
    emplacement_etat(e);
    EXPECT_STREQ(e.texte[0], "garde");
    EXPECT_STREQ(e.texte[1], c.sx);
    EXPECT_STREQ(e.texte[2], c.sy);
    EXPECT_STREQ(e.texte[3], c.sz);
    const float nombres[8] = {-1, 2, -3, 4, -5, 7, -6, 8};
    for (int i = 0; i < 8; i++)
      EXPECT_EQ(e.nombre[i], nombres[i]) << i;
    EXPECT_EQ(e.pas, c.sp);
    EXPECT_EQ(e.rendu, c.sd);
  }
  copie(x, x_avant.c_str(), sizeof x);
  copie(y, y_avant.c_str(), sizeof y);
  copie(z, z_avant.c_str(), sizeof z);
  pas = pas_avant, dessin = dessin_avant;
  t_min = avant.nombre[0], t_max = avant.nombre[1], u_min = avant.nombre[2], u_max = avant.nombre[3];
  pose_fenetre(avant.nombre[4], avant.nombre[6], avant.nombre[5], avant.nombre[7]);
}

}  // namespace
