#!/usr/bin/python3
"""contig_identity.py REFERENCE.fasta CONTIGS.fasta...: how well each contig matches the
reference, by Biopython's PairwiseAligner (an independent aligner), one line per contig:

  file  record  length  strand  ref_start  ref_end  columns  identical  identity%

The contig (or its reverse complement, whichever scores better) is aligned to the reference
end to end, with free gaps at both ends of either sequence, so a contig of a stretch of the
reference is judged over the stretch the reads covered. Identity is identical columns over
all aligned columns between the first and the last column where both hold a base;
mismatches and inner gaps on either side count against it. With --json the lines are one
JSON object per contig."""
import json
import sys

from Bio import SeqIO
from Bio.Align import PairwiseAligner
from Bio.Seq import Seq


def aligner():
    a = PairwiseAligner()
    a.mode = "global"
    a.match_score = 2
    a.mismatch_score = -3
    a.open_gap_score = -5
    a.extend_gap_score = -2
    a.target_end_gap_score = 0.0
    a.query_end_gap_score = 0.0
    return a


def judge(ref, contig):
    a = aligner()
    fwd = a.score(ref, contig)

    rc = str(Seq(contig).reverse_complement())
    strand, query = ("+", contig) if fwd >= a.score(ref, rc) else ("-", rc)
    aln = a.align(ref, query)[0]
    t_blocks, q_blocks = aln.aligned
    # Columns between the first and the last aligned pair of bases.
    t0, t1 = t_blocks[0][0], t_blocks[-1][1]
    q0, q1 = q_blocks[0][0], q_blocks[-1][1]
    identical = sum(
        sum(1 for k in range(te - ts) if ref[ts + k] == query[qs + k])
        for (ts, te), (qs, qe) in zip(t_blocks, q_blocks))
    # Every reference base and every contig base inside the span takes one column; a pair
    # takes one column for two bases.
    paired = sum(te - ts for ts, te in t_blocks)
    columns = (t1 - t0) + (q1 - q0) - paired
    return {"length": len(contig), "strand": strand, "ref_start": int(t0), "ref_end": int(t1),
            "columns": int(columns), "identical": int(identical),
            "identity": 100.0 * identical / columns if columns else 0.0}


def print_result(r, as_json):
    """One contig's figures: a JSON line, or a tab-separated one."""
    if as_json:
        print(json.dumps(r))
    else:
        print("%s\t%s\t%d\t%s\t%d\t%d\t%d\t%d\t%.4f" % (
            r["file"], r["record"], r["length"], r["strand"], r["ref_start"], r["ref_end"],
            r["columns"], r["identical"], r["identity"]))


def main(argv):
    as_json = "--json" in argv
    args = [x for x in argv[1:] if x != "--json"]
    if len(args) < 2:
        print(__doc__, file=sys.stderr)
        return 2
    ref = str(SeqIO.read(args[0], "fasta").seq).upper()
    for path in args[1:]:
        for rec in SeqIO.parse(path, "fasta"):
            contig = str(rec.seq).upper().replace("-", "").replace("*", "")
            r = judge(ref, contig)
            r.update({"file": path, "record": rec.id})
            print_result(r, as_json)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
