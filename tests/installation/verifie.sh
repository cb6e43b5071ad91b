#!/bin/sh
# Installs a build into a fresh prefix and checks what a user gets: every file
# where it belongs and nothing else, a desktop entry and software-centre
# metadata that validate, man pages with their version and the folders of the
# prefix installed to (a second install under DESTDIR to another prefix),
# referring only to pages installed, links of the documentation that lead to
# its files, icons of their sizes, and installed programs that run.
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
    echo share/applications/io.github.volutra.volutra.desktop
    echo share/metainfo/io.github.volutra.volutra.metainfo.xml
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

# The man pages: the version filled in, nothing left to fill, the
# documentation named where this install put it, and every page they refer
# to (.BR name (N)) installed.
pages() { # $1: the man1 folder; the pages' names, one a line
  sed -n 's/^\.BR \(\\%\)\{0,1\}\([a-z\\-]*\) (\([1-8]\)).*/\2.\3/p' "$1"/*.1 |
    sed 's/\\-/-/g' | sort -u
}
for page in "$prefixe"/share/man/man1/*.1; do
  grep -q "@[A-Z_]*@" "$page" && echoue "$page still holds a placeholder"
  grep -q "$version" "$page" || echoue "$page does not give version $version"
  grep -qF "$prefixe/$doc/guide.md" "$page" || echoue "$page does not name $prefixe/$doc"
  grep -q "/usr/local" "$page" && echoue "$page names /usr/local, not its prefix"
done
for p in $(pages "$prefixe/share/man/man1"); do
  [ -f "$prefixe/share/man/man${p##*.}/$p" ] || echoue "a man page refers to $p, not installed"
done
# Installed under DESTDIR, the pages name the prefix alone.
ailleurs=$(mktemp -d)
DESTDIR="$ailleurs" cmake --install "$construction" --prefix /opt/volutra-essai >/dev/null
for page in "$ailleurs"/opt/volutra-essai/share/man/man1/*.1; do
  grep -qF "/opt/volutra-essai/$doc/guide.md" "$page" ||
    { rm -rf "$ailleurs"; echoue "$page does not name /opt/volutra-essai/$doc"; }
  grep -q "$ailleurs" "$page" && { rm -rf "$ailleurs"; echoue "$page names DESTDIR"; }
done
rm -rf "$ailleurs"

# Each relative link of the documentation leads to a file beside it.
for f in README.md guide.md script.md guide.html; do
  { grep -o '](\([^) ]*\)' "$prefixe/$doc/$f" | sed 's/^](//'
    grep -o '\(src\|href\)="[^"]*"' "$prefixe/$doc/$f" | sed 's/^[a-z]*="//; s/"$//'
  } | sed 's/#.*//' | grep -v '^[a-z]*:' | grep -v '^$' | sort -u | while read -r lien; do
    [ -e "$prefixe/$doc/$lien" ] || echoue "$f links to $lien, not installed beside it"
  done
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
  # No error, no warning, no hint.
  entree="$prefixe/share/applications/io.github.volutra.volutra.desktop"
  sortie=$(desktop-file-validate "$entree" 2>&1) || echoue "desktop-file-validate: $sortie"
  [ -z "$sortie" ] || echoue "desktop-file-validate: $sortie"
  # The metadata and the tree it lists the program in: nothing to say, even
  # pedantically, without looking at the network.
  if command -v appstreamcli >/dev/null; then
    meta="$prefixe/share/metainfo/io.github.volutra.volutra.metainfo.xml"
    sortie=$(appstreamcli validate --no-net --pedantic --no-color "$meta" 2>&1) ||
      echoue "appstreamcli validate: $sortie"
    [ "$(echo "$sortie" | grep -cv '^$\|Validation was successful')" -eq 0 ] ||
      echoue "appstreamcli validate: $sortie"
    sortie=$(appstreamcli validate-tree --no-net --pedantic --no-color "$prefixe" 2>&1) ||
      echoue "appstreamcli validate-tree: $sortie"
  fi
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
