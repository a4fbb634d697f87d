#!/usr/bin/python3
"""Best local alignment scores by Biopython's PairwiseAligner, with every gap position
scored alike.

  local_align_scores.py --match M --mismatch X --gap G --pairs FILE
      reads pairs, one "A<TAB>B" a line, and prints one score a line;
  local_align_scores.py --match M --mismatch X --gap G --random COUNT SEED
      prints COUNT random pairs from SEED with their scores, one "A B score" a line.
"""
import argparse
import random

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
    parser = argparse.ArgumentParser()
    parser.add_argument("--match", type=int, required=True)
    parser.add_argument("--mismatch", type=int, required=True)
    parser.add_argument("--gap", type=int, required=True)
    source = parser.add_mutually_exclusive_group(required=True)
    source.add_argument("--pairs")
    source.add_argument("--random", nargs=2, type=int, metavar=("COUNT", "SEED"))
    args = parser.parse_args()

    aligner = PairwiseAligner()
    aligner.mode = "local"
    aligner.match_score = args.match
    aligner.mismatch_score = args.mismatch
    aligner.open_gap_score = args.gap
    aligner.extend_gap_score = args.gap
    if args.pairs:
        with open(args.pairs, encoding="ascii") as pairs:
            for line in pairs:
                a, b = line.rstrip("\n").split("\t")
                print(int(aligner.score(a, b)))
    else:
        count, seed = args.random
        rng = random.Random(seed)
        for _ in range(count):
            a, b = random_pair(rng)
            print(a, b, int(aligner.score(a, b)))


if __name__ == "__main__":
    main()
