// Host 2, volutra-script: the same program runs headless, its mouse and keys
// replayed from a script at its polls and its screen kept in memory, written
// out as PNG files. Nothing is printed on standard output but --help,
// --version and the links of `link`.
#include <cerrno>  // errno
#include <cstdio>  // fprintf, fread, printf, snprintf
#include <cstdlib> // exit, malloc, free
#include <cstring> // strerror
#include <new>     // std::bad_alloc

#include <sys/stat.h> // fstat
#include <unistd.h>   // chdir

#include "app/vlt14.h" // emplacement: the working state as a slot, for a link
#include "hotes/commun.h"
#include "hotes/script/script.h"
#include "lbfonct/lbfonct.h" // zone_cadre: the plot area
#include "plateforme/hote.h"

static options_script options;  // the tool's arguments
static script le_script;        // every command, read before the program starts
static horaire rejeu;           // where the replay stands

// Bad arguments, an unreadable script and a snapshot that cannot be written
// end the tool with this status.
const int STATUT_OUTIL = 2;

void hote_fin(const char* message, int statut) {
  if (message != nullptr)
    fprintf(stderr, "%s\n", message);
  exit(statut);
}

// A message "volutra-script: ..." built from a format, then the end; a (a
// name, a path) is escaped, b is the system's reason.
[[noreturn]] static void echoue(const char* format, const char* a, const char* b = "") {
  char vu[401], message[600];
  snprintf(message, sizeof message, format, echappe(a, strlen(a), vu, sizeof vu), b);
  hote_fin(message, STATUT_OUTIL);
}

// The script's name in messages.
static const char* nom_script() {
  return options.chemin[0] == '-' ? "(standard input)" : options.chemin;
}

static_assert(SCRIPT_MAX == 16u << 20, "the message of trop_grand gives the bound");
[[noreturn]] static void trop_grand() {
  echoue("volutra-script: %s is larger than a script may be (16 MiB)", nom_script());
}

// The whole script into a block of its own (to free), its bytes in *n. A
// file that cannot be read, or holds more than SCRIPT_MAX bytes, ends the
// tool. The block grows as the input comes up to one byte over the bound,
// so that an endless input (a device, a pipe) is stopped there; a file
// takes its size at once.
static char* lit_tout(const char* chemin, size_t* n) {
  int entree = chemin[0] == '-' && chemin[1] == 0;
  FILE* f = entree ? stdin : fopen(chemin, "rb");
  if (f == nullptr)
    echoue("volutra-script: cannot open %s: %s", chemin, strerror(errno));
  // Read straight into the block: a buffer of the stream's own would be one
  // more page to touch.
  setvbuf(f, nullptr, _IONBF, 0);
  size_t place = 1u << 16;
  struct stat st;
  if (fstat(fileno(f), &st) == 0 && S_ISREG(st.st_mode)) {
    if (static_cast<unsigned long long>(st.st_size) > SCRIPT_MAX)
      trop_grand();
    place = static_cast<size_t>(st.st_size) + 1;
  }
  char* texte = static_cast<char*>(malloc(place));
  size_t lus = 0;
  while (texte != nullptr) {
    lus += fread(texte + lus, 1, place - lus, f);
    if (lus < place || place > SCRIPT_MAX)
      break;
    const size_t plus = place > SCRIPT_MAX / 2 ? SCRIPT_MAX + 1 : 2 * place;
    char* t = static_cast<char*>(realloc(texte, plus));
    if (t == nullptr)
      free(texte);
    texte = t;
    place = plus;
  }
  if (texte == nullptr)
    echoue("volutra-script: not enough memory to read %s", nom_script());
  int faute = ferror(f);
  if (!entree)
    fclose(f);
  if (faute || lus > SCRIPT_MAX) {
    free(texte);
    if (faute)
      echoue("volutra-script: cannot read %s", chemin);
    trop_grand();
  }
  *n = lus;
  return texte;
}

