#!/usr/bin/python3
"""Prints what Biopython reads from an ABIF file, one tag a line:
FWO_1 letters, PBAS1 letters, then PLOC1, PCON1 and DATA9..DATA12 as numbers.
When Biopython refuses the whole file, the directory is walked here and each tag is
decoded by Biopython's own tag decoder, skipping tags it cannot decode."""
import struct
import sys

from Bio import SeqIO
from Bio.SeqIO import AbiIO

WANTED = ["FWO_1", "PBAS1", "PLOC1", "PCON1", "DATA9", "DATA10", "DATA11", "DATA12"]


def raw_tags(path):
    try:
        return SeqIO.read(path, "abi").annotations["abif_raw"]
    except Exception:
        pass
    data = open(path, "rb").read()
    root = struct.unpack(">4sihhiiii", data[6:34])
    count, offset = root[4], root[6]
    raw = {}
    for i in range(count):
        start = offset + 28 * i
        name, num, code, _, elems, size, off, _ = struct.unpack(">4sihhiiii", data[start:start + 28])
        pos = start + 20 if size <= 4 else off
        try:
            raw[name.decode("latin-1") + str(num)] = AbiIO._parse_tag_data(code, elems, data[pos:pos + size])
        except Exception:
            continue
    return raw


def text(v):
    if isinstance(v, bytes):
        return v.decode("latin-1")
    return str(v)


def numbers(v):
    if isinstance(v, bytes):
        return " ".join(str(b) for b in v)
    if isinstance(v, int):
        return str(v)
    return " ".join(str(x) for x in v)


def main():
    raw = raw_tags(sys.argv[1])
    for key in WANTED:
        if key not in raw:
            continue
        v = raw[key]
        print(key, text(v) if key in ("FWO_1", "PBAS1") else numbers(v))


main()
