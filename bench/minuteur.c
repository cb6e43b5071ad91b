/* The timer of bench/gnuplot.sh: runs each of its commands once a round, in
 * turn, for R rounds, and prints the median and the least wall time of each,
 * in milliseconds, one line a command. A run is posix_spawn to waitpid, with
 * the output to /dev/null: nothing of the timer's own runs inside the time.
 *
 *   minuteur R CMD ARGS... [:: CMD ARGS...]...
 *
 * The order of the commands turns by one each round, so that none always
 * follows the same one. A command that fails ends the timer with status 1. */
#define _POSIX_C_SOURCE 200809L
#include <fcntl.h>
#include <spawn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>

extern char** environ;

enum { COMMANDES_MAX = 16 };

static double maintenant(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return (double)t.tv_sec + (double)t.tv_nsec * 1e-9;
}

static int compare(const void* a, const void* b) {
  double x = *(const double*)a, y = *(const double*)b;
  return (x > y) - (x < y);
}

/* Seconds of one run of argv, or a negative number when it failed. */
static double une_fois(char** argv, const posix_spawn_file_actions_t* sorties) {
  pid_t pid;
  int etat;
  double debut = maintenant();
  if (posix_spawnp(&pid, argv[0], sorties, NULL, argv, environ) != 0)
    return -1;
  if (waitpid(pid, &etat, 0) != pid)
    return -1;
  double fin = maintenant();
  return WIFEXITED(etat) && WEXITSTATUS(etat) == 0 ? fin - debut : -1;
}

int main(int argc, char** argv) {
  int rondes = argc > 2 ? atoi(argv[1]) : 0;
  if (rondes < 1) {
    fprintf(stderr, "usage: minuteur ROUNDS CMD ARGS... [:: CMD ARGS...]...\n");
    return 2;
  }
  char** commandes[COMMANDES_MAX];
  int n = 0;
  commandes[n++] = argv + 2;
  for (int i = 2; i < argc; i++)
    if (strcmp(argv[i], "::") == 0) {
      argv[i] = NULL;
      if (n == COMMANDES_MAX || i + 1 == argc) {
        fprintf(stderr, "minuteur: at most %d commands, none empty\n", COMMANDES_MAX);
        return 2;
      }
      commandes[n++] = argv + i + 1;
    }
  double* temps = malloc(sizeof(double) * (size_t)(rondes * n));
  if (temps == NULL)
    return 1;
  posix_spawn_file_actions_t sorties;
  posix_spawn_file_actions_init(&sorties);
  posix_spawn_file_actions_addopen(&sorties, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&sorties, 2, "/dev/null", O_WRONLY, 0);
  for (int r = 0; r < rondes; r++)
    for (int k = 0; k < n; k++) {
      int c = (k + r) % n;
      double s = une_fois(commandes[c], &sorties);
      if (s < 0) {
        fprintf(stderr, "minuteur: %s failed\n", commandes[c][0]);
        return 1;
      }
      temps[c * rondes + r] = s;
    }
  for (int c = 0; c < n; c++) {
    double* t = temps + c * rondes;
    qsort(t, (size_t)rondes, sizeof *t, compare);
    double mediane = rondes % 2 ? t[rondes / 2] : (t[rondes / 2 - 1] + t[rondes / 2]) / 2;
    printf("%.4f %.4f\n", mediane * 1e3, t[0] * 1e3);
  }
  free(temps);
  return 0;
}
