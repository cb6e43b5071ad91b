// Evaluation of a tree, by walking it or, for a parsed tree, by running its
// flat layout. The floating-point traps stay off; each node tests instead for
// the faults they stood for: a division by zero, a result that is not finite
// in single precision (overflow, invalid operation), a subnormal operand, and
// any error a math function reports (through matherr).
#include <cerrno>  // errno, EDOM
#include <cmath>
#include <cstring> // memcpy

#include "eval/eval.h"

static inline unsigned int bits(float v) {
  unsigned int u;
  memcpy(&u, &v, sizeof u);
  return u;
}

// 1 for infinity or NaN (every exponent bit set), else 0. The tests give 0
// or 1 rather than bool so that a node ors them into one rare branch.
static inline unsigned int non_fini(float v) {
  return (bits(v) << 1) >= 0xff000000u;
}

// A float's bits without the sign, less 1: below SOUS_NORMAL when the
// exponent bits are clear and the fraction is not zero.
static inline unsigned int cle_sous_normal(float v) {
  return (bits(v) << 1) - 1u;
}
const unsigned int SOUS_NORMAL = 0x00fffffeu;

// 1 for a subnormal.
static inline unsigned int sous_normal(float v) {
  return cle_sous_normal(v) < SOUS_NORMAL;
}

static inline unsigned int moindre(unsigned int a, unsigned int b) {
  return a < b ? a : b;
}

// Where the math functions report their errors. The program has one thread,
// so the place is read once rather than asked for around every call.
static int* const erreur_libm = &errno;

// Faults are rare: the attributes keep their code out of the hot path, so
// that a node costs a few loads, one operation and one test.

// Raises the flag; 0 goes with it. For a node with no operation defined
// (the formula did not parse) and for a division by zero, which is not
// carried out.
[[gnu::cold]] static float faute() {
  eval_erreur = 1;
  return 0;
}

// Hands a math function's error to the error hook; x is the argument (the
// base for the power), y the exponent.
[[gnu::cold, gnu::noinline]] static void signale(const char* nom, double x, double y, double r) {
  exception e;
  if (*erreur_libm == EDOM)
    e.type = DOMAIN;
  else if (std::isinf(r))
    e.type = x == 0 ? SING : OVERFLOW;
  else
    e.type = UNDERFLOW;
  e.name = nom;
  e.arg1 = x;
  e.arg2 = y;
  e.retval = r;
  matherr(&e);
}

// The power: both go to pow in double. A square is the one product instead:
// the square of a float is exact in double, so pow gives that same value
// (checked for every float) and cannot fail on it.
[[gnu::noinline]] static float puissance(float a, float b) {
  if (b == 2)
    return static_cast<float>(static_cast<double>(a) * a);
  *erreur_libm = 0;
  double r = pow(a, b);
  if (*erreur_libm != 0)
    signale("pow", a, b, r);
  return static_cast<float>(r);
}

// ORDER OPER: two operand values combined, with the tests of the result
// and of both operands.
static inline float combine(unsigned char num, float a, float b) {
  float v;
  if (num == 0)
    v = a + b;
  else if (num == 3)
    v = a * b;
  else if (num == 1)
    v = a - b;
  else if (num == 2) {
    if (b == 0)
      return faute();
    v = a / b;
  } else if (num == 4)
    v = puissance(a, b);
  else
    return faute();
  if (sous_normal(a) | sous_normal(b) | non_fini(v))
    eval_erreur = 1;
  return v;
}

// True, with the value in v, when n is a number or a letter.
static inline bool feuille(const noeud* n, float& v) {
  if (n->nat == CONSTANTE) {
    v = n->val;
    return true;
  }
  unsigned int i = n->num - 'A';
  if (n->nat != VARIABLE || i >= 26)
    return false;
  v = vartab[i];
  return true;
}

static float operation(noeud* f);
static float appel(noeud* f);

