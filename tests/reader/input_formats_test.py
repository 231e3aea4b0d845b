#!/usr/bin/env python3
"""zerdali-read on pages in every input format and on grey, dark, crooked,
unevenly lit and large pages, each against its pure black-and-white twin.
The pages are drawn here with ImageMagick (text in Liberation Sans); a twin
is the same drawing cut at half grey, so both hold the same letter shapes.
Each page is drawn once and read both ways: the exact reading against its
twin, the default one (--one-line: a page's text on one line) against its
twin and against the text drawn.

usage: input_formats_test.py ZERDALI_READ TEMPLATE_DIR SAMPLES_DIR FONT
"""
import json
import math
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import zlib

from hocr_check import hocr_problems

TEXT = "THE QUICK BROWN FOX JUMPS\\nOVER THE LAZY DOG PACK MY\\nBOX WITH FIVE DOZEN LIQUOR"
# The drawn text as the default reading gives a page on one line.
DRAWN = " ".join(TEXT.replace("\\n", " ").split())
READINGS = ("exact", "refined")
# Turning a page resamples its letters: a letter near the classifier's
# confused pairs (O/G, Q/D) can tip over. This many in a hundred may differ
# from the twin's; the note to each run gives the count.
MOST_LETTERS_DIFFERING = 10
failures = []


def letters_differing(text, twin):
    """Letters that differ, or None when the two do not line up letter for letter."""
    if len(text) != len(twin) or [i for i, c in enumerate(text) if c == " "] != [i for i, c in enumerate(twin) if c == " "]:
        return None
    return sum(1 for a, b in zip(text, twin) if a != b)


def check_letters(what, text, twin, of="the twin's"):
    differing = letters_differing(text, twin)
    letters = len(twin.replace(" ", ""))
    print(f"{what}: {differing} of {letters} letters differ from {of}")
    check(differing is not None and differing * 100 <= MOST_LETTERS_DIFFERING * letters,
          f"{what}: {text!r}, twin {twin!r}")


def check(condition, message):
    if not condition:
        failures.append(message)
        print("FAIL:", message)


def run(reader, *args, reading="exact"):
    one_line = ["--one-line"] if reading != "exact" else []
    done = subprocess.run([reader, "--reading=" + reading, *one_line, *args], capture_output=True)
    return done.returncode, done.stdout.decode(), done.stderr.decode("utf-8", "replace")


def convert(*args):
    subprocess.run(["convert", *args], check=True)


def draw(path, font, size, ink, paper, point=64, at="+100+150", extra=()):
    """Text drawn anti-aliased, then extra ImageMagick steps, into path."""
    convert("-size", size, "xc:" + paper, "-font", font, "-pointsize", str(point), "-fill", ink,
            "-annotate", at, TEXT, *extra, path)


def twin_of(grey, path):
    convert(grey, "-colorspace", "gray", "-threshold", "50%", "-type", "bilevel", "BMP3:" + path)


