#!/bin/sh
# The window program on a real X server (Xvfb, no window manager): the
# window's size hints keep it at 640 x 480 or more, it has an icon, F12 writes
# snapshots into the working folder, a notch of the wheel zooms as Page Up
# does, and Alt+X ends the program with status 1.
#
#   sh tests/x11/verifie.sh VOLUTRA
set -e
volutra=$1
. "$(dirname "$0")/commun.sh"
demarre_x 1280x1024
demarre_volutra "$dossier/travail"

indices=$(xprop -id "$fenetre" WM_NORMAL_HINTS)
echo "$indices" | grep -q "minimum size: 640 by 480" || echoue "size hints: $indices"
xprop -id "$fenetre" _NET_WM_ICON | grep -q "Icon (48 x 48)" || echoue "no 48 x 48 icon on the window"

# Snapshots appear in the working folder; each must be new.
instantanes() { ls "$dossier/travail" | grep -c '^volutra-.*\.png$' || true; }
attend_instantanes() { # $1: how many
  i=0
  until [ "$(instantanes)" -ge "$1" ]; do
    i=$((i + 1))
    [ "$i" -lt 100 ] || echoue "F12 gave $(instantanes) snapshots, $1 awaited"
    sleep 0.1
  done
}
# The pointer rests over the panel's border, where no readout changes.
eval "$(xdotool getwindowgeometry --shell "$fenetre")"
xdotool mousemove $((X + 2)) $((Y + 2))
sleep 1
xdotool key F12
attend_instantanes 1
xdotool click 4
sleep 1
xdotool key F12
attend_instantanes 2
set -- "$dossier"/travail/volutra-*.png
[ $# -eq 2 ] || echoue "two snapshots awaited, found $#"
head -c 8 "$1" | od -An -c | grep -q "P   N   G" || echoue "$1 is no PNG"
cmp -s "$1" "$2" && echoue "the wheel changed nothing between the two snapshots"

xdotool key alt+x
statut=0
wait "$pid" || statut=$?
pid=
[ "$statut" -eq 1 ] || echoue "Alt+X gave status $statut, not 1"
echo "x11: size hints, icon, snapshots, wheel and Alt+X as expected"
