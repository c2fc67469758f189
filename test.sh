#!/usr/bin/env bash
# Builds the tests with AddressSanitizer and UndefinedBehaviorSanitizer and runs them.
set -euo pipefail
cd "$(dirname "$0")"
. scripts/deps.sh
pel_install_deps
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DPELMORANTH_SANITIZE=ON -DPELMORANTH_TESTS=ON >/dev/null
cmake --build build/test

# A private JACK server with the dummy driver for the tests that use real MIDI
# ports; those tests skip when it is not there.
jack_pid=""
cleanup() {
  if [ -n "$jack_pid" ]; then kill "$jack_pid" 2>/dev/null || true; wait "$jack_pid" 2>/dev/null || true; fi
}
trap cleanup EXIT
if command -v jackd >/dev/null 2>&1; then
  export JACK_DEFAULT_SERVER="pelmoranth-test-$$"
  export JACK_NO_AUDIO_RESERVATION=1
  jackd -r -n "$JACK_DEFAULT_SERVER" -d dummy -r 48000 -p 256 >build/test/jackd.log 2>&1 &
  jack_pid=$!
  for _ in $(seq 1 50); do
    if [ -n "$(ls /dev/shm/jack* 2>/dev/null)" ] || grep -q "JACK server starting\|Started" build/test/jackd.log 2>/dev/null; then break; fi
    sleep 0.1
  done
fi

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=0
cd build/test
ctest --output-on-failure -j "$(nproc)" --timeout 300
