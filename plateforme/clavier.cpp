// The keyboard: a queue of codes that the host fills and the program empties
// through kbhit and getch, code page 850 codes, an extended key as 0 then
// its scan code.
#include "plateforme/hote.h"
#include "plateforme/interne.h"

namespace {
// A fixed ring; a full queue drops the new code as a BIOS buffer did.
struct file_touches {
  unsigned char codes[512];
  unsigned tete = 0;    // index of the oldest code
  unsigned nombre = 0;  // codes waiting
};
}  // namespace
static file_touches file;

unsigned long clavier_lus = 0;

void clavier_remet() {
  file.tete = 0;
  file.nombre = 0;
  clavier_lus = 0;
}

const unsigned FILE_TAILLE = sizeof file.codes;

void clavier_pousse_touche(const unsigned char* codes, int n) {
  if (n < 1 || static_cast<unsigned>(n) > FILE_TAILLE - file.nombre)
    return;
  for (int i = 0; i < n; i++) {
    file.codes[(file.tete + file.nombre) % FILE_TAILLE] = codes[i];
    file.nombre++;
  }
}

void clavier_pousse(unsigned char code) { clavier_pousse_touche(&code, 1); }

int clavier_vide() { return file.nombre == 0; }

int kbhit() {
  sondes++;
  hote_sonde();
  return file.nombre != 0;
}

// A code already waiting is read without a poll; otherwise each try is a test.
int getch() {
  while (file.nombre == 0)
    kbhit();
  unsigned char c = file.codes[file.tete];
  file.tete = (file.tete + 1) % FILE_TAILLE;
  file.nombre--;
  clavier_lus++;
  return c;
}
