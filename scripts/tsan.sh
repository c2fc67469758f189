#!/usr/bin/env bash
# Builds the store keeper's tests with ThreadSanitizer, in a build of their
# own (build/tsan: only the plain library, the tests' support and those
# tests), and runs them, each case several times (5, or the number given):
# the keeper's thread writes while the UI thread ticks, and a data race
# between them fails the run. ./test.sh runs it too (three rounds).
#   scripts/tsan.sh        # five rounds
#   scripts/tsan.sh 50     # fifty
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/deps.sh
pel_install_deps libtsan2
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1 CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-10G}"
cmake -S . -B build/tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1" \
  -DPELMORANTH_TSAN=ON -DPELMORANTH_WERROR=ON -DPELMORANTH_TESTS=ON >/dev/null
cmake --build build/tsan --target pelmoranth_keeper_tests
# A race is an error: the first one ends the run with its report.
TSAN_OPTIONS="halt_on_error=1 ${TSAN_OPTIONS:-}" \
  build/tsan/tests/pelmoranth_keeper_tests --gtest_repeat="${1:-5}" --gtest_brief=1
