#!/usr/bin/env python3
"""Whole runs of zerdali-read beside the peers a user would pick instead
(Tesseract, one thread; ocrad, whose reading alone is timed on a PNM made
beforehand), as a user starts them: fresh processes, interleaved rounds,
medians. Optionally a second zerdali-read (--baseline) in the same rounds,
and instruction counts under callgrind (--instructions), which hold on a
loaded machine where times do not.

usage: peer_runs.py --reader ZERDALI_READ --pages DIR [--baseline READER]
                    [--rounds N] [--instructions] [--only NAME,...]

DIR holds the pages as make_peer_pages.py writes them: NAME.EXT, and for
ocrad NAME.pnm beside each. Prints one Markdown table: per page the median
wall and CPU seconds and peak memory of each program, and the ratios
peer / zerdali.
"""
import argparse
import os
import re
import statistics
import subprocess
import sys
import time

PAGE_EXTENSIONS = (".png", ".bmp", ".tif", ".jpg", ".pgm")


def run_once(command, env=None):
    """(wall s, cpu s, peak MiB, status) of one fresh run, output discarded."""
    start = time.perf_counter()
    process = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=env)
    _, status, usage = os.wait4(process.pid, 0)
    wall = time.perf_counter() - start
    return wall, usage.ru_utime + usage.ru_stime, usage.ru_maxrss / 1024.0, os.waitstatus_to_exitcode(status)


def instructions(command, env=None):
    """Instructions executed by one run under callgrind, or None."""
    done = subprocess.run(["valgrind", "--tool=callgrind", "--callgrind-out-file=/dev/null", *command],
                          stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, env=env)
    found = re.search(r"Collected : (\d+)", done.stderr.decode(errors="replace"))
    return int(found.group(1)) if found else None


def programs_for(page, args):
    """name -> (command, environment) for one page."""
    one_thread = dict(os.environ, OMP_THREAD_LIMIT="1")
    programs = {"zerdali": ([args.reader, page], None)}
    if args.baseline:
        programs["baseline"] = ([args.baseline, page], None)
    programs["tesseract"] = (["tesseract", page, "stdout"], one_thread)
    pnm = os.path.splitext(page)[0] + ".pnm"
    if os.path.exists(pnm):
        programs["ocrad"] = (["ocrad", pnm], None)
    return programs


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--reader", required=True)
    parser.add_argument("--baseline")
    parser.add_argument("--pages", required=True)
    parser.add_argument("--rounds", type=int, default=7)
    parser.add_argument("--instructions", action="store_true")
    parser.add_argument("--only", default="")
    args = parser.parse_args()

    only = set(filter(None, args.only.split(",")))
    pages = sorted(os.path.join(args.pages, name) for name in os.listdir(args.pages)
                   if name.endswith(PAGE_EXTENSIONS) and (not only or os.path.splitext(name)[0] in only))
    if not pages:
        sys.exit(f"{args.pages}: no pages")

    samples = {page: {} for page in pages}
    for _ in range(args.rounds):
        for page in pages:
            for name, (command, env) in programs_for(page, args).items():
                samples[page].setdefault(name, []).append(run_once(command, env))

    names = list(programs_for(pages[0], args))
    header = ["page"] + [f"{name} wall/cpu/MiB" for name in names] + [f"{name}/zerdali wall" for name in names[1:]]
    if args.instructions:
        header += [f"{name} Mi instr" for name in names]
    print("| " + " | ".join(header) + " |")
    print("|" + "---|" * len(header))
    for page in pages:
        runs = samples[page]
        medians = {name: [statistics.median(r[i] for r in runs[name]) for i in range(3)] for name in runs}
        failed = [name for name in runs if any(r[3] != 0 for r in runs[name])]
        row = [os.path.basename(page) + (f" (status != 0: {', '.join(failed)})" if failed else "")]
        row += ["%.3f / %.3f / %.0f" % tuple(medians[n]) if n in medians else "-" for n in names]
        row += ["%.2f" % (medians[n][0] / medians["zerdali"][0]) if n in medians else "-" for n in names[1:]]
        if args.instructions:
            for name in names:
                if name in runs:
                    command, env = programs_for(page, args)[name]
                    count = instructions(command, env)
                    row.append("%.1f" % (count / 1e6) if count else "?")
                else:
                    row.append("-")
        print("| " + " | ".join(row) + " |", flush=True)


if __name__ == "__main__":
    main()