// The value of a node, 0 at once when the flag is set. A number, a letter or
// an operator over two of them is read in place, without the cost of a
// call: most nodes are of these kinds, and reading a leaf is pure, so the
// order of the two reads does not matter.
static inline float valeur(noeud* n) {
  float a, b;
  if (eval_erreur != 0)
    return 0;
  if (n->nat == OPERATEUR) {
    if (n->fils1 != nullptr && n->fils2 != nullptr && feuille(n->fils1, a) &&
        feuille(n->fils2, b))
      return combine(n->num, a, b);
    return operation(n);
  }
  if (feuille(n, a))
    return a;
  if (n->nat == APPEL)
    return appel(n);
  return faute(); // unfilled, or a letter out of range
}

// The left operand is evaluated first, except for the power, whose exponent
// comes first.
[[gnu::noinline]] static float operation(noeud* f) {
  if (f->fils1 == nullptr || f->fils2 == nullptr)
    return faute();
  float a, b;
  if (f->num == 4) {
    b = valeur(f->fils2);
    a = valeur(f->fils1);
  } else {
    a = valeur(f->fils1);
    b = valeur(f->fils2);
  }
  return combine(f->num, a, b);
}

// ORDER FONC: the operation of each name but PTR, on double precision.
static double (*const operations[PTR])(double) = {
    ::cos, ::sin, ::tan, ::acos, ::asin, ::atan, ::cosh, ::sinh, ::tanh,
    ::floor, ::ceil, ::fabs, ::sqrt, ::exp, ::log, ::log10,
};

// Function num of `fonc` on a, with the tests of the argument and of the
// result; the caller has cleared errno.
static inline float fonction_de(unsigned char num, float a) {
  if (num >= PTR)
    return faute();
  double x = a;
  double r = operations[num](x);
  if (*erreur_libm != 0)
    signale(fonc[num], x, 0, r);
  float v = static_cast<float>(r);
  if (sous_normal(a) | non_fini(v))
    eval_erreur = 1;
  return v;
}

[[gnu::noinline]] static float appel(noeud* f) {
  if (f->fils1 == nullptr)
    return faute();
  float a = valeur(f->fils1);
  *erreur_libm = 0;
  return fonction_de(f->num, a);
}

// ---------------------------------------------------------------------------
// Parsed trees, laid out flat
// ---------------------------------------------------------------------------

// A parsed tree is also laid out once, by construit, as one instruction per
// operator and function node, in the order the walk computes them, then an
// end. Each instruction reads its operands where they are (a variable, a
// constant of the program or of the instruction, the result of an earlier
// instruction, or the one just before, which the run keeps at hand) and
// writes its own result: leaves cost nothing, and there is no call per node.
// Trees built by hand are walked.
//
// It raises the flag exactly when the walk does, with fewer tests. Each value
// of a tree but its root's is the operand of exactly one operation, which
// would test it for a subnormal: the test is made once where the value comes
// from instead, with that of a value not finite. The variables are tested on
// entry, the constants once when laid out. The arithmetic runs on without a
// branch after a fault (a division by zero is carried out, giving a value not
// finite). Until the first fault both compute the same values; after it the
// walk's values are meaningless and its flag is raised, as the run's is.
//
// A result is first given a cheaper test, one comparison: it is doubtful
// when it is zero, subnormal, infinite or NaN. Every result that faults is
// doubtful (a root faults when not finite, any other also when subnormal,
// and neither a zero), so a run with no doubtful result has no fault; one
// with some makes the exact tests on the results it wrote, before its next
// call of a math function and at the end.
//
// A function instruction also remembers its results by the exact bits of
// its argument, and so does a power by a constant exponent, other than 2,
// by those of its base: a surface's grid gives T its Div + 1 values again on
// every row, and U one value a row (the framing the other way round). Only
// calls that raised no fault are remembered, so that a call found there has
// the value and the clear flag the call would give: the functions are pure,
// and the tests of a call (its operands not subnormal, no error reported,
// its result finite) depend on its operands alone.
//
// FLOOR, CEIL, ABS and SQRT are laid out as the arithmetic is, their result
// tested as the operators' are, with no memory: they cost less than looking
// one up, and the only error any of them reports, that of a square root of a
// negative number, comes with a NaN, which faults anyway.

