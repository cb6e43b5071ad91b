// borne_memoire KIB PROGRAM [ARG...]: runs PROGRAM with its resident memory
// watched, killed once it holds more than KIB KiB or after two minutes, and
// writes "STATUS PEAK" on standard output: its exit status (-1 when a signal
// ended it) and its peak resident size in KiB. A program forked from a large
// test process would count that process's pages in its peak: forked from
// this small one, the peak is its own.
#include <sys/resource.h> // rusage
#include <sys/wait.h>     // wait4
#include <unistd.h>       // fork, execv, sysconf, usleep

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>

// Resident KiB of process p now, 0 when it cannot be read.
static long resident_kio(pid_t p) {
  char chemin[64];
  snprintf(chemin, sizeof chemin, "/proc/%d/statm", static_cast<int>(p));
  FILE* f = fopen(chemin, "r");
  long taille = 0, resident = 0;
  if (f != nullptr) {
    if (fscanf(f, "%ld %ld", &taille, &resident) != 2)
      resident = 0;
    fclose(f);
  }
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

int main(int argc, char** argv) {
  if (argc < 3)
    return 2;
  const long plafond = atol(argv[1]);
  fflush(nullptr);
  const pid_t p = fork();
  if (p < 0)
    return 2;
  if (p == 0) {
    execv(argv[2], argv + 2);
    _exit(127);
  }
  const time_t debut = time(nullptr);
  int statut = 0;
  struct rusage ru = {};
  while (wait4(p, &statut, WNOHANG, &ru) == 0) {
    if (resident_kio(p) > plafond || time(nullptr) - debut > 120)
      kill(p, SIGKILL);
    usleep(2000);
  }
  printf("%d %ld\n", WIFEXITED(statut) ? WEXITSTATUS(statut) : -1, ru.ru_maxrss);
  return 0;
}
