#!/usr/bin/env bash
# genbank_fuzz_seeds.sh DIR: copies the packaged GenBank files into DIR as fuzzing seeds
# (large ones cut to their first 64 KB).
set -euo pipefail
dir="$1"; mkdir -p "$dir"
for f in /usr/share/doc/python-biopython-doc/Tests/GenBank/*; do
  name="$(basename "$f")"
  case "$name" in
    *.bgz.gz|*.faa*|*.fna*|*.ffn*|*.tsv) continue ;;
    *.gz) { gzip -dc "$f" || true; } | head -c 65536 > "$dir/${name%.gz}" ;;
    *) head -c 65536 "$f" > "$dir/$name" ;;
  esac
done
true
