#!/usr/bin/env bash
# assembly_bench.sh [RUNS] [PLATES]: builds TolvoConsole and the read simulator (release),
# simulates read folders and times the assembly of each, every run a separate process:
#   plasmid96: 96 reads of 800 bases of the 9,609-base plasmid NC_005816 (about 8x), beside
#              MIRA (job = genome,denovo,accurate; technology = sanger; the same reads as FASTQ);
#   cp384:     384 reads of 800 bases of the first 30,000 bases of the Arabidopsis
#              chloroplast NC_000932 (about 10x), beside MIRA;
#   cp1000:    1,000 reads of 800 bases of its first 80,000 bases (about 10x), ours only;
#   cp2000:    2,000 reads of 800 bases of the whole chloroplast, 154,478 bases (about 10x),
#              ours only.
# With MIRA the two alternate and take turns at starting (bench/assembly_bench.py). RUNS runs
# each (default 5); PLATES picks plates by name (default all four). Prints the CPU model and
# the load, wall and CPU times, peak memory and each contig's identity to its reference.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
runs="${1:-5}"
plates="${2:-plasmid96 cp384 cp1000 cp2000}"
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
console="$build/src/console/TolvoConsole"
lscpu | grep -E 'Model name|^CPU\(s\)'
for plate in $plates; do
  rm -rf "${bench:?}/$plate"
  case "$plate" in
    plasmid96)
      "$sim" --reference "$bench/plasmid.fasta" --out "$bench/$plate" --reads 96 --min-len 800 --max-len 800 --seed 1 \
        --failed 0
      /usr/bin/python3 "$root/bench/assembly_bench.py" --console "$console" --reads "$bench/$plate" --runs "$runs" \
        --mira --label "96 reads, 800 bases, 9.6 kb" ;;
    cp384)
      "$sim" --reference "$bench/chloroplast.fasta" --out "$bench/$plate" --reads 384 --min-len 800 --max-len 800 \
        --seed 1 --failed 0 --region 0 30000
      /usr/bin/python3 "$root/bench/assembly_bench.py" --console "$console" --reads "$bench/$plate" --runs "$runs" \
        --mira --label "384 reads, 800 bases, 30 kb" ;;
    cp1000)
      "$sim" --reference "$bench/chloroplast.fasta" --out "$bench/$plate" --reads 1000 --min-len 800 --max-len 800 \
        --seed 1 --failed 0 --region 0 80000
      /usr/bin/python3 "$root/bench/assembly_bench.py" --console "$console" --reads "$bench/$plate" --runs "$runs" \
        --label "1,000 reads, 800 bases, 80 kb" ;;
    cp2000)
      "$sim" --reference "$bench/chloroplast.fasta" --out "$bench/$plate" --reads 2000 --min-len 800 --max-len 800 \
        --seed 1 --failed 0 --region 0 154478
      /usr/bin/python3 "$root/bench/assembly_bench.py" --console "$console" --reads "$bench/$plate" --runs "$runs" \
        --label "2,000 reads, 800 bases, 154 kb" ;;
    *) echo "unknown plate: $plate" >&2; exit 2 ;;
  esac
done
