// The rules and texts the hosts share, written once so that the window, the
// replay and the page cannot drift apart: the hold of a press, the clock's
// pace, the arrow, typed characters, links to a drawing, untrusted text in
// messages and the command-line texts.
#include "hotes/commun.h"

#include <cstdarg> // va_list
#include <cstdio>  // printf, fprintf, vsnprintf
#include <cstring> // strcmp, strchr, memcmp, memcpy

#include "plateforme/hote.h"

// ---------------------------------------------------------------------------
// Polls
// ---------------------------------------------------------------------------

int bouton_libre(unsigned long sonde_bouton) { return sondes - sonde_bouton >= SONDES_BOUTON; }

// Compares counts for inequality, so several reads between two calls give a single 1. The next
// call gives 0 until clavier_lus moves again.
int touches_lues(unsigned long* lus) {
  if (clavier_lus == *lus)
    return 0;
  *lus = clavier_lus;
  return 1;
}

// Counts this poll before testing: with pas = 1 each poll is due, with pas = 4 three calls give 0
// and the fourth gives 1. The count restarts here, while the pace itself changes only in
// horloge_lue.
int horloge_due(pas_horloge& p) {
  if (++p.sans < p.pas)
    return 0;
  p.sans = 0;
  return 1;
}

void horloge_lue(pas_horloge& p, double t) {
  // Must run before p.lu is overwritten, since it compares the new reading with the previous one.
  // Equal readings take pas through 1, 2, 4 ... 64, where it stays; one differing reading brings
  // it back to 1.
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
  // Any position outside the table counts as empty, so callers may ask for one without checking it
  // first.
  if (c < 0 || c >= FLECHE_L || l < 0 || l >= FLECHE_H)
    return FLECHE_VIDE;
  return fleche[l][c] == 'X' ? FLECHE_NOIR : fleche[l][c] == 'o' ? FLECHE_BLANC : FLECHE_VIDE;
}

// Two passes: the screen's row first, then the arrow's pixels over it. indices needs x1 - x0
// bytes, entry 0 being column x0. Neither y nor the columns are checked against the screen here.
void rangee_fleche(int y, int x0, int x1, unsigned char* indices, unsigned char noir,
                   unsigned char blanc) {
  for (int x = x0; x < x1; x++)
    indices[x - x0] = ecran[y][x] & 15;
  // Row of the arrow that falls on y: with the pointer at y = 100, screen row 103 gives l = 3, the
  // row "XooX".
  const int l = y - souris_y();
  if (!souris_visible() || l < 0 || l >= FLECHE_H)
    return;
  for (int c = 0; c < FLECHE_L; c++) {
    const int x = souris_x() + c, p = fleche_point(c, l);
    // Clipped pixel by pixel, because the arrow may stick out of the columns asked for on either
    // side. noir and blanc are stored unmasked, so they may be indices above the 15 that screen
    // pixels are limited to.
    if (p != FLECHE_VIDE && x >= x0 && x < x1)
      indices[x - x0] = p == FLECHE_NOIR ? noir : blanc;
  }
}

