# Writes SITE/sw.js from MODELE (sw.js.in) once every other file of the site
# is written: the list of the site's files for the service worker to keep,
# and a cache name from their contents, so that any change to any of them
# (volutra.wasm, volutra.js, index.html, ...) gives a new name.
#   cmake -DSITE=DIR -DMODELE=FILE -P hors_ligne.cmake
file(GLOB_RECURSE fichiers RELATIVE ${SITE} ${SITE}/*)
list(REMOVE_ITEM fichiers sw.js)
list(SORT fichiers)
set(tout "")
set(liste "'./'")
foreach(f IN LISTS fichiers)
  # The names go into JavaScript between quotes: the build makes plain ones.
  if(NOT f MATCHES "^[A-Za-z0-9._/-]+$")
    message(FATAL_ERROR "${SITE}/${f}: a name the service worker cannot list")
  endif()
  file(SHA256 ${SITE}/${f} h)
  string(APPEND tout "${f} ${h}\n")
  string(APPEND liste ", '${f}'")
endforeach()
string(SHA256 empreinte "${tout}")
string(SUBSTRING ${empreinte} 0 20 VOLUTRA_EMPREINTE)
set(VOLUTRA_FICHIERS "${liste}")
# Written only when it changes, so that an unchanged build keeps its cache.
configure_file(${MODELE} ${SITE}/sw.js @ONLY)
