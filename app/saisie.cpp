// Text typed straight into a button's label, with a cursor and a protected
// prefix, and the numeric fields built on it.
#include <cstdlib> // strtod
#include <cstring>

#include "app/vlt14.h"
#include "fenetre/fenetre.h"
#include "lbfonct/lbfonct.h"
#include "plateforme/touches.h"

unsigned char get_ch() {
  for (;;) {
    if (kbhit() != 0)
      break;
    int px, py;
    unsigned char b;
    pos_souris(px, py, b);
    if (b != 0)
      return TOUCHE_ENTREE;
  }
  int c = getch();
  if (c != TOUCHE_ETENDUE)
    return static_cast<unsigned char>(c);
  switch (getch()) {
    case SCAN_GAUCHE: return EDITE_GAUCHE;
    case SCAN_DROITE: return EDITE_DROITE;
    case SCAN_SUPPR: return EDITE_SUPPR;
    default: return EDITE_RIEN;
  }
}

static int prefixe_protege(const char* s) {
  switch (dimension) {
    case 2: return PREFIXE_2D;
    case 3: return PREFIXE_3D;
    case 1: return static_cast<int>(strlen(s));
    default: return 0;
  }
}

// The label shows the text with the cursor: after it as "_", or drawn over
// the character it stands on where the pressed label lies.
static void montre(const char* s, int nm_bt, int pos, int cont) {
  elem& e = bt[nm_bt];
  copie(e.txt, s, sizeof e.txt);
  if (pos == cont) {
    ajoute(e.txt, "_", sizeof e.txt);
    restore(bt, static_cast<unsigned char>(nm_bt));
    return;
  }
  restore(bt, static_cast<unsigned char>(nm_bt));
  if (pos < static_cast<int>(sizeof e.txt) - 1)
    e.txt[pos] = '_';
  outtextxy(tronque16((e.x1 + e.x2) * 0.5L + 1), tronque16((e.y1 + e.y2) * 0.5L + 1), e.txt);
}

// One editing code applied to s; codes that do not apply change nothing.
static void edite(char* s, unsigned char c, int mini, int maxi, int& pos, int& cont) {
  if (c >= 0x21 && c <= 0x9F) {
    if (cont < maxi && cont < static_cast<int>(sizeof(chaine)) - 1) {
      memmove(s + pos + 1, s + pos, static_cast<size_t>(cont - pos + 1));
      s[pos] = static_cast<char>(c);
      pos++;
      cont++;
    }
  } else if (c == TOUCHE_RETOUR) {
    if (pos > mini) {
      memmove(s + pos - 1, s + pos, static_cast<size_t>(cont - pos + 1));
      pos--;
      cont--;
    }
  } else if (c == EDITE_GAUCHE) {
    if (pos > mini)
      pos--;
  } else if (c == EDITE_DROITE) {
    if (pos < cont)
      pos++;
  } else if (c == EDITE_SUPPR) {
    if (pos < cont) {
      memmove(s + pos, s + pos + 1, static_cast<size_t>(cont - pos));
      cont--;
    }
  }
}

void saisie(char* s, int nm_bt) {
  while (kbhit() != 0)
    getch();
  elem& e = bt[nm_bt];
  int maxi = (e.x2 - e.x1) / 9;
  unsigned char etat0 = e.etat;
  int mini = prefixe_protege(s);
  int cont = static_cast<int>(strlen(s));
  if (etat0 == 0)
    inverse(bt, static_cast<unsigned char>(nm_bt));
  int pos = cont;
  montre(s, nm_bt, pos, cont);
  for (unsigned char c = get_ch(); c != TOUCHE_ENTREE; c = get_ch()) {
    edite(s, c, mini, maxi, pos, cont);
    montre(s, nm_bt, pos, cont);
  }
  if (s[0] == 0)
    copie(s, "VIDE", sizeof(chaine));
  copie(e.txt, s, sizeof e.txt);
  if (etat0 == 0)
    inverse(bt, static_cast<unsigned char>(nm_bt));
  else
    restore(bt, static_cast<unsigned char>(nm_bt));
}

// Length of the decimal number at the start of s: sign, digits, point and
// digits, then an exponent only when digits follow it.
size_t longueur_nombre(const char* s) {
  size_t i = 0, chiffres = 0;
  if (s[i] == '+' || s[i] == '-')
    i++;
  for (; s[i] >= '0' && s[i] <= '9'; i++)
    chiffres++;
  if (s[i] == '.')
    for (i++; s[i] >= '0' && s[i] <= '9'; i++)
      chiffres++;
  if (chiffres == 0)
    return 0;
  if (s[i] == 'e' || s[i] == 'E') {
    size_t j = i + 1;
    if (s[j] == '+' || s[j] == '-')
      j++;
    if (s[j] >= '0' && s[j] <= '9') {
      while (s[j] >= '0' && s[j] <= '9')
        j++;
      i = j;
    }
  }
  return i;
}

double lit_nombre(const char* s) {
  while (*s == ' ' || *s == '\t')
    s++;
  size_t n = longueur_nombre(s);
  if (n == 0)
    return 0;
  char nombre[80];
  copie(nombre, s, n + 1 < sizeof nombre ? n + 1 : sizeof nombre);
  return strtod(nombre, nullptr);
}

namespace {
struct champ_nombre {
  int bouton;
  const char* prefixe;
};
}  // namespace

static const champ_nombre champs[] = {
    {B_XMIN, "Xmin="}, {B_XMAX, "Xmax="}, {B_YMIN, "Ymin="}, {B_YMAX, "Ymax="},
    {B_DIV, "Div="},   {B_TMIN, "tmin="}, {B_TMAX, "tmax="}, {B_UMIN, "umin="},
    {B_UMAX, "umax="},
};

// A number beyond the float range is taken as the largest float of its sign,
// and Div as the largest 16-bit count: no entry stores an infinite value.
static void range_valeur(int nm_bt, double v) {
  float f = en_float(v);
  switch (nm_bt) {
    case B_XMIN: fenetre(f, fen_y1, fen_x2, fen_y2); break;
    case B_XMAX: fenetre(fen_x1, fen_y1, f, fen_y2); break;
    case B_YMIN: fenetre(fen_x1, f, fen_x2, fen_y2); break;
    case B_YMAX: fenetre(fen_x1, fen_y1, fen_x2, f); break;
    case B_DIV: pas = static_cast<int>(tronque(v, -32768, 32767)); break;
    case B_TMIN: t_min = f; break;
    case B_TMAX: t_max = f; break;
    case B_UMIN: u_min = f; break;
    case B_UMAX: u_max = f; break;
    default: break;
  }
}

void saisie_nb(int nm_bt) {
  const char* prefixe = nullptr;
  for (const champ_nombre& c : champs)
    if (c.bouton == nm_bt)
      prefixe = c.prefixe;
  if (prefixe == nullptr)
    return;
  int ancienne = dimension;
  chaine s;
  copie(s, prefixe, sizeof s);
  dimension = 1;
  saisie(s, nm_bt);
  dimension = ancienne;
  range_valeur(nm_bt, lit_nombre(s + strlen(prefixe)));
}
