// The mouse driver wrappers: the only code that calls the driver's interrupt.
// Each fills the register block, raises the call and reads the answer back.
#include "fenetre/fenetre.h"

static regs_souris appelle(unsigned short service, int cx, int dx) {
  regs_souris r = {service, 0, static_cast<unsigned short>(cx),
                   static_cast<unsigned short>(dx)};
  int33(r);
  return r;
}

void init_souris(int x_min, int y_min, int x_max, int y_max) {
  appelle(0, 0, 0);
  appelle(7, x_min, x_max);
  appelle(8, y_min, y_max);
}

void montre_souris() { appelle(1, 0, 0); }

void cache_souris() { appelle(2, 0, 0); }

void deplace_souris(int x, int y) { appelle(4, x, y); }

void pos_souris(int& x, int& y, unsigned char& b) {
  regs_souris r = appelle(3, 0, 0);
  x = static_cast<short>(r.cx);
  y = static_cast<short>(r.dx);
  b = static_cast<unsigned char>(r.bx & 0xFF);
}

void clic() {}
