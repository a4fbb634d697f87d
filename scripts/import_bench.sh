#!/usr/bin/env bash
# import_bench.sh [BUILD_DIR]: converts a folder of 1,000 ABIF traces to SCF with ours
# (bench/import_to_scf: import with the viewer's settings, QVs and trimming, then SCF
# export) and with io_lib's convert_trace, side by side.
#
# The folder holds copies of the real traces that Debian packages ship (the ABIF files
# of python-biopython-doc's Tests/Abi and EMBOSS's abiview.abi), 1,000 files in turn.
# Every run starts each tool as a process of its own; the tools alternate their order
# from run to run, and `sync` (untimed) precedes each so no run pays for another's
# write-back. Sections:
#   one core:   taskset -c CORE, ours against convert_trace -fofn;
#   all cores:  ours in JOBS threads against convert_trace in xargs -P JOBS over JOBS
#               chunks of the list;
#   over existing files, one core: ours writing over the files of the run before and
#               ours writing new files (both as one batch committed in groups of GROUP
#               files while the next are converted: each group's temporary files, one sync
#               when any of its targets exists, then its renames), and convert_trace
#               writing over its files.
# For each tool: min and median of the wall time and the peak memory (GNU time's maximum
# resident set; for xargs that of the largest convert_trace); for each pair, min and
# median of the ratio of the times of the same run.
# Environment: RUNS (default 7, at least 5), CORE (default the last core), JOBS (default
# nproc), GROUP (default 100; 0 commits the whole batch at the end), IMPORT_BENCH_DIR
# (default $TMPDIR/import_bench_<uid>_<checkout folder name>, so checkouts benched at the
# same time never clear each other's outputs), OURS (default the build's import_to_scf: another
# build of it, such as one of an earlier commit, to time that instead), IO_ONLY (default 0;
# 1 runs ours with -io-only, reading and writing the files without converting them, in the
# first two sections and skips the third: the share of the time no conversion can avoid).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-build-bench}"
runs="${RUNS:-7}"
jobs="${JOBS:-$(nproc)}"
core="${CORE:-$(( $(nproc) - 1 ))}"
group="${GROUP:-100}"
io_only="${IO_ONLY:-0}"
[ "$runs" -ge 5 ] || { echo "RUNS must be at least 5" >&2; exit 2; }

