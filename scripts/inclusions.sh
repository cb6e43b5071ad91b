#!/bin/sh
# Checks that every include of one of our headers follows the graph between
# folders drawn in the README; prints each include that does not, fails then.
cd "$(dirname "$0")/.."
permis() {
  # $1: the folder; the rest: the headers of other folders it may include
  # (a trailing * stands for any header of that folder)
  dossier=$1
  shift
  for f in "$dossier"/*.cpp "$dossier"/*.h; do
    [ -e "$f" ] || continue
    grep -o '^#include "[^"]*"' "$f" | sed 's/#include "//; s/"$//' | while read -r h; do
      [ "$(dirname "$h")" = "$dossier" ] && continue
      ok=0
      for p in "$@"; do
        case "$h" in $p) ok=1 ;; esac
      done
      # main.cpp starts the host: the one place above the device that may.
      [ "$f" = app/main.cpp ] && [ "$h" = plateforme/hote.h ] && ok=1
      [ $ok -eq 1 ] || echo "$f includes $h"
    done
  done
}
# What a host may include: the device's headers (not its internals), the
# modules' interfaces, and what the hosts share; never another host.
appareil="plateforme/plateforme.h plateforme/touches.h plateforme/hote.h plateforme/icone.h"
programme="eval/eval.h fenetre/fenetre.h lbfonct/lbfonct.h app/vlt14.h app/etat.h"
sortie=$( {
  permis plateforme
  permis eval
  permis fenetre plateforme/plateforme.h app/etat.h
  permis lbfonct plateforme/plateforme.h fenetre/fenetre.h app/etat.h
  permis app plateforme/plateforme.h plateforme/touches.h eval/eval.h fenetre/fenetre.h \
    lbfonct/lbfonct.h
  permis hotes $appareil
  for hote in hotes/*/; do
    permis "${hote%/}" $appareil $programme hotes/commun.h
  done
  permis outils $appareil
} )
[ -z "$sortie" ] && exit 0
echo "includes outside the graph of the README's layout:"
echo "$sortie"
exit 1
