#!/bin/sh
# Installs what is missing, builds VOLUTRA and starts it in a window.
set -e
cd "$(dirname "$0")/.."
sh scripts/paquets.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DVOLUTRA_TESTS=OFF >/dev/null
cmake --build build -j "$(nproc)"
exec ./build/volutra
