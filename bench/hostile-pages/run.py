#!/usr/bin/env python3
"""Seconds and peak memory of zerdali-read on the pathological pages of
make_pages.py, each kind at a ladder of sides: whole runs in fresh
processes (/usr/bin/time), interleaved, the median of --repeat runs, the
status and first line of stderr. The ratio between sides shows a kind's
order of growth; a page killed at --timeout seconds is shown as such.

usage: run.py READER [--kinds vlines,dots,...] [--sides 500,1000,2000]
              [--repeat N] [--timeout S] [-- READER-OPTIONS...]
"""
import argparse
import os
import statistics
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import make_pages  # noqa: E402


def timed(reader, page, extra, timeout):
    """(seconds, peak MiB, status, first line of stderr) of one fresh run."""
    with tempfile.NamedTemporaryFile("r") as times:
        try:
            done = subprocess.run(["/usr/bin/time", "-f", "%e %M", "-o", times.name, reader, *extra, page],
                                  stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, timeout=timeout)
        except subprocess.TimeoutExpired:
            return float(timeout), 0.0, "timeout", ""
        seconds, kib = times.read().split()[-2:]
    err = done.stderr.decode(errors="replace").split("\n")[0]
    return float(seconds), int(kib) / 1024, done.returncode, err


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("reader")
    parser.add_argument("--kinds", default="vlines,hlines,dots,dashes,noise10,noise30,checker,black")
    parser.add_argument("--sides", default="500,1000,2000")
    parser.add_argument("--repeat", type=int, default=1)
    parser.add_argument("--timeout", type=float, default=120)
    options, extra = parser.parse_known_args()
    options.extra = [word for word in extra if word != "--"]
    sides = [int(s) for s in options.sides.split(",")]
    with tempfile.TemporaryDirectory() as scratch:
        for kind in options.kinds.split(","):
            for side in sides:
                path = os.path.join(scratch, f"{kind}{side}.pbm")
                make_pages.write_pbm(make_pages.page(kind, side), path)
                runs = [timed(options.reader, path, options.extra, options.timeout) for _ in range(options.repeat)]
                seconds = statistics.median(r[0] for r in runs)
                mib = max(r[1] for r in runs)
                status, err = runs[0][2], runs[0][3]
                print(f"{kind:8} {side:>6}: {seconds:8.2f} s {mib:8.0f} MiB status {status} {err[:150]}", flush=True)
                os.remove(path)


if __name__ == "__main__":
    main()
