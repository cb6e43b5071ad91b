// Files kept by a host that has no file system (the page keeps them in the
// browser's storage), in place of fichier.cpp: a file is read from a copy of
// its bytes, and a replacement is written in memory and handed to the host
// whole at its end, which keeps it in place of the old file in one step, so
// that the file is always either the old one or the new one. No temporary
// file is ever left behind.
#include "plateforme/plateforme.h"

#include "plateforme/hote.h" // hote_fichier_*

#include <sys/types.h> // ssize_t

#include <cstdio>
#include <cstdlib>
#include <cstring>

// The host keeps one folder: a name with a folder in it is no file there.
static int nom_bon(const char* nom) {
  return nom[0] != 0 && strchr(nom, '/') == nullptr && strlen(nom) < CHEMIN_MAX;
}

// ---------------------------------------------------------------------------
// Reading
// ---------------------------------------------------------------------------

// A file's bytes as a stream reads them.
struct copie_lue {
  unsigned char* octets;
  size_t n, lus;
};

static ssize_t lit_copie(void* c, char* dst, size_t taille) {
  copie_lue* l = static_cast<copie_lue*>(c);
  const size_t n = l->n - l->lus < taille ? l->n - l->lus : taille;
  memcpy(dst, l->octets + l->lus, n);
  l->lus += n;
  return static_cast<ssize_t>(n);
}

static int ferme_copie(void* c) {
  copie_lue* l = static_cast<copie_lue*>(c);
  free(l->octets);
  free(l);
  return 0;
}

int fichier_lit(const char* nom, FILE** f) {
  *f = nullptr;
  if (!nom_bon(nom))
    return FICHIER_ILLISIBLE;
  const long n = hote_fichier_taille(nom);
  if (n < 0)
    return FICHIER_ABSENT;
  copie_lue* l = static_cast<copie_lue*>(malloc(sizeof(copie_lue)));
  unsigned char* octets = static_cast<unsigned char*>(malloc(n > 0 ? static_cast<size_t>(n) : 1));
  if (l == nullptr || octets == nullptr) {
    free(l);
    free(octets);
    return FICHIER_ILLISIBLE;
  }
  hote_fichier_copie(nom, octets, n);
  *l = {octets, static_cast<size_t>(n), 0};
  *f = fopencookie(l, "rb", {lit_copie, nullptr, nullptr, ferme_copie});
  if (*f == nullptr) {
    ferme_copie(l);
    return FICHIER_ILLISIBLE;
  }
  return FICHIER_LU;
}

// ---------------------------------------------------------------------------
// Replacing
// ---------------------------------------------------------------------------

// The replacement being written: the program makes one at a time.
static struct {
  int ouvert;
  char* octets;
  size_t n;
} nouveau;

int remplace_debut(const char* nom, remplacement& r) {
  r = remplacement();
  if (!nom_bon(nom) || nouveau.ouvert)
    return 0;
  copie(r.cible, nom, sizeof r.cible);
  r.f = open_memstream(&nouveau.octets, &nouveau.n);
  if (r.f == nullptr)
    return 0;
  nouveau.ouvert = 1;
  return 1;
}

// A write that failed anywhere leaves the old file as it was.
int remplace_fin(remplacement& r) {
  if (r.f == nullptr)
    return 0;
  int ok = fflush(r.f) == 0 && ferror(r.f) == 0;
  ok = fclose(r.f) == 0 && ok;
  r.f = nullptr;
  ok = ok && hote_fichier_pose(r.cible, reinterpret_cast<unsigned char*>(nouveau.octets), nouveau.n);
  free(nouveau.octets);
  nouveau.octets = nullptr;
  nouveau.n = 0;
  nouveau.ouvert = 0;
  if (ok)
    hote_fichier_ecrit();
  return ok;
}

// A replacement here is never half done.
void remplace_nettoie(const char*) {}
