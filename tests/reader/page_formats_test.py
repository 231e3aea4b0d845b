#!/usr/bin/env python3
"""zerdali-read --hocr and --annotate, checked against what --json says
about the same pages: the hOCR document keeps the format's rules
(hocr_check), parses as XML (xml.etree) and as HTML (html.parser) alike,
its pages, lines, baselines, words, letter boxes and confidences match the
read, on standard output and as one document per page with --output-dir;
the annotated picture is a PNG of the page's size, its coloured outlines
are just outside the boxes, the letters are drawn above or below them and
on no mark (lines close together included), and nothing else of the page
changed. The default reading is held to the same rules, its confidences
to its own JSON's, and its lines and words to the sample pages' own text.

usage: page_formats_test.py ZERDALI_READ TEMPLATE_DIR SAMPLES_DIR
"""
import html.parser
import json
import math
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET
import zlib

from hocr_check import hocr_problems
from json_output_test import block, write_bmp

XHTML = "{http://www.w3.org/1999/xhtml}"
# Outline colours as (R, G, B): green, orange, red by confidence band.
BAND_COLOURS = {(0x00, 0xA0, 0x00), (0xFF, 0x80, 0x00), (0xFF, 0x00, 0x00)}
LARGEST_LETTER = 24


def run(reader, *args, stdin=None, reading="exact"):
    done = subprocess.run([reader, "--reading=" + reading, *args], capture_output=True, stdin=stdin)
    return done.returncode, done.stdout, done.stderr.decode("utf-8", "replace")


def read_bmp24(path):
    """(width, height, rows of (R, G, B)) of a 24-bit uncompressed BMP."""
    with open(path, "rb") as f:
        data = f.read()
    offset, = struct.unpack_from("<I", data, 10)
    width, height, _, bits, compression = struct.unpack_from("<iiHHI", data, 18)
    assert bits == 24 and compression == 0, (path, bits, compression)
    stride = (width * 3 + 3) & ~3
    rows = []
    for y in range(abs(height)):
        stored = abs(height) - 1 - y if height > 0 else y
        row = data[offset + stored * stride: offset + stored * stride + width * 3]
        rows.append([(row[3 * x + 2], row[3 * x + 1], row[3 * x]) for x in range(width)])
    return width, abs(height), rows


def write_bmp24(path, rows):
    """A bottom-up 24-bit BMP of rows of (R, G, B), top row first."""
    width, height = len(rows[0]), len(rows)
    stride = (width * 3 + 3) & ~3
    pixels = b"".join(bytes(v for r, g, b in row for v in (b, g, r)) + b"\0" * (stride - width * 3)
                      for row in reversed(rows))
    header = b"BM" + struct.pack("<IHHI", 54 + len(pixels), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(pixels), 3780, 3780, 0, 0)
    with open(path, "wb") as f:
        f.write(header + info + pixels)


