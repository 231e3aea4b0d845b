#!/usr/bin/env python3
"""zerdali-read --json on a small page of hand-placed marks whose boxes,
reading order and widths are known, plus the error object and escaping;
the default reading's object on the same marks and on a word whose
letters' columns are read off its pixels here; the error objects in both
readings.

usage: json_output_test.py ZERDALI_READ TEMPLATE_DIR SAMPLES_DIR
"""
import json
import os
import struct
import subprocess
import sys
import tempfile


def write_bmp(path, width, height, black):
    """24-bit bottom-up BMP, white with the given set of (x, y) black."""
    stride = (width * 3 + 3) & ~3
    rows = []
    for y in range(height - 1, -1, -1):
        row = b"".join(b"\0\0\0" if (x, y) in black else b"\xff\xff\xff" for x in range(width))
        rows.append(row + b"\0" * (stride - width * 3))
    pixels = b"".join(rows)
    header = b"BM" + struct.pack("<IHHI", 54 + len(pixels), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(pixels), 3780, 3780, 0, 0)
    with open(path, "wb") as f:
        f.write(header + info + pixels)


def block(x0, y0, x1, y1):
    return {(x, y) for x in range(x0, x1 + 1) for y in range(y0, y1 + 1)}


def is_float_text(value):
    """True when value reads as a float printed "%.9g" (its float rounding prints the same)."""
    as_float = struct.unpack("<f", struct.pack("<f", value))[0]
    return "%.9g" % as_float == "%.9g" % value


def run(reader, *args, reading="exact"):
    """Output decoded as strict UTF-8: a byte that is not fails the test."""
    done = subprocess.run([reader, "--reading=" + reading, *args], capture_output=True)
    return done.returncode, done.stdout.decode("utf-8"), done.stderr.decode("utf-8", "replace")


def ink_columns(path):
    """(first, last) of each run of columns with ink in a 24-bit BMP, and
    the first and last rows with ink: a word's letters when none overlap."""
    with open(path, "rb") as f:
        data = f.read()
    offset, = struct.unpack_from("<I", data, 10)
    width, height, _, bits = struct.unpack_from("<iiHH", data, 18)
    assert bits == 24, bits
    stride = (width * 3 + 3) & ~3
    columns, rows = set(), set()
    for stored in range(abs(height)):
        y = abs(height) - 1 - stored if height > 0 else stored
        row = data[offset + stored * stride: offset + stored * stride + width * 3]
        for x in range(width):
            if row[3 * x: 3 * x + 3] != b"\xff\xff\xff":
                columns.add(x)
                rows.add(y)
    runs = []
    for x in sorted(columns):
        if runs and runs[-1][1] == x - 1:
            runs[-1][1] = x
        else:
            runs.append([x, x])
    return [tuple(r) for r in runs], min(rows), max(rows)


def check_default_object(result, page, check):
    """What every default-reading object holds, whatever the page."""
    for key in ["file", "width", "height", "components", "boxes", "reading", "letters", "rejected", "lines", "cuts",
                "joins", "specks", "text"]:
        check(key in result, f"default: no {key} in {list(result)}")
    check(result.get("file") == page and result.get("reading") == "refined", "default: file and reading")
    boxes, letters = result.get("boxes", []), result.get("letters", [])
    check(len(letters) == len(boxes), "default: a [score, confidence] per letter")
    for score, confidence in letters:
        check(type(score) is FloatText and type(confidence) is FloatText, f"default: {score}, {confidence} not floats")
        check(0 <= confidence <= 100, f"default: confidence {confidence}")
    for index in result.get("rejected", []):
        check(letters[index][1] == 0, f"default: rejected letter {index} with confidence {letters[index][1]}")
    # Each letter's box in one word of its line, each word's box inside its line's.
    words = [(line["box"], word["box"]) for line in result.get("lines", []) for word in line["words"]]
    inside = lambda inner, outer: outer[0] <= inner[0] and outer[1] <= inner[1] and inner[2] <= outer[2] and inner[3] <= outer[3]
    check(all(inside(word, line) for line, word in words), "default: a word outside its line")
    for box in boxes:
        check(sum(inside(box, word) for _, word in words) == 1, f"default: letter {box} not in exactly one word")


