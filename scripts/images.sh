#!/bin/sh
# Makes the pictures of the manual: each docs/images/NAME.txt is a script of
# volutra-script, which draws docs/images/NAME.png at scale 2; a script
# named papier-NAME.txt draws instead the worksheet's picture, the plot area
# on paper colours as docs/images/papier-NAME.svg. A picture that
# shows a drawing gets docs/images/NAME.lien too: the link, relative to the
# browser page, that opens its drawing there (the guide's HTML beside the
# page links the picture to it).
#
#   sh scripts/images.sh [VOLUTRA_SCRIPT]           rewrites every picture
#   sh scripts/images.sh --check [VOLUTRA_SCRIPT]   draws them elsewhere and
#       fails, naming them, when any differs from docs/images/NAME.png (or
#       .svg) or docs/images/NAME.lien
#
# Without VOLUTRA_SCRIPT, build/volutra-script is used, built first (CMake,
# Release) when it is missing.
set -e
usage="usage: sh scripts/images.sh [--check] [VOLUTRA_SCRIPT]"
verifie=0
if [ "$1" = "--check" ]; then
  verifie=1
  shift
fi
if [ $# -gt 1 ] || [ "${1#-}" != "$1" ]; then
  echo "$usage" >&2
  exit 2
fi
# A relative path names the tool from where we were called, not from the top.
outil="$1"
case "$outil" in
  */*) [ "${outil#/}" = "$outil" ] && outil="$PWD/$outil" ;;
esac
cd "$(dirname "$0")/.."
racine="$PWD"
if [ -z "$outil" ]; then
  outil="$racine/build/volutra-script"
  if [ ! -x "$outil" ]; then
    sh scripts/paquets.sh
    cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DVOLUTRA_TESTS=OFF >/dev/null
    cmake --build build -j "$(nproc)" --target volutra-script
  fi
fi

if ! command -v "$outil" >/dev/null 2>&1; then
  echo "images.sh: cannot run $outil" >&2
  exit 1
fi

tmp=$(mktemp -d "${TMPDIR:-/tmp}/volutra-images.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
trap 'exit 1' HUP INT TERM

# The pictures that show a drawing.
dessins="courbe tore-faces tore-facettes tore-fil"

# The link of NAME's drawing, named NAME, as its script leaves the working
# state, into FILE.
lien() {
  { cat "docs/images/$1.txt"; echo "link index.html $1"; } |
    "$outil" -C "$tmp/$1" - > "$2" || {
    echo "images.sh: docs/images/$1.txt gave no link" >&2
    exit 1
  }
}

differentes=""
for script in docs/images/*.txt; do
  [ -f "$script" ] || continue
  nom=$(basename "$script" .txt)
  # A folder of its own: the library file the run may create stays there.
  mkdir "$tmp/$nom"
  case "$nom" in
    papier-*)
      image="$nom.svg"
      { cat "$script"; echo "svg $image"; } |
        "$outil" -C "$tmp/$nom" --frame plot --colours paper - || image=""
      ;;
    *)
      image="$nom.png"
      "$outil" -C "$tmp/$nom" --scale 2 --png "$image" "$racine/$script" || image=""
      ;;
  esac
  if [ -z "$image" ] || [ ! -f "$tmp/$nom/$image" ]; then
    echo "images.sh: $script did not run to its end" >&2
    exit 1
  fi
  if [ "$verifie" -eq 0 ]; then
    cp "$tmp/$nom/$image" "docs/images/$image"
  elif ! cmp -s "$tmp/$nom/$image" "docs/images/$image"; then
    differentes="$differentes docs/images/$image"
  fi
  case " $dessins " in
    *" $nom "*) ;;
    *) continue ;;
  esac
  lien "$nom" "$tmp/$nom/$nom.lien"
  if [ "$verifie" -eq 0 ]; then
    cp "$tmp/$nom/$nom.lien" "docs/images/$nom.lien"
  elif ! cmp -s "$tmp/$nom/$nom.lien" "docs/images/$nom.lien"; then
    differentes="$differentes docs/images/$nom.lien"
  fi
done

# A link of a picture that shows no drawing, or that is gone, would lead astray.
for f in docs/images/*.lien; do
  [ -f "$f" ] || continue
  case " $dessins " in
    *" $(basename "$f" .lien) "*) ;;
    *) echo "images.sh: $f is not the link of a picture that shows a drawing" >&2; exit 1 ;;
  esac
done

# A picture without its script could not be made again.
for image in docs/images/*.png docs/images/papier-*.svg; do
  [ -f "$image" ] || continue
  script="${image%.*}.txt"
  if [ ! -f "$script" ]; then
    echo "images.sh: $image has no script $script" >&2
    exit 1
  fi
done

if [ -n "$differentes" ]; then
  echo "images.sh: these pictures differ from what their scripts draw:" >&2
  for image in $differentes; do
    echo "  $image" >&2
  done
  echo "Run sh scripts/images.sh to make them again." >&2
  exit 1
fi
