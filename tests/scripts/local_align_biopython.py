#!/usr/bin/python3
"""Prints random sequence pairs with their best local alignment score by Biopython:
match 10, mismatch -9, every gap position -11. One pair a line: seq1 seq2 score.
Usage: local_align_biopython.py COUNT SEED"""
import random
import sys

from Bio.Align import PairwiseAligner


def random_pair(rng):
    # Mostly related pairs (one mutated from the other), some unrelated, lengths biased small.
    n = rng.choice([rng.randint(1, 8), rng.randint(1, 40), rng.randint(1, 120)])
    a = "".join(rng.choice("ACGT") for _ in range(n))
    if rng.random() < 0.25:
        m = rng.randint(1, 120)
        return a, "".join(rng.choice("ACGTN") for _ in range(m))
    b = []
    for ch in a:
        r = rng.random()
        if r < 0.08:
            b.append(rng.choice("ACGT"))
        elif r < 0.12:
            continue
        elif r < 0.16:
            b.append(ch + rng.choice("ACGT"))
        else:
            b.append(ch)
    b = "".join(b) or rng.choice("ACGT")
    head = "".join(rng.choice("ACGT") for _ in range(rng.randint(0, 15)))
    tail = "".join(rng.choice("ACGT") for _ in range(rng.randint(0, 15)))
    return a, head + b + tail


def main():
    count, seed = int(sys.argv[1]), int(sys.argv[2])
    aligner = PairwiseAligner()
    aligner.mode = "local"
    aligner.match_score = 10
    aligner.mismatch_score = -9
    aligner.open_gap_score = -11
    aligner.extend_gap_score = -11
    rng = random.Random(seed)
    for _ in range(count):
        a, b = random_pair(rng)
        print(a, b, int(aligner.score(a, b)))


main()
