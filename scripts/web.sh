#!/bin/sh
# VOLUTRA in a browser: installs what is missing, builds the web folder
# (build-web/site: index.html, volutra.js, volutra.wasm, the guide, the
# manifest, icons and service worker that make it work offline) and serves it
# on http://127.0.0.1:PORT/ (default 8640) until Ctrl+C, each file with its
# type and character set (scripts/serveur.py).
#
#   sh scripts/web.sh [PORT]     build and serve
#   sh scripts/web.sh --build    build only
set -e
cd "$(dirname "$0")/.."
servir=1
port=8640
case "$1" in
  --build) servir=0 ;;
  '') ;;
  *[!0-9]*) echo "usage: sh scripts/web.sh [PORT] | --build" >&2; exit 2 ;;
  *) port=$1 ;;
esac
sh scripts/paquets.sh web

# The fonts are converted and the icons drawn by a native build: neither tool
# runs as WebAssembly.
cmake -S . -B build-web-natif -DCMAKE_BUILD_TYPE=Release -DVOLUTRA_TESTS=OFF -DVOLUTRA_SDL=OFF >/dev/null
cmake --build build-web-natif -j "$(nproc)" --target polices icones >/dev/null
# Emscripten's optimizer needs Debian's acorn, found through NODE_PATH.
export NODE_PATH=/usr/share/nodejs
emcmake cmake -S . -B build-web -DCMAKE_BUILD_TYPE=Release \
  -DVOLUTRA_POLICES_DONNEES="$PWD/build-web-natif/outils/polices_donnees.cpp" \
  -DVOLUTRA_ICONES="$PWD/build-web-natif/outils/icones" >/dev/null
cmake --build build-web -j "$(nproc)"
echo "The page is in build-web/site ($(du -sk build-web/site | cut -f1) kB)."

[ "$servir" -eq 1 ] || exit 0
exec python3 scripts/serveur.py build-web/site "$port"
