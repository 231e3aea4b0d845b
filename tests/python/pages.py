"""Small helpers the Python tests share: BMP files to and from numpy
arrays, and zerdali-read's own output to compare with."""
import json
import struct
import subprocess

import numpy as np


def write_bmp24(path, rgb):
    """A bottom-up 24-bit BMP of an H x W x 3 uint8 array of (R, G, B)."""
    height, width, _ = rgb.shape
    stride = (width * 3 + 3) & ~3
    rows = np.zeros((height, stride), np.uint8)
    rows[:, : width * 3] = rgb[::-1, :, ::-1].reshape(height, width * 3)  # BMP rows are B, G, R
    pixels = rows.tobytes()
    header = b"BM" + struct.pack("<IHHI", 54 + len(pixels), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(pixels), 3780, 3780, 0, 0)
    with open(path, "wb") as f:
        f.write(header + info + pixels)


def read_bmp24(path):
    """H x W x 3 uint8 (R, G, B) of a bottom-up 24-bit uncompressed BMP."""
    with open(path, "rb") as f:
        data = f.read()
    offset, = struct.unpack_from("<I", data, 10)
    width, height, _, bits, compression = struct.unpack_from("<iiHHI", data, 18)
    assert bits == 24 and compression == 0 and height > 0, (path, bits, compression, height)
    stride = (width * 3 + 3) & ~3
    rows = np.frombuffer(data, np.uint8, stride * height, offset).reshape(height, stride)
    return np.ascontiguousarray(rows[::-1, : width * 3].reshape(height, width, 3)[:, :, ::-1])


def reader_json(reader, templates, files, jobs=1, flags=()):
    """zerdali-read --json's objects for files, in order, with floats kept as
    their printed text so that they compare by their bits."""
    done = subprocess.run([reader, "--reading=exact", "--templates", templates, "--json", "-j", str(jobs), *flags, "--", *files],
                          capture_output=True, text=True, check=False)
    return [json.loads(line, parse_float=str) for line in done.stdout.splitlines()]


def float32_text(value):
    """value as the reader prints a float ("%.9g", with ".0" on a whole
    number), or None when value is not exactly a float32 (then it cannot be
    the reader's number)."""
    if struct.unpack("<f", struct.pack("<f", value))[0] != value:
        return None
    text = "%.9g" % value
    return text if "." in text or "e" in text else text + ".0"


def same_as_reader(result, expected):
    """The differences between a zerdali.Result and a reader JSON object, as
    a list of field names (empty when every field is equal)."""
    if "error" in expected:
        return [] if (result.error, result.text) == (expected["error"], None) else ["error"]
    # The refined reading's JSON has no label count, average width or
    # invariants; the module gives 0 and none.
    differ = [name for name in ("width", "height", "components", "label_count", "average_width", "text")
              if getattr(result, name) != expected.get(name, 0)]
    preparation = {key: expected[key] for key in ("binarize", "threshold", "skew_degrees", "turned", "scale")
                   if key in expected}
    if {key: _as_printed(key, value) for key, value in result.preparation.items()} != preparation:
        differ.append("preparation")
    if result.reading != expected.get("reading", "exact"):
        differ.append("reading")
    refined = expected.get("reading") == "refined"
    distance_text = (lambda value: "%.9g" % value) if refined else float32_text
    if "letters" in expected and [[distance_text(l.distance), "%.2f" % l.confidence] for l in result.letters] != \
            [[distance, "%.2f" % float(confidence)] for distance, confidence in expected["letters"]]:
        differ.append("letters")
    if [list(box) for box in result.boxes] != expected["boxes"]:
        differ.append("boxes")
    if [[float32_text(v) for v in row] for row in result.features] != expected.get("features", []):
        differ.append("features")
    for name in ("lines", "cuts", "joins", "specks"):
        if refined and _as_lists(getattr(result, name)) != expected[name]:
            differ.append(name)
    return differ


def _as_lists(value):
    """Tuples as the lists JSON reads back."""
    if isinstance(value, (list, tuple)):
        return [_as_lists(v) for v in value]
    if isinstance(value, dict):
        return {k: _as_lists(v) for k, v in value.items()}
    return value


def _as_printed(key, value):
    """A preparation value as the reader's JSON prints it, read back as
    reader_json reads it (floats kept as their text)."""
    if key == "skew_degrees":
        return "%.2f" % value
    if key == "scale":
        return "%.6g" % value
    return value
