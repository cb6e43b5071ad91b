#!/bin/sh
# The window host under Xvfb, each figure against its goal: the program's CPU
# (user + system ticks of /proc/PID/stat) idle and under a moving pointer, and
# how soon an arrow key's pan shows (first changed pixel; final picture of an
# 80 x 80 torus; the end of a curve with no value over 32767 steps, which has
# no goal but must not slow down), read by a small X client polling the screen.
#
#   sh bench/fenetre.sh [VOLUTRA [IMAGES]]
#
# VOLUTRA defaults to build-bench/volutra, a Release build without sanitizers:
#   cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DVOLUTRA_BENCH=ON \
#     -DVOLUTRA_TESTS=OFF && cmake --build build-bench --target volutra
# IMAGES, a folder: the screen after the curve and after the torus, as .xwd.
# Needs Xvfb, xdotool (apt-get install -y xvfb xdotool) and cc with the Xlib
# headers (libx11-dev, libxext-dev, which libsdl2-dev brings).
set -e
prog=$(realpath "${1:-build-bench/volutra}")
images=${2:+$(realpath "$2")}
for c in Xvfb xdotool cc; do
  command -v "$c" >/dev/null || { echo "bench/fenetre.sh: $c is not installed" >&2; exit 2; }
done
[ -x "$prog" ] || { echo "bench/fenetre.sh: no $prog (build it first)" >&2; exit 2; }
dossier=$(mktemp -d)
pid_x=
pid=
fin() {
  [ -z "$pid" ] || kill "$pid" 2>/dev/null || true
  [ -z "$pid_x" ] || kill "$pid_x" 2>/dev/null || true
  rm -rf "$dossier"
}
trap fin EXIT
trap 'exit 1' INT TERM
cd "$dossier"

# ---------------------------------------------------------------------------
# The probe: presses a key through XTest, then reads a rectangle of the root
# window through MIT-SHM as fast as it can for a while (about 1 ms a read
# for the whole window) and prints when the rectangle first and last
# changed, in ms after the press. XTest is opened at run time: its headers
# are rarely installed, its library always is with xdotool.
# ---------------------------------------------------------------------------

cat > guette.c <<'FIN_C'
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <time.h>

