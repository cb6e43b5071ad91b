// The drawing library file: fifteen slots of fourteen lines, read word by
// word, created when missing and replaced whole. A damaged file never makes
// a field overrun or a later load fall out of step; a failed write never
// replaces the previous file, and a file that cannot be read is never
// replaced by a new one. One slot alone is read and written by the same
// code, for a drawing handed over as a text.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/vlt14.h"

const char* const FICHIER_BIBLI = "VLT-14.DAT";

chaine nom[NB_DESSINS], xx[NB_DESSINS], yy[NB_DESSINS], zz[NB_DESSINS];
float tmi[NB_DESSINS], tma[NB_DESSINS], umi[NB_DESSINS], uma[NB_DESSINS];
float xmi[NB_DESSINS], xma[NB_DESSINS], ymi[NB_DESSINS], yma[NB_DESSINS];
short PAS[NB_DESSINS], DESS[NB_DESSINS];

// The library's columns: the four texts and the eight numbers of every
// slot, in file order, with the values the numbers take once the file has
// ended.
static chaine* const champs_texte[4] = {nom, xx, yy, zz};
namespace {
struct champ_num {
  float* tableau;
  float fin;
};
}  // namespace
static const champ_num champs_float[8] = {
    {tmi, -10}, {tma, 10}, {umi, -10}, {uma, 10}, {xmi, -10}, {xma, 10}, {ymi, -10}, {yma, 10},
};

void prend_emplacement(int k, emplacement& e) {
  for (int i = 0; i < 4; i++)
    copie(e.texte[i], champs_texte[i][k], sizeof(chaine));
  for (int i = 0; i < 8; i++)
    e.nombre[i] = champs_float[i].tableau[k];
  e.pas = PAS[k];
  e.rendu = DESS[k];
}

void pose_emplacement(int k, const emplacement& e) {
  for (int i = 0; i < 4; i++)
    copie(champs_texte[i][k], e.texte[i], sizeof(chaine));
  for (int i = 0; i < 8; i++)
    champs_float[i].tableau[k] = e.nombre[i];
  PAS[k] = e.pas;
  DESS[k] = e.rendu;
}

// ---------------------------------------------------------------------------
// Reading
// ---------------------------------------------------------------------------

