// Between the files of the stand-in layer only: each puts its own state back
// as at process start, for couche_remet.
#pragma once

void graphe_remet();  // screen, palette, colours, fill and position
void texte_remet();   // justification, font and size
void souris_remet();  // pointer, buttons, hide counter and range
void clavier_remet(); // an empty key queue
