#!/usr/bin/env bash
# build.sh DIR [extra cmake args...]: configures and builds one build folder with Ninja.
# A relative DIR lies inside the checkout, an absolute one where it says.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
dir="$1"; shift
case "$dir" in
  /*) ;;
  *) dir="$root/$dir" ;;
esac
# Worktrees beside each other share the compiler cache.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$(dirname "$root")}"
cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
cmake --build "$dir" -j"$(nproc)"