const int NB_INSTRUCTIONS = 128;
const int NB_CASES = NB_INSTRUCTIONS + 1; // a tree's leaves, at most
const int NB_PROGRAMMES = 8;
const int NB_MEMOIRES = 8;           // instructions of a tree that remember
const int BITS_MEMOIRE = 9;          // 512 results each, 4 kB
// A remembered argument is stored as its bits xor VIDE, so that the zeros of
// a fresh memory stand for this quiet NaN: a NaN argument always faults
// (every function gives NaN, and so does a power of a NaN base but by 0,
// which is not a constant exponent that remembers), so it is never
// remembered, and never looked up.
const unsigned int VIDE = 0x7fc00000u;
// The ends of faute_resultat's test: the root's value faults when it is not
// finite; any other also when it is subnormal, for the operation that reads
// it would fault.
const unsigned int LIMITE_RACINE = 0x01000000u, LIMITE_LU = 0x02000000u;

namespace {
struct souvenir {
  unsigned int cle;  // the argument's bits xor VIDE; 0 for none
  float valeur;      // the function's value there
};

// The code of an arithmetic instruction says with its operator where each
// operand is, so that one jump leads to its case: 7 * operator index (ORDER
// OPER) + form. R: read through a pointer; P: the result just before; K: the
// instruction's constant. Two constants are read as R and K.
enum { RR, PR, RP, KR, KP, RK, PK, NB_FORMES };
const unsigned char C_CARRE_R = 4 * NB_FORMES, C_CARRE_P = C_CARRE_R + 1;
// FLOOR, CEIL, ABS and SQRT (ORDER FONC from FLOOR), each on an operand read
// through a pointer, then each on the result just before.
const unsigned char FONC_DIRECTES = 9, NB_DIRECTES = 4;
const unsigned char C_DIRECTE_R = C_CARRE_P + 1, C_DIRECTE_P = C_DIRECTE_R + NB_DIRECTES;
const unsigned char C_PUISSANCE = C_DIRECTE_P + NB_DIRECTES, C_FONCTION = C_PUISSANCE + 1;
const unsigned char C_FIN = C_FONCTION + 1;
// Which operand of a call is the result just before.
const unsigned char EN_MEMOIRE = 0, A_PRECEDENT = 1, B_PRECEDENT = 2;

struct instruction {
  unsigned char code;   // 7 * operator + form, a square, a power, a function, the end
  unsigned char num;    // the function's index in fonc (ORDER FONC)
  unsigned char source; // of a call, EN_MEMOIRE or which operand is the result just before
  unsigned int limite;  // where faute_resultat's test of the result ends
  float k;              // the constant operand of a K form
  float resultat;       // written by every run that reaches it
  const float* a;       // first operand (the base for the power)
  const float* b;       // second operand (the exponent); unused by functions
  souvenir* memoire;    // a function's or a power's results, or null
  souvenir recent;      // of them, the one found or made last
};

// What a run touches comes first, so that a short formula's run stays in
// one page with its results, and each memory is a page of its own: every
// page a process touches first costs it a fault (some 2 us here).
struct programme {
  int n, cases_prises, memoires_prises, n_lettres;
  // What a run tests on entry: the variables it reads, each once, and a
  // subnormal constant, with which every run faults. The first two always
  // point to a value, zero when there are fewer, so that a run tests them
  // without a loop.
  const float* lettres[27];
  float cases[NB_CASES];        // the constants read through a pointer
  instruction code[NB_INSTRUCTIONS + 1];
  alignas(4096) souvenir memoires[NB_MEMOIRES][1 << BITS_MEMOIRE];
};
}  // namespace

static programme programmes[NB_PROGRAMMES];
// The tree each entry stands for, null when free: apart, so that looking for
// a tree touches none of the entries' pages.
static const noeud* racines[NB_PROGRAMMES];
static int dernier = 0;  // the entry found last, tried first
static programme* courant = programmes; // that entry's program
static const float zero = 0;
static int prochain = 0; // the entry a tree takes when none is free

static void teste_a_l_entree(programme& p, const float* v) {
  int k = 0;
  while (k < p.n_lettres && p.lettres[k] != v)
    k++;
  if (k == p.n_lettres)
    p.lettres[p.n_lettres++] = v;
}

