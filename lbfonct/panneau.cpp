// The control panel: the 23 buttons of the main screen with their rectangles,
// states, colours and labels, and the labels that show the window, the
// parameter ranges, the rendering mode and the number of divisions.
#include "lbfonct/lbfonct.h"

#include <cstdio> // snprintf

#include "app/etat.h"
#include "fenetre/fenetre.h"

float fen_x1, fen_x2, fen_y1, fen_y2;

namespace {
struct bouton_initial {
  short x1, y1, x2, y2;
  unsigned char etat;
  int* coul;
  const char* txt;
};
}  // namespace

// ORDER B_: one row per button number.
static const bouton_initial panneau[NB_BOUTONS] = {
    {10, 10, 500, 390, 3, &bleu, ""},
    {10, 400, 120, 430, 0, &rouge, "Quitter"},
    {10, 440, 120, 470, 0, &bleu, "VOLUTRA 1.4"},
    {130, 400, 500, 420, 0, &bleu, "x(t)="},
    {130, 425, 500, 445, 0, &bleu, "y(t)="},
    {130, 450, 500, 470, 0, &bleu, ""},
    {510, 10, 555, 40, 0, &vert_clair, "AutoX"},
    {560, 10, 605, 40, 0, &vert_clair, "AutoY"},
    {510, 55, 630, 75, 0, &jaune, "Xmin=-10"},
    {510, 80, 630, 100, 0, &jaune, "Xmax=10"},
    {510, 110, 630, 130, 0, &jaune, "Ymin=-10"},
    {510, 135, 630, 155, 0, &jaune, "Ymax=10"},
    {510, 320, 630, 350, 0, &vert_clair, "Fil de fer"},
    {510, 165, 630, 195, 0, &bleu, "Div=500"},
    {510, 360, 630, 390, 0, &rouge, "Effacer"},
    {570, 400, 630, 430, 0, &bleu, "TRACER"},
    {510, 400, 560, 430, 0, &rouge, "2-D"},
    {510, 205, 630, 225, 0, &jaune, "tmin=-10"},
    {510, 230, 630, 250, 0, &jaune, "tmax=10"},
    {510, 260, 630, 280, 0, &jaune, "umin=-10"},
    {510, 285, 630, 305, 0, &jaune, "umax=10"},
    {510, 440, 630, 470, 0, &bleu, "Disque"},
    {610, 10, 630, 40, 0, &vert_clair, "O"},
};

// Inside the frame's border of 7 pixels and its title strip of 27, and
// their outline (fenetre/boutons.cpp, dessine_cadre).
zone zone_cadre() {
  const bouton_initial& b = panneau[B_TRACE - 1];
  return {b.x1 + 8, b.y1 + 28, b.x2 - 8, b.y2 - 8};
}

void initialise() {
  bt[0] = elem();
  bt[0].x1 = NB_BOUTONS;
  for (int i = 1; i <= NB_BOUTONS; i++) {
    const bouton_initial& b = panneau[i - 1];
    elem& e = bt[i];
    e.x1 = b.x1;
    e.y1 = b.y1;
    e.x2 = b.x2;
    e.y2 = b.y2;
    e.etat = b.etat;
    e.coul = static_cast<unsigned char>(*b.coul);
    copie(e.txt, b.txt, sizeof e.txt);
  }
}

// A number past the table is an error of the caller; it still stays inside.
void etiquette(int n, const char* texte) {
  VERIFIE(n >= 0 && n < 25);
  copie(bt[static_cast<unsigned>(n) % 25].txt, texte, sizeof bt[0].txt);
}

void nombre_g(double v, int chiffres, char* dst, size_t taille) {
  snprintf(dst, taille, "%.*g", chiffres, v);
}

// Four labels "prefix" + value with 4 significant digits, then redrawn.
static void etiquette_4(const char* const prefixes[4], const float valeurs[4],
                        const unsigned char boutons[4], int redess) {
  for (int k = 0; k < 4; k++) {
    char nombre[40];
    nombre_g(valeurs[k], 4, nombre, sizeof nombre);
    copie(bt[boutons[k]].txt, prefixes[k], sizeof bt[0].txt);
    ajoute(bt[boutons[k]].txt, nombre, sizeof bt[0].txt);
  }
  if (redess != 0)
    for (int k = 0; k < 4; k++)
      restore(bt, boutons[k]);
}

void MAJ_FEN(int redess) {
  static const char* const prefixes[4] = {"Xmin=", "Xmax=", "Ymin=", "Ymax="};
  static const unsigned char boutons[4] = {B_XMIN, B_XMAX, B_YMIN, B_YMAX};
  const float valeurs[4] = {fen_x1, fen_x2, fen_y1, fen_y2};
  etiquette_4(prefixes, valeurs, boutons, redess);
}

void MAJ_TU(int redess) {
  static const char* const prefixes[4] = {"tmin=", "tmax=", "umin=", "umax="};
  static const unsigned char boutons[4] = {B_TMIN, B_TMAX, B_UMIN, B_UMAX};
  const float valeurs[4] = {t_min, t_max, u_min, u_max};
  etiquette_4(prefixes, valeurs, boutons, redess);
}

void etiquette_div() { snprintf(bt[B_DIV].txt, sizeof bt[0].txt, "Div=%d", pas); }

void DESS_PAS(int redess) {
  // ORDER DESSIN
  static const char* const modes[NB_MODES_DESSIN] = {"Fil de fer", "Faces cach\202es", "Facettes"};
  if (dessin >= 0 && dessin < NB_MODES_DESSIN)
    copie(bt[B_DESSIN].txt, modes[dessin], sizeof bt[0].txt);
  etiquette_div();
  if (redess != 0) {
    restore(bt, B_DESSIN);
    restore(bt, B_DIV);
  }
}
