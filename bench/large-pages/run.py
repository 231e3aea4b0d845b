#!/usr/bin/env python3
"""Peak memory and time of zerdali-read on a 10000 x 10000 page of each
format, and the time of a multi-page TIFF against its page count: whole
runs as a user starts them (fresh processes, /usr/bin/time), medians of
--repeat runs, optionally beside a baseline reader in the same run. One
page is written and read at a time, so the machine holds one at a time.

usage: run.py WRITER READER TEMPLATES [--baseline READER] [--repeat N]
              [--kinds pgm,png8,...] [--pages 250,1000,2000,10000]
WRITER: the zerdali-large-page program (bench/large-pages.cmake).
"""
import argparse
import os
import statistics
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.join(SOURCE, "tests", "imaging"))
import hostile_files_test as pages  # the TIFF writer  # noqa: E402

KINDS = {"pgm": "pgm", "pbm": "pbm", "png8": "png", "pngrgb": "png", "g4": "tif", "tifgrey": "tif",
         "tifrgb": "tif", "jpg": "jpg", "jpgprog": "jpg", "jpggrey": "jpg", "gif": "gif", "webp": "webp",
         "jp2": "jp2", "bmp24": "bmp", "bmp1": "bmp", "g4blank": "tif", "webpblank": "webp"}
PIXELS = 10000 * 10000


def timed(reader, templates, *args):
    """(seconds, peak KiB, status, first line of stderr) of one fresh run."""
    with tempfile.NamedTemporaryFile("r") as times:
        done = subprocess.run(["/usr/bin/time", "-f", "%e %M", "-o", times.name, reader, "--templates", templates,
                               *args], stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        seconds, kib = times.read().split()[-2:]
    return float(seconds), int(kib), done.returncode, done.stderr.decode(errors="replace").split("\n")[0]


def measure(readers, templates, repeat, *args):
    row = {}
    for name, reader in readers:
        runs = [timed(reader, templates, *args) for _ in range(repeat)]
        row[name] = (statistics.median(r[0] for r in runs), max(r[1] for r in runs), runs[0][2], runs[0][3])
    return row


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("writer")
    parser.add_argument("reader")
    parser.add_argument("templates")
    parser.add_argument("--baseline")
    parser.add_argument("--repeat", type=int, default=3)
    parser.add_argument("--kinds", default=",".join(KINDS))
    parser.add_argument("--pages", default="250,1000,2000,10000")
    options = parser.parse_args()
    readers = [("reader", options.reader)] + ([("baseline", options.baseline)] if options.baseline else [])
    with tempfile.TemporaryDirectory() as scratch:
        print("page 10000 x 10000: seconds (median), peak MiB, bytes a pixel, status" +
              (" | baseline" if options.baseline else ""))
        for kind in options.kinds.split(","):
            path = os.path.join(scratch, kind + "." + KINDS[kind])
            subprocess.run([options.writer, kind, path], check=True)
            size = os.path.getsize(path)
            row = measure(readers, options.templates, options.repeat, path)
            cells = [f"{s:.2f} s {kib / 1024:.0f} MiB {kib * 1024 / PIXELS:.2f} B/px st {st}" + (f" ({err})" if st else "")
                     for s, kib, st, err in row.values()]
            print(f"{kind:10} {size:>10} bytes: " + " | ".join(cells))
            os.remove(path)
        width, height, rows = pages.bilevel(os.path.join(SOURCE, "samples", "word.bmp"))
        print("TIFF pages: seconds (median), ms a page" + (" | baseline" if options.baseline else ""))
        for count in [int(n) for n in options.pages.split(",")]:
            path = os.path.join(scratch, f"pages{count}.tif")
            open(path, "wb").write(pages.tiff(width, height, rows, pages=count))
            # Above the default cap only: a baseline may not know the option.
            cap = ["--max-pages", str(count)] if count > 10000 else []
            row = measure(readers, options.templates, options.repeat, *cap, path)
            print(f"{count:>6} pages: " + " | ".join(f"{s:.2f} s {1000 * s / count:.3f} ms/page st {st}"
                                                    for s, kib, st, err in row.values()))
            os.remove(path)
    return 0


if __name__ == "__main__":
    sys.exit(main())
