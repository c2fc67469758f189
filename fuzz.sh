#!/usr/bin/env bash
# Builds the fuzz targets with clang and libFuzzer and runs every target for
# SECONDS (default 60) side by side, one per core (FUZZ_JOBS to use fewer).
# Each target starts from its kept corpus (fuzz/corpus/NAME), seeds written
# by the program's own writers and the instrument's own files
# (../shared/testdata/instrument, when there); what it
# finds goes to build/fuzz/findings/NAME. Exits non-zero when a target found
# a crash, a sanitizer report or a broken property.
#
#   ./fuzz.sh 600          # ten minutes each
#   ./fuzz.sh 60 pcg codec # only these targets
set -euo pipefail
cd "$(dirname "$0")"
seconds="${1:-60}"
shift || true
. scripts/deps.sh
pel_install_deps clang libclang-rt-14-dev
export CMAKE_BUILD_PARALLEL_LEVEL="${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DPELMORANTH_FUZZ=ON -DPELMORANTH_TESTS=OFF >/dev/null
cmake --build build/fuzz --target pelmoranth_fuzz_all

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for f in fuzz/*_fuzz.cpp; do n="$(basename "$f" .cpp)"; targets+=("${n%_fuzz}"); done
fi
jobs="${FUZZ_JOBS:-$(nproc)}"
seeds="../shared/testdata/instrument"
export ASAN_OPTIONS="detect_leaks=0:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

# The instrument's files each target starts from, and the longest input it
# makes (the large files are whole only for the readers made for them).
seed_files() {
  case "$1" in
    receive|item_files) echo "bank1-korgtriton-midiox2.syx bank1-patch1-korgtriton-noisystabber.syx full-korgtriton-midiox.syx" ;;
    pcg|all_data) echo "GUITAR.PCG Factory_Triton.PCG Factory_TritonExtreme.PCG" ;;
  esac
}
max_len() {
  case "$1" in
    receive|item_files|pcg|all_data) echo 0 ;;  # as long as the seeds
    store) echo 800000 ;;                       # the GM bank file
    libraries) echo 70000 ;;                    # an all-data effect file
    category_libraries) echo 80000 ;;           # a phantom bank of MOSS programs
    *) echo 8192 ;;
  esac
}

run_target() {
  local name="$1" work="build/fuzz/work/$1" findings="build/fuzz/findings/$1" seeddir="build/fuzz/seeds/$1"
  mkdir -p "$work" "$findings" "$seeddir" "fuzz/corpus/$name"
  local dirs=("$work" "fuzz/corpus/$name")
  for f in $(seed_files "$name"); do
    if [ -f "$seeds/$f" ]; then ln -sf "$(realpath "$seeds/$f")" "$seeddir/$f"; fi
  done
  dirs+=("$seeddir")
  # The slow targets try whole lengths at once (libFuzzer would grow them
  # from a few bytes, too slowly at a few runs a second).
  local rc=0 lengths=()
  case "$name" in receive|item_files|pcg|all_data|store) lengths=(-len_control=0) ;; esac
  "build/fuzz/fuzz/pelmoranth_fuzz_$name" -max_total_time="$seconds" -timeout=120 -rss_limit_mb=4096 \
    -max_len="$(max_len "$name")" "${lengths[@]}" -print_final_stats=1 -artifact_prefix="$findings/" "${dirs[@]}" \
    >"build/fuzz/$name.log" 2>&1 || rc=$?
  echo "$rc" >"build/fuzz/$name.rc"
}

mkdir -p build/fuzz
rm -rf build/fuzz/seeds
build/fuzz/fuzz/pelmoranth_fuzz_seeds build/fuzz/seeds >/dev/null
for name in "${targets[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
  echo "fuzzing $name for ${seconds}s"
  rm -f "build/fuzz/$name.rc"
  run_target "$name" &
done
wait

failed=0
for name in "${targets[@]}"; do
  if [ "$(cat "build/fuzz/$name.rc" 2>/dev/null)" = "0" ]; then
    echo "$name: $(grep -m1 -o 'stat::number_of_executed_units: *[0-9]*' "build/fuzz/$name.log" | grep -o '[0-9]*$') runs, no finding"
  else
    failed=1
    echo "$name: FINDING (build/fuzz/$name.log, build/fuzz/findings/$name/)"
    grep -m3 -E 'ERROR|broken property|runtime error' "build/fuzz/$name.log" || true
  fi
done
exit $failed
