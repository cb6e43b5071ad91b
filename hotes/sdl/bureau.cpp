// The window host's command line, its working folder and snapshot names.
#include "hotes/sdl/bureau.h"

#include <sys/stat.h> // mkdir

#include <cerrno>
#include <cstdio>  // snprintf
#include <cstdlib> // getenv
#include <cstring>

#include "hotes/commun.h" // args_texte, echappe, TITRE

int bureau_arguments(int argc, char** argv, options_volutra& o) {
  o = options_volutra();
  if (args_texte(argc, argv) != ARGS_JOUE)
    return args_texte(argc, argv);
  for (int i = 1; i < argc; i++) {
    const char* a = argv[i];
    if (strcmp(a, "-C") == 0) {
      if (o.dossier != nullptr)
        return args_refuse(o.faute, "option '-C' given twice");
      if (i + 1 >= argc || argv[i + 1][0] == 0)
        return args_refuse(o.faute, "option '-C' needs a folder");
      o.dossier = argv[++i];
    } else if (strcmp(a, "--user-data") == 0) {
      if (o.donnees)
        return args_refuse(o.faute, "option '--user-data' given twice");
      o.donnees = 1;
    } else if (a[0] == '-' && a[1] != 0) {
      return args_refuse(o.faute, "unknown option '%.80s'", a);
    } else {
      return args_refuse(o.faute, "unexpected argument '%.80s' (volutra reads no file)", a);
    }
  }
  // Two folders to work in is one too many.
  if (o.dossier != nullptr && o.donnees)
    return args_refuse(o.faute, "options '-C' and '--user-data' cannot go together");
  return ARGS_JOUE;
}

// Every folder of the absolute path p made, from the root down, with mode.
static int cree_dossiers(char* p, mode_t mode) {
  for (char* c = p + 1;; c++) {
    if (*c != '/' && *c != 0)
      continue;
    const char fin = *c;
    *c = 0;
    const int fait = mkdir(p, mode) == 0 || errno == EEXIST;
    *c = fin;
    if (!fait)
      return -1;
    if (fin == 0)
      break;
  }
  struct stat s;
  if (stat(p, &s) != 0)
    return -1;
  if (!S_ISDIR(s.st_mode)) {
    errno = ENOTDIR;
    return -1;
  }
  return 0;
}

// The folder whose path snprintf wrote into chemin (n bytes of taille) made
// with its missing parents at mode; 0, or -1 with a reason in erreur.
static int dossier_fait(int n, size_t taille, char* chemin, mode_t mode, const char* quoi,
                        char* erreur, size_t taille_erreur) {
  if (n < 0 || static_cast<size_t>(n) >= taille) {
    snprintf(erreur, taille_erreur, "the path of the %s folder is too long", quoi);
    return -1;
  }
  if (cree_dossiers(chemin, mode) != 0) {
    char vu[301];
    const int e = errno;
    snprintf(erreur, taille_erreur, "cannot make %s: %s",
             echappe(chemin, strlen(chemin), vu, sizeof vu), strerror(e));
    return -1;
  }
  return 0;
}

int bureau_donnees(char* chemin, size_t taille, char* erreur, size_t taille_erreur) {
  // A relative XDG_DATA_HOME is not to be used.
  const char* xdg = getenv("XDG_DATA_HOME");
  const char* maison = getenv("HOME");
  int n = -1;
  if (xdg != nullptr && xdg[0] == '/')
    n = snprintf(chemin, taille, "%s/volutra", xdg);
  else if (maison != nullptr && maison[0] == '/')
    n = snprintf(chemin, taille, "%s/.local/share/volutra", maison);
  else {
    snprintf(erreur, taille_erreur, "neither XDG_DATA_HOME nor HOME is an absolute path");
    return -1;
  }
  return dossier_fait(n, taille, chemin, 0700, "data", erreur, taille_erreur);
}

void bureau_nom(const tm& t, int n, char* nom, size_t taille, const char* extension) {
  char date[32];
  if (strftime(date, sizeof date, "%Y%m%d-%H%M%S", &t) == 0)
    date[0] = 0;
  if (n < 2)
    snprintf(nom, taille, "volutra-%s%s", date, extension);
  else
    snprintf(nom, taille, "volutra-%s-%d%s", date, n, extension);
}

