#!/usr/bin/env bash
# run.sh [OUT_DIR]: sets up the machine, builds everything, simulates reads of a public
# reference (the 9,609-base plasmid NC_005816 of Debian's python-biopython-doc; 130 reads
# of 500 to 1,000 bases, about 10x) and assembles them with TolvoConsole; prints where the
# contig and the log are.
# OUT_DIR must be new or empty: the script never removes what it did not make. Without it
# the run goes to build/main-job, which the script clears and remakes each time.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
if [ $# -gt 0 ]; then
  out="$1"
  if [ -e "$out" ] || [ -L "$out" ]; then
    if [ ! -d "$out" ] || [ ! -r "$out" ] || [ -n "$(ls -A -- "$out")" ]; then
      echo "run.sh: $out exists and is not an empty folder; give a new or empty folder" >&2
      exit 2
    fi
  fi
  mkdir -p -- "$out"
  out="$(cd -- "$out" && pwd)"
else
  out="$root/build/main-job"
  rm -rf "$out"
  mkdir -p "$out"
fi
cd "$root"
bash scripts/setup.sh
bash scripts/build.sh build
gzip -dc /usr/share/doc/python-biopython-doc/Tests/GenBank/NC_005816.fna.gz >"$out/NC_005816.fasta"
build/src/readsim/read_simulator --reference "$out/NC_005816.fasta" --out "$out/reads" --reads 130 --seed 1
mkdir -p "$out/contig"
set +e
build/src/console/TolvoConsole --InputFolder="$out/reads/scf" --OutputFolder="$out/contig"
code=$?
set -e
echo
echo "TolvoConsole exit code: $code"
echo "Reads (SCF traces):    $out/reads/scf"
echo "Contig:                $out/contig/Contig.FASTA"
echo "Assembly log:          $out/contig/AssemblyLog.txt"
if [ -f "$out/contig/Contig.FASTA" ]; then
  echo "Identity to the reference (Biopython PairwiseAligner):"
  /usr/bin/python3 scripts/contig_identity.py "$out/reads/reference.fasta" "$out/contig/Contig.FASTA"
fi
exit "$code"
