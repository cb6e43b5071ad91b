// Host 2, volutra-script: the same program runs headless, its mouse and keys
// replayed from a script at its polls and its screen kept in memory, written
// out as PNG files. Nothing is printed on standard output.
#include <cerrno>  // errno
#include <cstdio>  // fprintf, fread
#include <cstdlib> // exit
#include <cstring> // strerror

#include "plateforme/hote.h"
#include "plateforme/script.h"

static options_script options;  // the tool's arguments
static script le_script;        // every command, read before the program starts
static horaire rejeu;           // where the replay stands

static void usage() {
  fprintf(stderr,
          "usage: volutra-script [--hold N] [--png FILE] SCRIPT\n"
          "  SCRIPT is a file of commands, - for standard input;\n"
          "  --hold N: polls of stillness before each command (default 32, 1 to 1000000);\n"
          "  --png FILE: the screen as a PNG file when the script is done.\n");
  exit(2);
}

// The whole script; a file that cannot be read ends the tool with status 2.
static std::string lit_tout(const char* chemin) {
  int entree = chemin[0] == '-' && chemin[1] == 0;
  FILE* f = entree ? stdin : fopen(chemin, "rb");
  if (f == nullptr) {
    fprintf(stderr, "volutra-script: cannot open %s: %s\n", chemin, strerror(errno));
    exit(2);
  }
  std::string texte;
  char bloc[4096];
  size_t n;
  while ((n = fread(bloc, 1, sizeof bloc, f)) > 0)
    texte.append(bloc, n);
  int faute = ferror(f);
  if (!entree)
    fclose(f);
  if (faute) {
    fprintf(stderr, "volutra-script: cannot read %s\n", chemin);
    exit(2);
  }
  return texte;
}

void hote_debut(int argc, char** argv) {
  if (script_arguments(argc, argv, options) < 0)
    usage();
  std::string texte = lit_tout(options.chemin);
  char erreur[200];
  int ligne = script_lit(texte.data(), texte.size(), le_script, erreur, sizeof erreur);
  if (ligne != 0) {
    const char* nom = options.chemin[0] == '-' ? "(standard input)" : options.chemin;
    fprintf(stderr, "volutra-script: %s:%d: %s\n", nom, ligne, erreur);
    exit(2);
  }
  horaire_debut(rejeu, le_script, options.tenue, PLAFOND, ecran_dessins);
}

void hote_ouvre() {}
void hote_ferme() {}

// A snapshot that cannot be written ends the run with status 2.
static void ecrit(const char* fichier) {
  if (png_ecrit(fichier) == 0)
    return;
  fprintf(stderr, "volutra-script: cannot write %s\n", fichier);
  exit(2);
}

void hote_sonde() {
  horaire_sonde(rejeu, ecran_dessins);
  for (long i; (i = horaire_prend(rejeu)) >= 0;) {
    if (static_cast<size_t>(i) == le_script.commandes.size()) {
      if (options.png != nullptr)
        ecrit(options.png);
      exit(0);
    }
    const commande& c = le_script.commandes[static_cast<size_t>(i)];
    if (c.sorte == CMD_SNAP)
      ecrit(c.texte.c_str());
    else
      commande_applique(c);
  }
}
