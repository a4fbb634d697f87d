#!/usr/bin/python3
"""Best local alignment scores by Biopython's PairwiseAligner.

Reads a file of pairs, one "A<TAB>B" per line, and prints one score per line, with match
10, mismatch -9 and -20 for every gap position.
"""
import sys

from Bio.Align import PairwiseAligner


def main():
    aligner = PairwiseAligner()
    aligner.mode = "local"
    aligner.match_score = 10
    aligner.mismatch_score = -9
    aligner.open_gap_score = -20
    aligner.extend_gap_score = -20
    with open(sys.argv[1], encoding="ascii") as pairs:
        for line in pairs:
            a, b = line.rstrip("\n").split("\t")
            print(int(aligner.score(a, b)))


if __name__ == "__main__":
    main()
