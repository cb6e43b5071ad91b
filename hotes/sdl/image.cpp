// The SDL host's timing and presenting rules: sleep or not at a poll,
// present or not, and the rectangle of the screen to show again. No window
// is needed here.
#include "hotes/sdl/image.h"

#include <cstring> // memcmp

#include "hotes/commun.h" // SONDES_CALME

Uint32 periode_ms(int hz) {
  if (hz <= 0)
    hz = 60;
  return static_cast<Uint32>((1000 + hz - 1) / hz);
}

int montre_maintenant(int a_montrer, int fini, Uint64 depuis, Uint32 periode) {
  return a_montrer && (fini || depuis >= periode);
}

Sint32 attente_ms(int travail, int libre, unsigned long calmes, int a_montrer, Uint64 depuis,
                  Uint32 periode) {
  if (travail || !libre || calmes < SONDES_CALME)
    return ATTENTE_NULLE;
  if (!a_montrer)
    return ATTENTE_SANS_FIN;
  return depuis >= periode ? ATTENTE_NULLE : static_cast<Sint32>(periode - depuis);
}

Sint32 attente_bornee(Sint32 ms, Uint64 reste) {
  const Sint32 r = reste < static_cast<Uint64>(SDL_MAX_SINT32) ? static_cast<Sint32>(reste)
                                                               : SDL_MAX_SINT32;
  if (ms == ATTENTE_NULLE || (ms != ATTENTE_SANS_FIN && ms <= r))
    return ms;
  return r;
}

// The first and last columns where rows a and b differ, which do differ.
static void colonnes(const unsigned char* a, const unsigned char* b, int* x0, int* x1) {
  int g = 0, d = ECRAN_L - 1;
  while (a[g] == b[g])
    g++;
  while (a[d] == b[d])
    d--;
  *x0 = g < *x0 ? g : *x0;
  *x1 = d > *x1 ? d : *x1;
}

SDL_Rect ecart(const unsigned char a[ECRAN_H][ECRAN_L], const unsigned char b[ECRAN_H][ECRAN_L]) {
  int x0 = ECRAN_L, x1 = -1, y0 = -1, y1 = -1;
  for (int y = 0; y < ECRAN_H; y++) {
    if (std::memcmp(a[y], b[y], ECRAN_L) == 0)
      continue;
    if (y0 < 0)
      y0 = y;
    y1 = y;
    colonnes(a[y], b[y], &x0, &x1);
  }
  if (y0 < 0)
    return {0, 0, 0, 0};
  return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

// [debut, fin) cut to [0, borne).
static void coupe(long long* debut, long long* fin, int borne) {
  *debut = *debut < 0 ? 0 : *debut;
  *fin = *fin > borne ? borne : *fin;
}

SDL_Rect zone_fenetre(const cadrage& c, const SDL_Rect& r, int l, int h) {
  long long x0 = c.x + cadrage_debut(c, r.x), x1 = c.x + cadrage_debut(c, r.x + r.w);
  long long y0 = c.y + cadrage_debut(c, r.y), y1 = c.y + cadrage_debut(c, r.y + r.h);
  coupe(&x0, &x1, l);
  coupe(&y0, &y1, h);
  if (x1 <= x0 || y1 <= y0)
    return {0, 0, 0, 0};
  return {static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0),
          static_cast<int>(y1 - y0)};
}