static float* nouvelle_case(programme& p, float val) {
  if (p.cases_prises == NB_CASES)
    return nullptr;
  float* c = &p.cases[p.cases_prises++];
  *c = val;
  if (sous_normal(val) != 0)
    teste_a_l_entree(p, c);
  return c;
}

static souvenir* nouvelle_memoire(programme& p) {
  if (p.memoires_prises == NB_MEMOIRES)
    return nullptr;
  souvenir* m = p.memoires[p.memoires_prises++];
  memset(m, 0, sizeof p.memoires[0]);
  return m;
}

// The form of an operation whose operands are a and b, each a constant or
// not; the result just before is at precedent.
static int forme(const float* a, bool ka, const float* b, bool kb, const float* precedent) {
  if (a == precedent)
    return kb ? PK : PR;
  if (b == precedent)
    return ka ? KP : RP;
  if (kb)
    return RK;
  return ka ? KR : RR;
}

// Adds instruction i; where its result will be, or null when the program is
// full.
static const float* ajoute(programme& p, instruction i) {
  if (p.n == NB_INSTRUCTIONS)
    return nullptr;
  i.limite = LIMITE_LU;
  i.resultat = 0;
  p.code[p.n] = i;
  return &p.code[p.n++].resultat;
}

static const float* dispose(const noeud* f, programme& p);

// An operator node, its children there: the exponent is computed first, and
// a square is a product of its own.
static const float* dispose_operation(const noeud* f, programme& p) {
  const noeud* x = f->fils1;
  const noeud* y = f->fils2;
  const float* precedent;
  if (f->num == 4 && y->nat == CONSTANTE && y->val == 2) {
    const float* a = dispose(x, p);
    precedent = p.n > 0 ? &p.code[p.n - 1].resultat : nullptr;
    if (a == nullptr)
      return nullptr;
    return ajoute(p, {a == precedent ? C_CARRE_P : C_CARRE_R, 0, EN_MEMOIRE, 0, 0, 0, a,
                      nullptr, nullptr, {0, 0}});
  }
  const float* premier = dispose(f->num == 4 ? y : x, p);
  const float* second = premier == nullptr ? nullptr : dispose(f->num == 4 ? x : y, p);
  if (second == nullptr)
    return nullptr;
  precedent = p.n > 0 ? &p.code[p.n - 1].resultat : nullptr;
  const float* a = f->num == 4 ? second : premier;
  const float* b = f->num == 4 ? premier : second;
  if (f->num == 4) {
    const unsigned char source = a == precedent ? A_PRECEDENT : b == precedent ? B_PRECEDENT : EN_MEMOIRE;
    souvenir* m = y->nat == CONSTANTE ? nouvelle_memoire(p) : nullptr;
    return ajoute(p, {C_PUISSANCE, 0, source, 0, 0, 0, a, b, m, {0, 0}});
  }
  const bool ka = x->nat == CONSTANTE, kb = y->nat == CONSTANTE;
  const int fo = forme(a, ka, b, kb, precedent);
  return ajoute(p, {static_cast<unsigned char>(NB_FORMES * f->num + fo), 0, EN_MEMOIRE, 0,
                    fo == KR || fo == KP ? x->val : kb ? y->val : 0, 0, a, b, nullptr, {0, 0}});
}

