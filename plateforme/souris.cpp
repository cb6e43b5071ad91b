// The mouse driver that stands in for the DOS one: pointer position, button
// byte, the show/hide counter and the range. The program reaches it through
// int33 only; the host moves and presses it through hote.h.
#include "plateforme/hote.h"
#include "plateforme/interne.h"

unsigned long sondes = 0;

namespace {
// The driver's state; the pointer always lies inside the range.
struct etat_souris {
  int x = 320, y = 240;
  unsigned char boutons = 0;  // bit 0 left, 1 right, 2 middle
  int compteur = -1;          // 0 shown; each hide not yet matched counts -1
  int x_min = 0, x_max = ECRAN_L - 1;
  int y_min = 0, y_max = ECRAN_H - 1;
};
}  // namespace
static etat_souris souris;

void souris_remet() { souris = etat_souris(); }

static int borne(int v, int bas, int haut) { return v < bas ? bas : v > haut ? haut : v; }

// A register holds a signed 16-bit coordinate.
static int signe16(unsigned short v) { return static_cast<short>(v); }

void souris_pose(int x, int y) {
  souris.x = borne(x, souris.x_min, souris.x_max);
  souris.y = borne(y, souris.y_min, souris.y_max);
}

void souris_presse(unsigned char boutons) { souris.boutons = boutons & 7; }
int souris_x() { return souris.x; }
int souris_y() { return souris.y; }
unsigned char souris_boutons() { return souris.boutons; }
int souris_visible() { return souris.compteur >= 0; }

void souris_limites(int* x_min, int* y_min, int* x_max, int* y_max) {
  *x_min = souris.x_min;
  *y_min = souris.y_min;
  *x_max = souris.x_max;
  *y_max = souris.y_max;
}

// Service 0: whole screen, pointer hidden in the middle; held buttons stay held.
static void reinitialise(regs_souris& r) {
  souris.x_min = 0;
  souris.x_max = ECRAN_L - 1;
  souris.y_min = 0;
  souris.y_max = ECRAN_H - 1;
  souris.compteur = -1;
  souris_pose((souris.x_min + souris.x_max + 1) / 2, (souris.y_min + souris.y_max + 1) / 2);
  r.ax = 0xFFFF;  // driver present
  r.bx = 3;       // three buttons
}

// Services 7 and 8: the range in either order, the pointer brought inside.
static void limite(int a, int b, int& bas, int& haut) {
  bas = a < b ? a : b;
  haut = a < b ? b : a;
  souris_pose(souris.x, souris.y);
}

void int33(regs_souris& r) {
  switch (r.ax) {
    case 0: reinitialise(r); break;
    case 1:
      if (souris.compteur < 0)
        souris.compteur++;
      break;
    case 2:
      if (souris.compteur > -32768)  // a driver's counter does not wrap
        souris.compteur--;
      break;
    case 3:
      sondes++;
      hote_sonde();
      r.bx = souris.boutons;
      r.cx = static_cast<unsigned short>(souris.x);
      r.dx = static_cast<unsigned short>(souris.y);
      break;
    case 4: souris_pose(signe16(r.cx), signe16(r.dx)); break;
    case 7: limite(signe16(r.cx), signe16(r.dx), souris.x_min, souris.x_max); break;
    case 8: limite(signe16(r.cx), signe16(r.dx), souris.y_min, souris.y_max); break;
    default: break;  // services the system does not use leave the block as it was
  }
}
