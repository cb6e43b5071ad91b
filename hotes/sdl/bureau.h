// The window host's side towards the desktop, apart from SDL so that tests
// run it without a display: its command line, the folder it works in, the
// folder and the names of its snapshots, and the title that names one.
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
// then volutra-YYYYMMDD-HHMMSS-2.png, -3, ... for n = 2, 3, ...; another
// extension for another kind of file.
void bureau_nom(const tm& t, int n, char* nom, size_t taille, const char* extension = ".png");

// The user's pictures folder that one line of user-dirs.dirs sets, as the
// XDG user dirs write it: XDG_PICTURES_DIR="$HOME/Pictures", or an absolute
// path, in double quotes with \ escaping the next character; maison is
// $HOME. 1 with the folder in chemin, 0 when the line sets nothing of that
// (a comment, another folder, a relative path, a path too long).
int bureau_ligne_images(const char* ligne, const char* maison, char* chemin, size_t taille);

// Where --user-data puts the snapshots: VOLUTRA in the user's pictures
// folder, which the last XDG_PICTURES_DIR line of user-dirs.dirs names (in
// $XDG_CONFIG_HOME, or ~/.config when that is unset, empty or relative), or
// else ~/Pictures. Each missing folder of it is made, as the umask allows.
// 0, or -1 with a reason in erreur.
int bureau_images(char* chemin, size_t taille, char* erreur, size_t taille_erreur);

// The window's title that names a snapshot (or, when ok is 0, why none was
// written: quoi), the folder it went to, dossier, told when there is one
// (the working folder has none), the home folder written ~.
void bureau_annonce(int ok, const char* quoi, const char* dossier, char* titre, size_t taille);
