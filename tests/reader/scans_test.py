#!/usr/bin/env python3
"""Scans and photos as a user brings them, read with the default options:
pages typeset by groff and made into a blurred scan, a photo with light
falling off, a shadow and the table beyond the page, and a blurred line of
letter pairs that touch (bench/scans/make_scans.py --fixtures, fixed seeds);
and a grey scan whose Z's hairline diagonals break at the threshold unless
the strokes are mended (tests/data/scans/README.md).

usage: scans_test.py ZERDALI_READ TEMPLATE_DIR SCANS_DIR
"""
import json
import os
import subprocess
import sys

from text_distance import distance


# page: (letters wrong at most, cuts into two at least). What stays hard:
# in the blurred scan, RTZ of QUARTZ touch where T's bar reaches over R and
# Z, which no column cut parts (3 letters); of the pairs, the blurred O of
# FO may read as Q.
PAGES = {
    "blurred-scan": (3, 1),
    "gradient-shadow": (0, 0),
    "joined-pairs": (1, 3),
    "thin-serifs": (0, 0),
}


def main():
    reader, templates, folder = sys.argv[1:4]
    failures = []
    for name, (most_wrong, least_cuts) in PAGES.items():
        page = os.path.join(folder, name + ".jpg")
        truth = open(os.path.join(folder, name + ".source.txt")).read().split("\n")
        truth = [" ".join(line.split()) for line in truth if line.strip()]
        done = subprocess.run([reader, "--templates", templates, "--json", page], capture_output=True, text=True)
        if done.returncode != 0:
            failures.append("%s: status %d, %s" % (name, done.returncode, done.stderr.strip()))
            continue
        read = json.loads(done.stdout)
        lines = read["text"].split("\n")
        wrong = distance("".join(truth).replace(" ", ""), read["text"].replace("\n", "").replace(" ", ""))
        pairs = [cut for cut in read["cuts"] if len(cut["parts"]) == 2]
        # The page's shadowed edge and what lies beyond it are no text: one
        # line read per line typeset, and no mark read outside them.
        if len(lines) != len(truth):
            failures.append("%s: %d lines read for %d: %r" % (name, len(lines), len(truth), read["text"]))
        if most_wrong == 0 and lines != truth:
            failures.append("%s: read %r" % (name, read["text"]))
        if wrong > most_wrong:
            failures.append("%s: %d letters wrong (at most %d): %r" % (name, wrong, most_wrong, read["text"]))
        if len(pairs) < least_cuts:
            failures.append("%s: %d marks cut in two (at least %d)" % (name, len(pairs), least_cuts))
    for failure in failures:
        print("FAIL: " + failure)
    print("%d pages, %d failed" % (len(PAGES), len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
