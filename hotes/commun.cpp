// The rules and texts the hosts share, written once so that the window, the
// replay and the page cannot drift apart: the hold of a press, the clock's
// pace, the arrow, typed characters and the command-line texts.
#include "hotes/commun.h"

#include <cstdio>  // printf, fprintf
#include <cstring> // strcmp

#include "plateforme/hote.h"

// ---------------------------------------------------------------------------
// Polls
// ---------------------------------------------------------------------------

int bouton_libre(unsigned long sonde_bouton) { return sondes - sonde_bouton >= SONDES_BOUTON; }

int horloge_due(pas_horloge& p) {
  if (++p.sans < p.pas)
    return 0;
  p.sans = 0;
  return 1;
}

void horloge_lue(pas_horloge& p, double t) {
  p.pas = t != p.lu ? 1 : p.pas < 64 ? 2 * p.pas : 64;
  p.lu = t;
}

// ---------------------------------------------------------------------------
// The pointer's arrow
// ---------------------------------------------------------------------------

// X black, o white.
static const char fleche[FLECHE_H][FLECHE_L + 1] = {
    "X          ", "XX         ", "XoX        ", "XooX       ", "XoooX      ",
    "XooooX     ", "XoooooX    ", "XooooooX   ", "XoooooooX  ", "XooooooooX ",
    "XoooooXXXXX", "XooXooX    ", "XoX XooX   ", "XX  XooX   ", "X    XooX  ",
    "     XooX  ", "      XooX ", "      XooX ", "       XX  ",
};

int fleche_point(int c, int l) {
  if (c < 0 || c >= FLECHE_L || l < 0 || l >= FLECHE_H)
    return FLECHE_VIDE;
  return fleche[l][c] == 'X' ? FLECHE_NOIR : fleche[l][c] == 'o' ? FLECHE_BLANC : FLECHE_VIDE;
}

void rangee_fleche(int y, int x0, int x1, unsigned char* indices, unsigned char noir,
                   unsigned char blanc) {
  for (int x = x0; x < x1; x++)
    indices[x - x0] = ecran[y][x] & 15;
  const int l = y - souris_y();
  if (!souris_visible() || l < 0 || l >= FLECHE_H)
    return;
  for (int c = 0; c < FLECHE_L; c++) {
    const int x = souris_x() + c, p = fleche_point(c, l);
    if (p != FLECHE_VIDE && x >= x0 && x < x1)
      indices[x - x0] = p == FLECHE_NOIR ? noir : blanc;
  }
}

void fleche_rvba(unsigned char rvba[FLECHE_H * FLECHE_L * 4]) {
  for (int l = 0; l < FLECHE_H; l++)
    for (int c = 0; c < FLECHE_L; c++) {
      unsigned char* p = rvba + 4 * (l * FLECHE_L + c);
      const int v = fleche_point(c, l);
      p[0] = p[1] = p[2] = v == FLECHE_BLANC ? 255 : 0;
      p[3] = v == FLECHE_VIDE ? 0 : 255;
    }
}

// ---------------------------------------------------------------------------
// Typed text
// ---------------------------------------------------------------------------

int octet_tape(unsigned long u) {
  if (u < 0x20 || u == 0x7F)
    return -1;
  const int c = unicode_cp850(u);
  return c < 0x20 || c == 0x7F ? -1 : c;
}

// ---------------------------------------------------------------------------
// Command lines
// ---------------------------------------------------------------------------

const char* const VERSION = VOLUTRA_VERSION;
const char* const TITRE = VOLUTRA_TITRE;

int args_texte(int argc, char** argv) {
  for (int i = 1; i < argc; i++) {
    if (strcmp(argv[i], "--help") == 0)
      return ARGS_AIDE;
    if (strcmp(argv[i], "--version") == 0)
      return ARGS_VERSION;
  }
  return ARGS_JOUE;
}

// Each program's name, usage and help, in PROGRAMME_* order.
static const struct {
  const char* nom;
  const char* usage;
  const char* aide;
} textes[] = {
    {"volutra",
     "usage: volutra [-C DIR | --user-data]\n"
     "       volutra --help | --version",
     "VOLUTRA plots curves x(t), y(t) and surfaces x(t,u), y(t,u), z(t,u) typed\n"
     "as formulas, in a window of its own.\n"
     "\n"
     "  -C DIR       work in DIR: the library file is DIR/VLT-14.DAT, and the\n"
     "               snapshots are written there (the current directory without it)\n"
     "  --user-data  work in $XDG_DATA_HOME/volutra (~/.local/share/volutra),\n"
     "               made if missing, as the desktop menu starts it\n"
     "  --help       this text\n"
     "  --version    the version\n"
     "\n"
     "Keys of the window, never seen by the program:\n"
     "  F12              a PNG snapshot of the screen, volutra-YYYYMMDD-HHMMSS.png\n"
     "  F11, Alt+Enter   full screen, or back to the window\n"
     "  F9               the screen filling the window at the largest scale that\n"
     "                   fits, or back to the largest whole factor (the default)\n"
     "  mouse wheel      Page Up (zoom out) and Page Down (zoom in), a key a notch\n"
     "The program's keys: arrows pan, Page Up and Page Down zoom, Alt+X quits.\n"
     "\n"
     "Exit status: 0 after Quitter, 1 after Alt+X or when no window can be\n"
     "opened, 2 for bad arguments, 3 when the library file cannot be created.\n"
     "The guide: man volutra."},
    {"volutra-script",
     "usage: volutra-script [-C DIR] [--hold N] [--png FILE] [--scale N] SCRIPT\n"
     "       volutra-script --help | --version",
     "Plays SCRIPT, a file of mouse and keyboard commands (- for standard input),\n"
     "through VOLUTRA without a window, and writes its screen as PNG files.\n"
     "\n"
     "  -C DIR      work in DIR: the library file is DIR/VLT-14.DAT, and SCRIPT and\n"
     "              the PNG files are found from there\n"
     "  --hold N    polls of stillness before each command (default 32, 1 to 1000000)\n"
     "  --png FILE  the screen as a PNG file when the script is done\n"
     "  --scale N   PNG files N times larger, each pixel an N x N block (1 to 8)\n"
     "  --help      this text\n"
     "  --version   the version\n"
     "\n"
     "Exit status: 0 at the script's end or after Quitter, 1 after Alt+X, 2 for\n"
     "bad arguments, a script that cannot be read or a PNG that cannot be\n"
     "written, 3 when the library file cannot be created.\n"
     "The commands: man volutra-script."},
};

int args_reponse(int programme, int args) {
  const auto& t = textes[programme == PROGRAMME_SCRIPT ? 1 : 0];
  switch (args) {
    case ARGS_JOUE: return -1;
    case ARGS_AIDE: printf("%s\n\n%s\n", t.usage, t.aide); return 0;
    case ARGS_VERSION: printf("%s %s\n", t.nom, VERSION); return 0;
    default: fprintf(stderr, "%s\n", t.usage); return 2;
  }
}
