#!/usr/bin/env python3
"""Laid-out pages read in the order a person reads them: columns left to
right between a title and a footer, a table row by row, the same page
turned, skewed or light on dark; and word gaps on monospaced and narrow
faces. Characters wrong are the edit distance between the texts with each
run of white space as one space.

usage: laid_out_pages_test.py ZERDALI_READ PAGES_DIR CONVERT
"""
import json
import os
import subprocess
import sys
import tempfile

from hocr_check import hocr_problems
from text_distance import distance

# name, page, ImageMagick effect (None: the page as committed), the
# characters wrong allowed (per cent, with spaces), the orientation the
# JSON gives (degrees the page lay turned clockwise).
PAGES = [
    ("two columns", "two-columns", None, 1.0, 0),
    ("three columns", "three-columns", None, 1.0, 0),
    ("title, two columns, footer", "title-columns-footer", None, 1.0, 0),
    ("ruled table row by row", "table-ruled", None, 1.0, 0),
    ("plain table row by row", "table-plain", None, 1.0, 0),
    ("two columns, white on black", "two-columns", ["-negate"], 1.0, 0),
    ("title, columns, footer, light grey on dark grey", "title-columns-footer",
     ["-negate", "+level", "20%,80%", "-type", "Grayscale"], 1.0, 0),
    ("title white on a black band over dark-on-light columns", "title-columns-footer",
     ["-region", "1000x70+137+65", "-negate"], 1.0, 0),
    ("mixed-case prose", "prose", None, 1.0, 0),
    # Lower case turned half round still reads as letters (u for n): the
    # lines' ascenders and descenders tell.
    ("mixed-case prose upside down", "prose", ["-rotate", "180"], 1.0, 180),
    ("two columns turned a quarter clockwise", "two-columns", ["-rotate", "90"], 1.0, 90),
    ("title, columns, footer upside down", "title-columns-footer", ["-rotate", "180"], 1.0, 180),
    ("three columns turned a quarter counter-clockwise", "three-columns", ["-rotate", "270"], 1.0, 270),
    ("two columns turned a quarter and 8 degrees more", "two-columns",
     ["-background", "white", "-rotate", "98"], 1.0, 90),
    ("two columns skewed 12 degrees", "two-columns", ["-background", "white", "-rotate", "12"], 1.0, 0),
    ("title, columns, footer skewed -12 degrees", "title-columns-footer",
     ["-background", "white", "-rotate", "-12"], 1.0, 0),
]

# Pages set as one block; every other page reads as two blocks or more.
ONE_BLOCK_PAGES = {"prose"}

# Faces whose letters' side bearings vary: spaces may add at most this
# many points to the letters' own error.
WORD_GAP_FACES = ["mono", "narrow"]
MAX_SPACE_POINTS = 0.3


def read(reader, page, *options):
    done = subprocess.run([reader, *options, page], capture_output=True, text=True)
    return done.returncode, done.stdout, done.stderr


def main():
    reader, pages, convert = sys.argv[1:4]
    failures = []
    with tempfile.TemporaryDirectory() as scratch:
        for name, stem, effect, allowed, orientation in PAGES:
            page = os.path.join(pages, stem + ".png")
            if effect:
                made = os.path.join(scratch, stem + "-" + "".join(c for c in " ".join(effect) if c.isalnum()) + ".png")
                subprocess.run([convert, page, *effect, made], check=True)
                page = made
            truth = " ".join(open(os.path.join(pages, stem + ".source.txt")).read().split())
            status, text, err = read(reader, page)
            wrong = distance(truth, " ".join(text.split()))
            if status != 0 or wrong > allowed / 100 * len(truth):
                failures.append(f"{name}: status {status}, {wrong} of {len(truth)} wrong {err.strip()}\n{text}")
            # Blocks are paragraphs of the text, and their lines stay inside them.
            blocks_in_text = [b for b in text.strip("\n").split("\n\n") if b.strip()]
            status, out, err = read(reader, page, "--json")
            result = json.loads(out)
            if result["orientation"] != orientation:
                failures.append(f"{name}: orientation {result['orientation']}, not {orientation}")
            if len(result["blocks"]) != len(blocks_in_text) or (len(result["blocks"]) < 2 and stem not in ONE_BLOCK_PAGES):
                failures.append(f"{name}: {len(result['blocks'])} blocks in JSON, {len(blocks_in_text)} in the text")
            for block in result["blocks"]:
                b = block["box"]
                for line in block["lines"]:
                    l = line["box"]
                    if not (b[0] <= l[0] and b[1] <= l[1] and l[2] <= b[2] and l[3] <= b[3]):
                        failures.append(f"{name}: line {l} outside its block {b}")
            status, out, err = read(reader, page, "--hocr")
            problems = hocr_problems(out.encode())
            if problems or out.count('class="ocr_carea"') != len(result["blocks"]):
                failures.append(f"{name}: hOCR {problems[:3]}, {out.count('ocr_carea')} areas")
    for face in WORD_GAP_FACES:
        truth = " ".join(open(os.path.join(pages, face + ".source.txt")).read().split())
        status, text, err = read(reader, os.path.join(pages, face + ".png"))
        text = " ".join(text.split())
        with_spaces = 100.0 * distance(truth, text) / len(truth)
        letters = truth.replace(" ", "")
        letters_only = 100.0 * distance(letters, text.replace(" ", "")) / len(letters)
        if status != 0 or with_spaces > letters_only + MAX_SPACE_POINTS:
            failures.append(f"{face}: {with_spaces:.2f} % wrong with spaces, {letters_only:.2f} % letters alone")
    for failure in failures:
        print("FAIL", failure)
    checks = 3 * len(PAGES) + len(WORD_GAP_FACES)
    print(f"{checks - len(failures)} passed, {len(failures)} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
