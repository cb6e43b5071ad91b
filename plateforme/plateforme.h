// The stand-in layer under the system's modules: a graphics device with the
// operations of the old graphics library, the mouse driver's interrupt and the
// keyboard, all over an in-memory 640 x 480 screen of palette indices.
// Hosts (hote.h) show that screen and feed the mouse and the keys.
#pragma once

#include <cfloat>  // LDBL_MANT_DIG
#include <cstddef> // size_t
#include <cstdio>  // FILE

// ---------------------------------------------------------------------------
// Shared types and helpers
// ---------------------------------------------------------------------------

typedef char chaine[80]; // a text of at most 79 code page 850 bytes and its zero

// The one conversion of a floating value to an integer: truncation toward zero,
// saturated to bas..haut; NaN gives 0 when bas <= 0 <= haut, else bas.
// Inline, with the rare values out of line (tronque_loin): passed to a call,
// a long double goes through memory, which a pixel's conversion would wait on.
long tronque_loin(long double v, long bas, long haut);
inline long tronque(long double v, long bas, long haut) {
  // Within 2^53 every integer is a double: the double nearest v truncates, in
  // one quick instruction, to v's truncation or, when it rounded up to an
  // integer away from zero, to one beyond it, which a comparison puts right.
  // std::trunc and the conversion of a long double change the x87's rounding
  // mode instead, tens of times slower, and a drawing truncates tens of
  // thousands of values. NaN fails both tests.
  if (!(v > -9007199254740992.0L && v < 9007199254740992.0L))
    return tronque_loin(v, bas, haut);
  long long t = static_cast<long long>(static_cast<double>(v));
  if (v >= 0 && static_cast<long double>(t) > v)
    t--;
  else if (v < 0 && static_cast<long double>(t) < v)
    t++;
  return t <= bas ? bas : t >= haut ? haut : static_cast<long>(t);
}
// tronque into the 16-bit signed range of pixel coordinates and int fields.
inline short tronque16(long double v) { return static_cast<short>(tronque(v, -32768, 32767)); }

// v in single precision, saturated to the largest finite floats; NaN gives 0.
// Every value typed or read from a file goes through it: none is infinite.
float en_float(double v);

// Copies at most taille-1 bytes of src and always ends dst with a zero.
void copie(char* dst, const char* src, size_t taille);
// Appends src to the text in dst without ever going past taille bytes.
void ajoute(char* dst, const char* src, size_t taille);

// Extended precision is wider than double: the grey ramp of the palette and
// the rounding of every world-to-pixel step depend on it (with a long double
// no wider than double, grey levels 9 and 14 come out 29 and 58).
static_assert(LDBL_MANT_DIG > DBL_MANT_DIG, "long double must be wider than double");

// An invariant of the code, checked in the test build, compiled out of the
// release build (NDEBUG). A broken one reports where and aborts.
#ifdef NDEBUG
#define VERIFIE(c) static_cast<void>(0)
#else
#define VERIFIE(c) ((c) ? static_cast<void>(0) : verifie_echec(#c, __FILE__, __LINE__))
#endif
[[noreturn]] void verifie_echec(const char* condition, const char* fichier, int ligne);

// Ends the process with an exit status, as the old system's exit did; the
// host lets go of the window or the files it holds first.
[[noreturn]] void termine(int statut);

// The program works (a plot, a surface drawing, a framing) from travail_debut
// to travail_fin, and otherwise waits for the user; its polls mean the one or
// the other to the host. Not nested: the end of any work is the end.
void travail_debut();
void travail_fin();

// ---------------------------------------------------------------------------
// Graphics device
// ---------------------------------------------------------------------------

const int ECRAN_L = 640; // screen width in pixels
const int ECRAN_H = 480; // screen height in pixels

// Text justification and styles
const int LEFT_TEXT = 0, CENTER_TEXT = 1, RIGHT_TEXT = 2;
const int BOTTOM_TEXT = 0, TOP_TEXT = 2;
const int DEFAULT_FONT = 0;  // the 8 x 8 bitmap font
const int SIMPLEX_FONT = 6;  // the stroked "Roman simplex" font
const int HORIZ_DIR = 0;
const int SOLID_FILL = 1;
const int EGAVGA_PILOTE = 9; // number of the one driver, given to initgraph

// The palette: entry i is the display colour that palette index i shows.
struct palette16 {
  unsigned char taille;       // number of entries, 16
  signed char couleurs[16];   // display colour of each index
};