// Lays out f; where its value will be, or null when the tree has a node with
// no defined operation (it is then walked, to fault as it should) or does not
// fit.
static const float* dispose(const noeud* f, programme& p) {
  if (f->nat == CONSTANTE)
    return nouvelle_case(p, f->val);
  if (f->nat == VARIABLE) {
    if (static_cast<unsigned>(f->num - 'A') >= 26)
      return nullptr;
    const float* v = &vartab[f->num - 'A'];
    teste_a_l_entree(p, v);
    return v;
  }
  if (f->nat == OPERATEUR && f->fils1 != nullptr && f->fils2 != nullptr && f->num <= 4)
    return dispose_operation(f, p);
  if (f->nat != APPEL || f->fils1 == nullptr || f->num >= PTR)
    return nullptr;
  const float* a = dispose(f->fils1, p);
  if (a == nullptr)
    return nullptr;
  const bool precedent = p.n > 0 && a == &p.code[p.n - 1].resultat;
  if (f->num >= FONC_DIRECTES && f->num < FONC_DIRECTES + NB_DIRECTES)
    return ajoute(p, {static_cast<unsigned char>((precedent ? C_DIRECTE_P : C_DIRECTE_R) + f->num -
                                                 FONC_DIRECTES),
                      f->num, EN_MEMOIRE, 0, 0, 0, a, nullptr, nullptr, {0, 0}});
  return ajoute(p, {C_FONCTION, f->num, precedent ? A_PRECEDENT : EN_MEMOIRE, 0, 0, 0, a,
                    nullptr, nouvelle_memoire(p), {0, 0}});
}

void compile_arbre(const noeud* f) {
  if (f == nullptr || (f->nat != OPERATEUR && f->nat != APPEL))
    return;
  // The first free entry, so that the trees of each plot reuse the pages
  // the ones before touched; when none is free, each in turn.
  int k = 0;
  while (k < NB_PROGRAMMES && racines[k] != nullptr)
    k++;
  if (k == NB_PROGRAMMES) {
    k = prochain;
    prochain = (prochain + 1) % NB_PROGRAMMES;
  }
  programme& p = programmes[k];
  racines[k] = nullptr;
  p.n = p.cases_prises = p.memoires_prises = p.n_lettres = 0;
  if (dispose(f, p) == nullptr)
    return;
  for (int l = p.n_lettres; l < 2; l++)
    p.lettres[l] = &zero;
  p.code[p.n - 1].limite = LIMITE_RACINE; // the root's instruction comes last
  p.code[p.n] = {C_FIN, 0, EN_MEMOIRE, 0, 0, 0, nullptr, nullptr, nullptr, {0, 0}};
  racines[k] = f;
}

void oublie_arbre(const noeud* f) {
  for (const noeud*& r : racines)
    if (r == f)
      r = nullptr;
}

// The four places where the argument with these bits may be remembered, by
// Fibonacci hashing. With four places for each, the 81 values of a row of
// the grid all find room: with one, they would push out one another's
// results a tenth of the time; with two, a few in a thousand.
const int VOIES = 4;
static inline souvenir* places(souvenir* m, unsigned int b) {
  return m + ((b * 0x9e3779b1u) >> (32 - BITS_MEMOIRE) & ~(VOIES - 1u));
}

// 1 when a result raises the flag, 0 otherwise: its bits shifted left, then
// moved up by 0x01000000, put the values not finite below 0x01000000, the
// zeros at it, the subnormals above it up to 0x02000000 and the other values
// beyond. Below `limite` a result faults, but for a zero.
static inline unsigned int faute_resultat(float v, unsigned int limite) {
  const unsigned int e = (bits(v) << 1) + 0x01000000u;
  return static_cast<unsigned int>(e < limite) & static_cast<unsigned int>(e != 0x01000000u);
}

// The lowest of faute_resultat's keys of a run's results: below LIMITE_LU
// when one is doubtful, faute_resultat's test at the wider end with zeros
// included, so that every result that faults at either end is doubtful. A
// minimum, to keep one comparison a result.
static inline unsigned int plus_bas(unsigned int doute, float v) {
  return moindre((bits(v) << 1) + 0x01000000u, doute);
}

// 1 when a result of the instructions before fin faults: the exact tests
// of a run that met a doubtful one.
[[gnu::noinline]] static unsigned int fautes(const programme& p, const instruction* fin) {
  unsigned int f = 0;
  for (const instruction* i = p.code; i < fin; i++)
    f |= faute_resultat(i->resultat, i->limite);
  return f;
}

// Function num of fonc on a, or the power of a by b: the value, with the
// error a math function reports raising the flag through matherr.
static inline float appelle(unsigned char code, unsigned char num, float a, float b) {
  if (code == C_PUISSANCE)
    return puissance(a, b);
  const double x = a;
  const double r = operations[num](x);
  if (*erreur_libm != 0)
    signale(fonc[num], x, 0, r);
  return static_cast<float>(r);
}

