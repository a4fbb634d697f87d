#!/usr/bin/env bash
# alignment_fuzz_seeds.sh DIR: a few overlapping, repetitive and unrelated base pairs.
set -euo pipefail
dir="$1"; mkdir -p "$dir"
printf '\000GATTACAGATTACAGATTACATGATTACA' > "$dir/gap"
printf '\001ACGTACGTACGTACGTGTACGTAC' > "$dir/repeat"
printf '\002AAAAAAAAAACCCCCCCCCC' > "$dir/unrelated"
printf '\003ACGTNRYKMACGTNNACGTRYKMACG' > "$dir/iupac"
