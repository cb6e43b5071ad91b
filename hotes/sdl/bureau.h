// The window host's side towards the desktop, apart from SDL so that tests
// run it without a display: its command line, the folder it works in, and
// the names of its snapshots.
#pragma once

#include <cstddef>
#include <ctime>

#include "hotes/commun.h" // ARGS_*

// volutra [-C DIR | --user-data], or --help, or --version
struct options_volutra {
  const char* dossier = nullptr;  // -C DIR, the folder to work in
  int donnees = 0;                // --user-data: the user's data folder
  char faute[ARGS_FAUTE] = "";    // for ARGS_FAUX, the argument at fault and why
};

// Reads the command line into o: one of ARGS_* (hotes/commun.h).
int bureau_arguments(int argc, char** argv, options_volutra& o);

// The user's data folder, $XDG_DATA_HOME/volutra or, when that is unset,
// empty or relative, $HOME/.local/share/volutra; each missing folder of it
// is created (mode 0700). 0, or -1 with a reason in erreur.
int bureau_donnees(char* chemin, size_t taille, char* erreur, size_t taille_erreur);

// The n-th name tried for a snapshot taken at t: volutra-YYYYMMDD-HHMMSS.png,
// then volutra-YYYYMMDD-HHMMSS-2.png, -3, ... for n = 2, 3, ...
void bureau_nom(const tm& t, int n, char* nom, size_t taille);
