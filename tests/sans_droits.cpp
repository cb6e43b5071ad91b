// Dropping privileges in a child process: nobody's user and group, no
// supplementary groups.
#include "tests/sans_droits.h"

#include <grp.h>      // setgroups
#include <pwd.h>      // getpwnam
#include <sys/stat.h> // chmod
#include <sys/wait.h> // waitpid
#include <unistd.h>   // fork, setuid, _exit

#include <cstdio> // fflush

// nobody's ids, 65534 where the user database lacks it.
static void ids(uid_t* u, gid_t* g) {
  const struct passwd* p = getpwnam("nobody");
  *u = p != nullptr ? p->pw_uid : 65534;
  *g = p != nullptr ? p->pw_gid : 65534;
}

int sans_droits(const std::function<int()>& f) {
  fflush(nullptr);
  pid_t pid = fork();
  if (pid < 0)
    return -1;
  if (pid == 0) {
    if (geteuid() == 0) {
      uid_t u;
      gid_t g;
      ids(&u, &g);
      if (setgroups(0, nullptr) != 0 || setgid(g) != 0 || setuid(u) != 0 || setuid(0) == 0)
        _exit(SANS_DROITS_IMPOSSIBLE);
    }
    alarm(120);  // a child that hangs dies, and the test sees it; kept across an exec
    int r = f();
    fflush(nullptr);
    _exit(r & 255);
  }
  int statut = 0;
  if (waitpid(pid, &statut, 0) != pid || !WIFEXITED(statut))
    return -1;
  return WEXITSTATUS(statut);
}

void donne_dossier(const std::string& dossier, unsigned mode) {
  if (geteuid() == 0) {
    uid_t u;
    gid_t g;
    ids(&u, &g);
    if (chown(dossier.c_str(), u, g) != 0)
      perror(dossier.c_str());
  }
  chmod(dossier.c_str(), static_cast<mode_t>(mode));
}
