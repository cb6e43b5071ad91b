#!/bin/sh
# Checks the Debian package a build made (sh scripts/paquet.sh): its files
# are the install tree's, its control names the version, the section and
# the dependencies dpkg-shlibdeps found, lintian finds no error and no
# warning, its man pages name its folders and pages, and its volutra-script,
# extracted, runs and draws the torus example as the tested build's does.
#
#   sh tests/paquet/verifie.sh BUILD REFERENCE_VOLUTRA_SCRIPT
set -e
construction=$1 reference=$2
echoue() { echo "paquet: $*" >&2; exit 1; }
cache() { sed -n "s/^$1:[A-Z]*=//p" "$construction/CMakeCache.txt"; }
version=$(cache CMAKE_PROJECT_VERSION)  # project()'s
sdl=$(cache VOLUTRA_SDL)
if [ "$sdl" = ON ]; then nom=volutra; else nom=volutra-script; fi
deb="$construction/${nom}_${version}_$(dpkg --print-architecture).deb"
[ -f "$deb" ] || echoue "no $deb"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# The files: the package's list against an install of the same build.
DESTDIR="$tmp/arbre" cmake --install "$construction" >/dev/null
(cd "$tmp/arbre" && find . ! -type d | sed 's|^\./||' | LC_ALL=C sort) > "$tmp/arbre.txt"
dpkg-deb --fsys-tarfile "$deb" | tar -t | grep -v '/$' | sed 's|^\./||' | LC_ALL=C sort > "$tmp/paquet.txt"
diff -u "$tmp/arbre.txt" "$tmp/paquet.txt" >&2 ||
  echoue "the package's files differ from the install tree (- installed, + packaged)"

# The control file.
champ() { dpkg-deb -f "$deb" "$1"; }
[ "$(champ Package)" = "$nom" ] || echoue "Package: $(champ Package)"
[ "$(champ Version)" = "$version" ] || echoue "Version: $(champ Version), not $version"
[ "$(champ Section)" = math ] || echoue "Section: $(champ Section)"
dependances=$(champ Depends)
echo "$dependances" | grep -q 'libc6 (>= ' || echoue "Depends: $dependances, no libc6"
if [ "$sdl" = ON ]; then
  echo "$dependances" | grep -q 'libsdl2-2.0-0 (>= ' || echoue "Depends: $dependances, no libsdl2"
else
  echo "$dependances" | grep -q sdl && echoue "Depends: $dependances, SDL without the window"
fi
[ -n "$(champ Description)" ] || echoue "no Description"

# lintian: errors and warnings fail; what is left is printed. The one tag
# known is an information, the French "informations" of the program's
# screen taken for a misspelt English word.
command -v lintian >/dev/null || echoue "lintian is missing (sh scripts/paquets.sh)"
lintian --display-info --pedantic "$deb" > "$tmp/lintian.txt" 2>&1 || true
grep -v '^running with root privileges' "$tmp/lintian.txt" >&2 || true
grep -q '^[EW]: ' "$tmp/lintian.txt" && echoue "lintian reports errors or warnings"

# The programs and their man pages, extracted: the pages name the
# package's documentation and refer only to pages it holds.
dpkg-deb -x "$deb" "$tmp/x"
man1="$tmp/x/usr/share/man/man1"
for page in "$man1"/*.1.gz; do
  zgrep -qF "/usr/share/doc/$nom/guide.md" "$page" || echoue "$page does not name /usr/share/doc/$nom"
done
for p in $(zcat "$man1"/*.1.gz | sed -n 's/^\.BR \(\\%\)\{0,1\}\([a-z\\-]*\) (\([1-8]\)).*/\2.\3/p' |
           sed 's/\\-/-/g' | sort -u); do
  [ -f "$tmp/x/usr/share/man/man${p##*.}/$p.gz" ] || echoue "a man page refers to $p, not in the package"
done
[ "$("$tmp/x/usr/bin/volutra-script" --version)" = "volutra-script $version" ] ||
  echoue "volutra-script --version"
mkdir "$tmp/paquet" "$tmp/reference"
exemple="$tmp/x/usr/share/doc/$nom/examples/tore.txt"
"$tmp/x/usr/bin/volutra-script" -C "$tmp/paquet" "$exemple" || echoue "the torus example"
"$reference" -C "$tmp/reference" "$exemple" || echoue "the torus example, tested build"
for f in fil.png faces.png facettes.png; do
  [ -s "$tmp/paquet/$f" ] || echoue "the torus example wrote no $f"
  cmp -s "$tmp/paquet/$f" "$tmp/reference/$f" || echoue "$f differs from the tested build's"
done
if [ "$sdl" = ON ]; then
  [ "$(env -u DISPLAY -u WAYLAND_DISPLAY "$tmp/x/usr/bin/volutra" --version)" = "volutra $version" ] ||
    echoue "volutra --version"
fi
echo "paquet: $deb: its files, control, lintian and programs as expected"
