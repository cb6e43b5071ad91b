# The README as installed beside the guide: what it links to in docs/ is in
# the same folder there, and the licence is named LICENCE.
#
#   cmake -DENTREE=README.md -DSORTIE=FILE -DLICENCE=NAME -P outils/lisezmoi.cmake
file(READ "${ENTREE}" texte)
string(REPLACE "](docs/" "](" texte "${texte}")
string(REPLACE "src=\"docs/" "src=\"" texte "${texte}")
string(REPLACE "](LICENSE)" "](${LICENCE})" texte "${texte}")
file(WRITE "${SORTIE}" "${texte}")
