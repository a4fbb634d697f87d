#!/usr/bin/env bash
# import_bench.sh [BUILD_DIR]: 1,000 real ABIF traces to SCF on one core, ours (import with
# QVs and trimming, then export) next to io_lib's convert_trace -fofn; prints the times and
# the peak memory of each (GNU time).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-build-bench}"
bash "$root/scripts/build.sh" "$build" -DSANGER_BENCH=ON -DSANGER_TESTS=OFF -DSANGER_QT=OFF >/dev/null
export IMPORT_BENCH_DIR="${TMPDIR:-/tmp}/import_bench_$(id -u)"
bench="$root/$build/bench/import_bench"
# The benchmark fills the folder of traces on its first run.
echo "== ours: import (viewer settings) + SCF export (3 runs in one process)"
rm -rf "$IMPORT_BENCH_DIR/scf_ours"
/usr/bin/time -v taskset -c 0 "$bench" 2>"$IMPORT_BENCH_DIR/time_ours.txt" | grep -E "BM_|files_per_s" || true
grep -E "User time|System time|Elapsed|Maximum resident" "$IMPORT_BENCH_DIR/time_ours.txt"
mkdir -p "$IMPORT_BENCH_DIR/scf_iolib"
fofn="$IMPORT_BENCH_DIR/fofn.txt"
: >"$fofn"
for f in "$IMPORT_BENCH_DIR"/ab1/t*.ab1; do
  b="$(basename "$f" .ab1)"
  echo "$f $IMPORT_BENCH_DIR/scf_iolib/$b.scf" >>"$fofn"
done
echo "== io_lib: convert_trace -in_format abi -out_format scf -fofn (3 runs)"
for i in 1 2 3; do
  rm -rf "$IMPORT_BENCH_DIR/scf_iolib" && mkdir -p "$IMPORT_BENCH_DIR/scf_iolib"
  /usr/bin/time -v taskset -c 0 convert_trace -in_format abi -out_format scf -fofn "$fofn" 2>"$IMPORT_BENCH_DIR/time_iolib.txt" >/dev/null
  grep -E "User time|System time|Elapsed|Maximum resident" "$IMPORT_BENCH_DIR/time_iolib.txt"
done