def read_png(path):
    """(width, height, rows of (R, G, B)) of an 8-bit palette or RGB PNG,
    every chunk's CRC checked and every row filter undone."""
    with open(path, "rb") as f:
        data = f.read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", path
    at, chunks = 8, []
    while at < len(data):
        length, kind = struct.unpack_from(">I4s", data, at)
        body = data[at + 8: at + 8 + length]
        assert zlib.crc32(kind + body) == struct.unpack_from(">I", data, at + 8 + length)[0], (path, kind)
        chunks.append((kind, body))
        at += 12 + length
    assert chunks[0][0] == b"IHDR" and chunks[-1][0] == b"IEND", path
    width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", chunks[0][1])
    assert depth == 8 and colour in (2, 3) and interlace == 0, (path, depth, colour, interlace)
    palette = [c for kind, c in chunks if kind == b"PLTE"]
    raw = zlib.decompress(b"".join(c for kind, c in chunks if kind == b"IDAT"))
    step = 3 if colour == 2 else 1
    stride = width * step
    assert len(raw) == height * (stride + 1), path
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1: (y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - step] if i >= step else 0
            b, c = previous[i], previous[i - step] if i >= step else 0
            guess = [0, a, b, (a + b) // 2, min((a, b, c), key=lambda p: (abs(a + b - c - p), (a, b, c).index(p)))][kind]
            line[i] = (line[i] + guess) & 0xFF
        previous = line
        if colour == 2:
            rows.append([tuple(line[3 * x: 3 * x + 3]) for x in range(width)])
        else:
            rows.append([tuple(palette[0][3 * i: 3 * i + 3]) for i in line])
    return width, height, rows


def title_properties(title):
    """hOCR title -> {name: [values]}; a quoted string is one value, taken as it is."""
    properties = {}
    for part in title.split(";"):
        name, _, value = part.strip().partition(" ")
        if name:
            properties[name] = [value.strip()[1:-1]] if value.strip().startswith('"') else value.split()
    return properties


def image_name(name):
    """The image property's spelling of a file name: %, ", ;, control bytes
    and bytes that are not UTF-8 as %XX, the rest as it is."""
    out, data = "", os.fsencode(name)
    i = 0
    while i < len(data):
        for length in (1, 2, 3, 4):
            try:
                text = data[i:i + length].decode("utf-8")
                break
            except UnicodeDecodeError:
                text = None
        if text is None or text in '%";' or ord(text) < 0x20 or text == "\x7f":
            out, i = out + "%%%02X" % data[i], i + 1
        else:
            out, i = out + text, i + length
    return out


def etree_elements(document):
    """[(class, title, text)] of every element with an ocr class, document order."""
    root = ET.fromstring(document)
    assert root.tag == XHTML + "html", root.tag
    metas = {m.get("name"): m.get("content") for m in root.iter(XHTML + "meta") if m.get("name")}
    found = [(e.get("class"), e.get("title"), "".join(e.itertext()))
             for e in root.iter() if (e.get("class") or "").startswith("ocr")]
    return metas, found


class OcrElements(html.parser.HTMLParser):
    """The same list from a plain HTML parser."""

    def __init__(self):
        super().__init__()
        self.found, self.open = [], []

    def handle_starttag(self, tag, attrs):
        attrs = dict(attrs)
        if (attrs.get("class") or "").startswith("ocr"):
            self.found.append([attrs["class"], attrs.get("title"), ""])
            self.open.append((tag, len(self.found) - 1))
        else:
            self.open.append((tag, None))

    def handle_startendtag(self, tag, attrs):
        pass  # <meta ... />: no content

    def handle_endtag(self, tag):
        while self.open:
            open_tag, _ = self.open.pop()
            if open_tag == tag:
                break

    def handle_data(self, data):
        for _, index in self.open:
            if index is not None:
                self.found[index][2] += data


def html_elements(document):
    parser = OcrElements()
    parser.feed(document.decode("utf-8"))
    parser.close()
    return [tuple(item) for item in parser.found]


def boxes_of(values):
    numbers = [int(v) for v in values]
    return [numbers[i:i + 4] for i in range(0, len(numbers), 4)]


def union(boxes):
    return [min(b[0] for b in boxes), min(b[1] for b in boxes), max(b[2] for b in boxes), max(b[3] for b in boxes)]


def pages_of(elements):
    """[(page properties, [lines: [words: (properties, [(cinfo properties, letter)])]])]."""
    pages = []
    for cls, title, text in elements:
        props = title_properties(title or "")
        if cls == "ocr_page":
            pages.append((props, []))
        elif cls == "ocr_line":
            pages[-1][1].append([])
        elif cls == "ocrx_word":
            pages[-1][1][-1].append((props, []))
        elif cls == "ocrx_cinfo":
            pages[-1][1][-1][-1][1].append((props, text))
    return pages


def as_float(value):
    """The float that a %.9g text stands for (the text itself is a little off)."""
    return struct.unpack("<f", struct.pack("<f", value))[0]


def nearest_distance(features, templates):
    """min over templates of sqrt(sum (F - T)^2) / 7, in doubles."""
    return min(math.sqrt(sum((as_float(f) - as_float(t)) ** 2 for f, t in zip(features, row))) / 7
               for row in templates)


def check_hocr(reader, templates, files, check, reading="exact"):
    status, document, err = run(reader, "--templates", templates, "--hocr", *files, reading=reading)
    for problem in hocr_problems(document):
        check(False, f"hOCR: {problem}")
    read = [json.loads(line) for line in run(reader, "--templates", templates, "--json", *files, reading=reading)[1].splitlines()]
    template_rows = json.loads(run(reader, "--templates", templates, "--json-templates")[1])["templates"]
    failed = [r for r in read if "error" in r]
    check(status == (1 if failed else 0), f"hOCR status {status}")
    check(err == "".join(f"{r['file']}: {r['error']}\n" for r in failed), f"stderr {err!r}")

    metas, etree_found = etree_elements(document)
    check(metas.get("ocr-system", "").startswith("zerdali-read "), f"ocr-system {metas}")
    check(set("ocr_page ocr_line ocrx_word ocrx_cinfo".split()) <= set(metas.get("ocr-capabilities", "").split()),
          f"ocr-capabilities {metas}")
    check(html_elements(document) == etree_found, "html.parser and xml.etree see different documents")

    pages = pages_of(etree_found)
    read_ok = [(index, r) for index, r in enumerate(read) if "error" not in r]
    check(len(pages) == len(read_ok), f"{len(pages)} pages for {len(read_ok)} files read")
    for place, ((props, lines), (index, r)) in enumerate(zip(pages, read_ok)):
        check(props.get("image") == [image_name(r["file"])], f"image {props.get('image')} for {r['file']!r}")
        check(props.get("bbox") == ["0", "0", str(r["width"]), str(r["height"])], f"page bbox {props.get('bbox')}")
        check(props.get("ppageno") == [str(place)], f"ppageno {props.get('ppageno')} for page {place}")
        # Letter boxes in reading order: the read's boxes, x1 y1 one past the end.
        expected = [[b[0], b[1], b[2] + 1, b[3] + 1] for b in r["boxes"]]
        letters = [(c, text) for line in lines for _, word in line for c, text in word]
        check([boxes_of(c["x_bboxes"])[0] for c, _ in letters] == expected, f"letter boxes of {r['file']}")
        words = [word for line in lines for word in line]
        # The default reading's text puts its lines on lines of their own.
        text = r["text"] if reading == "exact" else " ".join(r["text"].split())
        check(" ".join("".join(t for _, t in w) for _, w in words) == text, f"words vs text {r['text']!r}")
        for word_props, word in words:
            boxes = [boxes_of(c["x_bboxes"])[0] for c, _ in word]
            confs = [float(c["x_confs"][0]) for c, _ in word]
            check(boxes_of(word_props["x_bboxes"]) == boxes, "word x_bboxes = its letters' boxes")
            check([int(v) for v in word_props["bbox"]] == union(boxes), "word bbox = union of its letters")
            check([float(v) for v in word_props["x_confs"]] == confs, "word x_confs = its letters' x_confs")
            if reading == "exact":
                check(int(word_props["x_wconf"][0]) == math.floor(min(confs)), "x_wconf = weakest letter")
            else:  # x_confs are rounded to 0.01: 99.9955 is written 100.00, its x_wconf 99
                check(int(word_props["x_wconf"][0]) in {math.floor(min(confs) - 0.005), math.floor(min(confs) + 0.005)},
                      f"x_wconf {word_props['x_wconf']} for the weakest letter's {min(confs)}")
            check(all(0 <= c <= 100 for c in confs), f"confidences {confs}")
        if reading != "exact":
            # The default reading's confidences are its model's, as its JSON gives them.
            check(len(letters) == len(r["letters"]), f"{len(letters)} letters for {len(r['letters'])} in the JSON")
            for (c, _), (_, conf) in zip(letters, r["letters"]):
                check(abs(float(c["x_confs"][0]) - conf) <= 0.005 + 1e-6, f"x_confs {c['x_confs']} for {conf}")
            continue
        for (c, _), features in zip(letters, r["features"]):
            distance = nearest_distance(features, template_rows)
            conf = 100 * 0.001 / (0.001 + distance)
            check(abs(float(c["x_confs"][0]) - conf) <= 0.005 + 1e-6, f"x_confs {c['x_confs']} for distance {distance}")
    return pages


def baselines(document):
    """[(slope, offset)] of every ocr_line, in document order."""
    _, found = etree_elements(document)
    return [tuple(float(v) for v in title_properties(title)["baseline"]) for cls, title, _ in found
            if cls == "ocr_line"]


def check_page_files(reader, templates, files, scratch, check, reading="exact"):
    """--output-dir: one whole document per page read, named after the file,
    nothing on standard output; the same page as in the run's document."""
    folder = os.path.join(scratch, "pages-" + reading)
    status, out, err = run(reader, "--templates", templates, "--hocr", "--output-dir", folder, *files, reading=reading)
    _, whole, _ = run(reader, "--templates", templates, "--hocr", *files, reading=reading)
    whole_pages = pages_of(etree_elements(whole)[1])
    check(out == b"", f"--output-dir printed {out[:60]!r}")
    written = sorted(os.listdir(folder))
    check(len(written) == len(whole_pages), f"{written} for {len(whole_pages)} pages read")
    for name in written:
        with open(os.path.join(folder, name), "rb") as f:
            document = f.read()
        for problem in hocr_problems(document):
            check(False, f"{name}: {problem}")
        metas, found = etree_elements(document)
        pages = pages_of(found)
        check(metas.get("ocr-number-of-pages") == "1" and len(pages) == 1, f"{name}: not one page")
        same = [p for p in whole_pages if p[0].get("image") == pages[0][0].get("image")]
        check(same and same[0][1] == pages[0][1], f"{name}: lines differ from the run's document")


def check_annotation(reader, templates, page, scratch, check, reading="exact", flags=()):
    status, out, err = run(reader, "--templates", templates, "--json", *flags, page, reading=reading)
    read = json.loads(out)
    folder = os.path.join(scratch, "annotated-" + reading)
    status, _, err = run(reader, "--templates", templates, "--annotate", folder, *flags, page, reading=reading)
    check(status == 0 and err == "", f"--annotate {status} {err!r}")
    stem = os.path.splitext(os.path.basename(page))[0]
    picture = os.path.join(folder, stem + ".annotated.png")
    if shutil.which("file"):
        kind = subprocess.run(["file", "-b", picture], capture_output=True, text=True).stdout
        check(kind.startswith(f"PNG image data, {read['width']} x {read['height']}"), f"file says {kind!r}")
    width, height, before = read_bmp24(page)
    a_width, a_height, after = read_png(picture)
    check((a_width, a_height) == (read["width"], read["height"]) == (width, height), "picture size = page size")
    if (a_width, a_height) != (width, height):
        return
    explained = set()
    for min_x, min_y, max_x, max_y, _ in read["boxes"]:
        ring = {(x, y) for x in range(min_x - 1, max_x + 2) for y in (min_y - 1, max_y + 1)}
        ring |= {(x, y) for x in (min_x - 1, max_x + 1) for y in range(min_y, max_y + 1)}
        ring = {(x, y) for x, y in ring if 0 <= x < width and 0 <= y < height}
        colours = {after[y][x] for x, y in ring}
        check(len(colours) == 1 and colours <= BAND_COLOURS, f"outline of {min_x},{min_y}: {colours}")
        # No letter on any mark: every box's inside is the page's own.
        inside = [(x, y) for x in range(min_x, max_x + 1) for y in range(min_y, max_y + 1)]
        check(all(after[y][x] == before[y][x] for x, y in inside), f"box {min_x},{min_y} changed inside")
        above = {(x, y) for x in range(min_x, min(width, min_x + 2 * LARGEST_LETTER))
                 for y in range(max(0, min_y - 3 - LARGEST_LETTER), min_y - 2)}
        below = {(x, y) for x in range(min_x, min(width, min_x + 2 * LARGEST_LETTER))
                 for y in range(max_y + 3, min(height, max_y + 3 + LARGEST_LETTER))}
        check(any(after[y][x] in colours for x, y in above | below), f"no letter by {min_x},{min_y}")
        explained |= ring | above | below
    changed = {(x, y) for y in range(height) for x in range(width) if after[y][x] != before[y][x]}
    check(changed <= explained, f"{len(changed - explained)} pixels changed away from boxes and letters")


def main():
    reader, templates, samples = sys.argv[1:4]
    failures = []

    def check(condition, what):
        if not condition:
            failures.append(what)

    with tempfile.TemporaryDirectory() as scratch:
        # Two lines on 120 x 100: "A" 30-40 and "B" 42-52 one word (gap 2,
        # half the average width 10 is 5), "D" 80-90 a word of its own;
        # "C" on the next line (pitch 40).
        marks = os.path.join(scratch, "marks.bmp")
        write_bmp(marks, 120, 100, block(30, 30, 40, 45) | block(42, 30, 52, 45) | block(80, 30, 90, 45) |
                  block(30, 70, 40, 85))
        odd = os.path.join(scratch, "a&b<c>\"d'e;f\\g\x01\u00e7.bmp")
        shutil.copy(marks, odd)
        word = os.path.join(samples, "word.bmp")
        pages = check_hocr(reader, templates, [marks, "missing.bmp", word, odd], check)
        if len(pages) == 3:
            shape = [[len(letters) for _, letters in line] for line in pages[0][1]]
            check(shape == [[2, 1], [1]], f"marks page lines and words {shape}")
            check(len(pages[1][1]) == 1 and len(pages[1][1][0]) == 1, "word.bmp is one line of one word")
        check_page_files(reader, templates, [marks, "missing.bmp", word, odd], scratch, check)

        # Baselines: a level line sits on its box's bottom edge; a letter
        # that hangs 7 rows lower (a tail) makes the box deeper but does not
        # move the line it stands on; on a slanted line, the slope.
        tail = os.path.join(scratch, "tail.bmp")
        write_bmp(tail, 120, 70, block(10, 30, 20, 45) | block(25, 30, 35, 45) | block(40, 30, 50, 45) |
                  block(55, 30, 65, 52))
        slant = os.path.join(scratch, "slant.bmp")
        write_bmp(slant, 120, 70, block(10, 20, 19, 35) | block(30, 22, 39, 37) | block(50, 24, 59, 39))
        _, document, _ = run(reader, "--templates", templates, "--hocr", marks, tail, slant)
        check(baselines(document) == [(0, 0), (0, 0), (0, -7), (0.1, -4.5)], f"baselines {baselines(document)}")

        check_annotation(reader, templates, marks, scratch, check)
        check_annotation(reader, templates, word, scratch, check)
        # Lines 6 rows apart: the lower line's letters cannot go above it
        # without covering the line above, so they go below.
        close = os.path.join(scratch, "close.bmp")
        write_bmp(close, 120, 100, block(30, 30, 40, 45) | block(50, 30, 60, 45) | block(30, 52, 40, 67) |
                  block(50, 52, 60, 67))
        check_annotation(reader, templates, close, scratch, check)
        # More than 256 colours, read as they are: the picture is RGB, every
        # pixel away from the boxes and letters the page's own.
        colourful = os.path.join(scratch, "colourful.bmp")
        write_bmp24(colourful, [[(0, 0, 0) if 30 <= x <= 40 and 40 <= y <= 55 else
                                 (2 * x, 50 * (y - 80), 100 + x) if 80 <= y <= 82 and 20 <= x < 120 else
                                 (255, 255, 255) for x in range(160)] for y in range(100)])
        check_annotation(reader, templates, colourful, scratch, check, flags=("--binarize", "none"))
        with open(word, "rb") as page:
            status, _, err = run(reader, "--templates", templates, "--annotate", scratch, "-", stdin=page)
        check(status == 0 and os.path.exists(os.path.join(scratch, "stdin.annotated.png")), "stdin.annotated.png")

        # The default reading: the same rules; the samples' lines and words are their own text's.
        paragraph = os.path.join(samples, "paragraph.bmp")
        pages = check_hocr(reader, templates, [word, "missing.bmp", paragraph, odd], check, reading="refined")
        for page, name in zip(pages, ["word", "paragraph"]):
            with open(os.path.join(samples, name + ".source.txt")) as source:
                expected = [line.split() for line in source.read().splitlines()]
            got = [["".join(t for _, t in letters) for _, letters in line] for line in page[1]]
            check(got == expected, f"default {name}: lines and words {got}")
        check_page_files(reader, templates, [word, "missing.bmp", paragraph, odd], scratch, check, reading="refined")
        check_annotation(reader, templates, word, scratch, check, reading="refined")
        check_annotation(reader, templates, paragraph, scratch, check, reading="refined")
        # Lower case, digits and a hyphen: each drawn from the label font.
        mixed = os.path.join(samples, "..", "tests", "data", "refined", "rejects", "not-only-capitals.bmp")
        if shutil.which("convert"):
            mixed24 = os.path.join(scratch, "mixed.bmp")
            subprocess.run(["convert", mixed, "-type", "truecolor", "BMP3:" + mixed24], check=True)
            check_annotation(reader, templates, mixed24, scratch, check, reading="refined")

    for failure in failures:
        print("FAIL:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