def formats(reader, templates, samples, scratch):
    """The same page in every format and depth: the same text as the BMP."""
    page = os.path.join(samples, "paragraph.bmp")
    variants = {
        "1bit.png": ["-type", "bilevel"], "grey.png": ["-type", "grayscale"],
        "rgb.png": ["-type", "truecolor", "PNG24:"], "rgba.png": ["-type", "truecoloralpha", "PNG32:"],
        "g4.tif": ["-type", "bilevel", "-compress", "group4"], "grey.tif": ["-type", "grayscale"],
        "rgb.tif": ["-type", "truecolor", "-compress", "lzw"], "q75.jpg": ["-quality", "75"],
        "grey75.jpg": ["-colorspace", "gray", "-quality", "75"], "p.pbm": [], "p.pgm": [], "p.ppm": [],
        "p.gif": [], "p.webp": ["-define", "webp:lossless=true"], "p.jp2": [],
    }
    files = []
    for name, args in variants.items():
        path = os.path.join(scratch, name)
        prefix = next((a for a in args if a.endswith(":")), "")
        convert(page, *[a for a in args if not a.endswith(":")], prefix + path)
        files.append(path)
    multi = os.path.join(scratch, "three.tif")
    convert(page, os.path.join(scratch, "grey.png"), os.path.join(scratch, "rgb.png"), multi)
    # A page with an alpha channel whose ink is opaque black on a clear
    # background: laid on white, not read as black everywhere.
    clear = os.path.join(scratch, "clear.png")
    convert(page, "-transparent", "white", "PNG32:" + clear)
    source = " ".join(open(os.path.join(samples, "paragraph.source.txt")).read().split()) + "\n"
    for reading in READINGS:
        _, expected, _ = run(reader, "--templates", templates, page, reading=reading)
        if reading != "exact":
            check(expected == source, f"default: the BMP reads {expected!r}, not its own text")
        status, out, err = run(reader, "--templates", templates, *files, multi, clear, reading=reading)
        check(status == 0 and err == "", f"formats, {reading}: status {status}, {err!r}")
        lines = out.splitlines(keepends=True)
        names = list(variants) + ["three.tif[1]", "three.tif[2]", "three.tif[3]", "clear.png"]
        check(len(lines) == len(names), f"formats, {reading}: {len(lines)} lines for {len(names)} pages")
        for name, line in zip(names, lines):
            check(line == expected, f"format {name}, {reading}: {line!r}, BMP reads {expected!r}")
        # In hOCR each page of the file is a page of the document, numbered in turn.
        status, out, err = run(reader, "--templates", templates, "--hocr", page, multi, reading=reading)
        problems = hocr_problems(out.encode())
        check(status == 0 and problems == [] and out.count('class="ocr_page"') == 4,
              f"hOCR of three.tif, {reading}: {problems}")