// The commands of the script, or the end of the tool with the first fault.
// Only the commands' containers may throw, and only here: an allocation
// that fails ends the tool as a fault of the script does.
static void prend_script() {
  size_t n = 0;
  char* texte = lit_tout(options.chemin, &n);
  char erreur[200];
  int ligne = 0;
  try {
    ligne = script_lit(texte, n, le_script, erreur, sizeof erreur);
  } catch (const std::bad_alloc&) {
    free(texte);
    le_script = script();
    echoue("volutra-script: not enough memory for the commands of %s", nom_script());
  }
  free(texte);
  if (ligne != 0) {
    char vu[301], message[600];
    snprintf(message, sizeof message, "volutra-script: %s:%d: %s",
             echappe(nom_script(), strlen(nom_script()), vu, sizeof vu), ligne, erreur);
    hote_fin(message, STATUT_OUTIL);
  }
}

void hote_debut(int argc, char** argv) {
  const int args = script_arguments(argc, argv, options);
  const int statut = args_reponse(PROGRAMME_SCRIPT, args, options.faute);
  if (statut >= 0)
    hote_fin(nullptr, statut);
  if (options.dossier != nullptr && chdir(options.dossier) != 0)
    echoue("volutra-script: cannot work in %s: %s", options.dossier, strerror(errno));
  prend_script();
  // The vector record serves an svg command alone: a run without one skips
  // its cost, a page of memory every 85 lines drawn.
  releve_tenu = 0;
  for (const commande& c : le_script.commandes)
    releve_tenu |= c.sorte == CMD_SVG;
  horaire_debut(rejeu, le_script, options.tenue, PLAFOND, ecran_dessins);
}

void hote_ouvre() {}
void hote_ferme() {}
void hote_fichier_ecrit() {}

// What --frame and --colours ask of every picture.
static vue_image vue() {
  vue_image v;
  if (options.trace) {
    const zone cadre = zone_cadre();
    v.x1 = cadre.x1, v.y1 = cadre.y1, v.x2 = cadre.x2, v.y2 = cadre.y2;
  }
  v.papier = options.papier;
  return v;
}

// A snapshot or a drawing that cannot be written ends the run.
static void ecrit(const char* fichier) {
  if (png_vue_ecrit(fichier, options.echelle, vue()) != 0)
    echoue("volutra-script: cannot write %s", fichier);
}

static void ecrit_svg(const char* fichier) {
  if (svg_ecrit(fichier, vue()) != 0)
    echoue("volutra-script: cannot write %s", fichier);
}

// The link to the working state, as Importer would store it into a slot of
// that name, on a line of standard output.
static void ecrit_lien(const commande& c) {
  emplacement e;
  copie(e.texte[0], c.nom.c_str(), sizeof(chaine));
  emplacement_etat(e);
  char texte[EMPLACEMENT_MAX], fragment[LIEN_MAX + 1];
  const size_t n = ecrit_emplacement_texte(e, texte, sizeof texte);
  std::string lien(c.texte.size() + sizeof fragment + 1, '\0');
  if (n == 0 || lien_ecrit(texte, n, fragment, sizeof fragment) == 0 ||
      !lien_adresse(c.texte.c_str(), fragment, &lien[0], lien.size()))
    echoue("volutra-script: no link could be made for %s", c.texte.c_str());
  printf("%s\n", lien.c_str());
  fflush(stdout);
}

void hote_sonde() {
  horaire_sonde(rejeu, ecran_dessins, clavier_lus, au_travail);
  for (long i; (i = horaire_prend(rejeu)) >= 0;) {
    if (static_cast<size_t>(i) == le_script.commandes.size()) {
      if (options.png != nullptr)
        ecrit(options.png);
      hote_fin(nullptr, 0);
    }
    const commande& c = le_script.commandes[static_cast<size_t>(i)];
    if (c.sorte == CMD_SNAP)
      ecrit(c.texte.c_str());
    else if (c.sorte == CMD_SVG)
      ecrit_svg(c.texte.c_str());
    else if (c.sorte == CMD_LIEN)
      ecrit_lien(c);
    else
      commande_applique(c);
  }
}
