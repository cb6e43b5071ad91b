#!/bin/sh
# The window in full screen (F11) on a 1366 x 768 display: 640 x 480 at the
# whole factor 1 in a black border; after F9 the screen fills the height,
# 1024 x 768 from x = 171 (8/5), every display pixel the colour of the screen
# pixel it falls in, and a click presses the button at the screen pixel
# under it, to the edge; F9 and F11 again give the window back as it was.
# The display is read back by racine_x11 against the window's own snapshots
# (F12), and the clicks' effect against volutra-script's screen.
#
#   sh tests/x11/remplit.sh VOLUTRA GESTIONNAIRE_X11 RACINE_X11 VOLUTRA_SCRIPT
set -e
volutra=$1
gestionnaire=$2
racine=$3
script=$4
. "$(dirname "$0")/commun.sh"
demarre_x 1366x768
# Xvfb has no window manager to answer full screen: a small one does.
ASAN_OPTIONS=detect_leaks=0 "$gestionnaire" 2>"$dossier/gestionnaire.log" &
pids=$!
i=0
until xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"; do
  i=$((i + 1))
  [ "$i" -lt 50 ] || echoue "the window manager did not start: $(cat "$dossier/gestionnaire.log")"
  sleep 0.1
done
mkdir "$dossier/travail" "$dossier/attendu"
ASAN_OPTIONS=detect_leaks=0 "$volutra" -C "$dossier/travail" > "$dossier/volutra.log" 2>&1 &
pid=$!
fenetre=$(timeout 20 xdotool search --sync --name '^VOLUTRA 1\.4$' | head -n 1)
[ -n "$fenetre" ] || echoue "no window"

# The window's geometry, "X Y WIDTH HEIGHT", once it is $1; fails after 5 s.
attend_geometrie() {
  i=0
  while :; do
    eval "$(xdotool getwindowgeometry --shell "$fenetre")"
    [ "$X $Y $WIDTH $HEIGHT" = "$1" ] && return 0
    i=$((i + 1))
    [ "$i" -lt 50 ] || echoue "the window is at $X $Y $WIDTH $HEIGHT, not $1"
    sleep 0.1
  done
}
# A snapshot (F12) of the screen as it is now; its path on standard output.
instantane() {
  ls "$dossier/travail" > "$dossier/avant"
  xdotool key F12
  i=0
  while :; do
    ls "$dossier/travail" > "$dossier/apres"
    neuf=$(comm -13 "$dossier/avant" "$dossier/apres" | grep '^volutra-.*\.png$' || true)
    [ -z "$neuf" ] || break
    i=$((i + 1))
    [ "$i" -lt 100 ] || echoue "F12 wrote no snapshot"
    sleep 0.1
  done
  echo "$dossier/travail/$neuf"
}
# The display shows snapshot $1 over the rectangle $2 (X Y WIDTH HEIGHT),
# the arrow at screen pixel $3 (X Y) left out, within 5 s.
attend_ecran() {
  i=0
  until ASAN_OPTIONS=detect_leaks=0 "$racine" "$1" $2 $3 2>"$dossier/racine.log"; do
    i=$((i + 1))
    [ "$i" -lt 25 ] || echoue "$(cat "$dossier/racine.log")"
    sleep 0.2
  done
}
# Snapshots until one is the same file as $1, within 5 s; its path.
attend_instantane() {
  i=0
  until f=$(instantane) && cmp -s "$f" "$1"; do
    i=$((i + 1))
    [ "$i" -lt 20 ] || return 1
    sleep 0.25
  done
  echo "$f"
}
# The screen of volutra-script after a click at each argument ("X Y").
rejoue() {
  : > "$dossier/attendu/clics.txt"
  for c in "$@"; do
    echo "click $c" >> "$dossier/attendu/clics.txt"
  done
  "$script" -C "$dossier/attendu" --png attendu.png clics.txt || echoue "volutra-script failed"
  echo "$dossier/attendu/attendu.png"
}

xdotool key F11
attend_geometrie "0 0 1366 768"
# The pointer over the border: the arrow at the screen's corner.
xdotool mousemove 2 2
depart=$(attend_instantane "$(rejoue)") || echoue "the window did not start as volutra-script"
attend_ecran "$depart" "363 144 640 480" "0 0"

xdotool key F9
attend_ecran "$depart" "171 0 1024 768" "0 0"

# The button O spans screen pixels 611..629 x 11..39: display columns 1147
# and 1148 are screen column 610, 1149 is 611; rows 16, 17 are 10, 18 is 11.
xdotool mousemove 1148 18 click 1
attend_instantane "$(rejoue "610 11")" >/dev/null ||
  echoue "a click at 1148, 18 was not at 610, 11"
xdotool mousemove 1149 17 click 1
b=$(attend_instantane "$(rejoue "610 11" "611 10")") ||
  echoue "a click at 1149, 17 was not at 611, 10"
cmp -s "$b" "$depart" || echoue "a click beside O changed the screen"
xdotool mousemove 1149 18 click 1
c=$(attend_instantane "$(rejoue "610 11" "611 10" "611 11")") ||
  echoue "a click at 1149, 18 did not press O at 611, 11"
cmp -s "$c" "$depart" && echoue "a click on O changed nothing"
# What the click redrew, drawn at the same scale.
attend_ecran "$c" "171 0 1024 768" "611 11"

xdotool key F9
attend_ecran "$c" "363 144 640 480" "611 11"
xdotool key F11
attend_geometrie "363 144 640 480"

xdotool key alt+x
statut=0
wait "$pid" || statut=$?
pid=
[ "$statut" -eq 1 ] || echoue "Alt+X gave status $statut, not 1"
echo "x11: full screen at 1366 x 768 filled by F9 (1024 x 768), clicks at the mapped pixels"
