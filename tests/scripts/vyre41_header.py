#!/usr/bin/python3
"""Reads the fixed parts of a 4.00.01 own sample file with nothing but struct, and
prints them one "KEY<TAB>value" a line.

vyre41_header.py PATH

Header: magic and version (short strings of 16), record size, trace bytes, cell bytes.
Settings record (978 bytes from offset 1070): parent kind, bases, samples, QV flag, good
range, contig class, offset, the two dates, the Disabled and Checked flags. Then the
eight 8-bit strings (32-bit length + bytes) and the letters of the 36-byte cells.
"""
import struct
import sys


def short_text(b, at, n):
    length = min(b[at], n)
    return b[at + 1:at + 1 + length].decode("latin-1")


def main(path):
    b = open(path, "rb").read()
    out = []
    out.append(("magic", short_text(b, 0, 16)))
    out.append(("version", short_text(b, 17, 16)))
    rec, trace, cells = struct.unpack_from("<iii", b, 34)
    out += [("record", rec), ("trace_bytes", trace), ("cell_bytes", cells)]
    d = 1070
    out.append(("parent", b[d]))
    out.append(("bases", struct.unpack_from("<I", b, d + 41)[0]))
    out.append(("samples", struct.unpack_from("<I", b, d + 69)[0]))
    out.append(("qv_exist", b[d + 73]))
    out.append(("good_start", struct.unpack_from("<i", b, d + 74)[0]))
    out.append(("good_end", struct.unpack_from("<i", b, d + 78)[0]))
    out.append(("contig_class", chr(b[d + 82])))
    out.append(("date_add", repr(struct.unpack_from("<d", b, d + 90)[0])))
    out.append(("disabled", b[d + 107]))
    out.append(("checked", b[d + 109]))
    at = d + rec
    for i in range(8):
        (n,) = struct.unpack_from("<i", b, at)
        out.append(("string%d" % i, b[at + 4:at + 4 + n].decode("cp1252").replace("\r\n", "|")))
        at += 4 + n
    letters = bytes(b[at + 36 * i] for i in range(1, cells // 36)).decode("latin-1")
    out.append(("letters", letters))
    at += cells
    out.append(("rest", len(b) - at))
    for k, v in out:
        print("%s\t%s" % (k, v))


if __name__ == "__main__":
    main(sys.argv[1])
