#!/bin/sh
# Installs what is missing, builds VOLUTRA with AddressSanitizer and
# UndefinedBehaviorSanitizer (warnings are errors) and runs every test.
set -e
cd "$(dirname "$0")/.."
sh scripts/paquets.sh
cmake -S . -B build-test -DCMAKE_BUILD_TYPE=Debug -DVOLUTRA_SANITIZE=ON -DVOLUTRA_WERROR=ON >/dev/null
cmake --build build-test -j "$(nproc)"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir build-test --output-on-failure --timeout 300 -j "$(nproc)"
