#!/usr/bin/env bash
# ownfmt_fuzz_seeds.sh DIR: small own sample files of every version, built byte by byte.
set -euo pipefail
dir="$1"
mkdir -p "$dir"
/usr/bin/python3 - "$dir" <<'PY'
import struct, sys, os

out = sys.argv[1]

def short16(text):
    return bytes([16]) + text.encode().ljust(16, b" ")

def header(version, record, trace_bytes, cell_bytes):
    h = short16("DNA Tolvo VyrEx ") + short16(version) + struct.pack("<iii", record, trace_bytes, cell_bytes)
    return h + bytes(1070 - len(h))

def s8(text):
    b = text.encode("latin-1")
    return struct.pack("<i", len(b)) + b

CHECK = s8("<*>Checkpoint<*>")
LETTERS = "ACGTNACGTA"

def trace(n):
    return b"".join(struct.pack("<HHHHi", p, 2 * p, 3 * p, 4 * p, p // 5) for p in range(n + 1)) if n else b""

def cell5(i):
    return struct.pack("<HBBBBHiBBHIIiHB4BBB3x", ord(LETTERS[i % 10]), 20 + i, i % 3, int(i < 2), 0, 0, 0,
                       int(i == 4), 0, 0, 0xF7F7F7, 0, 5 * i, ord("T") if i == 3 else 0, i % 3, 1, 2, 3, 4, 50, 60)

def v5(bases, samples):
    cells = b"".join(cell5(i) for i in range(bases + 1))
    body = s8("/x/seed.ab1") + s8(">seed") + struct.pack("<iBBBBi", bases, 0, 0, 0, 4, bases)
    body += struct.pack("<6iBii", 60, 16, 20, 60, 16, 20, 1, 2, bases - 1) + cells + CHECK
    body += struct.pack("<icBiBBIBBBI", samples, b"?", 0, 0, 0, 1, 16709632, 1, 0, 1, 30975)
    body += struct.pack("<13I", *([0] * 6 + [11184882, 4122085, 32768, 0, 16777215, 16250871, 0]))
    body += trace(samples) + CHECK + bytes(1024)
    return header("5.00.00", 0, 12 * (samples + 1) if samples else 0, 40 * (bases + 1)) + body

def vyrdisk(bases, samples):
    d = bytearray(978)
    d[0] = 3
    struct.pack_into("<i", d, 34, bases)
    struct.pack_into("<I", d, 41, bases)
    struct.pack_into("<3i3i", d, 45, 60, 16, 20, 60, 16, 20)
    struct.pack_into("<I", d, 69, samples)
    struct.pack_into("<Bii", d, 73, 1, 2, bases - 1)
    d[82] = ord("?")
    struct.pack_into("<I", d, 171, 16250871)
    return bytes(d)

def old_cell(version, i):
    common = struct.pack("<BBBBB3xiBB2xIIi", ord(LETTERS[i % 10]), 20 + i, i % 3, int(i < 2), 0, 0,
                         int(i == 4), 0, 0xF7F7F7, 0, 5 * i)
    if version == "3.00.21":
        return common
    snp = ord("T") if i == 3 else 0
    if version == "4.00.00":
        return common + struct.pack("<B4BBBx", snp, 1, 2, 3, 4, 50, 60)
    return common + struct.pack("<BB4BBB", snp, 2 if i == 5 else 0, 1, 2, 3, 4, 50, 60)

def old(version, bases, samples):
    size = 28 if version == "3.00.21" else 36
    cells = b"".join(old_cell(version, i) for i in range(bases + 1))
    strings = b"".join(s8(t) for t in ["seed.scf", ">old", "", "", "", "#3#stored\r\n#5#warned", "Tag", "Tag"])
    return (header(version, 978, 12 * (samples + 1) if samples else 0, size * (bases + 1)) +
            vyrdisk(bases, samples) + strings + cells + trace(samples))

files = {
    "seed_v5.vyr": v5(10, 60),
    "seed_v5_notrace.vyr": v5(3, 0),
    "seed_v3.vyr": old("3.00.21", 10, 40),
    "seed_v400.vyr": old("4.00.00", 6, 20),
    "seed_v401.vyr": old("4.00.01", 10, 0),
}
for name, data in files.items():
    with open(os.path.join(out, name), "wb") as f:
        f.write(data)
PY
