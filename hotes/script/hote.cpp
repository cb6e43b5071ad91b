// Host 2, volutra-script: the same program runs headless, its mouse and keys
// replayed from a script at its polls and its screen kept in memory, written
// out as PNG files. Nothing is printed on standard output but --help,
// --version and the links of `link`.
#include <cerrno>  // errno
#include <cstdio>  // fprintf, fread, printf, snprintf
#include <cstdlib> // exit
#include <cstring> // strerror

#include <unistd.h> // chdir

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

// A message "volutra-script: ..." built from a format, then the end.
[[noreturn]] static void echoue(const char* format, const char* a, const char* b = "") {
  char message[600];
  snprintf(message, sizeof message, format, a, b);
  hote_fin(message, STATUT_OUTIL);
}

// The whole script; a file that cannot be read ends the tool.
static std::string lit_tout(const char* chemin) {
  int entree = chemin[0] == '-' && chemin[1] == 0;
  FILE* f = entree ? stdin : fopen(chemin, "rb");
  if (f == nullptr)
    echoue("volutra-script: cannot open %.400s: %s", chemin, strerror(errno));
  std::string texte;
  char bloc[4096];
  size_t n;
  while ((n = fread(bloc, 1, sizeof bloc, f)) > 0)
    texte.append(bloc, n);
  int faute = ferror(f);
  if (!entree)
    fclose(f);
  if (faute)
    echoue("volutra-script: cannot read %.400s", chemin);
  return texte;
}

void hote_debut(int argc, char** argv) {
  const int statut = args_reponse(PROGRAMME_SCRIPT, script_arguments(argc, argv, options));
  if (statut >= 0)
    hote_fin(nullptr, statut);
  if (options.dossier != nullptr && chdir(options.dossier) != 0)
    echoue("volutra-script: cannot work in %.400s: %s", options.dossier, strerror(errno));
  std::string texte = lit_tout(options.chemin);
  char erreur[200];
  int ligne = script_lit(texte.data(), texte.size(), le_script, erreur, sizeof erreur);
  if (ligne != 0) {
    const char* nom_script = options.chemin[0] == '-' ? "(standard input)" : options.chemin;
    char message[600];
    snprintf(message, sizeof message, "volutra-script: %.300s:%d: %s", nom_script, ligne, erreur);
    hote_fin(message, STATUT_OUTIL);
  }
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
    echoue("volutra-script: cannot write %.400s", fichier);
}

static void ecrit_svg(const char* fichier) {
  if (svg_ecrit(fichier, vue()) != 0)
    echoue("volutra-script: cannot write %.400s", fichier);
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
    echoue("volutra-script: no link could be made for %.400s", c.texte.c_str());
  printf("%s\n", lien.c_str());
  fflush(stdout);
}

void hote_sonde() {
  horaire_sonde(rejeu, ecran_dessins, au_travail);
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
