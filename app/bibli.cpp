// The drawing library file: fifteen slots of fourteen lines, read word by
// word, created when missing and rewritten whole. A damaged file never makes
// a field overrun; a failed write never replaces the previous file.
#include <unistd.h> // fsync

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/vlt14.h"

const char* const FICHIER_BIBLI = "VLT-14.DAT";
static const char* const FICHIER_TEMPORAIRE = "VLT-14.DAT.tmp";

chaine nom[NB_DESSINS], xx[NB_DESSINS], yy[NB_DESSINS], zz[NB_DESSINS];
float tmi[NB_DESSINS], tma[NB_DESSINS], umi[NB_DESSINS], uma[NB_DESSINS];
float xmi[NB_DESSINS], xma[NB_DESSINS], ymi[NB_DESSINS], yma[NB_DESSINS];
short PAS[NB_DESSINS], DESS[NB_DESSINS];

// The twelve numeric fields of slot k, in file order, with the values they
// take once the file has ended.
struct champ_num {
  float* tableau;
  float fin;
};
static const champ_num champs_float[8] = {
    {tmi, -10}, {tma, 10}, {umi, -10}, {uma, 10}, {xmi, -10}, {xma, 10}, {ymi, -10}, {yma, 10},
};
static chaine* const champs_texte[4] = {nom, xx, yy, zz};

static int blanc_lecture(int c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// The next word of f: its first 79 characters, the rest of it skipped.
// 0 once the file has ended.
static int lit_mot(FILE* f, char* mot) {
  int c;
  do
    c = fgetc(f);
  while (c != EOF && blanc_lecture(c));
  if (c == EOF)
    return 0;
  size_t n = 0;
  for (; c != EOF && !blanc_lecture(c); c = fgetc(f))
    if (n < sizeof(chaine) - 1)
      mot[n++] = static_cast<char>(c);
  mot[n] = 0;
  return 1;
}

static void lit_texte(FILE* f, char* dst) {
  if (!lit_mot(f, dst))
    copie(dst, "VIDE", sizeof(chaine));
}

// A word that does not start with a number gives the end-of-file value.
static float lit_float(FILE* f, float fin) {
  chaine mot;
  if (!lit_mot(f, mot) || longueur_nombre(mot) == 0)
    return fin;
  return static_cast<float>(lit_nombre(mot));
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

// The whole library goes to a file beside the old one, which it replaces only
// once it is completely written and on the disk.
static int ecrit_bibli() {
  FILE* f = fopen(FICHIER_TEMPORAIRE, "wb");
  if (f == nullptr)
    return 0;
  for (int k = 0; k < NB_DESSINS; k++)
    ecrit_dessin(f, k);
  int ok = fflush(f) == 0 && ferror(f) == 0 && fsync(fileno(f)) == 0;
  ok = fclose(f) == 0 && ok;
  if (ok && rename(FICHIER_TEMPORAIRE, FICHIER_BIBLI) == 0)
    return 1;
  remove(FICHIER_TEMPORAIRE);
  return 0;
}

int sauve_bibli() { return ecrit_bibli(); }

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
  FILE* f = fopen(FICHIER_BIBLI, "rb");
  if (f == nullptr) {
    bibli_vide();
    if (!ecrit_bibli())
      return 0;
    f = fopen(FICHIER_BIBLI, "rb");
    if (f == nullptr)
      return 0;
  }
  for (int k = 0; k < NB_DESSINS; k++)
    lit_dessin(f, k);
  fclose(f);
  return 1;
}
