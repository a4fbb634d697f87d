#!/usr/bin/env bash
# assembly_bench.sh [RUNS]: builds TolvoConsole and the read simulator (release), simulates
# two folders and times the assembly of each as separate processes:
#   plasmid96: 96 reads of 800 bases of the 9,609-base plasmid NC_005816 (about 8x), beside
#              MIRA (job = genome,denovo,accurate; technology = sanger; the same reads as FASTQ),
#              both alternating, RUNS runs each (default 5);
#   cp1000:    1,000 reads of 800 bases of the first 80,000 bases of the Arabidopsis
#              chloroplast NC_000932 (about 10x), ours only.
# Prints wall times, peak memory and each contig's identity to its reference.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
runs="${1:-5}"
build="$root/build-release"
bash "$root/scripts/build.sh" build-release -DSANGER_TESTS=OFF -DSANGER_QT=OFF >/dev/null
bench="${TMPDIR:-/tmp}/assembly_bench_$(id -u)"
mkdir -p "$bench"
gb=/usr/share/doc/python-biopython-doc/Tests/GenBank
gzip -dc "$gb/NC_005816.fna.gz" >"$bench/plasmid.fasta"
/usr/bin/python3 -c "
from Bio import SeqIO; import gzip, sys
r = SeqIO.read(gzip.open('$gb/NC_000932.gb.gz', 'rt'), 'genbank')
open('$bench/chloroplast.fasta', 'w').write('>NC_000932\n' + str(r.seq) + '\n')"
sim="$build/src/readsim/read_simulator"
rm -rf "$bench/plasmid96" "$bench/cp1000"
"$sim" --reference "$bench/plasmid.fasta" --out "$bench/plasmid96" --reads 96 --min-len 800 --max-len 800 --seed 1 --failed 0
"$sim" --reference "$bench/chloroplast.fasta" --out "$bench/cp1000" --reads 1000 --min-len 800 --max-len 800 \
  --seed 1 --failed 0 --region 0 80000
console="$build/src/console/TolvoConsole"
/usr/bin/python3 "$root/bench/assembly_bench.py" --console "$console" --reads "$bench/plasmid96" --runs "$runs" --mira \
  --label "96 reads, 800 bases, 9.6 kb"
/usr/bin/python3 "$root/bench/assembly_bench.py" --console "$console" --reads "$bench/cp1000" --runs 3 \
  --label "1,000 reads, 800 bases, 80 kb"
