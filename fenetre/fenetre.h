// FENETRE: the five wrappers of the mouse driver and the push-button widgets
// that the whole interface is made of: drawing, the two press behaviours and
// the hit test.
#pragma once

#include "plateforme/plateforme.h"

// ---------------------------------------------------------------------------
// Mouse driver
// ---------------------------------------------------------------------------

// Resets the driver (pointer hidden) and confines the pointer; both minima
// come first, then both maxima.
void init_souris(int x_min, int y_min, int x_max, int y_max);
void montre_souris();   // the pointer shows once every hide is matched
void cache_souris();
void deplace_souris(int x, int y);
// A poll: position and button byte (bit 0 left, 1 right, 2 middle).
void pos_souris(int& x, int& y, unsigned char& b);
void clic();            // feedback hook of a click; does nothing
// The click's feedback, then polls until no mouse button is held.
void attend();

// ---------------------------------------------------------------------------
// Buttons
// ---------------------------------------------------------------------------

// One button; the rectangle includes its edges.
struct elem {
  short x1, x2, y1, y2;
  unsigned char etat;   // 0 raised, 1 pressed, 2 frame, 3 titled frame
  unsigned char coul;   // colour of the label
  chaine txt;           // the label
};

// Entry 0 holds the number of buttons in its x1; buttons are 1..24.
typedef elem tableau[25];

extern tableau bt;      // the one table: the main panel or the library dialog

void restore(tableau t, unsigned char n);   // draws button n as its etat says
void affiche(tableau t);                    // background, screen edge, buttons
// Momentary press: shown flipped until no mouse button is held, then as before.
void change(tableau t, unsigned char n);
// Latching press: flipped for good; waits until no mouse button is held.
void inverse(tableau t, unsigned char n);
// Number of the button strictly containing the pointer while a mouse button
// is down, the lowest number where buttons overlap; 0 otherwise. Never waits.
int num_bout(tableau t);
