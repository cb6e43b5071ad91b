// The window host's desktop side without a window: its command line, the
// user's data folder and the names of its snapshots; then the program run
// whole for --help, --version and bad arguments, with no display at all.
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "hotes/sdl/bureau.h"
#include "plateforme/hote.h"
#include "tests/couche.h"

namespace {

using Bureau = Couche;

TEST_F(Bureau, LaLigneDeCommande) {
  // Help and version win over faults elsewhere on the line: "-x --help" gives the help although -x
  // alone is refused, and "--version -C" gives the version although -C lacks its folder.
  const struct {
    std::vector<const char*> args;
    int resultat;
    const char* dossier;
    int donnees;
  } cas[] = {
      {{}, ARGS_JOUE, nullptr, 0},
      {{"-C", "d"}, ARGS_JOUE, "d", 0},
      {{"--user-data"}, ARGS_JOUE, nullptr, 1},
      {{"-C"}, ARGS_FAUX, nullptr, 0},
      {{"-C", ""}, ARGS_FAUX, nullptr, 0},
      {{"-C", "a", "-C", "b"}, ARGS_FAUX, nullptr, 0},
      {{"-C", "a", "--user-data"}, ARGS_FAUX, nullptr, 0},
      {{"--user-data", "--user-data"}, ARGS_FAUX, nullptr, 0},
      {{"fichier"}, ARGS_FAUX, nullptr, 0},
      {{"-x"}, ARGS_FAUX, nullptr, 0},
      {{"-x", "--help"}, ARGS_AIDE, nullptr, 0},
      {{"--version", "-C"}, ARGS_VERSION, nullptr, 0},
  };
  for (const auto& c : cas) {
    // args leaves out the program's name, which goes in as argv[0]; the empty row thus gives an
    // argc of 1.
    std::vector<char*> argv = {const_cast<char*>("volutra")};
    for (const char* a : c.args)
      argv.push_back(const_cast<char*>(a));
    // The structure is new for each row, so a folder or flag from one command line cannot pass for
    // the result of the next.
    options_volutra o;
    ASSERT_EQ(bureau_arguments(static_cast<int>(argv.size()), argv.data(), o), c.resultat)
        << (c.args.empty() ? "" : c.args[0]);
    // The options are compared only when the program is to run; for help, version and faults the
    // result code is all that is checked.
    if (c.resultat != ARGS_JOUE)
      continue;
    // EXPECT_STREQ takes two null pointers as equal but tells null from "", so a row with nullptr
    // demands that no folder be set.
    EXPECT_STREQ(o.dossier, c.dossier);
    EXPECT_EQ(o.donnees, c.donnees);
  }
}

// The environment as it was, put back after each case.
struct Environnement : Bureau {
  // The folders and files that these tests make on disk go under this one, so a single removal
  // clears them.
  std::string racine;
  std::string xdg, maison, config;
  // The flags tell a variable that was unset from one that was set but empty; the saved strings
  // are "" in both cases.
  bool avait_xdg = false, avait_maison = false, avait_config = false;
  void SetUp() override {
    Bureau::SetUp();
    // mkdtemp writes the chosen name over the X's, so this has to be a writable array and not a
    // pointer to a literal.
    char modele[] = "/tmp/volutra-xdg-XXXXXX";
    ASSERT_NE(mkdtemp(modele), nullptr);
    racine = modele;
    // The value is copied at once, because a later setenv or unsetenv may invalidate the pointer
    // that getenv returned.
    if (const char* v = getenv("XDG_DATA_HOME"))
      xdg = v, avait_xdg = true;
    if (const char* v = getenv("HOME"))
      maison = v, avait_maison = true;
    if (const char* v = getenv("XDG_CONFIG_HOME"))
      config = v, avait_config = true;
  }
  void TearDown() override {
    // A variable that was absent is removed again, not set to "", so the tests that follow in this
    // process see the environment they would have had.
    avait_xdg ? setenv("XDG_DATA_HOME", xdg.c_str(), 1) : unsetenv("XDG_DATA_HOME");
    avait_maison ? setenv("HOME", maison.c_str(), 1) : unsetenv("HOME");
    avait_config ? setenv("XDG_CONFIG_HOME", config.c_str(), 1) : unsetenv("XDG_CONFIG_HOME");
    std::filesystem::remove_all(racine);
  }
  // The folder given and made, or "" with the reason in erreur.
  std::string donnees(std::string& erreur) {
    // The reason starts empty, so on success erreur is "" unless bureau_donnees wrote something
    // there.
    char chemin[4096], e[400] = "";
    int r = bureau_donnees(chemin, sizeof chemin, e, sizeof e);
    erreur = e;
    return r == 0 ? chemin : "";
  }
};

TEST_F(Environnement, LeDossierDesDonneesDeLUtilisateur) {
  std::string erreur;
  // Neither x nor y exists yet, so the call has to make the parents as well as the last folder.
  setenv("XDG_DATA_HOME", (racine + "/x/y").c_str(), 1);
  setenv("HOME", (racine + "/maison").c_str(), 1);
  EXPECT_EQ(donnees(erreur), racine + "/x/y/volutra") << erreur;
  struct stat s;
  ASSERT_EQ(stat((racine + "/x/y/volutra").c_str(), &s), 0);
  EXPECT_TRUE(S_ISDIR(s.st_mode));
  // The mask drops the file type bits and leaves the permissions: the folder is open to its owner
  // alone.
  EXPECT_EQ(s.st_mode & 0777, 0700u);
  EXPECT_EQ(donnees(erreur), racine + "/x/y/volutra") << "there already";

  // An empty or relative XDG_DATA_HOME counts as unset, and the folder falls back to .local/share
  // under HOME.
  for (const char* ignore : {"", "relatif/dossier"}) {
    setenv("XDG_DATA_HOME", ignore, 1);
    EXPECT_EQ(donnees(erreur), racine + "/maison/.local/share/volutra") << ignore;
  }
  unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(donnees(erreur), racine + "/maison/.local/share/volutra");

  unsetenv("HOME");
  EXPECT_EQ(donnees(erreur), "");
  EXPECT_NE(erreur.find("HOME"), std::string::npos) << erreur;

  // A plain file where a parent folder should be makes the creation fail even for root, which a
  // folder without write permission would not.
  std::ofstream(racine + "/fichier") << "x";
  setenv("XDG_DATA_HOME", (racine + "/fichier").c_str(), 1);
  EXPECT_EQ(donnees(erreur), "");
  EXPECT_NE(erreur.find("cannot make"), std::string::npos) << erreur;
  // 5000 letters cannot fit the 4096 bytes of chemin, and the path must be refused for its length,
  // not cut and then made.
  setenv("XDG_DATA_HOME", (racine + "/" + std::string(5000, 'a')).c_str(), 1);
  EXPECT_EQ(donnees(erreur), "");
  EXPECT_NE(erreur.find("too long"), std::string::npos) << erreur;
}

// The lines of user-dirs.dirs as xdg-user-dirs-update writes them, and as
// a person may edit them.
TEST_F(Bureau, LaLigneDuDossierDesImages) {
  // A line counts when the name matches exactly, an equals sign follows and the value is closed in
  // double quotes. The value must be absolute or begin with $HOME as a whole word, so $HOMEPAGE
  // and ~ are refused. A backslash keeps the character after it, and trailing slashes go, except
  // that "/" alone stays.
  const struct {
    const char* ligne;
    const char* images;  // nullptr: the line sets no pictures folder
  } cas[] = {
      {"XDG_PICTURES_DIR=\"$HOME/Pictures\"\n", "/home/u/Pictures"},
      {"XDG_PICTURES_DIR=\"$HOME/Images\"", "/home/u/Images"},
      {"  XDG_PICTURES_DIR = \"$HOME/Mes images/\"  # trailing\n", "/home/u/Mes images"},
      {"\tXDG_PICTURES_DIR=\"/srv/photos\"\n", "/srv/photos"},
      {"XDG_PICTURES_DIR=\"$HOME\"\n", "/home/u"},
      {"XDG_PICTURES_DIR=\"$HOME/a\\\"b\\\\c\"\n", "/home/u/a\"b\\c"},
      {"XDG_PICTURES_DIR=\"/\"\n", "/"},
      {"XDG_PICTURES_DIR=\"$HOME//\"\n", "/home/u"},
      {"# XDG_PICTURES_DIR=\"$HOME/Pictures\"\n", nullptr},
      {"XDG_MUSIC_DIR=\"$HOME/Music\"\n", nullptr},
      {"XDG_PICTURES_DIRS=\"$HOME/Pictures\"\n", nullptr},
      {"XDG_PICTURES_DIR=\"Pictures\"\n", nullptr},
      {"XDG_PICTURES_DIR=\"$HOMEPAGE/x\"\n", nullptr},
      {"XDG_PICTURES_DIR=\"~/Pictures\"\n", nullptr},
      {"XDG_PICTURES_DIR=$HOME/Pictures\n", nullptr},
      {"XDG_PICTURES_DIR=\"$HOME/Pictures\n", nullptr},
      {"XDG_PICTURES_DIR=\"$HOME/Pictures\\", nullptr},
      {"XDG_PICTURES_DIR \"$HOME/Pictures\"\n", nullptr},
      {"", nullptr},
  };
  for (const auto& c : cas) {
    char chemin[4096] = "";
    const int trouve = bureau_ligne_images(c.ligne, "/home/u", chemin, sizeof chemin);
    EXPECT_EQ(trouve, c.images != nullptr) << c.ligne;
    // The path is compared only when one was both found and expected; a wrong answer has already
    // been reported just above.
    if (trouve && c.images != nullptr) {
      EXPECT_STREQ(chemin, c.images) << c.ligne;
    }
  }
  // "/home/u/Pictures" needs 17 bytes with its terminator and is refused, not cut; "/srv/a" needs
  // 7 and fits in the 12.
  char court[12];
  EXPECT_EQ(bureau_ligne_images("XDG_PICTURES_DIR=\"$HOME/Pictures\"", "/home/u", court, sizeof court),
            0)
      << "too long for its buffer";
  EXPECT_EQ(bureau_ligne_images("XDG_PICTURES_DIR=\"/srv/a\"", "/home/u", court, sizeof court), 1);
  EXPECT_STREQ(court, "/srv/a");
}

TEST_F(Environnement, LeDossierDesInstantanes) {
  // Same shape as donnees, but for bureau_images: the folder, or "" with the reason in erreur.
  auto images = [](std::string& erreur) -> std::string {
    char chemin[4096], e[400] = "";
    int r = bureau_images(chemin, sizeof chemin, e, sizeof e);
    erreur = e;
    return r == 0 ? chemin : "";
  };
  const std::string m = racine + "/maison", c = racine + "/config";
  setenv("HOME", m.c_str(), 1);
  // Without XDG_CONFIG_HOME the settings are looked for in .config under HOME, where no file
  // exists yet, so the default folder Pictures is used.
  unsetenv("XDG_CONFIG_HOME");
  std::string erreur;
  EXPECT_EQ(images(erreur), m + "/Pictures/VOLUTRA") << "no user-dirs.dirs: " << erreur;
  struct stat s;
  ASSERT_EQ(stat((m + "/Pictures/VOLUTRA").c_str(), &s), 0) << "made on the way";
  EXPECT_TRUE(S_ISDIR(s.st_mode));

  std::filesystem::create_directories(m + "/.config");
  // The temporary stream closes at the end of the statement, so the line is on disk before the
  // next call reads it. Opening the same name again later replaces the content.
  std::ofstream(m + "/.config/user-dirs.dirs") << "XDG_PICTURES_DIR=\"$HOME/Images\"\n";
  EXPECT_EQ(images(erreur), m + "/Images/VOLUTRA") << "~/.config: " << erreur;

  std::filesystem::create_directories(c);
  // Two lines set the pictures folder, Photos and then Bilder; the later one wins, and the lines
  // for other folders are passed over.
  std::ofstream(c + "/user-dirs.dirs") << "# written by xdg-user-dirs-update\n"
                                       << "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
                                       << "XDG_PICTURES_DIR=\"$HOME/Photos\"\n"
                                       << "XDG_PICTURES_DIR=\"" << racine << "/Bilder\"\n"
                                       << "XDG_MUSIC_DIR=\"$HOME/Music\"\n";
  setenv("XDG_CONFIG_HOME", c.c_str(), 1);
  EXPECT_EQ(images(erreur), racine + "/Bilder/VOLUTRA") << "the last line of XDG_CONFIG_HOME's";
  setenv("XDG_CONFIG_HOME", "config", 1);
  EXPECT_EQ(images(erreur), m + "/Images/VOLUTRA") << "a relative XDG_CONFIG_HOME is not taken";
  // The file in .config still names Images, so getting Pictures shows that the file in
  // XDG_CONFIG_HOME decides alone, with no second look in .config.
  std::ofstream(c + "/user-dirs.dirs") << "XDG_PICTURES_DIR=\"Photos\"\n";
  setenv("XDG_CONFIG_HOME", c.c_str(), 1);
  EXPECT_EQ(images(erreur), m + "/Pictures/VOLUTRA") << "a file that sets none";

  std::ofstream(racine + "/fichier") << "x";
  std::ofstream(c + "/user-dirs.dirs") << "XDG_PICTURES_DIR=\"" << racine << "/fichier\"\n";
  EXPECT_EQ(images(erreur), "");
  EXPECT_NE(erreur.find("cannot make"), std::string::npos) << erreur;
  // The folder itself, 4091 characters, would fit in 4096 bytes; adding "/VOLUTRA" makes 4099, so
  // it is the joined path that is too long.
  std::ofstream(c + "/user-dirs.dirs") << "XDG_PICTURES_DIR=\"/" << std::string(4090, 'a') << "\"\n";
  EXPECT_EQ(images(erreur), "");
  EXPECT_NE(erreur.find("too long"), std::string::npos) << erreur;
  // The settings file is still there with an absolute folder, yet the error must name HOME: a
  // relative home is refused before that folder is used.
  setenv("HOME", "relative", 1);
  EXPECT_EQ(images(erreur), "");
  EXPECT_NE(erreur.find("HOME"), std::string::npos) << erreur;
}

TEST_F(Environnement, LeTitreNommeLInstantane) {
  setenv("HOME", "/home/u", 1);
  const std::string t = TITRE;
  const struct {
    int ok;
    // The snapshot's file name when ok is 1, the reason for the failure when it is 0.
    const char* quoi;
    // With nullptr the title names no folder. Otherwise the home at the front is written ~, but
    // only as a whole part of the path: /home/user/Pictures begins with the letters of /home/u and
    // still stays as it is.
    const char* dossier;
    std::string titre;
  } cas[] = {
      {1, "volutra-20261225-120000.png", nullptr, t + " - snapshot volutra-20261225-120000.png"},
      {1, "v.png", "/home/u/Pictures/VOLUTRA", t + " - snapshot v.png in ~/Pictures/VOLUTRA"},
      {1, "v.png", "/home/u", t + " - snapshot v.png in ~"},
      {1, "v.png", "/home/user/Pictures", t + " - snapshot v.png in /home/user/Pictures"},
      {1, "v.png", "/srv/photos/VOLUTRA", t + " - snapshot v.png in /srv/photos/VOLUTRA"},
      {0, "Permission denied", nullptr, t + " - no snapshot: Permission denied"},
  };
  for (const auto& c : cas) {
    char titre[600];
    bureau_annonce(c.ok, c.quoi, c.dossier, titre, sizeof titre);
    EXPECT_EQ(titre, c.titre) << c.quoi;
  }
  // With a home of "/", each absolute path begins with the home, so shortening would hide the real
  // place.
  setenv("HOME", "/", 1);
  char titre[600];
  bureau_annonce(1, "v.png", "/srv/VOLUTRA", titre, sizeof titre);
  EXPECT_EQ(titre, t + " - snapshot v.png in /srv/VOLUTRA") << "a home of / is not written ~";
}

TEST_F(Bureau, LesNomsDesInstantanes) {
  tm t = {};
  // tm counts years from 1900 and months from 0, so 11 is December. The day, hour, minute and
  // second have one digit each, to check that they are padded to two.
  t.tm_year = 2026 - 1900, t.tm_mon = 11, t.tm_mday = 4;
  t.tm_hour = 9, t.tm_min = 5, t.tm_sec = 7;
  char nom[64];
  bureau_nom(t, 1, nom, sizeof nom);
  EXPECT_STREQ(nom, "volutra-20261204-090507.png");
  // The number goes into the name from 2 on, which lets several snapshots taken in the same second
  // have different names.
  bureau_nom(t, 2, nom, sizeof nom);
  EXPECT_STREQ(nom, "volutra-20261204-090507-2.png");
  bureau_nom(t, 1000, nom, sizeof nom);
  EXPECT_STREQ(nom, "volutra-20261204-090507-1000.png");
  char court[12];
  // 12 bytes hold 11 characters and the terminator, which is exactly "volutra-202".
  bureau_nom(t, 3, court, sizeof court);
  EXPECT_STREQ(court, "volutra-202") << "cut, still ended";
  bureau_nom(t, 1, nom, sizeof nom, ".svg");
  EXPECT_STREQ(nom, "volutra-20261204-090507.svg");
  bureau_nom(t, 2, nom, sizeof nom, ".svg");
  EXPECT_STREQ(nom, "volutra-20261204-090507-2.svg");
}

// The program run whole with no display: the texts need none.
struct sortie {
  // The exit status, or -1 when the folder could not be made or the program did not end by itself.
  int statut;
  std::string texte, erreurs;
};
// Runs the program in an empty temporary folder and gathers its status and both output streams.
// The arguments are pasted into a shell command, so a caller quotes what the shell must not split
// or drop: '' passes one empty argument.
sortie lance(const std::string& arguments) {
  char modele[] = "/tmp/volutra-cli-XXXXXX";
  if (mkdtemp(modele) == nullptr)
    return {-1, "", ""};
  const std::string d = modele;
  // Both display variables are removed for this command only, so the result is the same on a
  // desktop and on a machine without a screen.
  const std::string commande = "cd '" + d + "' && env -u DISPLAY -u WAYLAND_DISPLAY '" VOLUTRA "' " +
                               arguments + " > sortie.txt 2> erreurs.txt";
  const int s = std::system(commande.c_str());
  auto lit = [&](const char* nom) {
    std::ifstream f(d + "/" + nom);
    std::stringstream t;
    t << f.rdbuf();
    return t.str();
  };
  // Both files have to be read before the folder is removed on the next line.
  sortie r = {WIFEXITED(s) ? WEXITSTATUS(s) : -1, lit("sortie.txt"), lit("erreurs.txt")};
  std::filesystem::remove_all(d);
  return r;
}

TEST_F(Bureau, AideVersionEtMauvaisArgumentsSansEcran) {
  sortie aide = lance("--help");
  EXPECT_EQ(aide.statut, 0);
  // rfind with position 0 can match only at the start, so this checks that the text begins with
  // the usage.
  EXPECT_EQ(aide.texte.rfind("usage: volutra [-C DIR | --user-data]", 0), 0u) << aide.texte;
  EXPECT_NE(aide.texte.find("F12"), std::string::npos);
  EXPECT_EQ(aide.erreurs, "");
  sortie version = lance("--version");
  EXPECT_EQ(version.statut, 0);
  EXPECT_EQ(version.texte, "volutra " VOLUTRA_VERSION "\n");
  for (const char* mauvais : {"--bogus", "-C", "-C . --user-data", "plot.txt"}) {
    sortie r = lance(mauvais);
    EXPECT_EQ(r.statut, 2) << mauvais;
    EXPECT_EQ(r.texte, "") << mauvais;
    // The usage comes after the line that names the argument.
    EXPECT_EQ(r.erreurs.find("\nusage: volutra"), r.erreurs.find('\n')) << mauvais << ": " << r.erreurs;
  }
  // This command line is well formed; the failure comes from entering the folder, and still ends
  // with status 2.
  sortie absent = lance("-C /no/such/folder");
  EXPECT_EQ(absent.statut, 2);
  EXPECT_NE(absent.erreurs.find("cannot work in /no/such/folder"), std::string::npos) << absent.erreurs;
}

// Each bad command line says which argument is at fault, then gives the usage.
TEST_F(Bureau, ChaqueMauvaisArgumentEstNomme) {
  const struct {
    const char* arguments;
    // The first line expected on stderr. When several things are wrong the first is named, as with
    // -x in "-x -C .".
    const char* ligne;
  } cas[] = {
      {"--bogus", "volutra: unknown option '--bogus'"},
      {"-x -C .", "volutra: unknown option '-x'"},
      {"plot.txt", "volutra: unexpected argument 'plot.txt' (volutra reads no file)"},
      {"-", "volutra: unexpected argument '-' (volutra reads no file)"},
      {"''", "volutra: unexpected argument '' (volutra reads no file)"},
      {"-C", "volutra: option '-C' needs a folder"},
      {"-C ''", "volutra: option '-C' needs a folder"},
      {"-C a -C b", "volutra: option '-C' given twice"},
      {"--user-data --user-data", "volutra: option '--user-data' given twice"},
      {"-C . --user-data", "volutra: options '-C' and '--user-data' cannot go together"},
      {"--user-data -C .", "volutra: options '-C' and '--user-data' cannot go together"},
  };
  for (const auto& c : cas) {
    sortie r = lance(c.arguments);
    EXPECT_EQ(r.statut, 2) << c.arguments;
    EXPECT_EQ(r.texte, "") << c.arguments;
    // The whole of stderr is compared, so one extra message, from a library for example, fails the
    // row.
    EXPECT_EQ(r.erreurs, std::string(c.ligne) +
                             "\nusage: volutra [-C DIR | --user-data]\n"
                             "       volutra --help | --version\n")
        << c.arguments;
  }
  sortie long_ = lance("--" + std::string(3000, 'b'));
  EXPECT_EQ(long_.statut, 2);
  // Of the 3002 characters, 80 are kept: the two dashes, already in the string measured here, and
  // 78 letters. The closing quote adds 1, and the line end comes right after it.
  EXPECT_EQ(long_.erreurs.find('\n'), std::string("volutra: unknown option '--").size() + 78 + 1)
      << "a long argument is cut to 80 characters: " << long_.erreurs.substr(0, 200);
}

}  // namespace

