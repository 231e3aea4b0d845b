#!/usr/bin/env python3
"""Pathological but valid pages for the page stage's bounds, as raw PBM
(1 = black): each kind at any side, so the growth of a kind's cost can be
seen at small sizes before it is run at 10000 x 10000.

usage: make_pages.py KIND SIDE OUT
KIND: vlines (1 px vertical lines every 2 columns), hlines (the same lines
turned), dots (1 px dots every 2 px each way; dots4 every 4), dashes (3 x 1 px dashes),
noise10, noise30 (that share of pixels black, seeded), checker (1 px
checkerboard), black, blank.
"""
import sys

import numpy

KINDS = ("vlines", "hlines", "dots", "dots4", "dashes", "noise10", "noise30", "checker", "black", "blank")


def page(kind, side):
    """The page as a side x side array of bools, True = black."""
    ink = numpy.zeros((side, side), dtype=bool)
    if kind == "vlines":
        ink[:, ::2] = True
    elif kind == "hlines":
        ink[::2, :] = True
    elif kind == "dots":
        ink[::2, ::2] = True
    elif kind == "dots4":
        ink[::4, ::4] = True
    elif kind == "dashes":
        for x in range(3):
            ink[::2, x::5] = True
    elif kind.startswith("noise"):
        share = int(kind[5:]) / 100
        ink = numpy.random.default_rng(32).random((side, side)) < share
    elif kind == "checker":
        ink[::2, ::2] = True
        ink[1::2, 1::2] = True
    elif kind == "black":
        ink[:, :] = True
    elif kind != "blank":
        raise SystemExit(f"no page kind {kind}; one of {', '.join(KINDS)}")
    return ink


def write_pbm(ink, path):
    height, width = ink.shape
    with open(path, "wb") as out:
        out.write(b"P4\n%d %d\n" % (width, height))
        out.write(numpy.packbits(ink, axis=1).tobytes())


if __name__ == "__main__":
    if len(sys.argv) != 4:
        raise SystemExit(__doc__)
    write_pbm(page(sys.argv[1], int(sys.argv[2])), sys.argv[3])