void fleche_rvba(unsigned char rvba[FLECHE_H * FLECHE_L * 4]) {
  for (int l = 0; l < FLECHE_H; l++)
    for (int c = 0; c < FLECHE_L; c++) {
      // Four bytes a pixel, row by row: c = 1, l = 2 starts at 4 * (2 * 11 + 1) = 92, an 'o',
      // hence 255 four times.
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
  // The second test is on the converted byte: a printable Unicode character can still land on a
  // control byte's picture. A negative result is below 0x20 too and comes out as -1.
  return c < 0x20 || c == 0x7F ? -1 : c;
}

// ---------------------------------------------------------------------------
// Links to a drawing
// ---------------------------------------------------------------------------

static const char VERSION_LIEN[] = "v1=";

// Takes both cases, though lien_ecrit writes capitals only: another tool may have re-encoded the
// link. -1 marks a character that is no digit.
static int chiffre_hex(char c) {
  return c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10
       : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

// ASCII ranges spelled out, so the answer does not depend on the locale and bytes above 127 are
// never letters.
static int alnum(unsigned char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// What the writer leaves as it is: the unreserved characters and the part of
// the others that no mail or chat program takes for the link's end.
static int tel_quel(unsigned char c) { return alnum(c) || (c != 0 && strchr("-._~!()*+,/:=@", c)); }

// What a fragment may hold as it is (RFC 3986): what a hand or another tool
// may have left unescaped.
static int permis(unsigned char c) { return alnum(c) || (c != 0 && strchr("-._~!$&'()*+,;=:@/?", c)); }

// Even an empty slot gives the 3 characters of "v1=", so 0 can only mean that the room ran out.
// fragment then holds an unterminated beginning and must not be used.
size_t lien_ecrit(const char* octets, size_t n, char* fragment, size_t taille) {
  static const char hex[] = "0123456789ABCDEF";
  size_t j = 0;
  for (const char* v = VERSION_LIEN; *v; v++) {
    if (j + 1 >= taille)
      return 0;
    fragment[j++] = *v;
  }
  for (size_t i = 0; i < n; i++) {
    const unsigned char c = static_cast<unsigned char>(octets[i]);
    // '%' is not among the characters left alone, so it becomes "%25" and lien_lit can take each
    // '%' as the start of an escape. Byte 0x82 becomes "%82".
    const size_t place = tel_quel(c) ? 1 : 3;
    // The >= keeps one byte for the final NUL: with taille = 10 and j = 6, an escape fills 6 to 8
    // and the NUL goes to 9.
    if (j + place >= taille)
      return 0;
    if (place == 1) {
      fragment[j++] = static_cast<char>(c);
    } else {
      fragment[j++] = '%';
      fragment[j++] = hex[c >> 4];
      fragment[j++] = hex[c & 15];
    }
  }
  fragment[j] = 0;
  return j;
}

// "vN=" of a version: digits after the v, then '='.
static int autre_version(const char* f, size_t n) {
  size_t i = 1;
  while (i < n && f[i] >= '0' && f[i] <= '9')
    i++;
  // i > 1 asks for at least one digit: "v12=" is another version, "v=" is not. The n > 0 test
  // comes before f[0] because an empty fragment gets here too.
  return n > 0 && f[0] == 'v' && i > 1 && i < n && f[i] == '=';
}

// fragment needs no NUL: each read is bounded by n. A byte written uses up at least one character,
// so octets never gets more than n. On a fault *lus stays 0, though octets may already hold some
// bytes.
int lien_lit(const char* fragment, size_t n, char* octets, size_t* lus) {
  *lus = 0;
  const size_t v = sizeof VERSION_LIEN - 1;
  if (n > LIEN_MAX)
    return LIEN_LONG;
  if (n < v || memcmp(fragment, VERSION_LIEN, v) != 0)
    return autre_version(fragment, n) ? LIEN_VERSION : LIEN_ETRANGER;
  size_t j = 0;
  for (size_t i = v; i < n; i++) {
    int c = static_cast<unsigned char>(fragment[i]);
    if (c == '%') {
      // Both digits must lie before n: a fragment ending in "%4" gives -1 twice and is refused as
      // bad coding.
      const int h = i + 2 < n ? chiffre_hex(fragment[i + 1]) : -1;
      const int l = i + 2 < n ? chiffre_hex(fragment[i + 2]) : -1;
      if (h < 0 || l < 0)
        return LIEN_CODAGE;
      c = 16 * h + l;
      // Steps over the two digits; the loop's own i++ passes the '%'.
      i += 2;
    } else if (!permis(static_cast<unsigned char>(c))) {
      return LIEN_CODAGE;
    }
    // Tested after decoding, so that "%1B" is caught as well as other escaped controls. A control
    // byte left unescaped has already been refused by permis as LIEN_CODAGE.
    if (c < 0x20 && c != '\r' && c != '\n')
      return LIEN_CONTROLE;
    octets[j++] = static_cast<char>(c);
  }
  *lus = j;
  return LIEN_LU;
}

// ORDER LIEN
static_assert(LIEN_MAX == 4096, "the text of LIEN_LONG gives the number");
// Indexed by the fault's number. A fault added to the enum without its text here would leave a
// null pointer that lien_faute returns.
static const char* const fautes_lien[NB_LIEN] = {
    "the link's drawing reads",
    "the link holds no VOLUTRA drawing",
    "the link's drawing is of another version of VOLUTRA",
    "the link is too long to be a drawing (over 4096 characters after #)",
    "the link's drawing is damaged (a character a link may not hold, or a bad %-escape)",
    "the link's drawing holds a control character",
    "the link's drawing is not one whole drawing (damaged or cut short)",
};

const char* lien_faute(int faute) {
  return faute >= 0 && faute < NB_LIEN ? fautes_lien[faute] : fautes_lien[LIEN_ETRANGER];
}

int lien_adresse(const char* adresse, const char* fragment, char* lien, size_t taille) {
  const char* diese = strchr(adresse, '#');
  const size_t a = diese != nullptr ? static_cast<size_t>(diese - adresse) : strlen(adresse);
  const size_t f = strlen(fragment);
  // Room for both parts, the '#' and the NUL: an address "p#old" with fragment "v1=A" keeps a = 1
  // and f = 4, so taille must be at least 7. lien is untouched on refusal.
  if (taille == 0 || a + 1 + f >= taille)
    return 0;
  memcpy(lien, adresse, a);
  lien[a] = '#';
  memcpy(lien + a + 1, fragment, f + 1);
  return 1;
}

// ---------------------------------------------------------------------------
// Untrusted text in messages
// ---------------------------------------------------------------------------

// A terminal takes C0 and C1 controls and DEL for commands (ESC starts the
// escape sequences); the rest of Unicode it shows.
static int controle(unsigned long u) { return u < 0x20 || (u >= 0x7F && u < 0xA0); }

// Goes one character at a time: utf8_lit gives its length k and code u, bout receives its shown
// form, and that form is copied only if it fits whole.
const char* echappe(const char* s, size_t n, char* dst, size_t taille) {
  static const char hex[] = "0123456789ABCDEF";
  if (taille == 0)
    return dst;
  size_t j = 0;
  for (size_t i = 0; i < n;) {
    unsigned long u = 0;
    const size_t k = static_cast<size_t>(utf8_lit(s + i, n - i, &u));
    // U+FFFD stands for a bad sequence too: only its own three bytes are it.
    const int utf8 = u != 0xFFFD || (k == 3 && memcmp(s + i, "\xEF\xBF\xBD", 3) == 0);
    // The longest form is four bytes escaped as four characters each, so this relies on k never
    // being over 4.
    char bout[4 * 4];
    size_t l = 0;
    // Doubled so that a backslash typed in the input cannot be mistaken for the start of an escape
    // written here.
    if (utf8 && u == '\\') {
      bout[l++] = '\\';
      bout[l++] = '\\';
    } else if (utf8 && !controle(u)) {
      memcpy(bout, s + i, k);
      l = k;
    } else {
      // Escapes the bytes as they came, not the code point: U+0085 shows as \xC2\x85, and ESC as
      // \x1B.
      for (size_t b = 0; b < k; b++) {
        const unsigned char c = static_cast<unsigned char>(s[i + b]);
        bout[l++] = '\\';
        bout[l++] = 'x';
        bout[l++] = hex[c >> 4];
        bout[l++] = hex[c & 15];
      }
    }
    // Stops instead of skipping ahead, so the result is a true beginning of the text with no
    // escape cut in half, and the NUL still has its place.
    if (j + l >= taille)
      break;
    memcpy(dst + j, bout, l);
    j += l;
    i += k;
  }
  dst[j] = 0;
  return dst;
}

// ---------------------------------------------------------------------------
// Command lines
// ---------------------------------------------------------------------------

const char* const VERSION = VOLUTRA_VERSION;
const char* const TITRE = VOLUTRA_TITRE;

int args_texte(int argc, char** argv) {
  // Starts after the program's name and looks at each word alone, so in "-C --help" the second
  // word asks for the help even though -C takes a value.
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
  // Neither usage nor aide ends with a newline: args_reponse adds them.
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
     "               made if missing, as the desktop menu starts it; snapshots\n"
     "               then go to VOLUTRA in the pictures folder (XDG_PICTURES_DIR\n"
     "               of ~/.config/user-dirs.dirs, else ~/Pictures), made on the\n"
     "               first one\n"
     "  --help       this text\n"
     "  --version    the version\n"
     "\n"
     "Keys of the window, never seen by the program:\n"
     "  F12              a PNG snapshot of the screen, volutra-YYYYMMDD-HHMMSS.png,\n"
     "                   named in the window's title for a few seconds\n"
     "  Shift+F12        the plot area on paper colours as SVG, volutra-....svg\n"
     "  F11, Alt+Enter   full screen, or back to the window\n"
     "  F9               the screen filling the window at the largest scale that\n"
     "                   fits, or back to the largest whole factor (the default)\n"
     "  mouse wheel      Page Up (zoom out) and Page Down (zoom in), a key a notch\n"
     "The program's keys: arrows pan, Page Up and Page Down zoom, Alt+X quits.\n"
     "\n"
     "Exit status: 0 after Quitter, 1 after Alt+X or when no window can be\n"
     "opened, 2 for bad arguments.\n"
     "The guide: man volutra."},
    {"volutra-script",
     "usage: volutra-script [-C DIR] [--hold N] [--png FILE] [--scale N] SCRIPT\n"
     "                      [--frame screen|plot] [--colours screen|paper]\n"
     "       volutra-script --help | --version",
     "Plays SCRIPT, a file of mouse and keyboard commands (- for standard input),\n"
     "through VOLUTRA without a window, and writes its screen as PNG and SVG files.\n"
     "A script holds 16 MiB and 1000000 commands at most (a click is three).\n"
     "\n"
     "  -C DIR      work in DIR: the library file is DIR/VLT-14.DAT, and SCRIPT and\n"
     "              the PNG files are found from there\n"
     "  --hold N    polls of stillness before each command (default 32, 1 to 1000000)\n"
     "  --png FILE  the screen as a PNG file when the script is done\n"
     "  --scale N   PNG files N times larger, each pixel an N x N block (1 to 8)\n"
     "  --frame plot     PNG and SVG files of the plot area alone (default screen)\n"
     "  --colours paper  PNG and SVG files in paper colours: a white background,\n"
     "                   black axes, darker colours (default screen)\n"
     "  --help      this text\n"
     "  --version   the version\n"
     "\n"
     "Exit status: 0 at the script's end or after Quitter, 1 after Alt+X, 2 for\n"
     "bad arguments, a script that cannot be read, is too large or is malformed,\n"
     "or a PNG that cannot be written.\n"
     "The commands: man volutra-script."},
};

// Too long a line is cut to ARGS_FAUTE - 1 characters. The argument goes in as typed; args_reponse
// escapes it when printing. The constant result lets a caller write the fault and return in one
// statement.
int args_refuse(char* faute, const char* format, ...) {
  va_list a;
  va_start(a, format);
  vsnprintf(faute, ARGS_FAUTE, format, a);
  va_end(a);
  return ARGS_FAUX;
}

// faute is read only when args is none of the three handled cases. The -1 of a run cannot be
// confused with an exit status: hote_debut ends the tool on any result from 0 up.
int args_reponse(int programme, int args, const char* faute) {
  const auto& t = textes[programme == PROGRAMME_SCRIPT ? 1 : 0];
  switch (args) {
    case ARGS_JOUE: return -1;
    case ARGS_AIDE: printf("%s\n\n%s\n", t.usage, t.aide); return 0;
    case ARGS_VERSION: printf("%s %s\n", t.nom, VERSION); return 0;
    default: break;
  }
  // The fault quotes the argument as typed: escaped, as every message.
  char vu[4 * ARGS_FAUTE + 1];
  // faute has at most 199 characters and each takes up to 4 once escaped, 796 in all, so the 801
  // bytes of vu hold it uncut.
  fprintf(stderr, "%s: %s\n%s\n", t.nom, echappe(faute, strlen(faute), vu, sizeof vu), t.usage);
  return 2;
}
