#!/bin/sh
# volutra-script against gnuplot on the same runs, whole process, each
# writing one 640 x 480 PNG: the start-up screen, a curve of 500 and of 5000
# steps, and the 80 x 80 torus as a wire frame, with hidden faces (gnuplot's
# hidden3d) and in facets (gnuplot's pm3d). Pairs run in turn; the figure is
# the mean elapsed time of `perf stat -r N`, and the ratio volutra / gnuplot.
#
#   sh bench/gnuplot.sh [VOLUTRA_SCRIPT] [N]
#
# Needs gnuplot (Debian's gnuplot-nox) and perf (linux-perf); a Release build
# without sanitizers: cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release
# -DVOLUTRA_BENCH=ON -DVOLUTRA_TESTS=OFF && cmake --build build-bench
set -e
outil=$(realpath "${1:-build-bench/volutra-script}")
n=${2:-30}
for c in gnuplot perf; do
  command -v "$c" >/dev/null || { echo "bench/gnuplot.sh: $c is not installed" >&2; exit 2; }
done
[ -x "$outil" ] || { echo "bench/gnuplot.sh: no $outil (build it first)" >&2; exit 2; }
# In memory where there is a tmpfs: rewriting an existing file on ext4 makes
# its close wait for the data to be flushed (about 0.7 ms here, the same for
# both programs), a cost of the file system and not of either program.
if [ -d /dev/shm ] && [ -w /dev/shm ]; then
  dossier=$(mktemp -d -p /dev/shm)
else
  dossier=$(mktemp -d)
fi
trap 'rm -rf "$dossier"' EXIT
cd "$dossier"

# ---------------------------------------------------------------------------
# The runs, as scripts of each program
# ---------------------------------------------------------------------------

: > demarrage.txt
echo 'set terminal png size 640,480; set output "g.png"; set xrange [-10:10]; set yrange [-10:10]; set zeroaxis; plot NaN notitle' > demarrage.gp

courbe() { # $1: steps
  printf 'click 300 410\ntype T\nkey ENTER\nclick 300 435\ntype SIN(T)*3\nkey ENTER\nclick 570 180\ntype %s\nkey ENTER\nclick 600 415\n' "$1" > "courbe$1.txt"
  echo "set terminal png size 640,480; set output \"g.png\"; set parametric; set samples $1; set trange [-10:10]; set xrange [-10:10]; set yrange [-10:10]; set zeroaxis; plot t, sin(t)*3 notitle" > "courbe$1.gp"
}
courbe 500
courbe 5000

# The torus framed by AutoY, then TRACER once per rendering mode clicked.
tore() { # $1: the clicks on the rendering button, $2: the name
  {
    printf 'click 535 415\nclick 300 410\ntype (3+COS(U))*COS(T)\nkey ENTER\n'
    printf 'click 300 435\ntype (3+COS(U))*SIN(T)\nkey ENTER\nclick 300 460\ntype SIN(U)\nkey ENTER\n'
    printf 'click 570 215\ntype 0\nkey ENTER\nclick 570 240\ntype 6.2832\nkey ENTER\n'
    printf 'click 570 270\ntype 0\nkey ENTER\nclick 570 295\ntype 6.2832\nkey ENTER\n'
    printf 'click 570 180\ntype 80\nkey ENTER\nclick 582 25\n'
    i=0
    while [ "$i" -lt "$1" ]; do printf 'click 570 335\n'; i=$((i + 1)); done
    printf 'click 600 415\n'
  } > "$2.txt"
}
tore 0 fil
tore 1 faces
tore 2 facettes
gp_tore='set terminal png size 640,480; set output "g.png"; set parametric; set urange [0:2*pi]; set vrange [0:2*pi]; set isosamples 81,81; set view equal xyz'
echo "$gp_tore; splot (3+cos(v))*cos(u), (3+cos(v))*sin(u), sin(v) notitle" > fil.gp
echo "$gp_tore; set hidden3d; splot (3+cos(v))*cos(u), (3+cos(v))*sin(u), sin(v) notitle" > faces.gp
echo "$gp_tore; set pm3d depthorder; splot (3+cos(v))*cos(u), (3+cos(v))*sin(u), sin(v) with pm3d notitle" > facettes.gp

# ---------------------------------------------------------------------------
# Measuring
# ---------------------------------------------------------------------------

# Mean elapsed seconds of N runs of the command.
temps() {
  perf stat -r "$n" "$@" 2>&1 >/dev/null | awk '/seconds time elapsed/ { print $1 }'
}

# The floor: a bare exec of a program that does nothing. The last column is
# the ratio of what each program takes beyond it.
nu=$(temps /bin/true)
awk -v n="$nu" 'BEGIN { printf "bare exec (/bin/true): %.2f ms\n", n * 1000 }'
printf '%-12s %12s %12s %8s %12s\n' run "volutra ms" "gnuplot ms" ratio "beyond exec"
for essai in demarrage courbe500 courbe5000 fil faces facettes; do
  v=$(temps "$outil" --png v.png "$essai.txt")
  g=$(temps gnuplot "$essai.gp")
  awk -v e="$essai" -v v="$v" -v g="$g" -v n="$nu" \
    'BEGIN { printf "%-12s %12.2f %12.2f %8.3f %12.3f\n", e, v * 1000, g * 1000, v / g, (v - n) / (g - n) }'
done
