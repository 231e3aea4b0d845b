#!/usr/bin/env python3
"""Before/after check of the reader's outputs: a change that must not move
a byte of the default reading is held to a snapshot of an earlier build.

  output_snapshot.py pages OUTDIR [--count N]
      draws N pages of its own (ImageMagick, fixed seeds): random text in
      several faces and sizes, as 1-bit and 24-bit BMP, grey PNG, TIFF
      (Group 4, grey, two pages), JPEG, some turned or with noise.
  output_snapshot.py take READER SNAPSHOT PAGE... [--flag=F ...]
      reads every page with READER in each output mode (text, --json,
      --hocr, --one-line), each run also given the flags F (for instance
      --flag=--reading=exact), and keeps stdout, stderr and the exit status.
  output_snapshot.py compare READER SNAPSHOT
      reads the snapshot's pages again and names every page and mode whose
      output differs; status 1 when one does.

Pages are named relative to the folder the script runs in, and the reader
runs there too, so the outputs (hOCR and JSON name the file) do not depend
on where the snapshot lies. Run both builds from the same folder.
"""
import argparse
import concurrent.futures
import json
import os
import random
import subprocess
import sys

MODES = {"text": [], "json": ["--json"], "hocr": ["--hocr"], "one-line": ["--one-line"]}

FACES = [
    "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf",
    "/usr/share/fonts/truetype/liberation/LiberationSerif-Regular.ttf",
    "/usr/share/fonts/truetype/liberation/LiberationSans-Bold.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
    "/usr/share/fonts/truetype/freefont/FreeMono.ttf",
    "/usr/share/fonts/truetype/freefont/FreeSerif.ttf",
    "/usr/share/fonts/opentype/urw-base35/NimbusSans-Regular.otf",
    "/usr/share/fonts/opentype/urw-base35/NimbusRoman-Regular.otf",
    "/usr/share/fonts/opentype/urw-base35/NimbusMonoPS-Regular.otf",
    "/usr/share/fonts/opentype/urw-base35/C059-Bold.otf",
]

WORDS = ("the quick brown fox jumps over lazy dog PAGE READER LETTER word line mark "
         "ZERDALI apricot 1984 2027 Istanbul Ankara total: 42, (see p. 7) value; "
         "ALPHA beta GAMMA delta print text scan image black white grey").split()

KINDS = ["bmp1", "bmp24", "png-grey", "tiff-g4", "tiff-grey", "jpeg", "bmp1-turned", "png-noise",
         "tiff-two", "bmp24-grey"]


def draw(index, folder):
    rng = random.Random(1000 + index)
    kind = KINDS[index % len(KINDS)]
    face = FACES[rng.randrange(len(FACES))]
    size = rng.choice([14, 18, 22, 28, 36, 48, 60])
    width = rng.randrange(300, 1300, 10)
    lines = []
    for _ in range(rng.randrange(1, 9)):
        lines.append(" ".join(rng.choice(WORDS) for _ in range(rng.randrange(1, 8))))
    text = "\n".join(lines)
    base = ["convert", "-size", "%dx" % width, "-background", "white", "-fill", "black", "-font", face,
            "-pointsize", str(size), "-gravity", "northwest", "caption:" + text,
            "-bordercolor", "white", "-border", str(rng.randrange(5, 40))]
    name = os.path.join(folder, "page%03d-%s" % (index, kind))
    if kind == "bmp1":
        args, out = base + ["-threshold", "50%", "-type", "bilevel"], "BMP3:" + name + ".bmp"
    elif kind == "bmp24":
        args, out = base + ["-threshold", "50%", "-type", "truecolor"], "BMP3:" + name + ".bmp"
    elif kind == "bmp24-grey":
        args, out = base + ["-type", "truecolor"], "BMP3:" + name + ".bmp"
    elif kind == "bmp1-turned":
        angle = rng.choice([-3, -1.5, 1, 2.5, 4])
        args = base + ["-rotate", str(angle), "-threshold", "50%", "-type", "bilevel"]
        out = "BMP3:" + name + ".bmp"
    elif kind == "png-grey":
        args, out = base + ["-colorspace", "gray", "-depth", "8"], name + ".png"
    elif kind == "png-noise":
        args = base + ["-seed", str(index), "-attenuate", "0.4", "+noise", "Gaussian", "-colorspace", "gray"]
        out = name + ".png"
    elif kind == "tiff-g4":
        args, out = base + ["-threshold", "50%", "-type", "bilevel", "-compress", "group4"], name + ".tif"
    elif kind == "tiff-grey":
        args, out = base + ["-colorspace", "gray", "-compress", "lzw"], name + ".tif"
    elif kind == "tiff-two":
        args = base + ["(", "+clone", "-flop", ")", "-threshold", "50%", "-type", "bilevel", "-compress", "group4"]
        out = name + ".tif"
    else:
        args, out = base + ["-quality", str(rng.choice([70, 85, 95]))], name + ".jpg"
    subprocess.run(args + [out], check=True)
    return out.split(":", 1)[-1]


def read(reader, page, mode, flags):
    done = subprocess.run([reader, *flags, *MODES[mode], page], capture_output=True)
    return {"status": done.returncode, "out": done.stdout.decode("utf-8", "backslashreplace"),
            "err": done.stderr.decode("utf-8", "backslashreplace")}


def read_all(reader, pages, jobs, flags):
    work = [(page, mode) for page in pages for mode in MODES]
    with concurrent.futures.ThreadPoolExecutor(jobs) as pool:
        results = list(pool.map(lambda item: read(reader, *item, flags), work))
    return {"%s\t%s" % item: result for item, result in zip(work, results)}


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    sub = parser.add_subparsers(dest="command", required=True)
    pages = sub.add_parser("pages")
    pages.add_argument("folder")
    pages.add_argument("--count", type=int, default=300)
    take = sub.add_parser("take")
    take.add_argument("reader")
    take.add_argument("snapshot")
    take.add_argument("pages", nargs="+")
    take.add_argument("--flag", action="append", default=[], help="given to every run")
    compare = sub.add_parser("compare")
    compare.add_argument("reader")
    compare.add_argument("snapshot")
    for command in (take, compare):
        command.add_argument("--jobs", type=int, default=6)
    args = parser.parse_args()

    if args.command == "pages":
        os.makedirs(args.folder, exist_ok=True)
        for index in range(args.count):
            draw(index, args.folder)
        return 0
    reader = os.path.abspath(args.reader)
    if args.command == "take":
        outputs = read_all(reader, args.pages, args.jobs, args.flag)
        with open(args.snapshot, "w", encoding="utf-8") as file:
            json.dump({"pages": args.pages, "flags": args.flag, "outputs": outputs}, file)
        print("%d pages, %d outputs kept" % (len(args.pages), len(outputs)))
        return 0
    with open(args.snapshot, encoding="utf-8") as file:
        snapshot = json.load(file)
    outputs = read_all(reader, snapshot["pages"], args.jobs, snapshot.get("flags", []))
    differ = [key for key, kept in snapshot["outputs"].items() if outputs.get(key) != kept]
    for key in differ:
        print("differs: " + key.replace("\t", " "))
    print("%d pages, %d outputs, %d differ" % (len(snapshot["pages"]), len(outputs), len(differ)))
    return 1 if differ else 0


if __name__ == "__main__":
    sys.exit(main())
