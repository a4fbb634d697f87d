#!/usr/bin/env bash
# Sets up the machine, builds and runs every test twice: a normal build and one with
# AddressSanitizer and UndefinedBehaviorSanitizer. Then each fuzzer runs briefly.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
bash scripts/setup.sh

jobs="$(nproc)"
bash scripts/build.sh build
ctest --test-dir build --output-on-failure -j"$jobs"

bash scripts/build.sh build-asan -DSANGER_SANITIZE=ON
ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS="suppressions=$root/scripts/lsan.supp" UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-asan --output-on-failure -j"$jobs"

if [ -x scripts/fuzz.sh ]; then
  bash scripts/fuzz.sh "${FUZZ_SECONDS:-20}"
fi
