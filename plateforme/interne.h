// Between the files of the stand-in layer only: what each puts back as at
// process start, for couche_remet, and the colour rule they share.
#pragma once

void graphe_remet();  // screen, palette, colours, fill and position
void texte_remet();   // justification, font and size
void souris_remet();  // pointer, buttons, hide counter and range
void clavier_remet(); // an empty key queue

// A 6-bit colour component (the low 6 bits of v) made 8-bit, round(v * 255 / 63):
// the screen's colours for a host (couleur_rvb) and the icon's.
unsigned char composante_8(int v);