class FloatText(float):
    """A number the JSON text wrote with a point or an exponent."""


def strict_loads(line):
    """json.loads that refuses NaN and Infinity and tells floats from integers."""
    def refuse(name):
        raise ValueError(f"{name} is not JSON")
    return json.loads(line, parse_float=FloatText, parse_constant=refuse)


def default_reading(reader, scratch, samples, check):
    # The marks of the exact reading's page: three solid blocks, apart, each read as one character.
    page = os.path.join(scratch, "marks.bmp")
    status, out, err = run(reader, "--json", page, reading="refined")
    check(status == 0 and err == "", f"default: {status} {err!r}")
    result = strict_loads(out)
    check_default_object(result, page, check)
    check((result["width"], result["height"], result["components"]) == (40, 20, 3), "default: size and marks")
    check(sorted(b[:4] for b in result["boxes"]) == [[2, 12, 4, 16], [3, 3, 5, 6], [25, 2, 28, 6]],
          f"default: boxes {result['boxes']}")
    check([len(part) for part in result["text"].split()] == [1, 1, 1], f"default: blocks read {result['text']!r}")

    # A word: one letter per run of ink columns, each as high as the ink, one line of one word.
    word = os.path.join(samples, "word.bmp")
    columns, top, bottom = ink_columns(word)
    status, out, err = run(reader, "--json", word, reading="refined")
    result = strict_loads(out)
    check_default_object(result, word, check)
    check(result["text"] == "ZERDALI" and result["rejected"] == [], f"default: word reads {result['text']!r}")
    check([(b[0], b[2]) for b in result["boxes"]] == columns, f"default: columns {result['boxes']}, ink {columns}")
    check(all(top <= b[1] and b[3] <= bottom and b[4] == 0 for b in result["boxes"]), "default: rows of the ink, line 0")
    check([[w["box"] for w in line["words"]] for line in result["lines"]] ==
          [[[columns[0][0], top, columns[-1][1], bottom]]], f"default: lines {result['lines']}")