// Driver and fonts as the system hands them over from memory.
extern const unsigned char pilote_egavga[];       // the EGA/VGA driver's record
extern const unsigned char* const polices_traits[10]; // the ten stroked fonts,
                                                      // in registration order

// Registration returns the driver or font number, negative when refused.
int registerfarbgidriver(const void* pilote);
int registerfarbgifont(const void* police);
// Enters graphics mode (640 x 480, 16 colours): default palette, colour 15,
// solid fill 15, bitmap font, left/top justification, position (0, 0).
void initgraph(int* pilote, int* mode, const char* chemin);
void closegraph();
void cleardevice();

void setcolor(int couleur);
int getcolor(); // the colour setcolor last set, 0..15
void setfillstyle(int motif, int couleur);
void getpalette(palette16* p);
// Sets display colour `couleur` to (r, g, b), each 0..63 (higher bits dropped).
void setrgbpalette(int couleur, int r, int g, int b);
// The program's own colours, which it programs at start-up and its icon is
// drawn in: palette index i (modulo 16) as components 0..63, black, dark blue,
// red, cyan and yellow, then from index 5 the grey ramp of niveau_gris.
void couleur_depart(int i, unsigned char rgb[3]);
// Grey level of palette index i (5..15) in the shading ramp: (i - 4) x 5.8 in
// extended precision, truncated to 0..63.
int niveau_gris(int i);

// Every coordinate of the 16-bit range is accepted; pixels off the screen are
// simply not written.
void putpixel(int x, int y, int couleur);
void line(int x1, int y1, int x2, int y2);
void rectangle(int x1, int y1, int x2, int y2);
void bar(int x1, int y1, int x2, int y2);
void moveto(int x, int y);
void moverel(int dx, int dy);
void linerel(int dx, int dy);
int getx();
int gety();
// n points given as 2n coordinates x0, y0, x1, y1, ...
void drawpoly(int n, const int* points);
void fillpoly(int n, const int* points);

void settextjustify(int horiz, int vert);
void settextstyle(int police, int direction, int taille);
void outtextxy(int x, int y, const char* texte);
// Writes at the current position; moves it only when justified left.
void outtext(const char* texte);
int textwidth(const char* texte);
int textheight(const char* texte);

// ---------------------------------------------------------------------------
// Files read whole and replaced whole
// ---------------------------------------------------------------------------

const int CHEMIN_MAX = 4096; // bytes of a path, its zero included

// What fichier_lit found.
enum { FICHIER_LU = 0, FICHIER_ABSENT = 1, FICHIER_ILLISIBLE = 2 };
// Opens nom for reading, never blocking: FICHIER_LU with *f for a regular file
// that can be read; FICHIER_ABSENT when there is no file of that name (or a
// link to none); FICHIER_ILLISIBLE for anything else: no right to read it, a
// folder, a fifo, a device.
int fichier_lit(const char* nom, FILE** f);

// A file being replaced: its new content goes to r.f.
struct remplacement {
  FILE* f = nullptr;       // the temporary file, open for writing
  char cible[CHEMIN_MAX];  // the file replaced, every link followed
  char temp[CHEMIN_MAX];   // the temporary file beside it
};
// Starts replacing nom: a new temporary file, created exclusively beside the
// file that nom leads to through its links, with that file's mode and owner.
// 0 when nom is not a regular file, may not be written by the user, or no
// temporary file can be made and locked there; where the file system keeps
// no locks, the file goes unlocked.
int remplace_debut(const char* nom, remplacement& r);
// Puts the written content on the disk and in the place of the old file; 1
// when done. 0 otherwise: the old file is then as it was, the temporary file
// removed. Either way r is closed.
int remplace_fin(remplacement& r);
// Removes the temporary files that replacements of nom killed before their
// end left behind; never one that a replacement still holds locked. Where
// the file system keeps no locks, only those unchanged for ten minutes.
void remplace_nettoie(const char* nom);

// ---------------------------------------------------------------------------
// Mouse driver: one call per service, like the software interrupt it stands for
// ---------------------------------------------------------------------------

struct regs_souris {
  unsigned short ax, bx, cx, dx; // AX = service; answer read back from the block
};
// Services 0 reset, 1 show, 2 hide, 3 read, 4 move, 7 x range, 8 y range.
// Service 3 is a poll: the host runs before the state is read.
void int33(regs_souris& r);

// ---------------------------------------------------------------------------
// Keyboard: codes in code page 850; an extended key is 0 then its scan code
// ---------------------------------------------------------------------------

int kbhit();  // a poll: never blocks; non-zero when a code waits
int getch();  // reads one code without echo, polling until one waits
