#!/bin/sh
# volutra-script against gnuplot on the same runs, whole process, each
# writing one 640 x 480 PNG: the start-up screen, a curve of 500 and of 5000
# steps, and the 80 x 80 torus as a wire frame, with hidden faces (gnuplot's
# hidden3d) and in facets (gnuplot's pm3d); and against the limit of a
# process doing the same work: a bare static exec, plus the plain C drawing
# of the picture and our PNG of it (bench_limite, in the same run).
#
#   sh bench/gnuplot.sh [VOLUTRA_SCRIPT [ROUNDS [BENCH_LIMITE]]]
#
# Each round runs the bare exec, volutra-script and gnuplot once each, in an
# order that turns, on one core (VOLUTRA_COEUR, the last one by default);
# the figures are medians over the rounds of the wall time from spawn to
# exit (bench/minuteur.c). Needs gnuplot (Debian's gnuplot-nox), cc with a
# static C library, and a Release build without sanitizers:
# cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DVOLUTRA_BENCH=ON
# -DVOLUTRA_TESTS=OFF && cmake --build build-bench
set -e
outil=$(realpath "${1:-build-bench/volutra-script}")
rondes=${2:-21}
limite=$(realpath "${3:-$(dirname "$outil")/bench/bench_limite}")
sources=$(dirname "$(realpath "$0")")
coeur=${VOLUTRA_COEUR:-$(($(nproc) - 1))}
for c in gnuplot cc taskset; do
  command -v "$c" >/dev/null || { echo "bench/gnuplot.sh: $c is not installed" >&2; exit 2; }
done
for p in "$outil" "$limite"; do
  [ -x "$p" ] || { echo "bench/gnuplot.sh: no $p (build it first)" >&2; exit 2; }
done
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
cc -O2 -o minuteur "$sources/minuteur.c"
echo 'int main(void) { return 0; }' > vide.c
cc -O2 -static -o vide vide.c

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

essais="demarrage courbe500 courbe5000 fil faces facettes"
# Each run's picture once, for the limit's PNG.
for essai in $essais; do
  "$outil" --png "$essai.png" "$essai.txt"
done
# The plain C drawing and our PNG of a picture: median milliseconds of five
# repetitions, one line "name ms" each, taken right after the runs they are
# held against, so that both see the same load.
limite_de() { # $1: the run
  taskset -c "$coeur" "$limite" "$dossier" --benchmark_filter="/$1\$" --benchmark_repetitions=5 \
    --benchmark_report_aggregates_only=true --benchmark_format=csv 2>/dev/null |
    awk -F, '$1 ~ /_median"$/ { n = $1; gsub(/"|_median/, "", n); print n, $3 }' > limite.txt
  grep -q "^png/$1 " limite.txt || { echo "bench/gnuplot.sh: bench_limite failed" >&2; exit 1; }
}

printf '%-11s %8s %8s %9s %8s %8s %8s %8s %9s\n' run volutra gnuplot "/gnuplot" exec drawing png limit "/limit"
for essai in $essais; do
  taskset -c "$coeur" ./minuteur "$rondes" ./vide :: "$outil" --png v.png "$essai.txt" :: \
    "$(command -v gnuplot)" "$essai.gp" > temps.txt
  limite_de "$essai"
  awk -v e="$essai" '
    FILENAME == "limite.txt" { ms[$1] = $2; next }
    { t[FNR] = $1 }
    END {
      nu = t[1]; v = t[2]; g = t[3]
      d = ("dessin/" e) in ms ? ms["dessin/" e] : 0
      p = ms["png/" e]
      l = nu + d + p
      printf "%-11s %8.2f %8.2f %9.3f %8.2f %8.2f %8.2f %8.2f %9.2f\n", e, v, g, v / g, nu, d, p, l, v / l
    }' limite.txt temps.txt
done
echo "milliseconds, medians of $rondes rounds on core $coeur; the limit: exec + drawing + png"