def main():
    reader, templates, samples = sys.argv[1], sys.argv[2], sys.argv[3]
    failures = []

    def check(condition, what):
        if not condition:
            failures.append(what)

    with tempfile.TemporaryDirectory() as scratch:
        # Two text lines on a 40 x 20 page. Raster order numbers the marks
        # right, left, lower; reading order is left, right, lower.
        #   right: columns 25-28, rows 2-6     left: columns 3-5, rows 3-6
        #   lower: columns 2-4, rows 12-16
        # top 2, first white row 7, second line 12: pitch 10.
        # Keys: left 4 (cx 4, row 0), right 26 (cx 26, row 0),
        # lower floor(1.5 * 40 * 1) + 3 = 63 (cy 14, row (14 - 2) / 10 = 1).
        page = os.path.join(scratch, "marks.bmp")
        write_bmp(page, 40, 20, block(25, 2, 28, 6) | block(3, 3, 5, 6) | block(2, 12, 4, 16))
        status, out, err = run(reader, "--templates", templates, "--json", page)
        check(status == 0 and err == "", f"read failed: {status} {err!r}")
        lines = out.splitlines()
        check(len(lines) == 1, f"one line per file, got {len(lines)}")
        result = strict_loads(lines[0])
        check(list(result) == ["file", "width", "height", "components", "label_count", "average_width", "boxes",
                               "features", "text"], f"keys {list(result)}")
        check(result["file"] == page, "file as given")
        check((result["width"], result["height"]) == (40, 20), "size")
        check(result["components"] == 3, f"components {result['components']}")
        check(result["label_count"] == 4, f"label_count {result['label_count']}")
        # Widths MaxX - MinX: 2, 3, 2; (2 + 3 + 2) / 3 = 2 with the remainder dropped.
        check(result["average_width"] == 2, f"average_width {result['average_width']}")
        check(result["boxes"] == [[3, 3, 5, 6, 4], [25, 2, 28, 6, 26], [2, 12, 4, 16, 63]],
              f"boxes {result['boxes']}")
        # Solid blocks: phi1 = (mu20 + mu02) / n^2, phi3..phi7 = 0.
        # 3 x 4: (4*2 + 3*5) / 144; 4 x 5: (5*5 + 4*10) / 400; 3 x 5: (5*2 + 3*10) / 225.
        features = result["features"]
        check(len(features) == 3 and all(len(row) == 7 for row in features), "7 invariants per mark")
        for row, phi1 in zip(features, (23 / 144, 65 / 400, 40 / 225)):
            check(abs(row[0] - phi1) <= 1e-7 * phi1, f"phi1 {row[0]} != {phi1}")
            check(all(value == 0 for value in row[2:]), f"phi3..phi7 {row[2:]}")
            check(all(is_float_text(value) for value in row), f"not %.9g floats {row}")
            check(all(type(value) is FloatText for value in row), f"an invariant written as an integer {row}")
        # Gaps 25 - 5 = 20 and 2 - 28 < 0: both give a space.
        text = result["text"]
        check(len(text) == 5 and text[1] == " " and text[3] == " " and
              all("A" <= text[i] <= "Z" for i in (0, 2, 4)), f"text {text!r}")

        for reading in ("exact", "refined"):
            # A failed read: its own object, the name as given, escaped.
            odd = os.path.join(scratch, 'no "such" \\ page\x01\u00e7.bmp')
            status, out, err = run(reader, "--templates", templates, "--json", odd, page, reading=reading)
            check(status == 1, f"{reading}: status {status} for a missing file")
            first, second = (strict_loads(line) for line in out.splitlines())
            check(first == {"file": odd, "error": "Cannot open file " + odd + ": No such file or directory"},
                  f"{reading}: error object {first}")
            check("\\u0001" in out.splitlines()[0], f"{reading}: control character written as \\u0001")
            check(second["boxes"] == strict_loads(run(reader, "--json", page, reading=reading)[1])["boxes"],
                  f"{reading}: the next file is still read")

            # A name that is not UTF-8 (Latin-1 bytes from an old disk): the
            # line stays UTF-8, each stray byte U+FFFD, as in the hOCR.
            latin1 = os.path.join(scratch.encode(), b"caf\xe9.bmp")
            with open(page, "rb") as source, open(latin1, "wb") as copy:
                copy.write(source.read())
            done = subprocess.run([reader.encode(), b"--reading=" + reading.encode(), b"--templates", templates.encode(),
                                   b"--json", latin1], capture_output=True)
            named = strict_loads(done.stdout.decode("utf-8"))
            check(done.returncode == 0 and named["file"] == os.path.join(scratch, "caf\ufffd.bmp"),
                  f"{reading}: non-UTF-8 name {done.stdout[:80]!r}")

        default_reading(reader, scratch, samples, check)

        # The template set: 26 rows of 7, size of template 0 from its header.
        status, out, err = run(reader, "--templates", templates, "--json-templates")
        set_ = strict_loads(out)
        with open(os.path.join(templates, "arial36_0.bmp"), "rb") as f:
            width, height = struct.unpack_from("<ii", f.read(26), 18)
        check(status == 0, f"--json-templates status {status}")
        check((set_["template_width"], set_["template_height"]) == (width, abs(height)), "template size")
        check(len(set_["templates"]) == 26 and all(len(row) == 7 and row[0] > 0 for row in set_["templates"]),
              "26 templates with phi1 > 0")

        status, out, err = run(reader, "--templates", scratch, "--json-templates")
        missing = "Cannot open file " + os.path.join(scratch, "arial36_0.bmp") + ": No such file or directory"
        check(status == 1 and strict_loads(out) == {"error": missing}, f"template error object {out!r}")

    for failure in failures:
        print("FAIL:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
