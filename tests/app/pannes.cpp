// flock and fclose as the tests make them fail: a file system without locks,
// or a close that tells of a lost write after the data were synced (as a
// network file system may). Otherwise each is the C library's own.
#include "tests/app/pannes.h"

#include <dlfcn.h>    // dlsym, RTLD_NEXT
#include <sys/file.h> // flock

#include <cerrno>
#include <cstdio>
#include <cstring> // memcpy

int panne_flock = 0;
int panne_flock_fois = -1;
int panne_fclose = 0;

void pannes_remet() {
  panne_flock = 0;
  panne_flock_fois = -1;
  panne_fclose = 0;
}

// The next definition of nom after this program's: the C library's, or a
// sanitizer's in front of it.
template <typename F>
static F suivante(const char* nom) {
  void* p = dlsym(RTLD_NEXT, nom);
  F f = nullptr;
  static_assert(sizeof f == sizeof p, "a function's address held as data");
  memcpy(&f, &p, sizeof f);
  return f;
}

extern "C" int flock(int fd, int operation) noexcept {
  if (panne_flock != 0 && panne_flock_fois != 0) {
    if (panne_flock_fois > 0)
      panne_flock_fois--;
    errno = panne_flock;
    return -1;
  }
  static const auto vraie = suivante<int (*)(int, int)>("flock");
  return vraie(fd, operation);
}

extern "C" int fclose(FILE* f) {
  static const auto vraie = suivante<int (*)(FILE*)>("fclose");
  const int r = vraie(f);
  if (panne_fclose == 0)
    return r;
  errno = panne_fclose;
  panne_fclose = 0;
  return EOF;
}
