// VLT-14, the main module: the entry fields, the plots, the information
// screen, the drawing library and the main loop. The working state and the
// named colours that lower modules read too are in etat.h.
#pragma once

#include "app/etat.h"
#include "plateforme/plateforme.h"

// ---------------------------------------------------------------------------
// Start-up
// ---------------------------------------------------------------------------

// Programs the palette and sets the colour names; once, at start-up.
void palette_16();

// ---------------------------------------------------------------------------
// Entry fields
// ---------------------------------------------------------------------------

// What get_ch gives for the extended keys, beside the plain codes of
// plateforme/touches.h (TOUCHE_ENTREE, TOUCHE_RETOUR and the characters).
// Ctrl+A, B and C give the same codes as plain codes, and edit alike.
const unsigned char EDITE_RIEN = 0;   // an extended key the entry ignores
const unsigned char EDITE_GAUCHE = 1; // Left: the cursor back one place
const unsigned char EDITE_DROITE = 2; // Right: the cursor on one place
const unsigned char EDITE_SUPPR = 3;  // Delete: the character under the cursor goes

// Editing code of the next key, or TOUCHE_ENTREE when a mouse button is held
// with no key waiting; blocks until one or the other.
unsigned char get_ch();
// Edits s in place as the label of button nm_bt until Enter or a click; the
// protected prefix comes from `dimension`; an emptied text becomes "VIDE".
void saisie(char* s, int nm_bt);
// Typed value of a window bound, a range bound or the divisions, stored where
// it belongs.
void saisie_nb(int nm_bt);
// The number at the start of s as atof reads it (sign, digits, point,
// exponent); 0 when s does not start with one. Nothing else is accepted.
double lit_nombre(const char* s);
size_t longueur_nombre(const char* s); // length of that number, 0 when there is none

// ---------------------------------------------------------------------------
// Plane plots and the commands of the main loop
// ---------------------------------------------------------------------------

// v + step, added in extended precision and stored in single precision: the
// running value of every sampling loop.
float avance(float v, long double pas_v);
// Puts a reversed parameter range in order, then rewrites and redraws the
// range labels; a range in order is left alone.
void ordonne(float& bas, float& haut);
// Reshapes the window so that x spans 1.35 times y; redess != 0 redraws.
void orthonorme(int redess);
// Draws the curve x(t), y(t) of the two formula strings; "Annuler" stops it.
void trace_2d(const char* fx_texte, const char* fy_texte);
// Pans (arrow keys, a tenth of the window) or zooms (Page Up out, Page Down
// in, by 1.25) the window for the scan code of a navigation key; 0 when the
// code is not one or the window it would give is refused (it then stays).
// Draws nothing.
int fenetre_touche(int code);
// Fits the horizontal (num = 1) or vertical (num = 0) range of the window to
// the formula string f; axes != 0 clears again and redraws the axes.
void autoxy(const char* f, int num, int axes);
// The main loop; ends the program when "Quitter" is pressed (status 0) or
// Alt+X is typed (status 1).
[[noreturn]] void boucle();

// ---------------------------------------------------------------------------
// Surfaces
// ---------------------------------------------------------------------------

const int nbr_max = 80;       // most grid divisions per parameter
extern short nbr;             // grid divisions of the drawing in progress
extern float xmin, xmax;      // bounding box of the surface, raw units
extern float ymin, ymax;
extern float zmin, zmax;
// One facet of the table: depth key and grid indices.
struct facette {
  unsigned short x;   // depth key, larger is nearer
  unsigned char i;    // u index, 1..nbr
  unsigned char j;    // t index, 1..nbr
};
const int NB_FACETTES = 6404;
extern facette tab[NB_FACETTES]; // facets of the last drawing
extern unsigned short xs, ys;    // pivot key and swap temporary of sort

