// The SDL host's rules that need no window, apart so that tests run them
// without a display: keys and typed text into key codes, mouse events into
// the driver's state with the hold of a short click, and where the screen
// sits in the window, at a whole factor or filling it.
#pragma once

#include <SDL.h>

#include "hotes/commun.h" // SONDES_BOUTON, SONDES_CALME

// ---------------------------------------------------------------------------
// Keys and text
// ---------------------------------------------------------------------------

// What one key pressed gives the key queue.
struct touche_sdl {
  unsigned char codes[2]; // in queue order: a plain code, or 0 and a scan code
  int n;                  // codes used; 0 when the key's character comes as text
  int saute_texte;        // the text SDL sends for this key is to be dropped
};
// With Num Lock off the keypad gives the keys printed under its digits; Alt+X
// is the exit key but AltGr (KMOD_MODE) + X a character; Ctrl+letter 1..26.
touche_sdl touche_codes(SDL_Keycode k, Uint16 mod);

// The keys the window keeps for itself, which never reach the program: F12
// a snapshot (with Shift, the plot area on paper as SVG beside it), F11 and Alt+Enter full screen, F9 the screen filling the
// window. The program does nothing with F9, F11 and F12, and Enter with Alt
// held is still Enter to it without Alt.
enum { HOTE_AUCUNE, HOTE_INSTANTANE, HOTE_PLEIN_ECRAN, HOTE_REMPLIR };
int touche_hote(SDL_Keycode k, Uint16 mod);

// Typed text (UTF-8) as code page 850 bytes, at most place of them; control
// characters, bad sequences and what cp850 lacks are dropped. Returns the count.
int texte_cp850(const char* t, unsigned char* sortie, int place);

// ---------------------------------------------------------------------------
// The screen in the window
// ---------------------------------------------------------------------------

// The screen drawn k/d times larger at (x, y) of the window: d screen
// pixels in a row cover k window pixels, each one a whole number of them.
struct cadrage {
  int k;     // window pixels for d screen pixels
  int x, y;  // the top left corner, centred (negative when the window is smaller)
  int d = 1; // 1 at a whole factor
};
// The frame of the screen in a window (or desktop) of l x h pixels at the
// largest whole factor that fits, at least 1.
cadrage cadrage_de(int l, int h);
// The same at the largest scale that fits, whole or not (k/d in lowest
// terms; never below 1): the screen fills the window's height or width.
cadrage cadrage_rempli(int l, int h);
// The first window pixel of screen column (or row) x, counted from the
// frame's corner: x * k / d rounded up, where cadrage_point finds x again.
long long cadrage_debut(const cadrage& c, int x);
// The screen pixel under window pixel (px, py), rounded down; the black
// border gives a pixel off the screen, which the driver confines to its range.
void cadrage_point(const cadrage& c, int px, int py, int* x, int* y);

// ---------------------------------------------------------------------------
// Events
// ---------------------------------------------------------------------------

// The input state the host keeps from one event to the next.
struct entree_sdl {
  unsigned char boutons = 0;      // mouse buttons held in the window, driver bits
  int saute_texte = 0;            // the key held was taken whole: drop its text
  unsigned long sonde_bouton = 0; // sondes at the last press or release
  int instantanes = 0;            // snapshots asked (F12), for the host to take
  int dessins = 0;                // of them with Shift held: the plot on paper as SVG beside
  int bascules = 0;               // full screen switches asked (F11, Alt+Enter)
  int remplissages = 0;           // switches between whole factor and filling (F9)
};

// What an event is to the program, in rising order: a pump keeps the largest.
enum { RIEN, NOUVEAU, A_LIRE, FIN };

// Applies one event to the key queue and the mouse driver, mouse positions
// through the frame c. FIN for SDL_QUIT or the window's close: the host must
// end. A_LIRE for a press or a release: no event may be read after it until
// entree_libre. A focus loss releases every button. A host key counts in
// instantanes, bascules or remplissages (held down, it counts once); each
// notch of the mouse wheel is a Page Up (away from the user) or a Page Down key.
int entree_traite(entree_sdl& s, const SDL_Event& e, const cadrage& c);
// Whether events may be read at this poll: not for SONDES_BOUTON polls
// (hotes/commun.h) from the last press or release.
int entree_libre(const entree_sdl& s);

// For tests (hote.cpp): the host's window, null while none is open;
// how many times the host has slept in a wait for events, and presented.
SDL_Window* hote_sdl_fenetre();
unsigned long hote_sdl_attentes();
unsigned long hote_sdl_images();
