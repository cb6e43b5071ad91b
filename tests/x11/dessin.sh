#!/bin/sh
# Shift+F12 in the window on a real X server (Xvfb): beside each snapshot,
# the plot area on paper colours as SVG under the same name, well-formed and
# readable by another renderer (rsvg-convert), at the plot area's size; a
# file already there under a name is never replaced.
#
#   sh tests/x11/dessin.sh VOLUTRA
set -e
volutra=$1
. "$(dirname "$0")/commun.sh"
demarre_x 800x600
travail="$dossier/travail"
mkdir "$travail"
# Files already there under the names of the seconds to come, to be kept.
maintenant=$(date +%s)
for s in 0 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20; do
  nom=$(date -d "@$((maintenant + s))" +volutra-%Y%m%d-%H%M%S)
  echo garde > "$travail/$nom.svg"
done
demarre_volutra "$travail"
# A curve: x(t) = T, y(t) = SIN(T)*3, TRACER; the pointer then rests on the panel.
clique() { xdotool mousemove $((X + $1)) $((Y + $2)) click 1; sleep 0.5; }
clique 315 410
xdotool type T; xdotool key Return; sleep 0.3
clique 315 435
xdotool type 'SIN(T)*3'; xdotool key Return; sleep 0.3
clique 600 415
xdotool mousemove $((X + 2)) $((Y + 2))
sleep 1
xdotool key shift+F12
xdotool key shift+F12
i=0
until [ "$(ls "$travail" | grep -c '^volutra-.*-[0-9]*\.png$')" -ge 2 ]; do
  i=$((i + 1))
  [ "$i" -lt 100 ] || echoue "Shift+F12 gave no snapshots: $(ls "$travail")"
  sleep 0.1
done
for f in "$travail"/volutra-*.svg; do
  if [ "$(head -c 5 "$f")" = garde ]; then continue; fi
  png=${f%.svg}.png
  [ -f "$png" ] || echoue "$f has no snapshot beside it"
  xmllint --noout "$f" || echoue "$f is not well-formed"
  grep -q 'viewBox="18 38 475 345"' "$f" || echoue "$f is not the plot area"
  grep -q 'fill="#ffffff"' "$f" || echoue "$f is not on paper"
  rsvg-convert -o "$dossier/r.png" "$f" || echoue "rsvg-convert cannot read $f"
  n=$((n + 1))
done
[ "${n:-0}" -eq 2 ] || echoue "$n drawings, 2 awaited: $(ls "$travail")"
for f in "$travail"/volutra-*.svg; do
  case "$(head -c 5 "$f")" in garde) k=$((k + 1)) ;; esac
done
[ "$k" -eq 21 ] || echoue "a file was replaced: $k of 21 kept"
kill "$pid"
wait "$pid" || true
pid=
echo "x11: Shift+F12 wrote two drawings beside their snapshots, and replaced nothing"
