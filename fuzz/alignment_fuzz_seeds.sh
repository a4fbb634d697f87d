#!/usr/bin/env bash
# alignment_fuzz_seeds.sh DIR: a few overlapping, repetitive and unrelated base pairs, and
# a long text against a short piece of it (scores, split point, then the texts).
set -euo pipefail
dir="$1"; mkdir -p "$dir"
printf '\000\200GATTACAGATTACAGATTACATGATTACA' > "$dir/gap"
printf '\001\200ACGTACGTACGTACGTGTACGTAC' > "$dir/repeat"
printf '\002\200AAAAAAAAAACCCCCCCCCC' > "$dir/unrelated"
printf '\003\200ACGTNRYKMACGTNNACGTRYKMACG' > "$dir/iupac"
long=$(printf 'ACGTTGCAAGGCTTAACCGGTTAACGTAGCTAGCTAGGATCCGATCGATCGTACGATCGA%.0s' 1 2 3 4 5 6 7 8 9 10)
printf '\004\360%sGGATCCGATCGATCGTACGATCGATTGCA' "$long" > "$dir/long_short"
