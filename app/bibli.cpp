// The drawing library file: fifteen slots of fourteen lines, read word by
// word, created when missing and replaced whole. A damaged file never makes
// a field overrun or a later load fall out of step; a failed write never
// replaces the previous file, and a file that cannot be read is never
// replaced by a new one.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/vlt14.h"

const char* const FICHIER_BIBLI = "VLT-14.DAT";

chaine nom[NB_DESSINS], xx[NB_DESSINS], yy[NB_DESSINS], zz[NB_DESSINS];
float tmi[NB_DESSINS], tma[NB_DESSINS], umi[NB_DESSINS], uma[NB_DESSINS];
float xmi[NB_DESSINS], xma[NB_DESSINS], ymi[NB_DESSINS], yma[NB_DESSINS];
short PAS[NB_DESSINS], DESS[NB_DESSINS];

namespace {
// The twelve numeric fields of slot k, in file order, with the values they
// take once the file has ended.
struct champ_num {
  float* tableau;
  float fin;
};
}  // namespace
static const champ_num champs_float[8] = {
    {tmi, -10}, {tma, 10}, {umi, -10}, {uma, 10}, {xmi, -10}, {xma, 10}, {ymi, -10}, {yma, 10},
};
static chaine* const champs_texte[4] = {nom, xx, yy, zz};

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

// An empty word is an empty text: "VIDE", as the program writes it.
static void lit_texte(FILE* f, char* dst) {
  if (!lit_mot(f, dst) || dst[0] == 0)
    copie(dst, "VIDE", sizeof(chaine));
}

// A word that does not start with a number gives the end-of-file value; a
// number beyond the float range the largest float of its sign.
static float lit_float(FILE* f, float fin) {
  chaine mot;
  if (!lit_mot(f, mot) || longueur_nombre(mot) == 0)
    return fin;
  return en_float(lit_nombre(mot));
}

// An integer the 16-bit field cannot hold saturates.
static short lit_entier(FILE* f, short fin) {
  chaine mot;
  if (!lit_mot(f, mot))
    return fin;
  const char* p = mot + (mot[0] == '-' || mot[0] == '+');
  if (p[0] < '0' || p[0] > '9')
    return fin;
  return tronque16(static_cast<long double>(strtoll(mot, nullptr, 10)));
}

static void lit_dessin(FILE* f, int k) {
  for (chaine* t : champs_texte)
    lit_texte(f, t[k]);
  for (const champ_num& c : champs_float)
    c.tableau[k] = lit_float(f, c.fin);
  PAS[k] = lit_entier(f, 50);
  DESS[k] = lit_entier(f, FIL_DE_FER);
}

// ---------------------------------------------------------------------------
// Writing
// ---------------------------------------------------------------------------

static void ecrit_dessin(FILE* f, int k) {
  for (chaine* t : champs_texte)
    fprintf(f, "%s\r\n", t[k]);
  for (const champ_num& c : champs_float)
    fprintf(f, "%f\r\n", static_cast<double>(c.tableau[k]));
  fprintf(f, "%d\r\n", PAS[k]);
  fprintf(f, "%d\r\n", DESS[k]);
}

// The whole library goes to a file of its own beside the old one, which it
// replaces only once it is completely written and on the disk.
int sauve_bibli() {
  remplacement r;
  if (!remplace_debut(FICHIER_BIBLI, r))
    return 0;
  for (int k = 0; k < NB_DESSINS; k++)
    ecrit_dessin(r.f, k);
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
  for (int k = 0; k < NB_DESSINS; k++)
    lit_dessin(f, k);
  fclose(f);
  return BIBLI_CHARGEE;
}
