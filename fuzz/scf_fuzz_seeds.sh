#!/usr/bin/env bash
# scf_fuzz_seeds.sh DIR: SCF seed files made from the packaged real ABIF traces.
set -euo pipefail
dir="$1"
mkdir -p "$dir"
abi=/usr/share/doc/python-biopython-doc/Tests/Abi
for name in 310 3100 3730 A6_1-DB3 no_smpl1 nonascii_encoding; do
  gzip -dc "$abi/$name.ab1.gz" | convert_trace -in_format abi -out_format scf > "$dir/seed_$name.scf"
done
convert_trace -in_format abi -out_format scf < /usr/share/EMBOSS/test/data/abiview.abi > "$dir/seed_abiview.scf"
