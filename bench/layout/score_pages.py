#!/usr/bin/env python3
"""Characters wrong on the pages make_pages.py wrote, as a user's run of
zerdali-read gives them: with spaces counted (the edit distance between the
texts with each run of white space as one space) and letters only.

usage: score_pages.py FOLDER ZERDALI_READ [READER OPTIONS...]
"""
import glob
import os
import subprocess
import sys


def distance(a, b):
    previous = list(range(len(b) + 1))
    for i, x in enumerate(a, 1):
        current = [i]
        for j, y in enumerate(b, 1):
            current.append(min(previous[j] + 1, current[j - 1] + 1, previous[j - 1] + (x != y)))
        previous = current
    return previous[-1]


def main():
    folder, reader, *options = sys.argv[1:]
    for source in sorted(glob.glob(os.path.join(folder, "*.source.txt"))):
        stem = source[: -len(".source.txt")]
        page = next((stem + ext for ext in (".bmp", ".png", ".jpg") if os.path.exists(stem + ext)), None)
        if page is None:
            continue
        done = subprocess.run([reader, *options, page], capture_output=True, text=True)
        truth = " ".join(open(source).read().split())
        read = " ".join(done.stdout.split())
        wrong = distance(truth, read)
        letters = truth.replace(" ", "")
        wrong_letters = distance(letters, read.replace(" ", ""))
        note = done.stderr.strip().splitlines()[0] if done.returncode else ""
        print("%-16s %5d/%5d with spaces (%6.2f %%)  %5d/%5d letters (%6.2f %%)  %s" % (
            os.path.basename(stem), wrong, len(truth), 100.0 * wrong / len(truth), wrong_letters, len(letters),
            100.0 * wrong_letters / len(letters), note))


if __name__ == "__main__":
    main()
