#!/usr/bin/env bash
# fasta_fuzz_seeds.sh DIR: copies the packaged FASTA files into DIR as fuzzing seeds.
set -euo pipefail
dir="$1"; mkdir -p "$dir"
src=/usr/share/doc/python-biopython-doc/Tests
for f in "$src"/Fasta/*.nu "$src"/Fasta/f00? "$src"/Fasta/fa01 "$src"/Fasta/dups.fasta \
         "$src"/GenBank/NC_005816.faa; do
  [ -f "$f" ] && cp "$f" "$dir/$(basename "$f")"
done
for f in "$src"/Fasta/nucleotide_lib.fa.gz "$src"/GenBank/NC_005816.fna.gz; do
  [ -f "$f" ] && { gzip -dc "$f" || true; } | head -c 65536 > "$dir/$(basename "$f" .gz)"
done
true
