#!/usr/bin/env python3
"""Pages a user might bring, read by zerdali-read: running capitals in a face
drawn by ImageMagick (not the model builder's renderer), clean, as a grey
scan (blurred, grey ink on grey paper, noise) and as a skewed noisy scan
(turned 2 degrees), each with its own fixed noise. Prints the letters wrong
per face and kind of page, for docs/accuracy.md: a letter read wrong or as
~ counts, a speck read as ~ does not (the page stage drops specks).

usage: page_trials.py ZERDALI_READ TEMPLATE_DIR MODEL FONT... [-- READER_FLAGS...]
"""
import os
import random
import subprocess
import sys
import tempfile

WORDS_PER_LINE = 6
LINES = 10


def text_of(seed):
    rng = random.Random(seed)
    lines = []
    for _ in range(LINES):
        words = ["".join(rng.choice("ABCDEFGHIJKLMNOPQRSTUVWXYZ") for _ in range(rng.randint(2, 7)))
                 for _ in range(WORDS_PER_LINE)]
        lines.append(" ".join(words))
    return "\n".join(lines)


def edit_distance(a, b):
    row = list(range(len(b) + 1))
    for i in range(1, len(a) + 1):
        diagonal, row[0] = row[0], i
        for j in range(1, len(b) + 1):
            above = row[j]
            row[j] = min(row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] != b[j - 1]))
            diagonal = above
    return row[len(b)]


def letters(text):
    return "".join(c for c in text if not c.isspace())


def wrong(read, truth):
    read, truth = letters(read).replace("~", ""), letters(truth)
    if len(read) == len(truth):
        return sum(x != y for x, y in zip(read, truth))
    return edit_distance(read, truth)


def draw(font, text, path, kind, size):
    # Letters kept apart: touching marks are the page stage's, not these pages'.
    base = ["convert", "-seed", str(size), "-size", "2200x%d" % (LINES * size * 2 + 80), "xc:white", "-font", font,
            "-pointsize", str(size), "-kerning", str(size // 8), "-interline-spacing", str(size // 2),
            "-fill", "black", "-annotate", "+40+%d" % (size + 20), text]
    if kind == "clean":
        finish = ["-threshold", "50%", "-type", "bilevel"]
    elif kind == "grey":
        finish = ["-blur", "0x0.8", "+level", "25%,85%", "-attenuate", "0.3", "+noise", "Gaussian", "-colorspace", "Gray"]
    else:
        finish = ["-background", "white", "-rotate", "2", "-blur", "0x0.6", "-attenuate", "0.3", "+noise", "Gaussian",
                  "-colorspace", "Gray"]
    subprocess.run(base + finish + ["BMP3:" + path], check=True)


def main():
    args = sys.argv[1:]
    flags = []
    if "--" in args:
        flags = args[args.index("--") + 1:]
        args = args[:args.index("--")]
    reader, templates, model, fonts = args[0], args[1], args[2], args[3:]
    with tempfile.TemporaryDirectory() as folder:
        for font in fonts:
            cells = []
            for kind in ("clean", "grey", "skewed"):
                total = bad = 0
                for seed, size in ((1, 36), (2, 48)):
                    text = text_of(seed)
                    path = os.path.join(folder, "page.bmp")
                    draw(font, text, path, kind, size)
                    done = subprocess.run([reader, "--templates", templates, "--model", model, *flags, path],
                                          capture_output=True, text=True)
                    total += len(letters(text))
                    bad += wrong(done.stdout, text)
                cells.append("%s %d of %d (%.1f %%)" % (kind, bad, total, 100.0 * bad / total))
            print("| %s | %s |" % (os.path.basename(font), " | ".join(cells)))


if __name__ == "__main__":
    sys.exit(main())
