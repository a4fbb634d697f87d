#!/usr/bin/python3
"""assembly_bench.py: times TolvoConsole on simulated read folders, beside MIRA.

  assembly_bench.py --console PATH --reads DIR [--runs N] [--mira] [--label TEXT]

DIR is a folder written by read_simulator (scf/, reads.fastq, reference.fasta). Each run
starts each program as its own process, ours and MIRA alternating, the one that starts
changing from run to run (ours first in odd runs, MIRA first in even ones), and takes its
wall time, CPU time and peak resident memory (from wait4). It prints the CPU model and the
load average before and after, every run, the minimum and median of each program, the
minimum and median of the paired ratio MIRA/ours, and how well each program's contigs
match the reference (bench/contig_identity_windows.py: contig_identity.py's measure,
in pieces for long contigs)."""
import argparse
import json
import os
import shutil
import statistics
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
IDENTITY = os.path.join(HERE, "contig_identity_windows.py")

MANIFEST = """project = mb
job = genome,denovo,accurate
parameters = -GE:not={threads}
readgroup = sim
technology = sanger
data = {fastq}
"""


def timed(cmd, cwd, log, env=None):
    """Runs cmd; returns (exit code, wall seconds, peak RSS in MiB, CPU seconds)."""
    with open(log, "wb") as out:
        start = time.perf_counter()
        p = subprocess.Popen(cmd, cwd=cwd, stdout=out, stderr=subprocess.STDOUT, env=env)
        _, status, usage = os.wait4(p.pid, 0)
        wall = time.perf_counter() - start
    p.returncode = os.waitstatus_to_exitcode(status)
    return p.returncode, wall, usage.ru_maxrss / 1024.0, usage.ru_utime + usage.ru_stime


def machine():
    model = "?"
    with open("/proc/cpuinfo") as f:
        for line in f:
            if line.startswith("model name"):
                model = line.split(":", 1)[1].strip()
                break
    return "%s, %d CPUs" % (model, os.cpu_count())


def load():
    return "load average %.2f %.2f %.2f" % os.getloadavg()


def run_ours(console, reads, work, threads):
    out = os.path.join(work, "ours")
    shutil.rmtree(out, ignore_errors=True)
    os.makedirs(out)
    cmd = [console, "--InputFolder=" + os.path.join(reads, "scf"), "--OutputFolder=" + out]
    env = dict(os.environ, TOLVO_THREADS=str(threads))
    rc, wall, rss, cpu = timed(cmd, out, os.path.join(work, "ours.log"), env)
    return rc, wall, rss, [os.path.join(out, f) for f in sorted(os.listdir(out)) if f.upper().endswith(".FASTA")], cpu


def run_mira(reads, work, threads):
    out = os.path.join(work, "mira")
    shutil.rmtree(out, ignore_errors=True)
    os.makedirs(out)
    with open(os.path.join(out, "manifest.conf"), "w") as f:
        f.write(MANIFEST.format(threads=threads, fastq=os.path.join(reads, "reads.fastq")))
    rc, wall, rss, cpu = timed(["mira", "manifest.conf"], out, os.path.join(work, "mira.log"))
    return rc, wall, rss, [os.path.join(out, "mb_assembly", "mb_d_results", "mb_out.unpadded.fasta")], cpu


def identities(reference, files):
    files = [f for f in files if os.path.exists(f)]
    if not files:
        return []
    text = subprocess.run([sys.executable, IDENTITY, "--json", reference] + files,
                          check=True, capture_output=True, text=True).stdout
    return [json.loads(line) for line in text.splitlines()]


def summary(name, rows):
    walls = [r[1] for r in rows]
    rss = [r[2] for r in rows]
    cpus = [r[4] for r in rows]
    print("%-5s wall min %.3f s, median %.3f s; CPU min %.2f s, median %.2f s; peak memory min %.1f MiB, max %.1f MiB" % (
        name, min(walls), statistics.median(walls), min(cpus), statistics.median(cpus), min(rss), max(rss)))


def show_contigs(name, ids):
    if not ids:
        print("%-5s no contig" % name)
        return
    ids.sort(key=lambda r: -r["length"])
    covered = sum(r["ref_end"] - r["ref_start"] for r in ids)
    print("%-5s %d contig(s); largest %d bases, identity %.4f %% over reference %d-%d; all contigs span %d reference bases"
          % (name, len(ids), ids[0]["length"], ids[0]["identity"], ids[0]["ref_start"], ids[0]["ref_end"], covered))


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--console", required=True)
    ap.add_argument("--reads", required=True)
    ap.add_argument("--runs", type=int, default=5)
    ap.add_argument("--mira", action="store_true")
    ap.add_argument("--threads", type=int, default=os.cpu_count())
    ap.add_argument("--label", default="")
    a = ap.parse_args()
    reads = os.path.abspath(a.reads)
    work = os.path.join(reads, "bench_work")
    os.makedirs(work, exist_ok=True)
    print("== %s: %s, %d run(s), %d thread(s)%s" % (a.label, reads, a.runs, a.threads, ", beside MIRA" if a.mira else ""))
    print("   %s; %s" % (machine(), load()), flush=True)
    ours, mira = [], []
    for i in range(a.runs):
        mira_first = a.mira and i % 2 == 1
        if mira_first:
            mira.append(run_mira(reads, work, a.threads))
        ours.append(run_ours(a.console, reads, work, a.threads))
        if a.mira and not mira_first:
            mira.append(run_mira(reads, work, a.threads))
        line = "run %d: ours rc %d %.3f s (CPU %.2f s) %.1f MiB" % (i + 1, ours[-1][0], ours[-1][1], ours[-1][4], ours[-1][2])
        if a.mira:
            line += " | MIRA rc %d %.3f s %.1f MiB | ratio %.1f%s" % (
                mira[-1][0], mira[-1][1], mira[-1][2], mira[-1][1] / ours[-1][1], " (MIRA first)" if mira_first else "")
        print(line, flush=True)
    print("   after the runs: %s" % load())
    summary("ours", ours)
    reference = os.path.join(reads, "reference.fasta")
    show_contigs("ours", identities(reference, ours[-1][3]))
    if a.mira:
        summary("MIRA", mira)
        ratios = [m[1] / o[1] for o, m in zip(ours, mira)]
        print("wall ratio MIRA/ours: min %.1f, median %.1f" % (min(ratios), statistics.median(ratios)))
        show_contigs("MIRA", identities(reference, mira[-1][3]))


if __name__ == "__main__":
    main()
