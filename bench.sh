#!/usr/bin/env bash
# Builds the benchmarks (Release) and prints Pelmoranth's figures: the receive
# side and the edit round trip against the MIDI wire, the PCG Manager, the
# store, a bank grid and the libraries in absolute times, the resident memory
# of the drum sound library window on a library at the file cap and of the
# store keeper on a whole image, and the
# start-up and resident memory of the program against a bare Qt window.
# Figures hold on a quiet machine. Extra arguments go to Google Benchmark
# (e.g. --benchmark_filter=Pcg).
set -euo pipefail
cd "$(dirname "$0")"
. scripts/deps.sh
pel_install_deps libbenchmark-dev
export CMAKE_BUILD_PARALLEL_LEVEL="${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DPELMORANTH_BENCH=ON -DPELMORANTH_TESTS=OFF >/dev/null
cmake --build build/bench --target pelmoranth pelmoranth_bench bench_probe bench_bare_window bench_store_keeper_memory \
  bench_store_keeper_ticks

bin=build/bench/bench
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
echo
echo "== In-process figures (wire% = time as a percentage of the same bytes' time on the MIDI wire, 3,125 bytes/s)"
"$bin/pelmoranth_bench" "$@"

# The resident memory of the drum sound library window open on an empty
# library, then on one at the library file's 64 MB, in a process of its own.
echo
echo "== The drum sound library window (offscreen) on a library at the library file's cap"
QT_QPA_PLATFORM=offscreen "$bin/pelmoranth_bench" --drum-library-memory > "$work/drums" 2>/dev/null || true
awk '$1 == "drum_sounds" { n = $2 } $1 == "rss_empty_kb" { e = $2 } $1 == "rss_kb" { r = $2 }
  END {
    if (r == "") { print "the drum sound library gave no figures"; exit }
    printf "%d drum sounds loaded, window open: resident memory %.1f MB (%.1f MB with the library empty)\n", n, r / 1024, e / 1024
  }' "$work/drums"

# The resident memory the store keeper adds on a whole Triton image: three
# acts written through it, and written at once without it, each in a
# process of its own.
echo
echo "== The store keeper on a whole Triton image"
"$bin/bench_store_keeper_memory" > "$work/kept" || true
"$bin/bench_store_keeper_memory" --without > "$work/unkept" || true
awk 'FNR == 1 { n++ } $1 == "rss_kb" { r[n] = $2 }
  END {
    if (r[1] == "" || r[2] == "") { print "the store keeper gave no figures"; exit }
    printf "resident memory after three acts written: %.1f MB through the keeper, %.1f MB without it: the keeper adds %d kB\n", r[1] / 1024, r[2] / 1024, r[1] - r[2]
  }' "$work/kept" "$work/unkept"

# The start-up and the resident memory: the program on a working folder
# holding settings naming the Triton, a whole store and the GM bank file, the
# start button pressed as soon as it is enabled, 5 s after the start: a first
# start (the MIDI set-up window shows beside the main window and stays open)
# and a later one (only the main window); and a shown 800 x 600 QMainWindow the
# same way.
"$bin/pelmoranth_bench" --prepare-folder "$work/first"
"$bin/pelmoranth_bench" --prepare-folder "$work/later" --later
probe="$(realpath "$bin/libbench_probe.so")"
QT_QPA_PLATFORM=offscreen PEL_PROBE_OUT="$work/bare" LD_PRELOAD="$probe" "$bin/bench_bare_window" >/dev/null 2>&1 || true
for run in first later; do
  QT_QPA_PLATFORM=offscreen PEL_PROBE_OUT="$work/$run.out" LD_PRELOAD="$probe" \
    build/bench/bin/pelmoranth --folder "$work/$run" >/dev/null 2>&1 || true
done
figure() { awk -v k="$2" '$1 == k { print $2 }' "$work/$1" 2>/dev/null; }
bare_ms="$(figure bare shown_ms)"; bare_kb="$(figure bare rss_kb)"
echo
echo "== The running program (offscreen) against a bare 800x600 QMainWindow (shown in ${bare_ms:-?} ms, ${bare_kb:-?} kB)"
for run in first later; do
  prog_ms="$(figure $run.out shown_ms)"; prog_kb="$(figure $run.out rss_kb)"; prog_work="$(figure $run.out work_ms)"
  windows="$(awk '$1 == "window" { printf "%s%s", sep, $2; sep = ", " }' "$work/$run.out" 2>/dev/null)"
  if [ -z "$prog_kb" ] || [ -z "$bare_kb" ] || [ "${prog_ms:--1}" -lt 0 ] || [ -z "$prog_work" ]; then
    echo "the probe gave no figures ($run start: ${prog_ms:-?} ms, ${prog_kb:-?} kB; bare: ${bare_ms:-?} ms, ${bare_kb:-?} kB)"
    exit 1
  fi
  echo "-- $run start (windows shown: ${windows:-none})"
  awk -v pm="$prog_ms" -v bm="$bare_ms" -v pw="$prog_work" -v pk="$prog_kb" -v bk="$bare_kb" 'BEGIN {
    pacing = 1600  # eight ticks of the start-up window timer, 200 ms each
    printf "start-up to the main window: %d ms, %d ms more than the start-up window'"'"'s %d ms of pacing\n", pm, pm - pacing, pacing
    printf "start-up work (busy, not waiting): %d ms, ratio %.3f of the pacing, %.1f times the bare window'"'"'s show time\n", pw, pw / pacing, pw / (bm > 0 ? bm : 1)
    printf "resident memory 5 s after start: %.1f MB, ratio %.2f to the bare window\n", pk / 1024, pk / bk
  }'
done
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
