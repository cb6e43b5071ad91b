// Helpers of the end-to-end tests: run a script through volutra-script in a
// fresh folder and read back the PNG it writes.
#pragma once

#include <string>
#include <vector>

struct image {
  int largeur = 0, hauteur = 0;
  std::vector<unsigned char> index;          // palette index of every pixel
  std::vector<unsigned char> palette;        // r, g, b of each entry
  int pixel(int px, int py) const { return index[py * largeur + px]; }
};

struct rejeu {
  std::string dossier;  // working directory of the run
  int statut = -1;      // exit status of volutra-script
  std::string erreurs;  // its standard error
};

// Script lines the tests share: the TRACER button and the rendering-mode
// button clicked, and the torus of radii 3 and 1 typed into space mode, t and
// u over 0..6.2832, AutoY on.
extern const char* const TRACER;
extern const char* const MODE_SUIVANT;
extern const char* const TORE;

// A new empty folder for a run.
std::string dossier_neuf();
// Runs `script` in `dossier` with the given options; the folder stays for the
// caller to read the files the run left.
rejeu joue_dans(const std::string& dossier, const std::string& script,
                const std::string& options = "");
// The same in a new folder.
rejeu joue(const std::string& script, const std::string& options = "");
// A new folder that a run without privileges may write: for its snapshots.
std::string dossier_sortie();
// Runs `script` in `dossier` as a user without privileges (nobody, when the
// tests run as root); the script, the standard error and the snapshots the
// script names there live in `sortie`, which the result's dossier names.
// Status SANS_DROITS_IMPOSSIBLE when privileges cannot be dropped.
rejeu joue_sans_droits(const std::string& dossier, const std::string& sortie,
                       const std::string& script);
// The snapshot `nom` a run left; a blank 640 x 480 image (index 255) with a
// test failure when it cannot be read, so that callers can still index it.
image instantane(const rejeu& r, const std::string& nom);
// Runs the script with the given options and returns the screen at its end;
// a test failure when the run does not end with status 0.
image rendu(const std::string& script, const std::string& options = "");
// Reads an indexed PNG; false when it cannot be read.
bool lit_png(const std::string& chemin, image& img);
std::string lit_fichier(const std::string& chemin);
// Pixels of colour c in a rectangle of img, edges included.
int compte(const image& img, int c, int x1, int y1, int x2, int y2);
// The pixels of a rectangle, to compare a part of the screen in two runs.
std::vector<int> zone(const image& img, int x1, int y1, int x2, int y2);
