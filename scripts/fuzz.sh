#!/usr/bin/env bash
# fuzz.sh SECONDS [NAME...]: builds the libFuzzer targets with clang and runs each (or
# the named ones) for SECONDS, seeded by fuzz/<name>_seeds.sh when there is one.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
seconds="${1:-20}"; shift || true
shopt -s nullglob
sources=(fuzz/*_fuzz.cpp)
[ ${#sources[@]} -eq 0 ] && { echo "fuzz: no targets"; exit 0; }
CC=clang CXX=clang++ bash scripts/build.sh build-fuzz -DSANGER_FUZZ=ON -DSANGER_TESTS=OFF -DSANGER_QT=OFF \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
names=("$@")
if [ ${#names[@]} -eq 0 ]; then
  for s in "${sources[@]}"; do names+=("$(basename "$s" .cpp)"); done
fi
for name in "${names[@]}"; do
  corpus="build-fuzz/corpus/$name"
  mkdir -p "$corpus"
  [ -f "fuzz/${name}_seeds.sh" ] && bash "fuzz/${name}_seeds.sh" "$corpus"
  echo "fuzz: $name for ${seconds}s"
  "build-fuzz/fuzz/$name" -max_total_time="$seconds" -rss_limit_mb=2048 -malloc_limit_mb=512 \
    -print_final_stats=1 "$corpus" 2>&1 | tail -n 12
done