// The result instruction i's memory holds for argument a, in v: false when
// it holds none. The one found last is tried first: along a row of a grid
// U keeps its value, along a column of a framing T.
static inline bool retrouve(instruction& i, float a, float& v) {
  const unsigned int c = bits(a), cle = c ^ VIDE;
  if (c == VIDE)
    return false;
  if (i.recent.cle == cle) {
    v = i.recent.valeur;
    return true;
  }
  const souvenir* s = places(i.memoire, c);
  for (int k = 0; k < VOIES; k++)
    if (s[k].cle == cle) {
      i.recent = s[k];
      v = s[k].valeur;
      return true;
    }
  return false;
}

// A power or a function call of instruction i, its operands a and b (b
// unused by a function). errno is cleared before each call, and a run makes
// none after a fault, so that every error a function reports is its own. A
// call that raised no fault is remembered in the first empty place of its
// four, and not at all once they are taken: a grid gives the same values
// row after row, and of a row longer than the memory holds, the results
// kept first are found at every row, where replacing them would find few.
// No fault: no error was reported (the flag is still clear), its base or
// argument is not subnormal (the exponent is a constant, tested when laid
// out) and its value is finite.
static inline float appel_instruction(instruction& i, float a, float b) {
  *erreur_libm = 0;
  const float v = appelle(i.code, i.num, a, b);
  if (i.memoire != nullptr && eval_erreur == 0 && (sous_normal(a) | non_fini(v)) == 0) {
    souvenir* s = places(i.memoire, bits(a));
    int k = 0;
    while (k < VOIES && s[k].cle != 0)
      k++;
    if (k < VOIES)
      s[k] = i.recent = {bits(a) ^ VIDE, v};
  }
  return v;
}

// What became of an instruction run without a call.
enum { FAIT, A_APPELER, FINI };

// Instruction i on v, the result of the one before: FAIT with its result in
// v; A_APPELER for a call its memory does not hold and FINI at the end, v left
// as it was.
static inline int sans_appel(instruction* i, float& v) {
  switch (i->code) {  // ORDER OPER, each by its form (RR PR RP KR KP RK PK)
  case 0: v = *i->a + *i->b; return FAIT;
  case 1: v = v + *i->b; return FAIT;
  case 2: v = *i->a + v; return FAIT;
  case 3: v = i->k + *i->b; return FAIT;
  case 4: v = i->k + v; return FAIT;
  case 5: v = *i->a + i->k; return FAIT;
  case 6: v = v + i->k; return FAIT;
  case 7: v = *i->a - *i->b; return FAIT;
  case 8: v = v - *i->b; return FAIT;
  case 9: v = *i->a - v; return FAIT;
  case 10: v = i->k - *i->b; return FAIT;
  case 11: v = i->k - v; return FAIT;
  case 12: v = *i->a - i->k; return FAIT;
  case 13: v = v - i->k; return FAIT;
  case 14: v = *i->a / *i->b; return FAIT;
  case 15: v = v / *i->b; return FAIT;
  case 16: v = *i->a / v; return FAIT;
  case 17: v = i->k / *i->b; return FAIT;
  case 18: v = i->k / v; return FAIT;
  case 19: v = *i->a / i->k; return FAIT;
  case 20: v = v / i->k; return FAIT;
  case 21: v = *i->a * *i->b; return FAIT;
  case 22: v = v * *i->b; return FAIT;
  case 23: v = *i->a * v; return FAIT;
  case 24: v = i->k * *i->b; return FAIT;
  case 25: v = i->k * v; return FAIT;
  case 26: v = *i->a * i->k; return FAIT;
  case 27: v = v * i->k; return FAIT;
  // A square as puissance computes it.
  case C_CARRE_R: v = static_cast<float>(static_cast<double>(*i->a) * *i->a); return FAIT;
  case C_CARRE_P: v = static_cast<float>(static_cast<double>(v) * v); return FAIT;
  // ORDER FONC from FLOOR, as fonction_de computes them.
  case C_DIRECTE_R: v = static_cast<float>(::floor(static_cast<double>(*i->a))); return FAIT;
  case C_DIRECTE_R + 1: v = static_cast<float>(::ceil(static_cast<double>(*i->a))); return FAIT;
  case C_DIRECTE_R + 2: v = static_cast<float>(::fabs(static_cast<double>(*i->a))); return FAIT;
  case C_DIRECTE_R + 3: v = static_cast<float>(::sqrt(static_cast<double>(*i->a))); return FAIT;
  case C_DIRECTE_P: v = static_cast<float>(::floor(static_cast<double>(v))); return FAIT;
  case C_DIRECTE_P + 1: v = static_cast<float>(::ceil(static_cast<double>(v))); return FAIT;
  case C_DIRECTE_P + 2: v = static_cast<float>(::fabs(static_cast<double>(v))); return FAIT;
  case C_DIRECTE_P + 3: v = static_cast<float>(::sqrt(static_cast<double>(v))); return FAIT;
  case C_FIN: return FINI;
  case C_PUISSANCE:
  case C_FONCTION:
    return i->memoire != nullptr && retrouve(*i, i->source == A_PRECEDENT ? v : *i->a, v)
               ? FAIT : A_APPELER;
  default: // no other code is laid out: the jump needs no test of its range
    __builtin_unreachable();
  }
}

