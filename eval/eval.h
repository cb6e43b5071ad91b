// EVAL: the expression engine. Formula text becomes a tree of nodes
// (construit), the tree is evaluated for the current variables (calcul), and
// every fault of parsing or arithmetic only raises the flag eval_erreur.
#pragma once

// ---------------------------------------------------------------------------
// Trees
// ---------------------------------------------------------------------------

// Node kinds (nat).
const unsigned char OPERATEUR = 1;  // two operands, fils1 and fils2
const unsigned char APPEL = 2;      // a function of one argument, fils1
const unsigned char CONSTANTE = 3;  // value in val
const unsigned char VARIABLE = 4;   // letter 'A'..'Z' in num
const unsigned char NON_REMPLI = 99; // created, never classified (failed parse)

struct noeud {
  unsigned char nat;  // node kind
  unsigned char num;  // operator index, function index, letter, or 0
  noeud* fils1;       // left operand or the argument
  noeud* fils2;       // right operand
  float val;          // value of a constant
};

typedef noeud* fonction; // the root of one parsed formula

extern noeud* fx;  // tree of the x formula while a plot or a framing runs
extern noeud* fy;  // tree of the y formula
extern noeud* fz;  // tree of the z formula (space mode)

// ORDER OPER: the operators in the order the parser looks for them; the
// position is the operator's index and the case of calcul's switch.
extern const char oper[6];     // "+-/*^"
const int nbrfonc = 17;        // number of function names
// ORDER FONC: the names in the order the parser tries them; the position is
// the function's index and the case of calcul's switch.
extern const char* const fonc[nbrfonc];
const unsigned char PTR = 16;  // index of the one name with no operation

// ---------------------------------------------------------------------------
// Variables and faults
// ---------------------------------------------------------------------------

extern float vartab[26];  // the variables A..Z; plotting sets only T and U
extern int eval_erreur;   // 1 once a fault happened since init_erreur, else 0

// The math library's error record, as the library's error hook receives it.
struct exception {
  int type;           // one of the kinds below
  const char* name;   // the function that met the error
  double arg1, arg2;  // its arguments (arg2 only for the power)
  double retval;      // the value it returned
};
const int DOMAIN = 1, SING = 2, OVERFLOW = 3, UNDERFLOW = 4, TLOSS = 5, PLOSS = 6;

// Stores val in a variable: a code below '[' as an upper-case letter, any
// other as a lower-case one; a code that is not a letter changes nothing.
// Inline, like init_erreur: plotting calls both at every sample.
inline void setvar(unsigned char lettre, float val) {
  unsigned int i = lettre < '[' ? lettre - 'A' : lettre - 'a';
  if (i < 26)
    vartab[i] = val;
}
inline void init_erreur() { eval_erreur = 0; } // clears the flag

// Fills a fresh node: unfilled, num 0, no children; val is left alone.
void init(noeud* p);
// Value of the tree for the current variables; 0 at once when the flag is
// set. Allocates nothing. The caller clears the flag before and reads it after.
float calcul(noeud* f);
// Frees the tree: fils1's subtree, fils2's subtree, then the node. Null is fine.
void detruit(noeud* f);
// The value by walking the tree, never through its flat layout; the two
// agree to the bit, which the fuzz target checks.
float calcul_arbre(noeud* f);
// The flat layout of a parsed tree, which calcul runs in place of the walk:
// made by construit, dropped by detruit; the tree must not change in between.
void compile_arbre(const noeud* f);
void oublie_arbre(const noeud* f);
// Handler of the floating-point signal: raises the flag and stays installed.
// main installs it first thing with signal(SIGFPE, Catcher).
void Catcher(int);
// Error hook of the math functions: raises the flag and returns 1 (handled).
// calcul calls it whenever a function reports an error.
int matherr(exception* e);

// ---------------------------------------------------------------------------
// Parser
// ---------------------------------------------------------------------------

// Tree of the formula in st, never null; the flag tells whether the text
// could be read. st is an 80-byte buffer holding at most 79 characters: its
// letters become upper case and it is left holding the text as rewritten by
// the parse ("-T" reads "0-T", "(T)" reads "T"), unless that text would need
// 80 characters, in which case st keeps its upper-cased text.
noeud* construit(char* st);
// Tree of one piece of text; called by construit and by itself. sst is a
// scratch buffer of TAILLE_PIECE bytes that it may rewrite: a '0' goes in
// front of a leading sign or point, an outer pair of parentheses goes away.
// Only its first TAILLE_PIECE - 2 characters are read.
const int TAILLE_PIECE = 256;
noeud* branche(char* sst);