bash "$root/scripts/setup.sh"
bash "$root/scripts/build.sh" "$build" -DSANGER_BENCH=ON -DSANGER_TESTS=OFF -DSANGER_QT=OFF >/dev/null
case "$build" in /*) build_dir="$build" ;; *) build_dir="$root/$build" ;; esac
ours="${OURS:-$build_dir/bench/import_to_scf}"

work="${IMPORT_BENCH_DIR:-${TMPDIR:-/tmp}/import_bench_$(id -u)_$(basename "$root")}"
mkdir -p "$work/ab1" "$work/times" "$work/lists"

# ---- the folder of traces
doc=/usr/share/doc/python-biopython-doc/Tests/Abi
sources=()
for name in 310 3100 3730 A6_1-DB3 no_smpl1 nonascii_encoding; do
  [ -s "$work/src_$name.ab1" ] || gzip -dc "$doc/$name.ab1.gz" >"$work/src_$name.ab1"
  sources+=("$work/src_$name.ab1")
done
sources+=(/usr/share/EMBOSS/test/data/abiview.abi)
files=1000
for ((i = 0; i < files; i++)); do
  [ -s "$work/ab1/t$i.ab1" ] || cp "${sources[i % ${#sources[@]}]}" "$work/ab1/t$i.ab1"
done

# One list per output folder: "input output" lines, as convert_trace -fofn reads them.
make_list() {  # folder name
  local list="$work/lists/$1.fofn"
  mkdir -p "$work/$1"
  : >"$list"
  for ((i = 0; i < files; i++)); do echo "$work/ab1/t$i.ab1 $work/$1/t$i.scf" >>"$list"; done
  rm -f "$work/lists/$1.chunk."*
  split -n "l/$jobs" "$list" "$work/lists/$1.chunk."
}
for d in ours_1 iolib_1 ours_n iolib_n ours_new ours_over iolib_over; do make_list "$d"; done

# ---- the tools; each writes into the folder its name ends with
run_tool() {  # tool
  local l="$work/lists"
  case "$1" in
    ours_1) taskset -c "$core" "$ours" $only -fofn "$l/ours_1.fofn" ;;
    iolib_1) taskset -c "$core" convert_trace -in_format abi -out_format scf -fofn "$l/iolib_1.fofn" >/dev/null ;;
    ours_n) "$ours" $only -j "$jobs" -fofn "$l/ours_n.fofn" ;;
    iolib_n) printf '%s\n' "$l/iolib_n.chunk."* |
               xargs -P "$jobs" -n 1 convert_trace -in_format abi -out_format scf -fofn >/dev/null ;;
    ours_new) taskset -c "$core" "$ours" -batch -group "$group" -fofn "$l/ours_new.fofn" ;;
    ours_over) taskset -c "$core" "$ours" -batch -group "$group" -fofn "$l/ours_over.fofn" ;;
    iolib_over) taskset -c "$core" convert_trace -in_format abi -out_format scf -fofn "$l/iolib_over.fofn" >/dev/null ;;
  esac
}
export -f run_tool
only=""; [ "$io_only" = 1 ] && only="-io-only"
export work core jobs ours group only

# One timed run: wall time from the shell's clock (microseconds), peak memory from GNU time.
time_tool() {  # tool run
  local tool="$1" run="$2" out="$work/$1"
  case "$tool" in
    *_over) [ "$(ls "$out" | wc -l)" -eq "$files" ] || run_tool "$tool" ;;  # files to write over
    *) rm -rf "$out" && mkdir -p "$out" ;;
  esac
  sync
  local t0 t1
  t0=$EPOCHREALTIME
  /usr/bin/time -f "%M" -o "$work/times/$tool.$run.mem" bash -c "run_tool $tool"
  t1=$EPOCHREALTIME
  echo "$t0 $t1" | awk '{printf "%.6f\n", $2 - $1}' >"$work/times/$tool.$run.sec"
  local made
  made="$(find "$out" -name '*.scf' | wc -l)"
  [ "$made" -eq "$files" ] || { echo "$tool wrote $made of $files files" >&2; exit 1; }
}

stats() {  # label, values on standard input: min and median
  sort -g | awk -v label="$1" '{v[NR] = $1} END {
    m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
    printf "  %-34s min %8.3f   median %8.3f\n", label, v[1], m }'
}

section() {  # title, tools...; the second and later tools are compared with the first
  local title="$1"; shift
  local tools=("$@")
  echo "== $title ($runs runs, order alternating)"
  rm -f "$work/times/"*
  for ((r = 0; r < runs; r++)); do
    local order=("${tools[@]}")
    if ((r % 2)); then order=(); for ((k = ${#tools[@]} - 1; k >= 0; k--)); do order+=("${tools[k]}"); done; fi
    for t in "${order[@]}"; do time_tool "$t" "$r"; done
  done
  for t in "${tools[@]}"; do
    cat "$work/times/$t".*.sec | stats "$t: seconds"
    cat "$work/times/$t".*.mem | awk '{print $1 / 1024}' | stats "$t: peak memory (MB)"
  done
  for t in "${tools[@]:1}"; do
    for ((r = 0; r < runs; r++)); do
      paste "$work/times/${tools[0]}.$r.sec" "$work/times/$t.$r.sec" | awk '{printf "%.4f\n", $1 / $2}'
    done | stats "ratio ${tools[0]} / $t"
  done
}

echo "import_bench: $files traces (copies of packaged real traces) in $work, core $core, $jobs jobs, groups of $group${only:+, ours $only}, load $(cut -d' ' -f1-3 /proc/loadavg)"
section "one core, new files" ours_1 iolib_1
ones="$(cat "$work/times/ours_1".*.sec | sort -g | awk '{v[NR]=$1} END {print (NR % 2) ? v[(NR+1)/2] : (v[NR/2]+v[NR/2+1])/2}')"
section "all cores, new files" ours_n iolib_n
alls="$(cat "$work/times/ours_n".*.sec | sort -g | awk '{v[NR]=$1} END {print (NR % 2) ? v[(NR+1)/2] : (v[NR/2]+v[NR/2+1])/2}')"
echo "  all-core throughput of ours: $(awk -v a="$ones" -v b="$alls" 'BEGIN {printf "%.2f", a / b}') times one core (medians)"
[ "$io_only" = 1 ] && { echo "import_bench: done (reading and writing only), load $(cut -d' ' -f1-3 /proc/loadavg)"; exit 0; }
section "over existing files, one core" ours_over ours_new iolib_over
echo "import_bench: done, load $(cut -d' ' -f1-3 /proc/loadavg)"
