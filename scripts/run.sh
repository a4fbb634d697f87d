#!/usr/bin/env bash
# Sets up the machine, builds everything and runs the main job.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
bash scripts/setup.sh
bash scripts/build.sh build
echo "Built the libraries and their tests in build/. The console assembler is not built yet, so there is no main job to run."
