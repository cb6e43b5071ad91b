// A DOM key into key codes, as the SDL window turns its keys into them, and
// the panel's entry fields, read off the button table.
#include "hotes/web/entree.h"

#include <cstring> // strcmp, strlen

#include "app/etat.h"
#include "fenetre/fenetre.h"
#include "hotes/commun.h"
#include "lbfonct/lbfonct.h"
#include "plateforme/hote.h"
#include "plateforme/touches.h"

// Keys that arrive as TOUCHE_ETENDUE then their BIOS scan code. With Num
// Lock off the keypad's keys already come under these names.
static const struct {
  const char* cle;
  unsigned char scan;
} etendues[] = {
    {"ArrowUp", SCAN_HAUT},    {"ArrowDown", SCAN_BAS},    {"ArrowLeft", SCAN_GAUCHE},
    {"ArrowRight", SCAN_DROITE}, {"PageUp", SCAN_PAGE_HAUT}, {"PageDown", SCAN_PAGE_BAS},
    {"Home", SCAN_ORIGINE},    {"End", SCAN_FIN},          {"Insert", SCAN_INSER},
    {"Delete", SCAN_SUPPR},    {"F1", SCAN_F1},            {"F2", SCAN_F2},
    {"F3", SCAN_F3},           {"F4", SCAN_F4},            {"F5", SCAN_F5},
    {"F6", SCAN_F6},           {"F7", SCAN_F7},            {"F8", SCAN_F8},
    {"F9", SCAN_F9},           {"F10", SCAN_F10},          {"F11", SCAN_F11},
    {"F12", SCAN_F12},
};

static const struct {
  const char* cle;
  unsigned char code;
} simples[] = {
    {"Enter", TOUCHE_ENTREE}, {"Backspace", TOUCHE_RETOUR}, {"Escape", TOUCHE_ECHAP},
    {"Tab", TOUCHE_TAB},
};

static int un(unsigned char codes[2], unsigned char c) {
  codes[0] = c;
  return 1;
}

static int deux(unsigned char codes[2], unsigned char scan) {
  codes[0] = TOUCHE_ETENDUE;
  codes[1] = scan;
  return 2;
}

int web_touche(const char* cle, int modifs, unsigned char codes[2]) {
  if (cle == nullptr || (modifs & WEB_META))
    return 0;
  const size_t n = strlen(cle);
  const int alt = (modifs & WEB_ALT) && !(modifs & WEB_ALTGR);
  const int ctrl = (modifs & WEB_CTRL) && !(modifs & WEB_ALTGR);
  unsigned long u = 0;
  const bool un_caractere = n > 0 && static_cast<size_t>(utf8_lit(cle, n, &u)) == n;
  if (alt && un_caractere && (u == 'x' || u == 'X'))
    return deux(codes, SCAN_ALT_X);
  for (const auto& s : simples)
    if (strcmp(cle, s.cle) == 0)
      return un(codes, s.code);
  for (const auto& e : etendues)
    if (strcmp(cle, e.cle) == 0)
      return deux(codes, e.scan);
  if (!un_caractere)
    return 0;
  // With Ctrl or Alt held a key is a command, not a character.
  if (ctrl && !alt && ((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z')))
    return un(codes, static_cast<unsigned char>((u | 0x20) - 'a' + 1));
  if (ctrl || alt)
    return 0;
  const int c = octet_tape(u);
  if (c < 0)
    return 0;
  return un(codes, static_cast<unsigned char>(c));
}

// ---------------------------------------------------------------------------
// Entry fields
// ---------------------------------------------------------------------------

// The buttons of the main panel a press edits (boucle's commande): z(t,u)
// only in space, or while a numeric entry hides the mode (dimension 1).
static int champ_principal(int n) {
  switch (n) {
    case B_X: case B_Y:
    case B_XMIN: case B_XMAX: case B_YMIN: case B_YMAX: case B_DIV:
    case B_TMIN: case B_TMAX: case B_UMIN: case B_UMAX: return 1;
    case B_Z: return dimension != 2;
    default: return 0;
  }
}

int web_champs(short champs[NB_CHAMPS][4]) {
  const int nombre = bt[0].x1;
  const bool principal = nombre == NB_BOUTONS;
  if (!principal && dimension != 0)
    return 0;
  int n = 0;
  for (int i = 1; i <= nombre && i < 25 && n < NB_CHAMPS; i++) {
    const elem& e = bt[i];
    // In the dialog (dimension 0) the one button shown pressed between two
    // presses is the selected slot.
    if (principal ? !champ_principal(i) : e.etat == 0)
      continue;
    champs[n][0] = e.x1, champs[n][1] = e.y1, champs[n][2] = e.x2, champs[n][3] = e.y2;
    n++;
  }
  return n;
}
