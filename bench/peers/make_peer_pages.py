#!/usr/bin/env python3
"""The page kinds of the peer comparison (peer_runs.py), each as the forms
a user brings: a paragraph, a full page and a dense page (clean, from the
repository's own pages) as grey PNG, 1-bit PNG and BMP; an A4 scan and a
noisy grey scan (bench/layout/make_pages.py's, from zerdali-render) as
grey PNG; optionally a 10000 x 10000 page (zerdali-large-page). Beside
each a PNM for ocrad, which reads nothing else.

usage: make_peer_pages.py ZERDALI_RENDER OUTDIR [--large ZERDALI_LARGE_PAGE]
"""
import argparse
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.dirname(os.path.dirname(HERE))
CLEAN = {"paragraph": "samples/paragraph.bmp", "full-page": "samples/full-page.bmp", "dense": "bench/pages/dense.bmp"}
SCANS = ("a4-scan", "grey-scan")


def convert(*arguments):
    subprocess.run(["convert", *arguments], check=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("render")
    parser.add_argument("out")
    parser.add_argument("--large")
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)

    for name, path in CLEAN.items():
        source = os.path.join(SOURCE, path)
        out = os.path.join(args.out, name)
        convert(source, "-colorspace", "Gray", "-depth", "8", out + ".png")
        convert(out + ".png", out + ".pgm")
        os.rename(out + ".pgm", out + ".pnm")
        convert(source, "-monochrome", out + "-1bit.png")
        convert(out + "-1bit.png", out + "-1bit.pbm")
        os.rename(out + "-1bit.pbm", out + "-1bit.pnm")
        convert(source, "-monochrome", "-type", "bilevel", "BMP3:" + out + "-bmp.bmp")
        convert(out + "-bmp.bmp", out + "-bmp.pbm")
        os.rename(out + "-bmp.pbm", out + "-bmp.pnm")

    with tempfile.TemporaryDirectory() as drawn:
        subprocess.run([sys.executable, os.path.join(SOURCE, "bench", "layout", "make_pages.py"), args.render, drawn],
                       check=True, stdout=subprocess.DEVNULL)
        for name in SCANS:
            out = os.path.join(args.out, name)
            convert(os.path.join(drawn, name + ".jpg"), "-depth", "8", out + ".png")
            convert(out + ".png", out + ".pgm")
            os.rename(out + ".pgm", out + ".pnm")

    if args.large:
        out = os.path.join(args.out, "page-10000")
        subprocess.run([args.large, "png8", out + ".png"], check=True)
        subprocess.run([args.large, "pgm", out + ".pnm"], check=True)


if __name__ == "__main__":
    main()
