#!/bin/sh
# A page of docs/ as HTML: its Markdown through cmark-gfm (tables and
# pictures), each heading given the anchor GitHub gives it so that the
# contents' links work, in the template doc.html beside this script.
#
#   sh outils/doc.sh [--page] MARKDOWN HTML
#
# (CMARK_GFM names the converter when it is not cmark-gfm on the PATH.)
# --page: the guide as served beside the browser page: each picture
# images/NAME.png with a docs/images/NAME.lien (made by scripts/images.sh)
# links to its drawing in the page, and a link to another page of docs/
# (NAME.md) goes to that page's HTML (NAME.html).
set -e
page=0
if [ "$1" = --page ]; then
  page=1
  shift
fi
if [ $# -ne 2 ]; then
  echo "usage: sh outils/doc.sh [--page] MARKDOWN HTML" >&2
  exit 2
fi
entree=$1 sortie=$2
modele="$(dirname "$0")/doc.html"
images="$(dirname "$entree")/images"
tmp="$sortie.tmp"
trap 'rm -f "$tmp.md" "$tmp.corps" "$tmp"' EXIT

md=$entree
if [ $page -eq 1 ]; then
  # ![alt](images/NAME.png) becomes [![alt](images/NAME.png)](<LINK>); a
  # link holds none of & | \ < > (its fragment has them %-escaped).
  regles=""
  for f in "$images"/*.lien; do
    [ -f "$f" ] || continue
    nom=$(basename "$f" .lien)
    lien=$(cat "$f")
    case "$lien" in
      *[\&\|\\\<\>]* | '') echo "doc.sh: $f does not hold one link" >&2; exit 1 ;;
    esac
    regles="$regles
s|!\[[^]]*\](images/$nom\.png)|[&](<$lien> \"Open this drawing in the page\")|g"
  done
  regles="$regles
s|\](\([a-z][a-z0-9_-]*\)\.md\([)#]\)|](\1.html\2|g"
  sed "$regles" "$entree" > "$tmp.md"
  md="$tmp.md"
fi
"${CMARK_GFM:-cmark-gfm}" -e table "$md" > "$tmp.corps"

# The headings' anchors as GitHub makes them: the text without its tags,
# lower case, without punctuation, blanks as hyphens; a repeated one gets -1,
# -2, ... The page's title is the first heading's text.
LC_ALL=C awk -v corps="$tmp.corps" '
function texte(s) {
  gsub(/<[^>]*>/, "", s)
  return s
}
function ancre(s,    t, i, c, r) {
  s = texte(s)
  gsub(/&amp;/, "\\&", s); gsub(/&lt;/, "<", s); gsub(/&gt;/, ">", s); gsub(/&quot;/, "\"", s)
  s = tolower(s)
  r = ""
  for (i = 1; i <= length(s); i++) {
    c = substr(s, i, 1)
    if (c == " ") c = "-"
    if (c ~ /[a-z0-9_-]/ || c >= "\200") r = r c
  }
  if (r in vues) { t = r "-" vues[r]; vues[r]++; return t }
  vues[r] = 1
  return r
}
BEGIN {
  n = 0
  while ((getline l < corps) > 0) {
    if (match(l, /^<h[1-6]>/) && l ~ /<\/h[1-6]>$/) {
      niveau = substr(l, 3, 1)
      dedans = substr(l, 5, length(l) - 9)
      if (titre == "") titre = texte(dedans)
      l = "<h" niveau " id=\"" ancre(dedans) "\">" dedans "</h" niveau ">"
    }
    lignes[++n] = l
  }
}
{
  if ($0 == "@CORPS@") { for (i = 1; i <= n; i++) print lignes[i]; next }
  p = index($0, "@TITRE@")
  if (p > 0) $0 = substr($0, 1, p - 1) titre substr($0, p + 7)
  print
}' "$modele" > "$tmp"
mv "$tmp" "$sortie"
