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

// Index 0 keeps the default's black.
void palette_16() {
  palette16 p;
  getpalette(&p);
  for (int i = 1; i <= 15; i++) {
    unsigned char c[3];
    couleur_depart(i, c);
    setrgbpalette(p.couleurs[i], c[0], c[1], c[2]);
  }
  bleu = 1;
  rouge = 2;
  vert_clair = 3;
  jaune = 4;
  noir = 0;
  gris = 12;
  gris_fonce = 7;
}
