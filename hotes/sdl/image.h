// The SDL host's timing and presenting rules that need no window, apart so
// that tests run them as tables: when a poll sleeps and for how long, when the
// screen is presented, and which rectangle of it changed since the last present.
#pragma once

#include <SDL.h>

#include "hotes/sdl/entree.h"      // cadrage
#include "plateforme/plateforme.h" // ECRAN_L, ECRAN_H

// What attente_ms answers besides a number of milliseconds.
const Sint32 ATTENTE_NULLE = 0;     // the poll returns at once
const Sint32 ATTENTE_SANS_FIN = -1; // sleep until the next event

// Milliseconds between two presents at a display rate of hz, rounded up so
// that presents never come faster; an unknown rate (0 or less) counts as 60.
Uint32 periode_ms(int hz);

// Whether to present at this poll: something new to show, and either the
// period gone since the last present (depuis ms ago) or a drawing just ended.
int montre_maintenant(int a_montrer, int fini, Uint64 depuis, Uint32 periode);

// How long a poll sleeps. Never while the program works, while a press or a
// release is held (libre 0), nor before SONDES_CALME polls with nothing new
// (calmes, hotes/commun.h); then until the next event, or at most until the period since the
// last present is over when something waits to be shown. ATTENTE_NULLE,
// ATTENTE_SANS_FIN or a wait in ms.
Sint32 attente_ms(int travail, int libre, unsigned long calmes, int a_montrer, Uint64 depuis,
                  Uint32 periode);

// A wait of attente_ms cut to at most reste ms (reste > 0), so that the
// poll comes back in time for what is due then.
Sint32 attente_bornee(Sint32 ms, Uint64 reste);

// The smallest rectangle of the screen holding every pixel where a and b
// differ; w and h 0 when they are the same.
SDL_Rect ecart(const unsigned char a[ECRAN_H][ECRAN_L], const unsigned char b[ECRAN_H][ECRAN_L]);

// Screen rectangle r as the window pixels it covers through the frame c,
// clipped to a window of l x h; w and h 0 when nothing of it shows.
SDL_Rect zone_fenetre(const cadrage& c, const SDL_Rect& r, int l, int h);
