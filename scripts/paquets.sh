#!/bin/sh
# Installs the Debian packages VOLUTRA builds and tests with, only those that
# are missing: directly when run as root, through sudo otherwise.
set -e
# cmark-gfm turns the guide into HTML at build time; dpkg-dev (its
# dpkg-shlibdeps), lintian and appstream make and check the Debian package;
# the tests rasterise the SVG pictures with librsvg's rsvg-convert, a
# renderer not ours.
paquets="cmake g++ make pkg-config libsdl2-dev libpng-dev zlib1g-dev \
desktop-file-utils xvfb xdotool x11-utils \
console-setup-linux hershey-fonts-data libgtest-dev cmark-gfm \
dpkg-dev lintian appstream librsvg2-bin"
# The browser page adds Emscripten (and the acorn its optimizer needs),
# Chromium and npm for its tests, and poppler's pdftoppm, which renders the
# page's print as an image.
# A Node.js and npm of another origin than Debian's are kept.
if [ "$1" = web ]; then
  paquets="$paquets emscripten node-acorn python3 chromium poppler-utils"
  command -v node >/dev/null && command -v npm >/dev/null || paquets="$paquets nodejs npm"
fi
# The benchmarks add muParser, gnuplot, perf and Google Benchmark.
if [ "$1" = bench ]; then
  paquets="$paquets libmuparser-dev gnuplot-nox linux-perf libbenchmark-dev"
fi
manquants=""
for p in $paquets; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    manquants="$manquants $p"
  fi
done
[ -z "$manquants" ] && exit 0
echo "Installing the missing Debian packages:$manquants"
if [ "$(id -u)" -eq 0 ]; then sudo=""; else sudo="sudo"; fi
$sudo env DEBIAN_FRONTEND=noninteractive apt-get update -q
$sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -q $manquants