static double ms(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

int main(int argc, char** argv) {
  if (argc != 7) {
    fprintf(stderr, "usage: guette KEYSYM X Y W H MS\n");
    return 2;
  }
  int x = atoi(argv[2]), y = atoi(argv[3]), w = atoi(argv[4]), h = atoi(argv[5]);
  double duree = atof(argv[6]);
  Display* d = XOpenDisplay(NULL);
  void* tst = dlopen("libXtst.so.6", RTLD_NOW);
  int (*touche)(Display*, unsigned, Bool, unsigned long) = NULL;
  if (tst != NULL)
    *(void**)&touche = dlsym(tst, "XTestFakeKeyEvent");
  if (d == NULL || touche == NULL || !XShmQueryExtension(d)) {
    fprintf(stderr, "guette: needs a display with XTest and MIT-SHM\n");
    return 2;
  }
  int ecran = DefaultScreen(d);
  XShmSegmentInfo shm;
  XImage* im = XShmCreateImage(d, DefaultVisual(d, ecran), DefaultDepth(d, ecran), ZPixmap,
                               NULL, &shm, w, h);
  size_t taille = (size_t)im->bytes_per_line * h;
  shm.shmid = shmget(IPC_PRIVATE, taille, IPC_CREAT | 0600);
  shm.shmaddr = im->data = shmat(shm.shmid, NULL, 0);
  shm.readOnly = False;
  XShmAttach(d, &shm);
  shmctl(shm.shmid, IPC_RMID, NULL);
  char* avant = malloc(taille);
  Window racine = RootWindow(d, ecran);
  XShmGetImage(d, racine, im, x, y, AllPlanes);
  memcpy(avant, im->data, taille);
  KeyCode k = XKeysymToKeycode(d, XStringToKeysym(argv[1]));
  double t0 = ms();
  touche(d, k, True, 0);
  touche(d, k, False, 0);
  XFlush(d);
  double premier = -1, dernier = -1;
  while (ms() - t0 < duree) {
    XShmGetImage(d, racine, im, x, y, AllPlanes);
    double t = ms() - t0;
    if (memcmp(avant, im->data, taille) != 0) {
      if (premier < 0)
        premier = t;
      dernier = t;
      memcpy(avant, im->data, taille);
    }
  }
  printf("%.1f %.1f\n", premier, dernier);
  XShmDetach(d, &shm);
  shmdt(shm.shmaddr);
  XCloseDisplay(d);
  return 0;
}
FIN_C
cc -O2 -o guette guette.c -lX11 -lXext -ldl

# ---------------------------------------------------------------------------
# The display and the program
# ---------------------------------------------------------------------------

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>affichage 2>xvfb.log &
pid_x=$!
i=0
until [ -s affichage ]; do
  i=$((i + 1))
  [ "$i" -lt 100 ] || { echo "bench/fenetre.sh: Xvfb did not start" >&2; exit 2; }
  sleep 0.1
done
DISPLAY=:$(cat affichage)
export DISPLAY
"$prog" > volutra.log 2>&1 &
pid=$!
fenetre=$(timeout 10 xdotool search --sync --name '^VOLUTRA 1\.4$' | head -n 1)
[ -n "$fenetre" ] || { echo "bench/fenetre.sh: no window" >&2; exit 2; }
xdotool windowfocus --sync "$fenetre"
eval "$(xdotool getwindowgeometry --shell "$fenetre")"
# The screen at a whole factor k, centred in the window (as the host does).
k=$((WIDTH / 640 < HEIGHT / 480 ? WIDTH / 640 : HEIGHT / 480))
[ "$k" -ge 1 ] || k=1
ox=$((X + (WIDTH - 640 * k) / 2))
oy=$((Y + (HEIGHT - 480 * k) / 2))
echo "window ${WIDTH}x${HEIGHT} at $X,$Y, screen at factor $k from $ox,$oy"

# Screen point X Y of the program as a point of the display.
point() { echo $((ox + $1 * k + k / 2)) $((oy + $2 * k + k / 2)); }
clic() { xdotool mousemove $(point "$1" "$2") click 1; sleep 0.3; }
# A field clicked, TEXT typed after its prefix, then Enter.
champ() { clic "$1" "$2"; xdotool type --delay 15 "$3"; xdotool key Return; sleep 0.3; }
# The pointer over the panel between buttons: no readout, no button.
range() { xdotool mousemove $(point 505 395); sleep 0.5; }
ticks() { awk '{ print $14 + $15 }' "/proc/$pid/stat"; }
maintenant() { date +%s%N; }
hz=$(getconf CLK_TCK)
# CPU of one core in % over ticks T and nanoseconds N.
cpu() { awk -v t="$1" -v n="$2" -v hz="$hz" 'BEGIN { printf "%.2f", 100 * t / hz / (n / 1e9) }'; }
# Median and largest of the numbers on standard input.
mediane() { sort -n | awk '{ v[NR] = $1 } END { printf "%.1f %.1f", v[int((NR + 1) / 2)], v[NR] }'; }
verdict() { awk -v v="$1" -v g="$2" 'BEGIN { print v <= g ? "met" : "MISSED" }'; }
capture() { [ -z "$images" ] || xwd -root -silent > "$images/$1.xwd"; }

# ---------------------------------------------------------------------------
# A curve, then the figures
# ---------------------------------------------------------------------------

champ 300 410 'T'
champ 300 435 'SIN(T)*3'
clic 600 415
range
capture courbe

# (1) Idle: no input for 30 s.
sleep 2
t0=$(ticks); n0=$(maintenant)
sleep 30
t1=$(ticks); n1=$(maintenant)
repos=$(cpu $((t1 - t0)) $((n1 - n0)))

# (2) The pointer across the plot area, 125 moves a second for about 10 s:
# one xdotool run of 1250 moves, each followed by an 8 ms sleep (a little
# less for xdotool's own time).
mouvements=$(awk -v ox="$ox" -v oy="$oy" -v k="$k" 'BEGIN {
  for (i = 0; i < 1250; i++) {
    x = 30 + (i * 7) % 450; y = 50 + (i * 3) % 320
    printf "mousemove %d %d sleep 0.0078 ", ox + x * k, oy + y * k
  } }')
xdotool mousemove $(point 30 50)
sleep 1
t0=$(ticks); n0=$(maintenant)
xdotool $mouvements
t1=$(ticks); n1=$(maintenant)
pointeur=$(cpu $((t1 - t0)) $((n1 - n0)))
cadence=$(awk -v n="$((n1 - n0))" 'BEGIN { printf "%.0f", 1250 / (n / 1e9) }')
range
sleep 1

# Ten pans by arrow keys, right and left in turn; for each, the probe's first
# and last change of the window in 1 s.
pans() {
  : > pans.txt
  for cote in Right Left Right Left Right Left Right Left Right Left; do
    ./guette "$cote" "$ox" "$oy" $((640 * k)) $((480 * k)) 1000 >> pans.txt
    sleep 0.2
  done
}

# (3) Latency from a key to the first changed pixel (the curve's pan).
pans
latence=$(cut -d ' ' -f 1 pans.txt | mediane)

# (5) A plot that draws nothing: a curve with no value over 32767 steps,
# panned; its last change is the label Annuler going back to Quitter.
champ 300 435 'SQRT(0-1-T*T)'
champ 570 180 '32767'
range
pans
vide=$(cut -d ' ' -f 2 pans.txt | mediane)

# (4) The torus, wire frame, framed by AutoY; a pan to its final picture.
clic 535 415
champ 300 410 '(3+COS(U))*COS(T)'
champ 300 435 '(3+COS(U))*SIN(T)'
champ 300 460 'SIN(U)'
champ 570 215 '0'
champ 570 240 '6.2832'
champ 570 270 '0'
champ 570 295 '6.2832'
champ 570 180 '80'
clic 582 25
clic 600 415
range
sleep 1
pans
tore=$(cut -d ' ' -f 2 pans.txt | mediane)
capture tore

# The program's own way out: Alt+X ends it with status 1.
xdotool key alt+x
statut=0
wait "$pid" || statut=$?
pid=

# ---------------------------------------------------------------------------
# Figures
# ---------------------------------------------------------------------------

printf '%-44s %14s %10s  %s\n' figure measured goal ""
printf '%-44s %13s%% %9s%%  %s\n' "(1) idle CPU, 30 s" "$repos" 0.5 "$(verdict "$repos" 0.5)"
printf '%-44s %13s%% %9s%%  %s\n' "(2) CPU, pointer moving ($cadence moves/s)" "$pointeur" 10 \
  "$(verdict "$pointeur" 10)"
set -- $latence
printf '%-44s %11s ms %7s ms  %s (largest %s ms)\n' "(3) key to first changed pixel, median" "$1" 16.7 \
  "$(verdict "$1" 16.7)" "$2"
set -- $tore
printf '%-44s %11s ms %7s ms  %s (largest %s ms)\n' "(4) torus pan to final picture, median" "$1" 33 \
  "$(verdict "$1" 33)" "$2"
set -- $vide
printf '%-44s %11s ms %10s  (largest %s ms)\n' "(5) no-value curve pan to its end, median" "$1" "" "$2"
echo "Alt+X: status $statut (1 expected)"
