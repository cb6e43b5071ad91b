#!/bin/sh
# Keys typed in the window during a drawing wait in the program's queue;
# once Annuler stops the drawing the program reads them one a pass, and does
# not sleep before the last one is answered. Here the last is a pan, which
# starts the endless plot of t from 0 to 0 again: the program is at work a
# second after Annuler (its CPU time grows), where it slept before with the
# pan still queued.
#
#   sh tests/x11/rafale.sh VOLUTRA
set -e
volutra=$1
. "$(dirname "$0")/commun.sh"
demarre_x 800x600
demarre_volutra "$dossier/travail"
clique() { xdotool mousemove $((X + $1)) $((Y + $2)) click 1; sleep 0.5; }
entre() { clique "$1" "$2"; xdotool type "$3"; xdotool key Return; sleep 0.3; }
entre 570 215 0
entre 570 240 0
entre 315 410 T
entre 315 435 T
clique 600 415
xdotool mousemove $((X + 65)) $((Y + 415))
xdotool type --delay 1 aaaaaaaaaaaaaaaaaaaaaaaa
xdotool key Left
sleep 0.3
clique 65 415
sleep 1
# user + system ticks of the program
temps() { awk '{ print $14 + $15 }' "/proc/$pid/stat"; }
t0=$(temps)
sleep 1
t1=$(temps)
[ $((t1 - t0)) -ge 30 ] || echoue "the program slept with keys queued: $((t1 - t0)) ticks in 1 s after Annuler"
clique 65 415
sleep 0.5
clique 65 415
wait "$pid" || echoue "Quitter did not end the program with 0"
pid=
echo "x11: keys typed during a drawing answered once it stopped ($((t1 - t0)) ticks in 1 s)"
