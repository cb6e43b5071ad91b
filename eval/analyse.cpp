// The parser. A piece of text is cut at the first operator, in the order of
// oper, that occurs outside parentheses, at its leftmost place, and each half
// is parsed the same way; a piece with no such operator is a group in
// parentheses, a function call, a number, a constant or a variable.
#include <cmath>   // isfinite
#include <cstdlib> // strtod, abort
#include <cstring>
#include <new>     // std::nothrow

#include "eval/eval.h"

// Longest piece read: a '0' may go in front of it, and its zero after.
static const size_t MAX_PIECE = TAILLE_PIECE - 2;

// No memory left for a node: nothing sensible can go on.
static noeud* nouveau() {
  noeud* p = new (std::nothrow) noeud();
  if (p == nullptr)
    abort();
  init(p);
  return p;
}

// A leading sign becomes an operation on 0, and .5 reads 0.5.
static void zero_devant(char* s, size_t& n) {
  if (s[0] != '-' && s[0] != '+' && s[0] != '.')
    return;
  memmove(s + 1, s, n + 1);
  s[0] = '0';
  n++;
}

// Drops the opening '(' and the closing ')'; the flag when there is none.
static void sans_parentheses(char* s, size_t& n) {
  memmove(s, s + 1, n);
  n--;
  if (n > 0 && s[n - 1] == ')')
    s[--n] = 0;
  else
    eval_erreur = 1;
}

// Where the piece is cut: for each operator in the order of oper, the first
// place after position 0 where it stands outside parentheses. Returns n when
// none does, n + 1 when a '(' on the way has no matching ')'.
static size_t coupure(const char* s, size_t n, unsigned char& i) {
  for (i = 0; i < 5; i++) {
    for (size_t j = 0; j < n; j++) {
      if (s[j] == oper[i] && j > 0)
        return j;
      if (s[j] != '(')
        continue;
      int k = 1;
      while (k > 0 && j + 1 < n) {
        j++;
        if (s[j] == '(')
          k++;
        else if (s[j] == ')')
          k--;
      }
      if (k != 0)
        return n + 1;
    }
  }
  return n;
}

// <piece> = <piece> op <piece>; true once the piece is read, or found unreadable.
static bool operateur(noeud* p, const char* s, size_t n) {
  unsigned char i;
  size_t j = coupure(s, n, i);
  if (j == n)
    return false;
  if (j > n) {
    eval_erreur = 1;
    return true;
  }
  char sst1[TAILLE_PIECE], sst2[TAILLE_PIECE];
  memcpy(sst1, s, j);
  sst1[j] = 0;
  memcpy(sst2, s + j + 1, n - j);
  p->nat = OPERATEUR;
  p->num = i;
  p->fils1 = branche(sst1);
  p->fils2 = branche(sst2);
  return true;
}

// <piece> = name <piece>: whatever follows the name is its argument.
static bool appel(noeud* p, const char* s, size_t n) {
  for (unsigned char i = 0; i < nbrfonc; i++) {
    size_t l = strlen(fonc[i]);
    if (strncmp(s, fonc[i], l) != 0)
      continue;
    char sst1[TAILLE_PIECE];
    memcpy(sst1, s + l, n - l + 1);
    p->nat = APPEL;
    p->num = i;
    p->fils1 = branche(sst1);
    return true;
  }
  return false;
}

static bool chiffre(char c) {
  return c >= '0' && c <= '9';
}

// The decimal number the piece begins with: digits, a point and digits, an
// exponent after E; what follows is ignored. A number beyond the single
// precision range leaves the node unfilled and raises the flag.
static void nombre(noeud* p, const char* s) {
  char t[TAILLE_PIECE];
  size_t m = 0;
  while (chiffre(s[m]))
    m++;
  if (s[m] == '.')
    for (m++; chiffre(s[m]); m++) {}
  if (s[m] == 'E') {
    size_t e = m + 1;
    if (s[e] == '+' || s[e] == '-')
      e++;
    if (chiffre(s[e]))
      for (m = e; chiffre(s[m]); m++) {}
  }
  memcpy(t, s, m);
  t[m] = 0;
  float v = static_cast<float>(strtod(t, nullptr));
  if (!std::isfinite(v)) {
    eval_erreur = 1;
    return;
  }
  p->nat = CONSTANTE;
  p->val = v;
}

// A number, PI, E, or the variable of the first letter.
static bool feuille(noeud* p, const char* s) {
  if (chiffre(s[0])) {
    nombre(p, s);
    return true;
  }
  if (s[0] < 'A' || s[0] > 'Z')
    return false;
  if (strcmp(s, "PI") == 0) {
    p->nat = CONSTANTE;
    p->val = 3.14159265358979f;
  } else if (strcmp(s, "E") == 0) {
    p->nat = CONSTANTE;
    p->val = 2.71828182845905f;
  } else {
    p->nat = VARIABLE;
    p->num = static_cast<unsigned char>(s[0]);
  }
  return true;
}

noeud* branche(char* sst) {
  noeud* p = nouveau();
  size_t n = strnlen(sst, MAX_PIECE);
  sst[n] = 0;
  bool fin = false;
  // Removing an outer pair of parentheses starts over on the same node.
  for (;;) {
    if (eval_erreur != 0)
      fin = true;
    zero_devant(sst, n);
    if (!fin && n > 1)
      fin = operateur(p, sst, n);
    if (fin || sst[0] != '(')
      break;
    sans_parentheses(sst, n);
  }
  if (!fin && n > 1)
    fin = appel(p, sst, n);
  if (!fin)
    fin = feuille(p, sst);
  if (!fin)
    eval_erreur = 1;
  return p;
}

noeud* construit(char* st) {
  init_erreur();
  size_t n = strnlen(st, 79);
  for (size_t i = 0; i < n; i++)
    if (st[i] >= 'a' && st[i] <= 'z')
      st[i] = static_cast<char>(st[i] - 'a' + 'A');
  char piece[TAILLE_PIECE];
  memcpy(piece, st, n);
  piece[n] = 0;
  noeud* p = branche(piece);
  size_t m = strlen(piece);
  if (m < 80)
    memcpy(st, piece, m + 1);
  compile_arbre(p);
  return p;
}