// ---------------------------------------------------------------------------
// The pictures folder
// ---------------------------------------------------------------------------

// p past the blanks at it.
static const char* blancs(const char* p) {
  while (*p == ' ' || *p == '\t')
    p++;
  return p;
}

// XDG_PICTURES_DIR = "VALUE", VALUE "$HOME", "$HOME/PATH" or "/PATH"; the
// rest of the line is not read.
int bureau_ligne_images(const char* ligne, const char* maison, char* chemin, size_t taille) {
  const char* cle = "XDG_PICTURES_DIR";
  const char* p = blancs(ligne);
  if (strncmp(p, cle, strlen(cle)) != 0)
    return 0;
  p = blancs(p + strlen(cle));
  if (*p != '=')
    return 0;
  p = blancs(p + 1);
  if (*p++ != '"')
    return 0;
  size_t n = 0;
  if (strncmp(p, "$HOME", 5) == 0 && (p[5] == '/' || p[5] == '"')) {
    n = strlen(maison);
    if (n >= taille)
      return 0;
    memcpy(chemin, maison, n);
    p += 5;
  } else if (*p != '/') {
    return 0;
  }
  for (; *p != '"'; p++) {
    if (*p == '\\' && p[1] != 0)
      p++;
    if (*p == 0 || *p == '\n' || n + 1 >= taille)
      return 0;  // no closing quote, or too long
    chemin[n++] = *p;
  }
  while (n > 1 && chemin[n - 1] == '/')
    n--;
  chemin[n] = 0;
  return 1;
}

// The last XDG_PICTURES_DIR of the file named f into chemin: 1, or 0 when
// the file cannot be read or sets none (chemin untouched).
static int lit_images(const char* f, const char* maison, char* chemin, size_t taille) {
  FILE* e = fopen(f, "r");
  if (e == nullptr)
    return 0;
  static char ligne[8192], lu[4096];
  int trouve = 0;
  while (fgets(ligne, sizeof ligne, e) != nullptr)
    if (bureau_ligne_images(ligne, maison, lu, sizeof lu) && strlen(lu) < taille) {
      memcpy(chemin, lu, strlen(lu) + 1);
      trouve = 1;
    }
  fclose(e);
  return trouve;
}

int bureau_images(char* chemin, size_t taille, char* erreur, size_t taille_erreur) {
  const char* maison = getenv("HOME");
  if (maison == nullptr || maison[0] != '/') {
    snprintf(erreur, taille_erreur, "HOME is not an absolute path");
    return -1;
  }
  // A relative XDG_CONFIG_HOME is not to be used.
  const char* xdg = getenv("XDG_CONFIG_HOME");
  char f[4096], images[4096];
  const int n = xdg != nullptr && xdg[0] == '/'
                    ? snprintf(f, sizeof f, "%s/user-dirs.dirs", xdg)
                    : snprintf(f, sizeof f, "%s/.config/user-dirs.dirs", maison);
  const int lu = n > 0 && static_cast<size_t>(n) < sizeof f && lit_images(f, maison, images, sizeof images);
  const int m = lu ? snprintf(chemin, taille, "%s/VOLUTRA", images)
                   : snprintf(chemin, taille, "%s/Pictures/VOLUTRA", maison);
  return dossier_fait(m, taille, chemin, 0777, "pictures", erreur, taille_erreur);
}

void bureau_annonce(int ok, const char* quoi, const char* dossier, char* titre, size_t taille) {
  const char* maison = getenv("HOME");
  const size_t m = maison != nullptr && maison[0] == '/' ? strlen(maison) : 0;
  const char* tilde = "";
  if (dossier != nullptr && m > 1 && strncmp(dossier, maison, m) == 0 &&
      (dossier[m] == '/' || dossier[m] == 0)) {
    tilde = "~";
    dossier += m;
  }
  if (!ok)
    snprintf(titre, taille, "%s - no snapshot: %.200s", TITRE, quoi);
  else if (dossier == nullptr)
    snprintf(titre, taille, "%s - snapshot %s", TITRE, quoi);
  else
    snprintf(titre, taille, "%s - snapshot %s in %s%.300s", TITRE, quoi, tilde, dossier);
}
