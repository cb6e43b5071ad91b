#!/bin/sh
# The Debian package: installs what is missing, builds VOLUTRA for release
# with Debian's flags (dpkg-buildflags, every hardening) and makes the
# package with CPack, its dependencies computed by dpkg-shlibdeps.
#
#   sh scripts/paquet.sh              build-paquet/volutra_VERSION_ARCH.deb
#   sh scripts/paquet.sh --no-window  build-paquet-script/volutra-script_VERSION_ARCH.deb,
#                                     volutra-script alone (no SDL2 needed)
#
# Then: sudo apt install ./build-paquet/volutra_*.deb
set -e
cd "$(dirname "$0")/.."
case "$1" in
  '') dossier=build-paquet sdl=ON ;;
  --no-window) dossier=build-paquet-script sdl=OFF ;;
  *) echo "usage: sh scripts/paquet.sh [--no-window]" >&2; exit 2 ;;
esac
sh scripts/paquets.sh
eval "$(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --export=sh)"
cmake -S . -B "$dossier" -DCMAKE_BUILD_TYPE=Release -DVOLUTRA_TESTS=OFF -DVOLUTRA_SDL=$sdl \
  -DVOLUTRA_DEB=ON -DCMAKE_INSTALL_PREFIX=/usr \
  -DCMAKE_C_FLAGS="$CFLAGS $CPPFLAGS" -DCMAKE_CXX_FLAGS="$CXXFLAGS $CPPFLAGS" \
  -DCMAKE_EXE_LINKER_FLAGS="$LDFLAGS" >/dev/null
cmake --build "$dossier" -j "$(nproc)"
rm -f "$dossier"/*.deb
(cd "$dossier" && cpack -G DEB >/dev/null)
set -- "$dossier"/*.deb
echo "The package: $1"
