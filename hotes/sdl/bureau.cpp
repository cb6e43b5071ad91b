// The window host's command line, its working folder and snapshot names.
#include "hotes/sdl/bureau.h"

#include <sys/stat.h> // mkdir

#include <cerrno>
#include <cstdio>  // snprintf
#include <cstdlib> // getenv
#include <cstring>

#include "hotes/commun.h" // args_texte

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

// Every folder of the absolute path p made, from the root down.
static int cree_dossiers(char* p) {
  for (char* c = p + 1;; c++) {
    if (*c != '/' && *c != 0)
      continue;
    const char fin = *c;
    *c = 0;
    const int fait = mkdir(p, 0700) == 0 || errno == EEXIST;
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
  if (n < 0 || static_cast<size_t>(n) >= taille) {
    snprintf(erreur, taille_erreur, "the path of the data folder is too long");
    return -1;
  }
  if (cree_dossiers(chemin) != 0) {
    snprintf(erreur, taille_erreur, "cannot make %.300s: %s", chemin, strerror(errno));
    return -1;
  }
  return 0;
}

void bureau_nom(const tm& t, int n, char* nom, size_t taille) {
  char date[32];
  if (strftime(date, sizeof date, "%Y%m%d-%H%M%S", &t) == 0)
    date[0] = 0;
  if (n < 2)
    snprintf(nom, taille, "volutra-%s.png", date);
  else
    snprintf(nom, taille, "volutra-%s-%d.png", date, n);
}
