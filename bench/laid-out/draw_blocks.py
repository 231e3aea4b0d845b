#!/usr/bin/env python3
"""A page with the blocks zerdali-read found on it, as it reads them: each
block's box, its place in the reading order, and the page's turn, drawn
with ImageMagick over the page as the file holds it.

usage: draw_blocks.py ZERDALI_READ PAGE OUT.png [WIDTH]
"""
import json
import subprocess
import sys


def main():
    reader, page, out = sys.argv[1:4]
    width = int(sys.argv[4]) if len(sys.argv) > 4 else 800
    result = json.loads(subprocess.run([reader, "--json", page], capture_output=True, text=True, check=True).stdout)
    draw = []
    for order, block in enumerate(result["blocks"], 1):
        x0, y0, x1, y1 = block["box"]
        draw += ["-stroke", "#d03020", "-strokewidth", "3", "-fill", "none",
                 "-draw", f"rectangle {x0 - 4},{y0 - 4} {x1 + 4},{y1 + 4}",
                 "-stroke", "none", "-fill", "#d03020", "-pointsize", "36",
                 "-draw", f"text {max(0, x0 - 40)},{y0 + 30} '{order}'"]
    for rule in result.get("rules", []):
        x0, y0, x1, y1 = rule["box"]
        draw += ["-stroke", "#2060d0", "-strokewidth", "3", "-fill", "none",
                 "-draw", f"rectangle {x0 - 2},{y0 - 2} {x1 + 2},{y1 + 2}"]
    note = f"orientation {result['orientation']}, skew {result['skew']}: {len(result['blocks'])} blocks"
    subprocess.run(["convert", page, "-colorspace", "sRGB", *draw, "-background", "white", "-gravity", "south",
                    "-splice", "0x60", "-fill", "#2060d0", "-pointsize", "34", "-draw", f"text 0,12 '{note}'",
                    "-resize", str(width),
                    "-colors", "16", out], check=True)


if __name__ == "__main__":
    main()
