#!/usr/bin/env python3
"""The window's pixel rule in every lossless format: only 0xFFFFFF is
background and only 0 is black. A page of near-white specks (0xFFFFFE) and
near-black ink (0x000001) read with --binarize none, in both readings,
gives the same result from PPM, PNG (RGB, RGBA) and TIFF (RGB, RGBA) as
from the BMP, which the window's own decoder reads.

usage: exact_pixels_test.py ZERDALI_READ TEMPLATE_DIR SAMPLES_DIR
"""
import os
import random
import subprocess
import sys
import tempfile


def near_page(samples):
    """samples/word.bmp as a PPM with a few near-white and many near-black
    pixels, fixed by the seed."""
    ppm = subprocess.run(["convert", os.path.join(samples, "word.bmp"), "-threshold", "50%", "ppm:-"],
                         check=True, capture_output=True).stdout
    fields = ppm.split(maxsplit=4)
    width, height = int(fields[1]), int(fields[2])
    pixels = bytearray(fields[4][-width * height * 3:])
    rng = random.Random(32)
    for at in range(0, len(pixels), 3):
        if pixels[at:at + 3] == b"\xff\xff\xff" and rng.random() < 0.01:
            pixels[at + 2] = 0xfe
        elif pixels[at:at + 3] == b"\0\0\0" and rng.random() < 0.3:
            pixels[at + 2] = 1
    return b"P6\n%d %d\n255\n" % (width, height) + bytes(pixels)


def main():
    reader, templates, samples = sys.argv[1:4]
    failures = 0
    with tempfile.TemporaryDirectory() as scratch:
        ppm = os.path.join(scratch, "page.ppm")
        open(ppm, "wb").write(near_page(samples))
        pages = {"page.ppm": ppm}
        for name, options in [("page.bmp", ["-type", "TrueColor"]),
                              ("rgb.png", ["-define", "png:color-type=2"]),
                              ("rgba.png", ["-alpha", "on", "-define", "png:color-type=6"]),
                              ("rgb.tif", ["-type", "TrueColor", "-compress", "lzw"]),
                              ("rgba.tif", ["-alpha", "on", "-type", "TrueColorAlpha"])]:
            pages[name] = os.path.join(scratch, name)
            subprocess.run(["convert", ppm, *options, pages[name]], check=True)
        for reading in ("exact", "refined"):
            def read(path):
                done = subprocess.run([reader, "--reading=" + reading, "--templates", templates, "--binarize", "none",
                                       "--json", path], capture_output=True, text=True)
                return done.returncode, done.stdout.replace(path, "PAGE"), done.stderr.replace(path, "PAGE")
            expected = read(pages["page.bmp"])
            for name, path in pages.items():
                got = read(path)
                if got != expected:
                    failures += 1
                    print(f"FAIL: {name}, {reading}: {got[0]} {got[1][:200]!r} {got[2]!r}, not as the BMP: "
                          f"{expected[0]} {expected[1][:200]!r} {expected[2]!r}")
    print(f"{failures} failed" if failures else "all passed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
