#!/usr/bin/env bash
# abif_fuzz_seeds.sh DIR: unpacks the real ABIF files of Debian's packages into DIR.
set -euo pipefail
dir="$1"
mkdir -p "$dir"
for f in /usr/share/doc/python-biopython-doc/Tests/Abi/*.ab1.gz \
         /usr/share/doc/python-biopython-doc/Tests/Abi/*.fsa.gz; do
  gzip -dc "$f" > "$dir/seed_$(basename "$f" .gz)"
done
cp /usr/share/EMBOSS/test/data/abiview.abi "$dir/seed_abiview.abi"
