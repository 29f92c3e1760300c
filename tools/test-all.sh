#!/usr/bin/env bash
# Installs the dependencies, checks the formatting and the include rule, builds, and runs every
# test: the unit tests, the GUI tests under Xvfb, then the whole suite again built with
# AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
tools/check-style.sh
source tools/build-env.sh
jobs=$(nproc)

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$jobs"
xvfb-run -a -s "-screen 0 1280x1024x24" ctest --test-dir build --output-on-failure -j"$jobs"

CC=clang CXX=clang++ cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVANTRELL_SANITIZE=ON -DVANTRELL_FUZZ=ON
cmake --build build-asan -j"$jobs"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# Leaks the libraries we build on keep by design; the fuzz targets check leaks as well.
export LSAN_OPTIONS=suppressions=$PWD/tools/lsan-suppressions.txt:print_suppressions=0
# Leaks count in the core; X11 and the GUI toolkit keep process-lifetime allocations of their own.
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 ctest --test-dir build-asan --output-on-failure -j"$jobs" -L core
ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 \
    xvfb-run -a -s "-screen 0 1280x1024x24" ctest --test-dir build-asan --output-on-failure -j"$jobs" -LE core
