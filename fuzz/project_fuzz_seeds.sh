#!/usr/bin/env bash
# project_fuzz_seeds.sh DIR: small project files of both versions, built byte by byte.
set -euo pipefail
dir="$1"
mkdir -p "$dir"
/usr/bin/python3 - "$dir" <<'PY'
import os, struct, sys

out = sys.argv[1]

def s8(text):
    b = text.encode("utf-8") if isinstance(text, str) else text
    return struct.pack("<i", len(b)) + b

CHECK = s8("<*>Checkpoint<*>")
SAMPLES = [b"\x10DNA Tolvo VyrEx ", b""]

def v4(edits):
    s = b"TolvoProjectFile" + b"4.00.01         " + bytes(1024)
    s += struct.pack("<iiiiBBBBH", len(SAMPLES), 2, 0, 25, 0, 0, 1, 1, 0)
    s += struct.pack("<14i", *range(14)) + struct.pack("<ii", 0, edits)
    s += struct.pack("<12i", 60, 16, 20, 10, -9, -20, 18, 65, 20, 50, 50, 70)
    s += struct.pack("<BBBBiBB", 0, 0, 0, 1, 200, 0, 0) + bytes(1024)
    s += s8("\r\n#EditMX") + (bytes(3) + b"AC\x01" * edits if edits else b"")
    s += s8("\r\n#Invalid") + s8("/x/a.ab1") + s8("")
    s += s8("\r\n#Contig") + s8("") + s8(".FASTA") + s8("\r\n#Reference") + s8("")
    s += s8("\r\n#Log") + s8("#3#log line") + CHECK
    return s + b"".join(s8(x) for x in SAMPLES)

def v3():
    short16 = lambda t: bytes([16]) + t.ljust(16, b" ")
    h = (short16(b"TolvoProjectFile") + short16(b"3.00.21") + struct.pack("<i", 1)).ljust(1062, b"\0")
    rec = bytearray(1179)
    struct.pack_into("<iiii", rec, 0, 1, 1, 0, 25)
    s = struct.pack("<i", 0) + h + bytes(rec) + b"\0AC"
    s += s8("u") + s8("") + s8("") + s8("") + s8("") + s8(".fas") + s8("") + s8("") + s8("#3#old") + s8("")
    return s + CHECK + s8(b"ab")

for name, data in {"seed_v4.TolvoProj": v4(0), "seed_v4_edits.TolvoProj": v4(2), "seed_v3.TolvoProj": v3()}.items():
    with open(os.path.join(out, name), "wb") as f:
        f.write(data)
PY
