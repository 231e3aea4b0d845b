#!/usr/bin/env python3
"""Characters wrong on the pages make_pages.py wrote, read by a command.

usage: score_pages.py PAGEDIR COMMAND...

Each PAGEDIR/NAME.png is read by COMMAND NAME.png (its standard output the
text); the text and the page's NAME.txt are compared with runs of white
space as one space: wrong = the edit distance (insertions, deletions and
substitutions, case and punctuation counted), over the characters of the
true text. Prints one line per page and the share per kind of page.
"""
import os
import re
import subprocess
import sys
from collections import defaultdict

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "layout"))
from score_pages import distance  # noqa: E402  the layout pages' own count


def normal(text):
    return re.sub(r"\s+", " ", text).strip()


def main():
    folder, command = sys.argv[1], sys.argv[2:]
    kinds = defaultdict(lambda: [0, 0])
    for name in sorted(os.listdir(folder)):
        if not name.endswith(".png"):
            continue
        truth = normal(open(os.path.join(folder, name[:-4] + ".txt")).read())
        read = subprocess.run(command + [os.path.join(folder, name)], capture_output=True, text=True).stdout
        wrong = distance(normal(read), truth)
        kind = next(k for k in ("caps-only", "capitals", "mixed", "italic") if k in name)
        kinds[kind][0] += wrong
        kinds[kind][1] += len(truth)
        print("%-40s %5d of %5d  %6.2f %%" % (name, wrong, len(truth), 100.0 * wrong / len(truth)))
    for kind, (wrong, total) in sorted(kinds.items()):
        print("%-10s %6d of %6d characters wrong: %.2f %%" % (kind, wrong, total, 100.0 * wrong / total))


if __name__ == "__main__":
    main()
