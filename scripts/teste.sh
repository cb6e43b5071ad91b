#!/bin/sh
# Installs what is missing, builds VOLUTRA with AddressSanitizer and
# UndefinedBehaviorSanitizer (warnings are errors) and runs every test; then
# links everything once more under g++'s LTO, which fails on a type two files
# define differently; then, where dpkg-deb exists, makes both Debian packages
# and checks them; then builds the browser page and tests it in headless
# Chromium.
set -e
cd "$(dirname "$0")/.."
sh scripts/paquets.sh
cmake -S . -B build-test -DCMAKE_BUILD_TYPE=Debug -DVOLUTRA_SANITIZE=ON -DVOLUTRA_WERROR=ON >/dev/null
cmake --build build-test -j "$(nproc)"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir build-test --output-on-failure --timeout 300 -j "$(nproc)"

# Then each GoogleTest binary once more, all its tests in one process in a
# shuffled order, so that a test leaning on what another left behind fails.
# The seed is fixed, VOLUTRA_GRAINE (1..99999) overriding it, so that a
# failure replays with the command printed.
graine="${VOLUTRA_GRAINE:-1414}"
case "$graine" in
  '' | *[!0-9]*) graine=0 ;;
esac
if [ "${#graine}" -gt 5 ] || [ "$graine" -lt 1 ]; then
  echo "VOLUTRA_GRAINE must be a number from 1 to 99999" >&2
  exit 2
fi
binaires=$(find build-test/tests -name 'tests_*' -type f -perm -u+x | sort)
if [ -z "$binaires" ]; then
  echo "no test binary under build-test/tests" >&2
  exit 1
fi
echo "Each test binary in one process, shuffled with seed $graine (VOLUTRA_GRAINE)"
echecs=0
for binaire in $binaires; do
  dossier=$(cd "$(dirname "$binaire")" && pwd)
  nom=$(basename "$binaire")
  echo "$binaire"
  statut=0
  (cd "$dossier" && timeout -k 10 600 "./$nom" --gtest_shuffle --gtest_random_seed="$graine" \
    --gtest_brief=1) || statut=$?
  if [ "$statut" -ne 0 ]; then
    if [ "$statut" -eq 124 ]; then quoi="timed out after 600 s"; else quoi="failed (status $statut)"; fi
    echo "$binaire $quoi; to replay:" >&2
    echo "  cd '$dossier' && ASAN_OPTIONS=$ASAN_OPTIONS UBSAN_OPTIONS=$UBSAN_OPTIONS" \
      "./$nom --gtest_shuffle --gtest_random_seed=$graine" >&2
    echecs=$((echecs + 1))
  fi
done
if [ "$echecs" -ne 0 ]; then
  echo "$echecs shuffled run(s) failed" >&2
  exit 1
fi

# Then every program and test binary linked whole, without optimisation and
# without running them: two files' different definitions of one type or one
# declaration fail the link (VOLUTRA_ODR).
echo "Every program and test binary linked under LTO (VOLUTRA_ODR)"
CC=gcc CXX=g++ cmake -S . -B build-odr -DCMAKE_BUILD_TYPE=None -DVOLUTRA_ODR=ON >/dev/null
cmake --build build-odr -j "$(nproc)" >/dev/null

# Then the Debian packages, with the window and without: their files, control,
# lintian's verdict, and the extracted volutra-script drawing as the tested one.
if command -v dpkg-deb >/dev/null; then
  echo "The Debian packages (scripts/paquet.sh)"
  sh scripts/paquet.sh >/dev/null
  sh tests/paquet/verifie.sh build-paquet build-test/volutra-script
  sh scripts/paquet.sh --no-window >/dev/null
  sh tests/paquet/verifie.sh build-paquet-script build-test/volutra-script
fi

# Then the browser page: built with Emscripten, and driven in headless
# Chromium against the native replay tool on the same input.
sh scripts/web.sh --build
(cd tests/web && npm ci --no-audit --no-fund --loglevel=error)
node tests/web/essai.mjs build-web/site build-test/volutra-script
