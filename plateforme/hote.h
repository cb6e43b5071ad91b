// The whole contract between the stand-in layer and a host. The layer draws
// into `ecran` and keeps the mouse and key state; a host (hotes/: the SDL
// window, the script replay, the browser page) shows the screen and feeds the
// input at every poll of the program.
#pragma once

#include "plateforme/plateforme.h"

// ---------------------------------------------------------------------------
// Implemented by each host
// ---------------------------------------------------------------------------

// Called by main before anything else; the host takes its own arguments and may
// end the process (bad arguments, no display).
void hote_debut(int argc, char** argv);
// Called by initgraph and closegraph.
void hote_ouvre();
void hote_ferme();
// Called at every poll (a read of the mouse state, a test of the keyboard),
// before the layer answers it. The host may end the process from here.
void hote_sonde();
// Called when the layer has replaced a file whole (the drawing library), so
// that a host keeping files elsewhere than on a disk can keep it there too.
void hote_fichier_ecrit();
// A host with no file system of its own (the page) keeps the program's
// files itself, each a plain name in one folder; the layer is then built
// with fichier_hote.cpp in place of fichier.cpp, and asks it:
// the size of the kept file nom, or -1 when there is none;
long hote_fichier_taille(const char* nom);
// its n bytes (n its size, just asked) into dst;
void hote_fichier_copie(const char* nom, unsigned char* dst, long n);
// to keep n bytes as the whole new content of nom, in place of the old in
// one step: 1 when kept, 0 when the old content stays.
int hote_fichier_pose(const char* nom, const unsigned char* octets, size_t n);
// The host's one way out: message (when not null) as one line on standard
// error, what the host holds let go, then the process ends with statut.
// The program's own end reaches it through termine.
[[noreturn]] void hote_fin(const char* message, int statut);

// ---------------------------------------------------------------------------
// Offered by the layer to hosts
// ---------------------------------------------------------------------------

extern unsigned char ecran[ECRAN_H][ECRAN_L]; // palette index of every pixel
extern unsigned long ecran_dessins;           // count of pixel-writing calls
extern unsigned long sondes;                  // count of polls so far
extern unsigned long clavier_lus;             // count of key codes the program has read
extern int au_travail;                        // 1 while the program works, 0 while it waits
extern int releve_tenu;                       // 1: the vector record follows the drawing;
                                              // 0 for a run that will write no SVG

// The colour palette index i shows now, components 0..63.
void couleur_index(int i, unsigned char rgb[3]);
// The same colour for a host's display, each 6-bit component v made 8-bit
// as round(v * 255 / 63).
void couleur_rvb(int i, unsigned char rgb[3]);
// Writes the screen as a PNG of 16 palette entries, pixel value = palette
// index, without the pointer, each pixel an echelle x echelle block
// (1..PNG_ECHELLE_MAX: 640 x 480 at 1). Returns 0, or -1 when it cannot.
constexpr int PNG_ECHELLE_MAX = 8;
int png_ecrit(const char* fichier, int echelle);
// The same snapshot into a file that does not exist yet: PNG_EXISTE when it
// does (nothing is written over it), -1 when it cannot be written.
constexpr int PNG_EXISTE = 1;
int png_cree(const char* fichier, int echelle);
// Any image of l x h palette indices (low 4 bits, row after row) with its 16
// colours (r, g, b, 8 bits each); l and h at most 5120. 0, or -1.
int png_ecrit_image(const char* fichier, const unsigned char* indices, int l, int h,
                    const unsigned char palette[48]);

// ---------------------------------------------------------------------------
// Pictures of the screen for a page: framed, on paper, as PNG or SVG
// ---------------------------------------------------------------------------

// What a picture shows: a rectangle of the screen, edges included, and its
// colours. The default is the whole screen as it shows.
struct vue_image {
  int x1 = 0, y1 = 0, x2 = ECRAN_L - 1, y2 = ECRAN_H - 1; // within the screen, x1 <= x2, y1 <= y2
  int papier = 0; // 1: each index in its paper colour (papier_rvb), 0: the screen's colour
};
// The colour palette index i has on paper, 8 bits a component: the plot's
// black background white; the program's blue, red, cyan and yellow darkened
// for print; its grey ramp 5..15 turned over, from light grey to black, so
// that the white axes and their ticks (15) come out black and every shade
// keeps its place in the ramp.
void papier_rvb(int i, unsigned char rgb[3]);
// A snapshot of what v shows, as png_ecrit and png_cree write the screen.
int png_vue_ecrit(const char* fichier, int echelle, const vue_image& v);
int png_vue_cree(const char* fichier, int echelle, const vue_image& v);
// What v shows as an SVG drawing (svg.cpp): the shapes of the vector record
// in the screen's coordinates, in the order drawn (but the facets that later
// shapes paint over whole), with the pixels of the areas the record left to
// the framebuffer over them. 0, or -1 when the file
// cannot be written (or v is no rectangle of the screen).
int svg_ecrit(const char* fichier, const vue_image& v);
// The same into a file that does not exist yet: PNG_EXISTE when it does.
int svg_cree(const char* fichier, const vue_image& v);
// The same pictures into f, a stream the host opened (in memory, where it
// keeps no files), which they close: 0, or -1.
int png_vue_flux(FILE* f, int echelle, const vue_image& v);
int svg_flux(FILE* f, const vue_image& v);

// Puts the whole layer back as it is when the process starts: screen,
// palette, device and text state, mouse driver, key queue and counters.
// For tests, which must not depend on what ran before them.
void couche_remet();

// Mouse state as the driver keeps it.
void souris_pose(int x, int y);            // confined to the driver's range
void souris_presse(unsigned char boutons); // bit 0 left, 1 right, 2 middle
int souris_x();
int souris_y();
unsigned char souris_boutons();
int souris_visible();                      // every hide matched by a show
void souris_limites(int* x_min, int* y_min, int* x_max, int* y_max);

// Keyboard queue.
void clavier_pousse(unsigned char code);   // a full queue drops the code
// The n codes of one key (1, or 2 for an extended key: 0 and its scan code),
// queued whole or not at all: a full queue never keeps half of a key.
void clavier_pousse_touche(const unsigned char* codes, int n);
int clavier_vide();

// Code page 850 against Unicode.
unsigned long cp850_unicode(unsigned char c);   // the character byte c stands for
int unicode_cp850(unsigned long u);             // its byte, or -1 when cp850 lacks it
// Decodes one UTF-8 character from s (n bytes left); returns the bytes used
// (at least 1) and stores the character, or 0xFFFD for a bad sequence.
int utf8_lit(const char* s, size_t n, unsigned long* u);
