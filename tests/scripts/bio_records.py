#!/usr/bin/python3
"""Prints the records Biopython reads from a FASTA or GenBank file, one field a line.

bio_records.py fasta MINBASES PATH...  header text, bases after the plain-sequence cleaning
                                       (U to T, letters outside the DNA alphabet to N, gaps
                                       removed); records shorter than MINBASES are left out
bio_records.py genbank PATH...         LOCUS name, DEFINITION, ACCESSION, VERSION, bases

Output: "FILE<TAB>path" starts a file, "REC" a record, then "KEY<TAB>value" lines.
"""
import sys
import warnings

from Bio import GenBank, SeqIO

DNA = set("-ABCDGHKMNRSTVWYabcdghkmnrstvwy")


def clean_dna(seq):
    seq = seq.replace("U", "T").replace("u", "t")
    out = "".join(c if c in DNA else "N" for c in seq if c not in " \r\n0123456789")
    return out.replace("-", "")


def one_line(text):
    return "".join(c for c in text.replace("\r", " ").replace("\n", " ") if c >= " " or c == "\t")


def fasta(path, min_bases):
    with open(path, encoding="latin-1") as h:
        for rec in SeqIO.parse(h, "fasta"):
            bases = clean_dna(str(rec.seq))
            if len(bases) < min_bases:
                continue
            print("REC")
            print("NAME\t" + one_line(rec.description).strip())
            print("BASES\t" + bases)


def genbank(path):
    with open(path, encoding="latin-1") as h:
        for rec in GenBank.parse(h):
            print("REC")
            print("NAME\t" + rec.locus)
            print("DEFINITION\t" + rec.definition)
            print("ACCESSION\t" + " ".join(rec.accession))
            print("VERSION\t" + rec.version)
            print("BASES\t" + rec.sequence.upper())


if __name__ == "__main__":
    warnings.simplefilter("ignore")
    paths = sys.argv[3:] if sys.argv[1] == "fasta" else sys.argv[2:]
    for path in paths:
        print("FILE\t" + path)
        if sys.argv[1] == "fasta":
            fasta(path, int(sys.argv[2]))
        else:
            genbank(path)