static int blanc_lecture(int c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// The next word of f: its first 79 characters, the rest of it skipped.
// 0 once the file has ended. A NUL byte cannot stand in a text: it is left
// out of the word, and a word of NUL bytes alone is an empty word, so that
// each word stays one field and a save writes back the fields in their places.
static int lit_mot(FILE* f, char* mot) {
  int c;
  do
    c = fgetc(f);
  while (c != EOF && blanc_lecture(c));
  if (c == EOF)
    return 0;
  size_t n = 0;
  for (; c != EOF && !blanc_lecture(c); c = fgetc(f))
    if (c != 0 && n < sizeof(chaine) - 1)
      mot[n++] = static_cast<char>(c);
  mot[n] = 0;
  return 1;
}

// An empty word is an empty text: "VIDE", as the program writes it. 1 when
// the field held a text.
static int lit_texte(FILE* f, char* dst) {
  if (lit_mot(f, dst) && dst[0] != 0)
    return 1;
  copie(dst, "VIDE", sizeof(chaine));
  return 0;
}

// A word that does not start with a number gives the end-of-file value; a
// number beyond the float range the largest float of its sign. 1 when the
// field held a number.
static int lit_float(FILE* f, float fin, float& v) {
  chaine mot;
  v = fin;
  if (!lit_mot(f, mot) || longueur_nombre(mot) == 0)
    return 0;
  v = en_float(lit_nombre(mot));
  return 1;
}

// An integer the 16-bit field cannot hold saturates. 1 when the field held
// an integer.
static int lit_entier(FILE* f, short fin, short& v) {
  chaine mot;
  v = fin;
  if (!lit_mot(f, mot))
    return 0;
  const char* p = mot + (mot[0] == '-' || mot[0] == '+');
  if (p[0] < '0' || p[0] > '9')
    return 0;
  v = tronque16(static_cast<long double>(strtoll(mot, nullptr, 10)));
  return 1;
}

// The fields of one slot, each as its kind reads; how many held a word of
// their kind (14 for a whole slot).
static int lit_dessin(FILE* f, emplacement& e) {
  int lus = 0;
  for (chaine& t : e.texte)
    lus += lit_texte(f, t);
  for (int i = 0; i < 8; i++)
    lus += lit_float(f, champs_float[i].fin, e.nombre[i]);
  lus += lit_entier(f, 50, e.pas);
  lus += lit_entier(f, FIL_DE_FER, e.rendu);
  return lus;
}

int lit_emplacement_texte(const char* texte, size_t n, emplacement& e) {
  // fmemopen wants a size: no text reads as one blank, a file ended at once.
  static char un_blanc[] = " ";
  FILE* f = n > 0 ? fmemopen(const_cast<char*>(texte), n, "r") : fmemopen(un_blanc, 1, "r");
  if (f == nullptr) {
    e = emplacement();
    return 0;
  }
  const int lus = lit_dessin(f, e);
  chaine reste;
  const int suite = lit_mot(f, reste);
  fclose(f);
  return lus == 14 && !suite;
}

// ---------------------------------------------------------------------------
// Writing
// ---------------------------------------------------------------------------

static void ecrit_dessin(FILE* f, const emplacement& e) {
  for (const chaine& t : e.texte)
    fprintf(f, "%s\r\n", t);
  for (float v : e.nombre)
    fprintf(f, "%f\r\n", static_cast<double>(v));
  fprintf(f, "%d\r\n", e.pas);
  fprintf(f, "%d\r\n", e.rendu);
}

size_t ecrit_emplacement_texte(const emplacement& e, char* texte, size_t taille) {
  char* p = nullptr;
  size_t n = 0;
  FILE* f = open_memstream(&p, &n);
  if (f == nullptr)
    return 0;
  ecrit_dessin(f, e);
  size_t ecrits = 0;
  if (fclose(f) == 0 && p != nullptr && n < taille) {
    memcpy(texte, p, n + 1);
    ecrits = n;
  }
  free(p);
  return ecrits;
}

// The whole library goes to a file of its own beside the old one, which it
// replaces only once it is completely written and on the disk.
int sauve_bibli() {
  remplacement r;
  if (!remplace_debut(FICHIER_BIBLI, r))
    return 0;
  for (int k = 0; k < NB_DESSINS; k++) {
    emplacement e;
    prend_emplacement(k, e);
    ecrit_dessin(r.f, e);
  }
  return remplace_fin(r);
}

// A new library: texts "VIDE", ranges of 0 and 0 divisions.
static void bibli_vide() {
  for (int k = 0; k < NB_DESSINS; k++) {
    for (chaine* t : champs_texte)
      copie(t[k], "VIDE", sizeof(chaine));
    for (const champ_num& c : champs_float)
      c.tableau[k] = 0;
    PAS[k] = 0;
    DESS[k] = 0;
  }
}

int charge_bibli() {
  remplace_nettoie(FICHIER_BIBLI);
  FILE* f = nullptr;
  int lu = fichier_lit(FICHIER_BIBLI, &f);
  if (lu == FICHIER_ILLISIBLE)
    return BIBLI_ILLISIBLE;
  if (lu == FICHIER_ABSENT) {
    bibli_vide();
    if (!sauve_bibli() || fichier_lit(FICHIER_BIBLI, &f) != FICHIER_LU)
      return BIBLI_NON_CREEE;
  }
  for (int k = 0; k < NB_DESSINS; k++) {
    emplacement e;
    lit_dessin(f, e);
    pose_emplacement(k, e);
  }
  fclose(f);
  return BIBLI_CHARGEE;
}