// Grid parameters of index i along u and j along t.
float u_de(int i);
float t_de(int j);
// Pixel of a raw surface point in the isometric view, before any clamp.
short xecran(float px, float py);
short yecran(float px, float py, float pz);
void verif();                 // widens the flat axes of the bounding box
// Outline colour of a facet of shade `color` (5..15) in rendering mode `mode`:
// its shade, or in FACETTES mode its mirror 20 - color, 11 for the middle shade 10.
int contour(int color, int mode);
// Orders tab[l..r] by ascending key; equal keys end as this quicksort puts them.
void sort(unsigned l, unsigned r);
// Draws the surface of the three formula strings in the mode `dessin`.
void dessine_facettes(const char* fx_texte, const char* fy_texte, const char* fz_texte);
// Fits the window and the bounding box to the surface of the three strings;
// "Annuler" stops it (0), the window and the box then as they were.
int autoz(const char* fx_texte, const char* fy_texte, const char* fz_texte);

// ---------------------------------------------------------------------------
// Information screen and pointer readout
// ---------------------------------------------------------------------------

// Shows the information text in the plot area until the left button alone is
// pressed or a key waits (the key stays for the main loop).
void info();
// World coordinates under the pointer, written above the plot area when the
// pointer stands over the plotting surface at a new point.
void affiche_pos_souris();

// ---------------------------------------------------------------------------
// Drawing library
// ---------------------------------------------------------------------------

const int NB_DESSINS = 15;           // slots of the library
extern const char* const FICHIER_BIBLI; // "VLT-14.DAT", in the current directory
extern chaine nom[NB_DESSINS];       // names of the slots
extern chaine xx[NB_DESSINS];        // formula strings of each slot
extern chaine yy[NB_DESSINS];
extern chaine zz[NB_DESSINS];
extern float tmi[NB_DESSINS], tma[NB_DESSINS]; // t range of each slot
extern float umi[NB_DESSINS], uma[NB_DESSINS]; // u range
extern float xmi[NB_DESSINS], xma[NB_DESSINS]; // window, horizontal
extern float ymi[NB_DESSINS], yma[NB_DESSINS]; // window, vertical
extern short PAS[NB_DESSINS];        // divisions of each slot, while the dialog runs
extern short DESS[NB_DESSINS];       // rendering mode of each slot, likewise

// What charge_bibli did.
enum { BIBLI_NON_CREEE = 0, BIBLI_CHARGEE = 1, BIBLI_ILLISIBLE = 2 };
// Reads the library, first removing what killed saves left. BIBLI_CHARGEE;
// BIBLI_NON_CREEE when there was no file and none could be created or read
// back; BIBLI_ILLISIBLE when the file exists but cannot be read (no right to
// it, not a regular file): it is then left untouched and memory too.
int charge_bibli();
// Writes the whole library to a file of its own beside the library (through
// its links), then puts it in its place; 0 when it could not be written or
// the library may not be replaced (the old file is then left as it was).
int sauve_bibli();
// The library dialog; gives the main panel back in bt when it returns. A
// library that cannot be read, or made where there is none, shows the disk
// message and returns at once, the working state and the main panel as they
// were.
void disque();
void boutons_disque();       // the dialog's 22 buttons in bt

// One slot on its own, its fields in the file's order.
struct emplacement {
  chaine texte[4];  // the name, then the formula strings x, y, z ("VIDE" when empty)
  float nombre[8];  // t range, u range, window x1, x2, y1, y2
  short pas;        // divisions
  short rendu;      // rendering mode
};
// The library's slot k into e, and e into slot k.
void prend_emplacement(int k, emplacement& e);
void pose_emplacement(int k, const emplacement& e);
// The fourteen lines of e as the library file holds them, into texte
// (taille bytes, NUL-terminated); their length, 0 when they do not fit.
const size_t EMPLACEMENT_MAX = 1024; // room for any slot's lines
size_t ecrit_emplacement_texte(const emplacement& e, char* texte, size_t taille);
// One slot read from the n bytes of texte by the library file's own reader:
// 1 when each of its fourteen fields held a word of its kind and nothing
// follows them, 0 otherwise; e holds what the reader made of them either way.
int lit_emplacement_texte(const char* texte, size_t n, emplacement& e);
// The working state into e as Importer stores it into a slot; e's name is
// left as it was.
void emplacement_etat(emplacement& e);
// Slot k into the working state: formulas, ranges, divisions, rendering mode,
// the mode label, and the window when pose_fenetre takes it (a window of
// equal or non-finite bounds leaves the previous one). Draws nothing.
void exporte(int k);
