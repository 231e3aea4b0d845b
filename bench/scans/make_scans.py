#!/usr/bin/env python3
"""Scans and photos of typeset pages, as a user brings them: running text
in capitals typeset by groff, rasterised by Ghostscript at a scanner's
resolution, then made into a scan (blur, a turn, noise, JPEG) or a phone's
photo (perspective, light falling off, a shadow, noise, JPEG) by
ImageMagick. Every random choice has a fixed seed, so the pages are the
same on every run.

usage: make_scans.py OUTDIR [NAME...]
       make_scans.py OUTDIR --fixtures    (the test pages of tests/data/scans)

Writes OUTDIR/NAME.jpg (or .png) and OUTDIR/NAME.source.txt, and
OUTDIR/NAME.clean.png: the same typeset page at the same resolution,
black and white, for comparing a scan's run with its clean page's.
"""
import os
import random
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "layout"))
from make_pages import WORDS  # noqa: E402

# name: (groff font, point size, dpi, lines, kind, effects)
#   kind "scan": effects are (turn degrees, blur sigma, noise, JPEG quality)
#   kind "photo": effects are (perspective, fall-off, shadow, noise, JPEG quality)
PAGES = {
    "bookman-150": ("BR", 11, 150, 24, "scan", (1.8, 0.9, 0.3, 70)),
    "times-150": ("TR", 11, 150, 24, "scan", (-1.2, 1.0, 0.3, 65)),
    "helvetica-200": ("HR", 10, 200, 24, "scan", (2.0, 1.0, 0.4, 60)),
    "palatino-300": ("PR", 10, 300, 24, "scan", (-0.8, 1.0, 0.4, 75)),
    "times-300-harsh": ("TR", 10, 300, 24, "harsh", (1.0, 0.6, 0.5, 80)),
    "schoolbook-200-harsh": ("NR", 10, 200, 24, "harsh", (-1.5, 0.5, 0.5, 80)),
    "photo-helvetica": ("HR", 12, 200, 20, "photo", (0.04, 0.25, 0.35, 0.4, 70)),
    "photo-times": ("TR", 12, 200, 20, "photo", (0.03, 0.30, 0.30, 0.5, 75)),
    "photo-bookman": ("BR", 12, 200, 20, "photo", (0.05, 0.20, 0.40, 0.4, 65)),
}


# The test fixtures (tests/data/scans): a few lines each, cut to the text,
# so that they stay small. name: (groff font, point size, dpi, kind, effects, text)
FIXTURES = {
    "joined-pairs": ("BR", 12, 150, "scan", (1.0, 1.1, 0.2, 75), "TO   FR   ST   RO   TA\nAT   OF   SO   FO   ET\n"),
    "blurred-scan": ("TR", 11, 200, "scan", (1.5, 0.9, 0.3, 65),
                     "THE QUICK BROWN FOX JUMPS\nOVER THE LAZY DOG WALTZ\nNYMPH SPHINX QUARTZ JUDGE\n"),
    "gradient-shadow": ("HR", 12, 200, "photo", (0.02, 0.30, 0.35, 0.3, 75),
                        "ZEBRAS VEXINGLY JUMP\nOVER THE BLACK FJORD\nWAXY QUIVER GLYPH\n"),
}


def text_for(name, lines):
    rng = random.Random(name)
    out = []
    for _ in range(lines):
        line = []
        while len(" ".join(line)) < 52:
            line.append(rng.choice(WORDS))
        out.append(" ".join(line))
    return "\n".join(out) + "\n"


def typeset(text, font, points, dpi, target, cut=False):
    """The text as groff sets it, one line of the page per line of text,
    rasterised in grey at dpi; cut: only the page's top, down to the text's
    last line and a margin."""
    roff = ".nf\n.ft %s\n.ps %d\n.vs %dp\n.po 0.8i\n%s" % (font, points, int(points * 1.4), text)
    with tempfile.TemporaryDirectory() as scratch:
        ps = os.path.join(scratch, "page.ps")
        with open(ps, "wb") as f:
            f.write(subprocess.run(["groff", "-Tps", "-P-pletter"], input=roff.encode(), capture_output=True,
                                   check=True).stdout)
        subprocess.run(["gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=pnggray", "-r%d" % dpi,
                        "-dTextAlphaBits=4", "-dFirstPage=1", "-dLastPage=1", "-sOutputFile=" + target, ps],
                       check=True)
    if cut:
        lines = text.count("\n")
        width = int(dpi * 6.5)
        height = int(dpi * (1.4 + lines * points * 1.4 / 72))
        subprocess.run(["convert", target, "-crop", "%dx%d+0+0" % (width, height), "+repage", target], check=True)


