// Headless replay: a script read whole into commands, the timing that hands
// them to the program at its polls.
// The replay host (hote.cpp beside it) ties these to the layer.
#pragma once

#include <cstddef> // size_t
#include <string>
#include <vector>

#include "hotes/commun.h" // ARGS_FAUTE

// ---------------------------------------------------------------------------
// Scripts
// ---------------------------------------------------------------------------

// What a command does. `click` becomes three commands: move, down, up.
enum { CMD_MOVE, CMD_DOWN, CMD_UP, CMD_TOUCHES, CMD_SNAP, CMD_SVG, CMD_LIEN };

struct commande {
  int sorte = CMD_UP;   // one of CMD_*
  int ligne = 0;        // its line in the script, from 1
  int x = 0, y = 0;     // move: the point; down: x holds the button byte
  long attente = -1;    // polls after the command before; -1: the hold rule
  std::string texte;    // keys: the codes to queue; snap, svg: the file name; link: the address
  std::string nom;      // link: the drawing's name in code page 850 ("VIDE" when not given)
};

struct script {
  std::vector<commande> commandes;
  long attente_fin = -1; // a `wait` after the last command, -1 when none
};

const long ATTENTE_MAX = 1000000000L;        // largest N of `wait N`
const size_t SCRIPT_MAX = 16u << 20;         // bytes of a script at most (16 MiB)
const size_t COMMANDES_MAX = 1000000;        // commands of a script at most, a click three
const unsigned long long TENUE = 32;         // default hold H, in polls
const unsigned long long PLAFOND = 1000000;  // polls after which a command is taken anyway

// Parses the whole text of a script into s. Returns 0, or the number of the
// first malformed line with a message in erreur (taille bytes at most); the
// line that takes the commands over COMMANDES_MAX is one. The commands are
// kept in std containers: an allocation that fails throws std::bad_alloc.
int script_lit(const char* texte, size_t n, script& s, char* erreur, size_t taille);

// volutra-script [-C DIR] [--hold N] [--png FILE] [--scale N]
// [--frame screen|plot] [--colours screen|paper] SCRIPT, or --help, or --version
struct options_script {
  unsigned long long tenue = TENUE; // --hold N, 1 to PLAFOND
  const char* png = nullptr;      // --png FILE, written at the end
  const char* chemin = nullptr;   // SCRIPT, "-" for standard input
  const char* dossier = nullptr;  // -C DIR, the folder to work in
  int echelle = 1;                // --scale N, 1 to PNG_ECHELLE_MAX
  char faute[ARGS_FAUTE] = "";    // for ARGS_FAUX, the argument at fault and why
  int trace = 0;                  // --frame plot: pictures of the plot area alone
  int papier = 0;                 // --colours paper: pictures in paper colours
};

// Reads the tool's arguments into o: one of ARGS_*.
int script_arguments(int argc, char** argv, options_script& o);

// ---------------------------------------------------------------------------
// Timing
// ---------------------------------------------------------------------------

// Where the replay stands between two polls.
struct horaire {
  const script* s = nullptr;
  unsigned long long tenue = TENUE;      // H
  unsigned long long plafond = PLAFOND;  // the stillness is not awaited longer
  size_t suivant = 0;                    // next command; commandes.size() is the end
  long attente = -1;                     // that command's attente, or the script's attente_fin
  unsigned long long depuis = 0;         // polls since the command before (or the start)
  unsigned long long calme = 0;          // polls in a row waiting, with nothing drawn before them
  unsigned long dessins = 0;             // the drawing count at the poll before
  unsigned long lus = 0;                 // the count of key codes read at the poll before
  int fini = 0;                          // the end has been taken
};

// Starts the replay of s; dessins is the drawing count now.
void horaire_debut(horaire& h, const script& s, unsigned long long tenue,
                   unsigned long long plafond, unsigned long dessins);
// Counts one poll, given the drawing count and the count of key codes read
// at its start and whether the program works: a poll while it works is
// never a still one.
void horaire_sonde(horaire& h, unsigned long dessins, unsigned long lus, int travail);
// Index of the command due at this poll (call again until -1); the size of
// the command list means the script is done and the screen is still.
long horaire_prend(horaire& h);

// Applies a move, a press, a release or keys to the layer's mouse and queue.
// A snap, an svg and a link are not applied here: they need the PNG writer and the
// working state.
void commande_applique(const commande& c);