// The run from instruction i on, once i is a call its memory does not hold;
// v and doute as the run left them.
[[gnu::noinline]] static float execute_appels(programme& p, instruction* i, float v,
                                              unsigned int doute) {
  for (int etat = A_APPELER;; i++, etat = sans_appel(i, v)) {
    if (etat == FINI)
      break;
    if (etat == A_APPELER) {
      if (eval_erreur != 0 || (doute < LIMITE_LU && fautes(p, i) != 0))
        return faute();
      doute = LIMITE_LU;
      const float a = i->source == A_PRECEDENT ? v : *i->a;
      v = appel_instruction(*i, a, i->code != C_PUISSANCE ? 0 : i->source == B_PRECEDENT ? v : *i->b);
    }
    i->resultat = v;
    doute = plus_bas(doute, v);
  }
  if (eval_erreur != 0 || (doute < LIMITE_LU && fautes(p, i) != 0))
    return faute();
  return v;
}

// A run that makes no call, the arithmetic and what the memories hold, is a
// leaf, with no frame to set up.
static float execute(programme& p) {
  unsigned int bas = moindre(cle_sous_normal(*p.lettres[0]), cle_sous_normal(*p.lettres[1]));
  for (int k = 2; k < p.n_lettres; k++)
    bas = moindre(bas, cle_sous_normal(*p.lettres[k]));
  if (bas < SOUS_NORMAL)
    return faute();
  unsigned int doute = LIMITE_LU;
  float v = 0; // the result of the instruction just run
  instruction* i = p.code;
  for (;; i++) {
    const int etat = sans_appel(i, v);
    if (etat == FINI)
      break;
    if (etat == A_APPELER)
      return execute_appels(p, i, v, doute);
    i->resultat = v;
    doute = plus_bas(doute, v);
  }
  if (doute < LIMITE_LU && fautes(p, i) != 0)
    return faute();
  return v;
}

float calcul_arbre(noeud* f) { return valeur(f); }

// The entry of tree f, made the current one: false when f has none. A
// surface's three trees, laid out one after the other, are run in turn: the
// entry after the last one found is tried first.
[[gnu::noinline]] static bool cherche(const noeud* f) {
  if (f == nullptr)
    return false;
  int k = dernier + 1 < NB_PROGRAMMES ? dernier + 1 : 0;
  if (racines[k] != f) {
    k = 0;
    while (k < NB_PROGRAMMES && racines[k] != f)
      k++;
    if (k == NB_PROGRAMMES)
      return false;
  }
  dernier = k;
  courant = &programmes[k];
  return true;
}

// One call of execute, so that it is compiled into this function.
float calcul(noeud* f) {
  if ((racines[dernier] != f || f == nullptr) && !cherche(f))
    return valeur(f);
  return eval_erreur != 0 ? 0 : execute(*courant);
}
