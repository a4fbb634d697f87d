#!/usr/bin/python3
"""contig_identity_windows.py REFERENCE.fasta CONTIGS.fasta...: the measure of
scripts/contig_identity.py (Biopython's PairwiseAligner, same scores, identity over the
columns between the first and the last aligned pair) for contigs of any length.

A contig of up to --whole bases (default 20,000) is judged exactly as contig_identity.py
does. A longer one is cut at anchors: words of 32 letters that occur once in the contig
and once in the reference, kept where they form one chain along both (the longest chain
increasing in both); the stretches between neighbouring anchors about --piece bases apart
are aligned end to end, the stretches before the first and after the last anchor with free
end gaps on the reference side, and the columns and identical pairs are summed. Memory
grows with the piece, not with the contig (the whole alignment of an 80 kb contig took
over 12 GB). Output as contig_identity.py, with --json one JSON object per contig."""
import argparse
import bisect
import os
import sys

from Bio import SeqIO
from Bio.Align import PairwiseAligner
from Bio.Seq import Seq

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "scripts"))
import contig_identity  # noqa: E402

WORD = 32


def unique_words(text):
    seen, once = {}, {}
    for i in range(len(text) - WORD + 1):
        w = text[i:i + WORD]
        seen[w] = seen.get(w, 0) + 1
        once[w] = i
    return {w: once[w] for w, c in seen.items() if c == 1}


def anchor_chain(ref, contig):
    """(contig position, reference position) pairs of shared unique words, the longest
    chain increasing in both."""
    in_ref = unique_words(ref)
    pairs = sorted((c, in_ref[w]) for w, c in unique_words(contig).items() if w in in_ref)
    # longest increasing subsequence of the reference positions, with back links
    tails, tail_at, back = [], [], [-1] * len(pairs)
    for k, (_, r) in enumerate(pairs):
        j = bisect.bisect_left(tails, r)
        if j == len(tails):
            tails.append(r)
            tail_at.append(k)
        else:
            tails[j] = r
            tail_at[j] = k
        back[k] = tail_at[j - 1] if j > 0 else -1
    chain, k = [], tail_at[-1] if tail_at else -1
    while k >= 0:
        chain.append(pairs[k])
        k = back[k]
    return chain[::-1]


def global_aligner():
    """contig_identity.py's scores with end gaps costing as inner ones, for inner pieces."""
    free = contig_identity.aligner()
    a = PairwiseAligner()
    a.mode = "global"
    a.match_score = free.match_score
    a.mismatch_score = free.mismatch_score
    a.open_gap_score = free.target_internal_open_gap_score
    a.extend_gap_score = free.target_internal_extend_gap_score
    return a


def piece_counts(aligner, ref, contig):
    """(identical, paired, first ref, last ref, first contig, last contig) of one piece."""
    if not ref or not contig:
        return 0, 0, None
    aln = aligner.align(ref, contig)[0]
    t_blocks, q_blocks = aln.aligned
    if len(t_blocks) == 0:
        return 0, 0, None
    identical = sum(sum(1 for k in range(te - ts) if ref[ts + k] == contig[qs + k])
                    for (ts, te), (qs, qe) in zip(t_blocks, q_blocks))
    paired = sum(te - ts for ts, te in t_blocks)
    return identical, paired, (t_blocks[0][0], t_blocks[-1][1], q_blocks[0][0], q_blocks[-1][1])


def judge_windows(ref, contig, piece):
    chain = anchor_chain(ref, contig)
    rc = str(Seq(contig).reverse_complement())
    chain_rc = anchor_chain(ref, rc)
    strand, query = "+", contig
    if len(chain_rc) > len(chain):
        strand, query, chain = "-", rc, chain_rc
    if not chain:
        return contig_identity.judge(ref, contig)
    cuts = [chain[0]]
    for c, r in chain[1:]:
        if c - cuts[-1][0] >= piece:
            cuts.append((c, r))
    free, fixed = contig_identity.aligner(), global_aligner()
    identical = paired = 0
    first = last = None
    # before the first anchor: free ends on the reference side
    c0, r0 = cuts[0]
    head_ref_from = max(0, r0 - 2 * c0 - 100)
    i, p, span = piece_counts(free, ref[head_ref_from:r0], query[:c0])
    identical, paired = identical + i, paired + p
    if span:
        first = (head_ref_from + span[0], span[2])
    for (ca, ra), (cb, rb) in zip(cuts, cuts[1:]):
        i, p, span = piece_counts(fixed, ref[ra:rb], query[ca:cb])
        identical, paired = identical + i, paired + p
        if first is None and span:
            first = (ra + span[0], ca + span[2])
    cz, rz = cuts[-1]
    tail = len(query) - cz
    i, p, span = piece_counts(free, ref[rz:min(len(ref), rz + 2 * tail + 100)], query[cz:])
    identical, paired = identical + i, paired + p
    last = (rz + span[1], cz + span[3]) if span else (rz, cz)
    if first is None:
        first = (rz, cz)
    t0, q0 = first
    t1, q1 = last
    columns = (t1 - t0) + (q1 - q0) - paired
    return {"length": len(contig), "strand": strand, "ref_start": int(t0), "ref_end": int(t1),
            "columns": int(columns), "identical": int(identical),
            "identity": 100.0 * identical / columns if columns else 0.0}


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("reference")
    ap.add_argument("contigs", nargs="+")
    ap.add_argument("--json", action="store_true")
    ap.add_argument("--whole", type=int, default=20000)
    ap.add_argument("--piece", type=int, default=2000)
    a = ap.parse_args()
    ref = str(SeqIO.read(a.reference, "fasta").seq).upper()
    for path in a.contigs:
        for rec in SeqIO.parse(path, "fasta"):
            contig = str(rec.seq).upper().replace("-", "").replace("*", "")
            r = contig_identity.judge(ref, contig) if len(contig) <= a.whole else judge_windows(ref, contig, a.piece)
            r.update({"file": path, "record": rec.id})
            contig_identity.print_result(r, a.json)
    return 0


if __name__ == "__main__":
    sys.exit(main())
