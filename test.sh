#!/usr/bin/env bash
# Builds the program and its tests once (sanitizers, optimised, warnings as
# errors) and runs the tests.
set -euo pipefail
cd "$(dirname "$0")"
. scripts/deps.sh
# (clang: the syntax-only pass below.)
pel_install_deps clang
# One build serves both checks: AddressSanitizer and UndefinedBehaviorSanitizer
# for the test run, and the optimiser (-O2), where GCC finds more to warn
# about, with every warning an error. ccache keys on paths relative to the
# checkout, so a fresh clone reuses what an earlier build compiled.
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1 CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-10G}"
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1" \
  -DPELMORANTH_SANITIZE=ON -DPELMORANTH_WERROR=ON -DPELMORANTH_TESTS=ON >/dev/null
cmake --build build/test
# Every source compiles with clang too (./fuzz.sh builds the fuzz targets
# with it): a syntax-only pass over the build's compile commands, after the
# build (it reads the files Qt's moc wrote). Only what clang cannot compile
# fails it; its warnings are shown.
cmake -DBUILD=build/test -DCLANG=clang++ -P scripts/clang_syntax.cmake
ninja -C build/test/clang_syntax ${CMAKE_BUILD_PARALLEL_LEVEL:+-j "$CMAKE_BUILD_PARALLEL_LEVEL"}
# The store keeper's tests under ThreadSanitizer, in a build of their own
# (build/tsan), three rounds: the keeper's thread writes while the UI
# thread ticks, and a data race between them fails the run.
scripts/tsan.sh 3

# A private JACK server with the dummy driver for the tests that use real MIDI
# ports; those tests skip when it is not there. A client that misses a cycle
# loses that cycle's MIDI data, so the server runs its clients in real time
# where the machine allows it (else not), with a long period (85 ms) that
# gives a busy machine's clients time to finish each cycle, and in synchronous
# mode: the dummy driver waits (up to 2 s) for a late client instead of
# dropping what it had to pass on in that cycle.
jack_pid=""
cleanup() {
  if [ -n "$jack_pid" ]; then kill "$jack_pid" 2>/dev/null || true; wait "$jack_pid" 2>/dev/null || true; fi
}
trap cleanup EXIT
start_jackd() {
  jackd "$1" -S -t 2000 -n "$JACK_DEFAULT_SERVER" -d dummy -r 48000 -p 4096 >build/test/jackd.log 2>&1 &
  jack_pid=$!
  for _ in $(seq 1 50); do
    if ! kill -0 "$jack_pid" 2>/dev/null; then jack_pid=""; return 1; fi
    if grep -q "JACK server starting" build/test/jackd.log 2>/dev/null; then sleep 0.2; kill -0 "$jack_pid" 2>/dev/null && return 0; jack_pid=""; return 1; fi
    sleep 0.1
  done
}
if command -v jackd >/dev/null 2>&1; then
  export JACK_DEFAULT_SERVER="pelmoranth-test-$$"
  export JACK_NO_AUDIO_RESERVATION=1
  start_jackd -R || start_jackd -r || true
fi

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=0
cd build/test
ctest --output-on-failure -j "$(nproc)" --timeout 300
