#!/usr/bin/env python3
"""Pages the project has never seen, for the page stage's figures: running
text in capitals rendered with zerdali-render in the model's faces, some
turned into scans with ImageMagick (blur, noise, a turn, JPEG).

usage: make_pages.py ZERDALI_RENDER OUTDIR

Writes OUTDIR/NAME.png (or .bmp) and OUTDIR/NAME.source.txt for each page
of PAGES. The text is drawn from WORDS with a fixed seed per page, so the
pages are the same on every run.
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
EXQUISITE JOKE PUZZLE QUIVER WAXY JAZZ BOXING FROZEN HAZY JOVIAL SQUAWK WRECK YACHT VIXEN OXYGEN""".split()

# name: (font, pixel size, width, height, line pitch factor, scan)
PAGES = {
    "dense-sans": ("truetype/liberation/LiberationSans-Regular.ttf", 48, 2000, 2000, 1.45, None),
    "serif": ("truetype/liberation/LiberationSerif-Regular.ttf", 48, 2000, 2000, 1.45, None),
    "dejavu-sans": ("truetype/dejavu/DejaVuSans.ttf", 48, 2000, 2000, 1.45, None),
    "bold": ("truetype/dejavu/DejaVuSans-Bold.ttf", 40, 2000, 2000, 1.5, None),
    "mono": ("truetype/liberation/LiberationMono-Regular.ttf", 40, 2000, 2000, 1.5, None),
    "tight": ("opentype/urw-base35/NimbusSans-Regular.otf", 40, 2000, 2000, 1.12, None),
    "wide": ("truetype/crosextra/Carlito-Regular.ttf", 40, 2000, 2000, 3.0, None),
    "grey-scan": ("opentype/urw-base35/NimbusRoman-Regular.otf", 44, 2000, 2000, 1.5, "grey"),
    "grey-scan-mild": ("truetype/dejavu/DejaVuSerif.ttf", 44, 2000, 2000, 1.5, "mild"),
    "a4-scan": ("truetype/open-sans/OpenSans-Regular.ttf", 40, 2480, 3508, 1.5, "a4"),
}

FONT_ROOT = "/usr/share/fonts"


def text_for(name, chars_per_line, lines):
    rng = random.Random(name)
    out = []
    for _ in range(lines):
        line = []
        while True:
            word = rng.choice(WORDS)
            if len(" ".join(line + [word])) > chars_per_line:
                break
            line.append(word)
        out.append(" ".join(line))
    return "\n".join(out) + "\n"


def scan(source, target, kind):
    if kind == "grey":
        effects = ["-rotate", "1.5", "-blur", "0x0.8", "-attenuate", "0.4", "+noise", "Gaussian", "-quality", "80"]
    elif kind == "mild":
        effects = ["-rotate", "-1.0", "-blur", "0x0.5", "-attenuate", "0.2", "+noise", "Gaussian", "-quality", "90"]
    else:
        effects = ["-rotate", "-0.7", "-blur", "0x0.6", "-attenuate", "0.3", "+noise", "Gaussian", "-quality", "85"]
    subprocess.run(["convert", "-seed", "23", source, "-background", "white", *effects, "-colorspace", "Gray", target], check=True)


def main():
    render, folder = sys.argv[1:3]
    os.makedirs(folder, exist_ok=True)
    for name, (font, size, width, height, pitch, kind) in PAGES.items():
        # Capitals average about 0.7 em; mono cells are 0.6 em.
        per_line = int((width - 60) / (size * (0.62 if "Mono" in font else 0.78)))
        line_pitch = int(size * pitch)
        lines = (height - 2 * size) // line_pitch
        text = text_for(name, per_line, lines)
        source = os.path.join(folder, name + ".source.txt")
        with open(source, "w") as f:
            f.write(text)
        drawn = os.path.join(folder, name + (".drawn.bmp" if kind else ".bmp"))
        subprocess.run([render, "page", "--font", os.path.join(FONT_ROOT, font), "--pixel-size", str(size),
                        "--width", str(width), "--height", str(height), "--margin", "30",
                        "--line-pitch", str(line_pitch), source, drawn], check=True)
        if kind:
            scan(drawn, os.path.join(folder, name + ".jpg"), kind)
            os.remove(drawn)


if __name__ == "__main__":
    main()
