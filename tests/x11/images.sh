#!/bin/sh
# The snapshots of a person who starts the program from the menu
# (--user-data), on an X server (Xvfb) with a home of its own: F12 writes
# into VOLUTRA in the pictures folder that user-dirs.dirs names, made then,
# the window's title names the file for a few seconds and comes back, and the
# library stays in the data folder; without user-dirs.dirs, ~/Pictures/VOLUTRA.
#
#   sh tests/x11/images.sh VOLUTRA
set -e
volutra=$1
. "$(dirname "$0")/commun.sh"
demarre_x 1280x1024

# volutra --user-data with HOME $1 and, when $2 is given, XDG_CONFIG_HOME $2;
# its window in $fenetre.
lance() {
  if [ -n "$2" ]; then config="XDG_CONFIG_HOME=$2"; else config=; fi
  # X's libraries keep allocations to the end of the process: not ours to free.
  env -u XDG_DATA_HOME -u XDG_CONFIG_HOME HOME="$1" $config ASAN_OPTIONS=detect_leaks=0 \
    "$volutra" --user-data > "$dossier/volutra.log" 2>&1 &
  pid=$!
  fenetre=$(timeout 20 xdotool search --sync --name '^VOLUTRA 1\.4$' | head -n 1)
  [ -n "$fenetre" ] || echoue "no window"
  # The keys go where the pointer is: over the panel's border.
  eval "$(xdotool getwindowgeometry --shell "$fenetre")"
  xdotool mousemove $((X + 2)) $((Y + 2))
  sleep 0.5
}
# The program ended (the dialog of Disque may be open).
finit() {
  kill "$pid"
  wait "$pid" || true
  pid=
}
# F12, and the one snapshot in folder $1, awaited; its name in $instantane.
instantane() {
  [ ! -e "$1" ] || echoue "$1 is there before the first snapshot"
  xdotool key F12
  i=0
  until set -- "$1"/volutra-*.png && [ -f "$1" ]; do
    i=$((i + 1))
    [ "$i" -lt 100 ] || echoue "F12 wrote nothing into $(dirname "$1")"
    sleep 0.1
  done
  instantane=$(basename "$1")
  head -c 8 "$1" | od -An -c | grep -q "P   N   G" || echoue "$1 is no PNG"
}
titre() { xdotool getwindowname "$fenetre"; }

maison="$dossier/maison"
mkdir -p "$maison" "$dossier/config"
printf '%s\n' '# written by xdg-user-dirs-update' 'XDG_DESKTOP_DIR="$HOME/Bureau"' \
  'XDG_PICTURES_DIR="$HOME/Mes images"' > "$dossier/config/user-dirs.dirs"
lance "$maison" "$dossier/config"
instantane "$maison/Mes images/VOLUTRA"
# The title names the file, then, some 4 s later, is the program's again.
attendu="VOLUTRA 1.4 - snapshot $instantane in ~/Mes images/VOLUTRA"
[ "$(titre)" = "$attendu" ] || echoue "the title reads '$(titre)', not '$attendu'"
i=0
until [ "$(titre)" = "VOLUTRA 1.4" ]; do
  i=$((i + 1))
  [ "$i" -lt 100 ] || echoue "the title still reads '$(titre)' after 10 s"
  sleep 0.1
done
[ "$i" -ge 20 ] || echoue "the title came back after $i tenths of a second, not some 4 s"
# Disque, at screen pixel (570, 455), makes the library where the program works.
k=$((WIDTH / 640 < HEIGHT / 480 ? WIDTH / 640 : HEIGHT / 480))
xdotool mousemove $((X + (WIDTH - 640 * k) / 2 + 570 * k)) $((Y + (HEIGHT - 480 * k) / 2 + 455 * k))
sleep 0.5
xdotool click 1
xdotool mousemove $((X + 2)) $((Y + 2))
i=0
until [ -f "$maison/.local/share/volutra/VLT-14.DAT" ]; do
  i=$((i + 1))
  [ "$i" -lt 100 ] || echoue "Disque made no library in the data folder"
  sleep 0.1
done
[ "$(ls "$maison/Mes images/VOLUTRA")" = "$instantane" ] || echoue "more than the snapshot in the pictures folder"
finit

# Neither XDG_CONFIG_HOME nor user-dirs.dirs: ~/Pictures/VOLUTRA.
maison="$dossier/maison2"
mkdir "$maison"
lance "$maison"
instantane "$maison/Pictures/VOLUTRA"
finit
echo "x11: the snapshots of --user-data in the pictures folder, named in the title"