def scan(source, target, effects, harsh):
    turn, blur, noise, quality = effects
    steps = ["-rotate", str(turn), "-blur", "0x%g" % blur, "-attenuate", str(noise), "+noise", "Gaussian"]
    if harsh:  # a scanner's contrast pushed up: hairlines fade into the paper
        steps += ["-level", "18%,78%"]
    subprocess.run(["convert", "-seed", "31", source, "-background", "white", *steps, "-colorspace", "Gray",
                    "-quality", str(quality), target], check=True)


def photo(source, target, effects):
    """Perspective, light falling off towards one corner, the shadow of
    something held over the page, noise and JPEG."""
    skew, falloff, shadow, noise, quality = effects
    w, h = map(int, subprocess.run(["identify", "-format", "%w %h", source], capture_output=True, text=True,
                                   check=True).stdout.split())
    dx, dy = int(w * skew), int(h * skew)
    # Page corners pulled in as a camera held at a slant sees them; a grey
    # table shows beyond the page.
    corners = "0,0 %d,%d  %d,0 %d,%d  0,%d %d,%d  %d,%d %d,%d" % (
        dx, dy, w, w - dx // 2, 0, h, 0, h - dy, w, h, w - dx // 3, h)
    light = "radial-gradient:white-gray(%d%%)" % int(100 - 100 * falloff)
    subprocess.run([
        "convert", "-seed", "31", source,
        "-virtual-pixel", "background", "-background", "gray(35%)", "-distort", "Perspective", corners,
        "(", "-size", "%dx%d" % (int(w * 1.6), int(h * 1.6)), light, "-gravity", "northwest", "-crop",
        "%dx%d+0+0" % (w, h), "+repage", ")", "-compose", "Multiply", "-gravity", "center", "-composite",
        "(", "-size", "%dx%d" % (w, h), "xc:white", "-fill", "gray(%d%%)" % int(100 - 100 * shadow), "-draw",
        "polygon %d,0 %d,0 %d,%d %d,%d" % (int(w * 0.58), w, w, h, int(w * 0.85), h), "-blur", "0x%d" % (w // 40), ")",
        "-compose", "Multiply", "-composite",
        "-blur", "0x0.7", "-attenuate", str(noise), "+noise", "Gaussian", "-colorspace", "Gray",
        "-quality", str(quality), target], check=True)


def make(folder, name, font, points, dpi, kind, effects, text, cut):
    with open(os.path.join(folder, name + ".source.txt"), "w") as f:
        f.write(text)
    typeset_page = os.path.join(folder, name + ".typeset.png")
    typeset(text, font, points, dpi, typeset_page, cut)
    if not cut:
        subprocess.run(["convert", typeset_page, "-threshold", "50%", "-type", "bilevel",
                        os.path.join(folder, name + ".clean.png")], check=True)
    if kind == "photo":
        photo(typeset_page, os.path.join(folder, name + ".jpg"), effects)
    else:
        scan(typeset_page, os.path.join(folder, name + ".jpg"), effects, kind == "harsh")
    os.remove(typeset_page)


def main():
    folder, *names = sys.argv[1:]
    os.makedirs(folder, exist_ok=True)
    if names == ["--fixtures"]:
        for name, (font, points, dpi, kind, effects, text) in FIXTURES.items():
            make(folder, name, font, points, dpi, kind, effects, text, True)
        return
    for name, (font, points, dpi, lines, kind, effects) in PAGES.items():
        if names and name not in names:
            continue
        make(folder, name, font, points, dpi, kind, effects, text_for(name, lines), False)

if __name__ == "__main__":
    main()
