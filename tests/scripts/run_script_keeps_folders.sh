#!/usr/bin/env bash
# scripts/run.sh OUT must refuse, before any work, an OUT that is a file or a folder that is
# not empty, and leave it as it was.
set -u
root="$1"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
mkdir "$scratch/full" && echo keep >"$scratch/full/results.txt"
echo keep >"$scratch/file"
fail=0
for out in "$scratch/full" "$scratch/file"; do
  if bash "$root/scripts/run.sh" "$out" >"$scratch/log" 2>&1; then
    echo "run.sh accepted $out"; fail=1
  fi
  grep -q "not an empty folder" "$scratch/log" || { echo "no reason given for $out:"; cat "$scratch/log"; fail=1; }
done
[ "$(cat "$scratch/full/results.txt")" = keep ] || { echo "the folder's file changed"; fail=1; }
[ "$(cat "$scratch/file")" = keep ] || { echo "the file changed"; fail=1; }
exit "$fail"
