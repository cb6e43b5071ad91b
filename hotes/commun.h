// What the three hosts (window, replay, page) share: the hold of a press
// and the pace of their polls, the pointer's arrow, the rule that turns a
// typed character into a code page byte, a link's fragment to and from a
// library slot's bytes, untrusted text in messages, and the command-line
// texts.
#pragma once

#include <cstddef> // size_t

// ---------------------------------------------------------------------------
// Polls
// ---------------------------------------------------------------------------

// A press or a release stays for this many polls before the next event is
// read: two passes of the main loop, which reads the buttons twice a pass.
const unsigned long SONDES_BOUTON = 8;
// Polls with nothing new (no event read, no drawing) before a waiting program
// may sleep: two passes of the main loop, in which it has read every state an
// event changed and drawn what it answers.
const unsigned long SONDES_CALME = SONDES_BOUTON;

// Whether events may be read at this poll, the last press or release having
// come at poll sonde_bouton (the layer's count `sondes` then).
int bouton_libre(unsigned long sonde_bouton);
// Whether the program read key codes since *lus (clavier_lus then), which it
// updates: a program reading the keys queued is not done with them.
int touches_lues(unsigned long* lus);

// Reading the clock costs more than a poll itself: while polls come faster
// than its unit, it is read on every 2nd, 4th, ... up to 64th poll.
struct pas_horloge {
  unsigned pas = 1;  // polls from one reading to the next
  unsigned sans = 0; // polls since the last reading
  double lu = 0;     // the clock at that reading
};
// Whether to read the clock at this poll.
int horloge_due(pas_horloge& p);
// The clock as read at this poll, t in any unit.
void horloge_lue(pas_horloge& p, double t);

// ---------------------------------------------------------------------------
// The pointer's arrow
// ---------------------------------------------------------------------------

// The classic arrow, its tip on the pointer's position.
const int FLECHE_L = 11, FLECHE_H = 19;
enum { FLECHE_VIDE = 0, FLECHE_NOIR = 1, FLECHE_BLANC = 2 };
// What the arrow is at column c, row l from its tip: FLECHE_VIDE outside it.
int fleche_point(int c, int l);
// Columns x0 to x1 (excluded) of screen row y as colour indices (the screen
// taken from `ecran`), with the arrow over them while the pointer shows:
// its black as index noir, its white as index blanc.
void rangee_fleche(int y, int x0, int x1, unsigned char* indices, unsigned char noir,
                   unsigned char blanc);
// The arrow as FLECHE_H rows of FLECHE_L pixels r, g, b, a (outside it
// transparent), for a host that lays it over the screen as an image.
void fleche_rvba(unsigned char rvba[FLECHE_H * FLECHE_L * 4]);

// ---------------------------------------------------------------------------
// Typed text
// ---------------------------------------------------------------------------

// The key code of the typed character u (Unicode): its code page 850 byte,
// or -1 for a control character or one that cp850 lacks (cp850 gives
// pictures to the control bytes: those are never typed either).
int octet_tape(unsigned long u);

// ---------------------------------------------------------------------------
// Links to a drawing
// ---------------------------------------------------------------------------

// A link's fragment (what follows its '#') is "v1=" and the fourteen lines
// of one library slot, the code page 850 bytes the library file holds,
// percent-encoded: letters, digits and -._~!()*+,/:=@ stand for themselves.
// It is data for the library's reader, never anything else.
const size_t LIEN_MAX = 4096; // characters of a fragment; the longest slot takes 1423
// Why a fragment does not give a drawing. ORDER LIEN: the texts of lien_faute.
enum {
  LIEN_LU = 0,     // it does
  LIEN_ETRANGER,   // it is not a drawing's
  LIEN_VERSION,    // "vN=" of another N
  LIEN_LONG,       // over LIEN_MAX characters
  LIEN_CODAGE,     // a character a link may not hold, or a bad %-escape
  LIEN_CONTROLE,   // a control byte besides CR and LF
  LIEN_INCOMPLET,  // not one whole slot (the reader's verdict, given by the host)
  NB_LIEN
};
// The fragment of the n bytes of a slot into fragment (taille bytes,
// NUL-terminated; LIEN_MAX + 1 hold any slot's); its length, 0 when it does
// not fit.
size_t lien_ecrit(const char* octets, size_t n, char* fragment, size_t taille);
// The slot's bytes of the n characters of a fragment into octets (LIEN_MAX
// bytes at most): LIEN_LU with their count in *lus, or the fault, checked
// in the order of LIEN_*: the length first, then the version, then each
// character.
int lien_lit(const char* fragment, size_t n, char* octets, size_t* lus);
// One line for a person on why a link's drawing cannot be opened.
const char* lien_faute(int faute);
// The link of a fragment: the page's address, its own fragment left out,
// then '#' and the fragment, into lien (taille bytes, NUL-terminated); 0
// when it does not fit.
int lien_adresse(const char* adresse, const char* fragment, char* lien, size_t taille);

// ---------------------------------------------------------------------------
// Untrusted text in messages
// ---------------------------------------------------------------------------

// The n bytes of s (a script's words, a file or folder name, a path) as a
// message on a terminal may show them, into dst (taille bytes, NUL-terminated;
// 4n + 1 hold any s whole): UTF-8 text as it is; each byte of a control
// character (C0, DEL, C1) or of what is not UTF-8 as \xHH, a backslash as
// \\. Cut before the first character or escape that does not fit. Returns dst.
const char* echappe(const char* s, size_t n, char* dst, size_t taille);

// ---------------------------------------------------------------------------
// Command lines
// ---------------------------------------------------------------------------

// The programs whose command line a host reads.
enum { PROGRAMME_VOLUTRA, PROGRAMME_SCRIPT };

extern const char* const VERSION; // the project's version, as CMake sets it
extern const char* const TITRE;   // "VOLUTRA" and the version's first two numbers

// What a host's command line asks: a run, or a text and the end. --help or
// --version anywhere wins over the rest, as with the GNU tools.
enum { ARGS_FAUX = -1, ARGS_JOUE = 0, ARGS_AIDE = 1, ARGS_VERSION = 2 };
// ARGS_AIDE or ARGS_VERSION when the line holds --help or --version (the
// first of them), ARGS_JOUE otherwise.
int args_texte(int argc, char** argv);
// Bytes of the line that says why a command line is refused.
const size_t ARGS_FAUTE = 200;
// That line, naming the argument, written into faute (ARGS_FAUTE bytes) as
// printf writes; returns ARGS_FAUX, for a reader of the command line.
int args_refuse(char* faute, const char* format, ...) __attribute__((format(printf, 2, 3)));
// The answer to what the command line asked (args, one of ARGS_*) of the
// program: -1 for a run; else the help or the version written on standard
// output (status 0), or faute (why ARGS_FAUX) and the usage on standard
// error (status 2), and the status the host ends with.
int args_reponse(int programme, int args, const char* faute);
