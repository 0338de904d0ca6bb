#!/bin/sh
# Builds and runs every test of Tamboro: once in a normal build, once with
# AddressSanitizer and UndefinedBehaviorSanitizer. In the normal build each test binary
# is then also run whole, shuffled (the CTest tests labelled "whole"). The tests start
# their own virtual display and use their own OpenAL Soft config; no real device is touched.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)
sh "$root/scripts/deps.sh"

echo "== build and test"
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$root/build" -j"$jobs"
(cd "$root/build" && ctest -j"$jobs" --output-on-failure -LE whole)

echo "== every test binary run whole, shuffled"
# Two at a time: a whole binary is long, and the machine may have only two cores.
(cd "$root/build" && ctest -j2 --output-on-failure -L whole)

echo "== build and test with AddressSanitizer and UndefinedBehaviorSanitizer"
# Leak detection is off: Mesa and the X libraries keep allocations until exit.
ASAN_OPTIONS=detect_leaks=0:abort_on_error=0; export ASAN_OPTIONS
UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1; export UBSAN_OPTIONS
cmake -S "$root" -B "$root/build-sanitize" -DCMAKE_BUILD_TYPE=Debug -DVELK_SANITIZE=ON -DVELK_BENCH=OFF >/dev/null
cmake --build "$root/build-sanitize" -j"$jobs"
(cd "$root/build-sanitize" && ctest -j"$jobs" --output-on-failure)
