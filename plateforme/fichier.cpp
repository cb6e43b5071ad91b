// Files the program reads whole and replaces whole: opened for reading
// without ever blocking, and replaced through a temporary file of their own,
// so that the file is always either the old one or the new one, whole, and
// keeps its mode, its owner and the links that lead to it. Where the file
// system keeps no locks, a replacement goes on without its lock: the rename
// stays atomic, and a cleaner that removed its file could only make it fail.
#include "plateforme/plateforme.h"

#include "plateforme/hote.h" // hote_fichier_ecrit

#include <dirent.h>   // opendir, readdir
#include <fcntl.h>    // open, O_*
#include <sys/file.h> // flock
#include <sys/stat.h> // fstat, lstat, umask
#include <unistd.h>   // close, fsync, readlink, unlink, faccessat

#include <cerrno>
#include <cstdio>
#include <cstdlib> // mkstemp
#include <cstring>
#include <ctime>   // time

// Temporary files are named after the file they replace, then this, then six
// characters of mkstemp's own.
static const char* const SUFFIXE = ".tmp-";
static const int LIENS_MAX = 40; // links followed at most, as the kernel does
// Where locks do not exist, a temporary file unchanged for this long (seconds)
// is taken for what a killed replacement left: a save writes for milliseconds.
static const long RESTE_AGE = 600;

// ---------------------------------------------------------------------------
// Reading
// ---------------------------------------------------------------------------

// A fifo or a device would block the open or never end: only a regular file
// is read.
int fichier_lit(const char* nom, FILE** f) {
  *f = nullptr;
  int fd = open(nom, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0)
    return errno == ENOENT ? FICHIER_ABSENT : FICHIER_ILLISIBLE;
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    return FICHIER_ILLISIBLE;
  }
  *f = fdopen(fd, "rb");
  if (*f == nullptr) {
    close(fd);
    return FICHIER_ILLISIBLE;
  }
  return FICHIER_LU;
}

// ---------------------------------------------------------------------------
// Paths
// ---------------------------------------------------------------------------

// The folder part of chemin, "." when it has none.
static void dossier_de(const char* chemin, char* dossier, size_t taille) {
  const char* barre = strrchr(chemin, '/');
  if (barre == nullptr) {
    copie(dossier, ".", taille);
    return;
  }
  size_t n = barre == chemin ? 1 : static_cast<size_t>(barre - chemin);
  copie(dossier, chemin, n + 1 < taille ? n + 1 : taille);
}

// The file that nom stands for once every link is followed, whether it
// exists or not; 0 when the path is too long or the links loop.
static int cible_de(const char* nom, char* cible, size_t taille) {
  if (strlen(nom) + 1 > taille)
    return 0;
  copie(cible, nom, taille);
  for (int n = 0; n < LIENS_MAX; n++) {
    struct stat st;
    if (lstat(cible, &st) != 0 || !S_ISLNK(st.st_mode))
      return 1;
    char lien[CHEMIN_MAX];
    ssize_t l = readlink(cible, lien, sizeof lien - 1);
    if (l < 0 || static_cast<size_t>(l) >= sizeof lien - 1)
      return 0;
    lien[l] = 0;
    // A relative link is read from the folder of the link itself.
    char suivant[CHEMIN_MAX];
    if (lien[0] == '/' || strchr(cible, '/') == nullptr) {
      copie(suivant, lien, sizeof suivant);
    } else {
      dossier_de(cible, suivant, sizeof suivant);
      if (strlen(suivant) + 1 + strlen(lien) + 1 > sizeof suivant)
        return 0;
      ajoute(suivant, "/", sizeof suivant);
      ajoute(suivant, lien, sizeof suivant);
    }
    copie(cible, suivant, taille);
  }
  return 0;
}

// ---------------------------------------------------------------------------
// Replacing
// ---------------------------------------------------------------------------

// The new file takes the old one's owner where the process may, then its
// mode (a change of owner would drop the set-id bits); a new file gets what
// a plain creation would give it.
static void droits(int fd, const struct stat* ancien) {
  if (ancien == nullptr) {
    mode_t masque = umask(0);
    umask(masque);
    fchmod(fd, 0666 & ~masque);
    return;
  }
  // Else at least the group; another user's file whose group is not ours
  // either becomes ours, its mode kept.
  int pris = fchown(fd, ancien->st_uid, ancien->st_gid) == 0 ||
             fchown(fd, static_cast<uid_t>(-1), ancien->st_gid) == 0;
  static_cast<void>(pris);
  fchmod(fd, ancien->st_mode & 07777);
}

// What flock says where the file system keeps no locks at all (a network
// file system without its lock service, some user-space ones).
static int sans_verrous(int e) { return e == ENOLCK || e == EOPNOTSUPP || e == ENOSYS; }

