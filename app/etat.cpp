// The working state shared by every module, with its initial values, and the
// 16-colour palette the program programs into the display.
#include "app/vlt14.h"

int noir = 0;
int bleu = 1;
int rouge = 2;
int vert_clair = 3;
int jaune = 4;
int gris_fonce = 7;
int gris = 12;
int blanc = 15;

int dimension = 2;
int dessin = FIL_DE_FER;
int pas = 500;
int couleur_trace = jaune;
float t_min = -10, t_max = 10;
float u_min = -10, u_max = 10;
chaine x = "x(t)=";
chaine y = "y(t)=";
chaine z = "";
float xm = 0, ym = 0;
const float MAX = 1e25f;
const float MIN = -1e25f;

// (i - 4) x 5.8 in extended precision: 5.8 is a little below 5.8, so index 9
// gets 28 and index 14 gets 57.
int niveau_gris(int i) {
  return static_cast<int>(tronque(static_cast<long double>(i - 4) * 5.8, 0, 63));
}

void palette_16() {
  palette16 p;
  getpalette(&p);
  setrgbpalette(p.couleurs[1], 0, 0, 50);
  setrgbpalette(p.couleurs[2], 50, 0, 0);
  setrgbpalette(p.couleurs[3], 0, 60, 60);
  setrgbpalette(p.couleurs[4], 60, 60, 0);
  for (int i = 5; i <= 15; i++) {
    int g = niveau_gris(i);
    setrgbpalette(p.couleurs[i], g, g, g);
  }
  bleu = 1;
  rouge = 2;
  vert_clair = 3;
  jaune = 4;
  noir = 0;
  gris = 12;
  gris_fonce = 7;
}