def bad_files(reader, templates, samples, scratch):
    """Cut short, wrong signature, a huge declared size: one line each, and
    the good file after them is still read."""
    page = os.path.join(samples, "word.bmp")
    made = {}
    for ext in ["png", "tif", "jpg", "gif", "webp", "jp2", "pgm"]:
        whole = os.path.join(scratch, "whole." + ext)
        convert(page, whole)
        data = open(whole, "rb").read()
        made["cut." + ext] = data[: len(data) // 3]
        made["magic." + ext] = b"X" + data[1:]
    # PNG header declaring 100000 x 100000, with a right CRC.
    ihdr = b"IHDR" + struct.pack(">IIBBBBB", 100000, 100000, 8, 0, 0, 0, 0)
    made["huge.png"] = (b"\x89PNG\r\n\x1a\n" + struct.pack(">I", 13) + ihdr +
                        struct.pack(">I", zlib.crc32(ihdr)))
    made["huge.pgm"] = b"P5\n100000 100000\n255\n" + b"\0" * 64
    made["huge.gif"] = b"GIF89a\xff\xff\xff\xff\x00\x00\x00" + b"\0" * 32
    files = []
    for name, data in made.items():
        path = os.path.join(scratch, name)
        open(path, "wb").write(data)
        files.append(path)
    for reading in READINGS:
        status, out, err = run(reader, "--templates", templates, *files, page, reading=reading)
        _, expected, _ = run(reader, "--templates", templates, page, reading=reading)
        check(status == 1, f"bad files, {reading}: status {status}")
        check(out == expected, f"bad files, {reading}: the good page after them reads {out!r}")
        errors = err.splitlines()
        check(len(errors) == len(files), f"bad files, {reading}: {len(errors)} lines for {len(files)} files: {err!r}")
        for path, line in zip(files, errors):
            check(line.startswith(path + ": "), f"bad file line {line!r}")
        for line in errors:
            if "huge" in line:
                check("over the reader's limit of 10000 x 10000" in line or "not a readable" in line,
                      f"huge page: {line!r}")


def grey_and_dark(reader, templates, font, scratch):
    """Anti-aliased grey ink on light grey reads as its twin; the same page
    light on dark reads as its twin too, found dark and inverted, with
    --invert as well; --no-invert refuses it."""
    grey = os.path.join(scratch, "aa.png")
    draw(grey, font, "1100x330", "#303030", "#d8d8d8", at="+30+80")
    twin = os.path.join(scratch, "aa-twin.bmp")
    twin_of(grey, twin)
    dark = os.path.join(scratch, "dark.png")
    convert(grey, "-negate", dark)
    for reading in READINGS:
        _, twin_text, _ = run(reader, "--templates", templates, twin, reading=reading)
        if reading != "exact":
            check(twin_text == DRAWN + "\n", f"default: the anti-aliased twin reads {twin_text!r}")
        status, out, err = run(reader, "--templates", templates, grey, dark, reading=reading)
        check(status == 0 and out == twin_text + twin_text,
              f"anti-aliased, then dark, {reading}: {status} {out!r} {err!r}, twin {twin_text!r}")
        status, out, err = run(reader, "--templates", templates, "--no-invert", dark, reading=reading)
        check(status == 1 and err == dark + ": light ink on a dark page: give --invert to read it\n",
              f"--no-invert, {reading}: {status} {err!r}")
        status, out, err = run(reader, "--templates", templates, "--invert", dark, reading=reading)
        check(status == 0 and out == twin_text, f"--invert, {reading}: {status} {out!r} {err!r}")
        # none reads the grey page as the window would: every non-white pixel ink.
        status, out, err = run(reader, "--templates", templates, "--binarize", "none", "--json", grey, reading=reading)
        check(status == 1 or json.loads(out)["text"] != twin_text.strip(), f"none reads grey as ink, {reading}")


def rotate(x, y, cx, cy, degrees):
    """(x, y) turned clockwise (y down) about (cx, cy)."""
    a = math.radians(degrees)
    dx, dy = x - cx, y - cy
    return cx + dx * math.cos(a) - dy * math.sin(a), cy + dx * math.sin(a) + dy * math.cos(a)


def scans(reader, templates, font, scratch):
    """Turned, unevenly lit, blurred, noisy JPEGs: the twin's letters, the
    angle within 0.2 degrees, each box where the twin's letter went."""
    for angle in [-3.0, -1.2, 1.0, 2.5]:
        clean = os.path.join(scratch, f"clean{angle}.png")
        draw(clean, font, "1300x500", "black", "white")
        twin = os.path.join(scratch, f"scan-twin{angle}.bmp")
        twin_of(clean, twin)
        scan = os.path.join(scratch, f"scan{angle}.jpg")
        # Light falls off by a quarter from left to right.
        convert(clean, "-background", "white", "-rotate", str(angle), "-gravity", "center", "-extent", "1300x500",
                "(", "-size", "500x1300", "gradient:white-#bfbfbf", "-rotate", "90", ")",
                "-compose", "multiply", "-composite", "-blur", "0x0.8", "-seed", "16", "-attenuate", "0.5", "+noise", "Gaussian",
                "-colorspace", "gray", "-quality", "80", scan)
        for reading in READINGS:
            _, twin_out, _ = run(reader, "--templates", templates, "--json", twin, reading=reading)
            status, out, err = run(reader, "--templates", templates, "--json", scan, reading=reading)
            check(status == 0, f"scan {angle}, {reading}: {status} {err!r}")
            if status != 0:
                continue
            twin_read, read = json.loads(twin_out), json.loads(out)
            check_letters(f"scan {angle}, {reading}", read["text"], twin_read["text"])
            if reading != "exact":
                check_letters(f"scan {angle}, refined", read["text"], DRAWN, of="the text drawn")
            # The finder reports the turn that straightens the page.
            check(abs(read["skew_degrees"] + angle) <= 0.2, f"scan {angle}, {reading}: angle {read['skew_degrees']}")
            check(read["turned"] is True and (read["width"], read["height"]) == (1300, 500), f"scan {angle}, {reading}: geometry")
            if len(read["boxes"]) != len(twin_read["boxes"]):
                check(False, f"scan {angle}, {reading}: {len(read['boxes'])} boxes, twin {len(twin_read['boxes'])}")
                continue
            worst = 0.0
            for box, twin_box in zip(read["boxes"], twin_read["boxes"]):
                tx, ty = rotate((twin_box[0] + twin_box[2] + 1) / 2, (twin_box[1] + twin_box[3] + 1) / 2, 650, 250, angle)
                worst = max(worst, math.hypot((box[0] + box[2] + 1) / 2 - tx, (box[1] + box[3] + 1) / 2 - ty))
            check(worst <= 4.0, f"scan {angle}, {reading}: a box's centre {worst:.1f} px from where the twin's letter went")


def large(reader, templates, font, scratch):
    """An A4 page at 300 dpi read at its own size as its twin is; with --fit
    read as its twin scaled to fit, boxes in the page's own pixels; a page
    over the reader's limit refused with a message naming it and --fit."""
    page = os.path.join(scratch, "a4.png")
    draw(page, font, "2480x3508", "#202020", "#f0f0f0", point=140, at="+150+600")
    clean = os.path.join(scratch, "a4-clean.png")
    draw(clean, font, "2480x3508", "black", "white", point=140, at="+150+600")
    own_twin = os.path.join(scratch, "a4-own-twin.bmp")
    twin_of(clean, own_twin)
    for reading in READINGS:
        _, own_twin_out, _ = run(reader, "--templates", templates, "--json", own_twin, reading=reading)
        status, out, err = run(reader, "--templates", templates, "--json", page, reading=reading)
        check(status == 0, f"A4, {reading}: {status} {err!r}")
        if status == 0:
            read, twin_read = json.loads(out), json.loads(own_twin_out)
            check((read["width"], read["height"]) == (2480, 3508), f"A4, {reading}: its own size")
            check_letters(f"A4, {reading}", read["text"], twin_read["text"])
            if reading != "exact":
                check_letters("A4, refined", read["text"], DRAWN, of="the text drawn")
            check(len(read["boxes"]) == len(twin_read["boxes"]) and
                  all(max(abs(a - b) for a, b in zip(box[:4], twin_box[:4])) <= 1
                      for box, twin_box in zip(read["boxes"], twin_read["boxes"])), f"A4, {reading}: the twin's boxes, to a pixel")

    fitted = os.path.join(scratch, "a4-fitted.png")
    convert(page, "-filter", "box", "-resize", "1414x2000!", fitted)
    twin = os.path.join(scratch, "a4-twin.bmp")
    twin_of(fitted, twin)
    for reading in READINGS:
        _, twin_out, _ = run(reader, "--templates", templates, "--json", twin, reading=reading)
        status, out, err = run(reader, "--templates", templates, "--json", "--fit", page, reading=reading)
        check(status == 0, f"A4 --fit, {reading}: {status} {err!r}")
        if status == 0:
            twin_read, read = json.loads(twin_out), json.loads(out)
            check_letters(f"A4 --fit, {reading}", read["text"], twin_read["text"])
            if reading != "exact":
                check_letters("A4 --fit, refined", read["text"], DRAWN, of="the text drawn")
            check((read["width"], read["height"]) == (2480, 3508), f"A4 --fit, {reading}: the page's own size")
            scale = 2480 / 1414
            for box, twin_box in zip(read["boxes"], twin_read["boxes"]):
                expected = [twin_box[0] * scale, twin_box[1] * scale, (twin_box[2] + 1) * scale, (twin_box[3] + 1) * scale]
                got = [box[0], box[1], box[2] + 1, box[3] + 1]
                check(max(abs(a - b) for a, b in zip(got, expected)) <= 6, f"A4 --fit, {reading}: box {box}, twin's scaled {expected}")

    wide = os.path.join(scratch, "wide.png")
    convert("-size", "10001x40", "xc:white", wide)
    for reading in READINGS:
        status, out, err = run(reader, "--templates", templates, wide, reading=reading)
        check(status == 1 and err == wide + ": page is 10001 x 40 pixels, over the reader's limit of 10000 x 10000; "
              "--fit scales pages of up to 64 million pixels down to 2000 x 2000\n", f"over the limit, {reading}: {err!r}")


def main():
    reader, templates, samples, font = sys.argv[1:5]
    if shutil.which("convert") is None:
        print("ImageMagick's convert is needed")
        return 1
    scratch = tempfile.mkdtemp(prefix="zerdali-inputs-")
    try:
        formats(reader, templates, samples, scratch)
        bad_files(reader, templates, samples, scratch)
        grey_and_dark(reader, templates, font, scratch)
        scans(reader, templates, font, scratch)
        large(reader, templates, font, scratch)
    finally:
        shutil.rmtree(scratch)
    print(f"{len(failures)} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