// 1 when fd is locked, or when locks do not exist there; 0 when the lock
// failed otherwise.
static int verrouille(int fd) {
  int r;
  do
    r = flock(fd, LOCK_EX);
  while (r != 0 && errno == EINTR);
  return r == 0 || sans_verrous(errno);
}

// A temporary file of its own beside the target, locked for as long as it is
// written: the cleaning of another instance leaves a locked file alone. A
// file cleaned between its creation and its lock is made again; one whose
// lock failed is removed at once.
static int temporaire(remplacement& r) {
  for (int essai = 0; essai < 4; essai++) {
    copie(r.temp, r.cible, sizeof r.temp);
    ajoute(r.temp, SUFFIXE, sizeof r.temp);
    ajoute(r.temp, "XXXXXX", sizeof r.temp);
    if (strlen(r.cible) + strlen(SUFFIXE) + 6 >= sizeof r.temp)
      return -1;
    int fd = mkstemp(r.temp);
    if (fd < 0)
      return -1;
    struct stat st;
    if (!verrouille(fd) || fstat(fd, &st) != 0) {
      unlink(r.temp);
      close(fd);
      return -1;
    }
    if (st.st_nlink > 0)
      return fd;
    close(fd);
  }
  return -1;
}

int remplace_debut(const char* nom, remplacement& r) {
  r = remplacement();
  if (!cible_de(nom, r.cible, sizeof r.cible))
    return 0;
  struct stat ancien;
  int existe = lstat(r.cible, &ancien) == 0;
  if (!existe && errno != ENOENT)
    return 0;
  // Only a regular file that the user may write is replaced.
  if (existe && (!S_ISREG(ancien.st_mode) || faccessat(AT_FDCWD, r.cible, W_OK, AT_EACCESS) != 0))
    return 0;
  int fd = temporaire(r);
  if (fd < 0)
    return 0;
  droits(fd, existe ? &ancien : nullptr);
  r.f = fdopen(fd, "wb");
  if (r.f == nullptr) {
    unlink(r.temp);
    close(fd);
    return 0;
  }
  return 1;
}

// The close, whose failure may be the first word of a lost write, comes
// before the rename; a second descriptor keeps the lock (which belongs to
// the open file, not to one descriptor) until the rename is done, so that
// cleaners stay away. The folder is synced so that the new name survives a
// power cut.
int remplace_fin(remplacement& r) {
  if (r.f == nullptr)
    return 0;
  int ok = fflush(r.f) == 0 && ferror(r.f) == 0 && fsync(fileno(r.f)) == 0;
  const int verrou = ok ? dup(fileno(r.f)) : -1;
  ok = fclose(r.f) == 0 && verrou >= 0 && ok;
  r.f = nullptr;
  ok = ok && rename(r.temp, r.cible) == 0;
  if (!ok)
    unlink(r.temp);
  if (verrou >= 0)
    close(verrou);  // the data went through the first close already
  if (ok) {
    char dossier[CHEMIN_MAX];
    dossier_de(r.cible, dossier, sizeof dossier);
    int d = open(dossier, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (d >= 0) {
      fsync(d);
      close(d);
    }
    hote_fichier_ecrit();
  }
  return ok;
}

// A temporary file whose lock can be taken has no writer any more: its save
// was killed before its end. Where locks do not exist, one left unchanged
// for RESTE_AGE is taken for such a file.
static void nettoie_un(const char* dossier, const char* entree) {
  char chemin[CHEMIN_MAX];
  if (snprintf(chemin, sizeof chemin, "%s/%s", dossier, entree) >= static_cast<int>(sizeof chemin))
    return;
  int fd = open(chemin, O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
  if (fd < 0)
    return;
  struct stat st;
  if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
    const int libre = flock(fd, LOCK_EX | LOCK_NB) == 0;
    if (libre || (sans_verrous(errno) && time(nullptr) - st.st_mtime > RESTE_AGE))
      unlink(chemin);
  }
  close(fd);
}

void remplace_nettoie(const char* nom) {
  char cible[CHEMIN_MAX], dossier[CHEMIN_MAX];
  if (!cible_de(nom, cible, sizeof cible))
    return;
  dossier_de(cible, dossier, sizeof dossier);
  const char* base = strrchr(cible, '/') != nullptr ? strrchr(cible, '/') + 1 : cible;
  char prefixe[CHEMIN_MAX];
  if (snprintf(prefixe, sizeof prefixe, "%s%s", base, SUFFIXE) >= static_cast<int>(sizeof prefixe))
    return;
  size_t n = strlen(prefixe);
  DIR* d = opendir(dossier);
  if (d == nullptr)
    return;
  for (struct dirent* e; (e = readdir(d)) != nullptr;)
    if (strncmp(e->d_name, prefixe, n) == 0 && strlen(e->d_name) == n + 6)
      nettoie_un(dossier, e->d_name);
  closedir(d);
}
