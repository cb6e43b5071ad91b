#!/bin/sh
# Installs a build into a fresh prefix and checks what a user gets: every file
# where it belongs and nothing else, a desktop entry that validates, man pages
# with their version, icons of their sizes, and installed programs that run.
#
#   sh tests/installation/verifie.sh BUILD SOURCE VERSION SDL(ON|OFF)
set -e
construction=$1 source=$2 version=$3 sdl=$4
prefixe=$(mktemp -d)
trap 'rm -rf "$prefixe"' EXIT
echoue() { echo "installation: $*" >&2; exit 1; }

cmake --install "$construction" --prefix "$prefixe" >/dev/null

# The tree, exactly.
doc=share/doc/volutra
{
  echo bin/volutra-script
  echo share/man/man1/volutra-script.1
  for f in README.md LICENSE guide.md guide.html script.md; do echo "$doc/$f"; done
  (cd "$source/docs/images" && for f in *.png *.svg; do echo "$doc/images/$f"; done)
  (cd "$source/examples" && for f in *; do echo "$doc/examples/$f"; done)
  if [ "$sdl" = ON ]; then
    echo bin/volutra
    echo share/man/man1/volutra.1
    echo share/applications/volutra.desktop
    echo share/icons/hicolor/48x48/apps/volutra.png
    echo share/icons/hicolor/256x256/apps/volutra.png
    echo share/icons/hicolor/scalable/apps/volutra.svg
  fi
} | LC_ALL=C sort > "$prefixe.attendu"
(cd "$prefixe" && find . -type f | sed 's|^\./||' | LC_ALL=C sort) > "$prefixe.trouve"
if ! diff -u "$prefixe.attendu" "$prefixe.trouve" >&2; then
  rm -f "$prefixe.attendu" "$prefixe.trouve"
  echoue "the installed tree differs (- expected, + installed)"
fi
rm -f "$prefixe.attendu" "$prefixe.trouve"

# The man pages: the version filled in, nothing left to fill.
for page in "$prefixe"/share/man/man1/*.1; do
  grep -q "@[A-Z_]*@" "$page" && echoue "$page still holds a placeholder"
  grep -q "$version" "$page" || echoue "$page does not give version $version"
done

# The programs, from where they were installed.
[ "$("$prefixe/bin/volutra-script" --version)" = "volutra-script $version" ] ||
  echoue "volutra-script --version"
travail=$(mktemp -d)
"$prefixe/bin/volutra-script" -C "$travail" --png fin.png "$prefixe/$doc/examples/tore.txt" ||
  echoue "volutra-script on the installed torus example"
[ -s "$travail/fin.png" ] || echoue "the torus example wrote no fin.png"
rm -rf "$travail"

if [ "$sdl" = ON ]; then
  [ "$(env -u DISPLAY -u WAYLAND_DISPLAY "$prefixe/bin/volutra" --version)" = "volutra $version" ] ||
    echoue "volutra --version"
  # No error and no warning; the hint that Education, Science and Math are
  # three main categories is left out, those being the three it is filed under.
  sortie=$(desktop-file-validate --no-hints "$prefixe/share/applications/volutra.desktop" 2>&1) ||
    echoue "desktop-file-validate: $sortie"
  [ -z "$sortie" ] || echoue "desktop-file-validate: $sortie"
  # Width and height, bytes 17 to 24 of a PNG.
  for taille in 48 256; do
    f="$prefixe/share/icons/hicolor/${taille}x$taille/apps/volutra.png"
    dimensions=$(od -An -tu1 -j16 -N8 "$f" | tr -s ' ' | sed 's/^ //;s/ $//')
    cote="0 0 $((taille >> 8)) $((taille & 255))"  # big-endian
    [ "$dimensions" = "$cote $cote" ] || echoue "$f is not $taille x $taille ($dimensions)"
  done
  grep -q "<svg" "$prefixe/share/icons/hicolor/scalable/apps/volutra.svg" || echoue "the SVG icon"
fi
echo "installation: the tree, the man pages and the programs are as expected"
