# What the tests on an X server share, sourced by each: a folder of their own,
# an Xvfb on a display number of its own, the end of every process they
# started, and the way to fail.
#
#   . tests/x11/commun.sh; demarre_x 1280x1024
for c in Xvfb xdotool xprop; do
  command -v "$c" >/dev/null || { echo "x11: $c is missing (sh scripts/paquets.sh)" >&2; exit 1; }
done
dossier=$(mktemp -d)
pid_x=
pid=
pids=  # other processes to end
nettoie() {
  for p in $pid $pids $pid_x; do
    kill "$p" 2>/dev/null || true
  done
  rm -rf "$dossier"
}
trap nettoie EXIT
echoue() { echo "x11: $*" >&2; [ ! -f "$dossier/volutra.log" ] || cat "$dossier/volutra.log" >&2; exit 1; }

# An Xvfb with one screen of $1 (WIDTHxHEIGHT) pixels at 24 bits; DISPLAY set.
# A display number of its own, so that tests may run side by side.
demarre_x() {
  Xvfb -displayfd 3 -screen 0 "$1x24" -nolisten tcp 3>"$dossier/affichage" 2>"$dossier/xvfb.log" &
  pid_x=$!
  i=0
  until [ -s "$dossier/affichage" ]; do
    i=$((i + 1))
    [ "$i" -lt 100 ] || echoue "Xvfb did not start"
    sleep 0.1
  done
  DISPLAY=:$(cat "$dossier/affichage")
  export DISPLAY
}

# $volutra started in the folder $1 (made here), its window in $fenetre and
# its place in X, Y, WIDTH, HEIGHT; its pid in $pid.
demarre_volutra() {
  mkdir -p "$1"
  # X's libraries keep allocations to the end of the process: not ours to free.
  ASAN_OPTIONS=detect_leaks=0 "$volutra" -C "$1" > "$dossier/volutra.log" 2>&1 &
  pid=$!
  fenetre=$(timeout 20 xdotool search --sync --name '^VOLUTRA 1\.4$' | head -n 1)
  [ -n "$fenetre" ] || echoue "no window"
  eval "$(xdotool getwindowgeometry --shell "$fenetre")"
}