namespace {

// A folder's name with a line end and a terminal escape in it: the message
// is one line, with both escaped.
TEST_F(Bureau, UnNomDeDossierEstEchappe) {
  // The single quotes carry the line end and the escape byte through the shell unchanged, so the
  // program receives them as raw bytes.
  sortie r = lance("-C '/no/such\n\x1b[0mfolder'");
  EXPECT_EQ(r.statut, 2);
  // Each control byte becomes \x and two capital hexadecimal digits, while the printable "[0m"
  // after the escape stays.
  EXPECT_EQ(r.erreurs, "volutra: cannot work in /no/such\\x0A\\x1B[0mfolder: No such file or directory\n");
}

TEST_F(Environnement, UnCheminDeDonneesEstEchappe) {
  // The name holds the bytes 0x1B and 0x07. As it is a plain file, making volutra below it fails
  // with "Not a directory", which brings the path into the message.
  std::ofstream(racine + "/fichier\x1b]0;x\x07") << "x";
  setenv("XDG_DATA_HOME", (racine + "/fichier\x1b]0;x\x07").c_str(), 1);
  std::string erreur;
  EXPECT_EQ(donnees(erreur), "");
  // Only the message is escaped; the path used on disk keeps its raw bytes, or the error would be
  // about a missing name and not about this file.
  EXPECT_EQ(erreur, "cannot make " + racine + "/fichier\\x1B]0;x\\x07/volutra: Not a directory");
}

}  // namespace
