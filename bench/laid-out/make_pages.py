#!/usr/bin/env python3
"""Laid-out pages for the block, orientation and word-gap figures: capitals
set by groff (ms macros, tbl) in a few faces, rasterised by pdftoppm, some
turned, skewed or inverted with ImageMagick.

usage: make_pages.py OUTDIR [DPI]

Writes OUTDIR/NAME.png and OUTDIR/NAME.source.txt (the text in reading
order, blocks one after the other) for each page. The text is drawn from
WORDS with a fixed seed per page, so the pages are the same on every run.
"""
import os
import random
import subprocess
import sys

WORDS = """THE OF AND TO IN IS WAS HE FOR IT WITH AS HIS ON BE AT BY HAD NOT ARE BUT FROM OR HAVE AN THEY
WHICH ONE YOU WERE HER ALL SHE THERE WOULD THEIR WE HIM BEEN HAS WHEN WHO WILL MORE NO IF OUT SO SAID
WHAT UP ITS ABOUT INTO THAN THEM CAN ONLY OTHER NEW SOME COULD TIME THESE TWO MAY THEN DO FIRST ANY MY
NOW SUCH LIKE OUR OVER MAN ME EVEN MOST MADE AFTER ALSO DID MANY BEFORE MUST THROUGH BACK YEARS WHERE
MUCH YOUR WAY WELL DOWN SHOULD BECAUSE EACH JUST THOSE PEOPLE HOW TOO LITTLE STATE GOOD VERY MAKE
WORLD STILL OWN SEE MEN WORK LONG GET HERE BETWEEN BOTH LIFE BEING UNDER NEVER DAY SAME ANOTHER KNOW
WHILE LAST MIGHT US GREAT OLD YEAR OFF COME SINCE AGAINST GO CAME RIGHT USED TAKE THREE QUICK BROWN FOX
JUMPS LAZY DOG ZEBRAS VEXINGLY QUARTZ JUDGE VOW SPHINX BLACK WALTZ NYMPH JINX FJORD GLYPH KAYAK ZIGZAG
EXQUISITE JOKE PUZZLE QUIVER WAXY JAZZ BOXING FROZEN HAZY JOVIAL SQUAWK WRECK YACHT VIXEN OXYGEN
LICENSE VERSION INITIAL TRANSLATION SECTIONS DISTRIBUTORS AUTHORSHIP MEMBERS AGREED LITTLE TITLE""".split()


def words(rng, count):
    return " ".join(rng.choice(WORDS) for _ in range(count))


def paragraphs(rng, count, length):
    return [words(rng, length) for _ in range(count)]


HEAD = ".pl 5.5i\n.nr HY 0\n.hy 0\n.nr PS 11\n.nr VS 14\n.nr PD 0.6v\n.nr HM 0.6i\n.nr FM 0.6i\n.nr PI 0\n.ds CH\n"


def body(paras):
    return "".join(".LP\n%s\n" % p for p in paras)


def one_column(rng, face):
    paras = paragraphs(rng, 3, 40)
    return HEAD + ".fam %s\n" % face + body(paras), paras


def columns(rng, count, title=False, footer=False):
    paras = paragraphs(rng, 5, 40 if count == 2 else 24)
    if title:
        paras = paras[:4]
    src = HEAD + ".fam H\n"
    order = []
    if title:
        heading = words(rng, 4)
        src += ".ps 20\n.ce\n%s\n.ps 11\n.sp 1\n" % heading
        order.append(heading)
    src += ".MC %.2fi 0.35i\n" % ((6.5 - 0.35 * (count - 1)) / count) if count > 2 else ".2C\n"
    src += body(paras)
    order += paras
    if footer:
        foot = words(rng, 5)
        src = src.replace(HEAD, HEAD + ".ds CF %s\n" % foot)
        order.append(foot)
    return src, order


def table(rng, ruled):
    rows = [[words(rng, 2), words(rng, 3), words(rng, 1)] for _ in range(6)]
    src = HEAD + ".fam H\n.TS\n%s;\nl l l.\n" % ("allbox center" if ruled else "center tab(@)")
    if ruled:
        src = HEAD + ".fam H\n.TS\nallbox center tab(@);\nl l l.\n"
    else:
        src = HEAD + ".fam H\n.TS\ncenter tab(@);\nl6 l6 l.\n"
    src += "".join("@".join(r) + "\n" for r in rows) + ".TE\n"
    return src, [" ".join(r) for r in rows]


def render(src, stem, dpi, preprocessors=()):
    pdf = stem + ".pdf"
    with open(pdf, "wb") as out:
        subprocess.run(["groff", "-Tpdf", "-P-p5.5i,8.5i", "-ms", *preprocessors], input=src.encode(), stdout=out, check=True)
    subprocess.run(["pdftoppm", "-r", str(dpi), "-gray", "-png", "-singlefile", pdf, stem], check=True)
    os.remove(pdf)


def main():
    out = sys.argv[1]
    dpi = int(sys.argv[2]) if len(sys.argv) > 2 else 200
    os.makedirs(out, exist_ok=True)
    pages = {
        "one-column": lambda r: one_column(r, "H"),
        "two-columns": lambda r: columns(r, 2),
        "three-columns": lambda r: columns(r, 3),
        "title-columns-footer": lambda r: columns(r, 2, title=True, footer=True),
        "table-ruled": lambda r: table(r, True),
        "table-plain": lambda r: table(r, False),
        "mono": lambda r: one_column(r, "C"),
        "narrow": lambda r: one_column(r, "HN"),
        "serif": lambda r: one_column(r, "T"),
        "avant-garde": lambda r: one_column(r, "A"),
    }
    for name, make in pages.items():
        src, order = make(random.Random(name))
        stem = os.path.join(out, name)
        render(src, stem, dpi, ["-t"] if name.startswith("table") else [])
        with open(stem + ".source.txt", "w") as f:
            f.write("\n".join(order) + "\n")
    # The one-column page as a scanner might hand it over.
    turned = {"turned-90": ["-rotate", "90"], "turned-180": ["-rotate", "180"], "turned-270": ["-rotate", "270"],
              "skewed-plus-12": ["-background", "white", "-rotate", "12"],
              "skewed-minus-12": ["-background", "white", "-rotate", "-12"],
              "skewed-plus-5": ["-background", "white", "-rotate", "5"],
              "light-on-dark": ["-negate"]}
    for name, effect in turned.items():
        stem = os.path.join(out, name)
        subprocess.run(["convert", os.path.join(out, "one-column.png"), *effect, stem + ".png"], check=True)
        with open(os.path.join(out, "one-column.source.txt")) as f, open(stem + ".source.txt", "w") as g:
            g.write(f.read())


if __name__ == "__main__":
    main()
