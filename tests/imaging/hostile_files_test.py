#!/usr/bin/env python3
"""Files that lie, through zerdali-read: each hostile file before a good
page, its one line and status, and the good page still read; a TIFF of
1,000 pages read page by page, and the page cap. The files are made here,
small (a header that claims a huge page needs no huge body). Every file
goes through both readings: the exact one, whose text is the window's
(samples/NAME.txt, one line a page), and the default one, whose text is
the page's own (samples/NAME.source.txt, an empty line after each page).

usage: hostile_files_test.py ZERDALI_READ TEMPLATE_DIR SAMPLES_DIR
"""
import os
import struct
import subprocess
import sys
import tempfile

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
        print("FAIL:", message)


READINGS = ("exact", "refined")


def run(reader, reading, *args):
    done = subprocess.run([reader, "--reading=" + reading, *args], capture_output=True)
    return done.returncode, done.stdout.decode(), done.stderr.decode("utf-8", "replace")


def page_text(samples, name, reading):
    """What the reading prints for samples/NAME.bmp."""
    if reading == "exact":
        return open(os.path.join(samples, name + ".txt")).read()
    return open(os.path.join(samples, name + ".source.txt")).read() + "\n"


def bilevel(page):
    """The page as (width, height, rows of MSB-first bits, 1 = black)."""
    pbm = subprocess.run(["convert", page, "-threshold", "50%", "pbm:-"], check=True, capture_output=True).stdout
    fields = pbm.split(maxsplit=3)
    width, height = int(fields[1]), int(fields[2])
    data = fields[3]
    return width, height, data[len(data) - (width + 7) // 8 * height:]


def tiff(width, height, rows, pages=1, tile=None):
    """A little-endian TIFF, 1 bit, white 0, every page the same pixels
    (stored once, so a thousand pages stay small); tile: a square tile
    side instead of one strip. Directories first, the pixels last."""
    stride = (width + 7) // 8
    if tile:
        across, down = -(-width // tile), -(-height // tile)
        blocks = []
        for ty in range(down):
            for tx in range(across):
                block = b""
                for y in range(ty * tile, ty * tile + tile):
                    row = rows[y * stride:(y + 1) * stride] if y < height else b""
                    part = row[tx * tile // 8:(tx + 1) * tile // 8]
                    block += part + b"\0" * (tile // 8 - len(part))
                blocks.append(block)
    else:
        blocks = [rows]
    sizes = [len(b) for b in blocks]
    entries = 10 if tile else 9
    ifd_size = 2 + 12 * entries + 4
    arrays_at = 8 + pages * ifd_size
    many = len(sizes) > 1
    pixels_at = arrays_at + (8 * len(sizes) if many else 0)
    offsets = [pixels_at + sum(sizes[:i]) for i in range(len(sizes))]

    def entry(tag, kind, count, value):
        return struct.pack("<HHII", tag, kind, count, value)

    out = b"II*\0" + struct.pack("<I", 8)
    for page in range(pages):
        next_ifd = 8 + (page + 1) * ifd_size if page + 1 < pages else 0
        fields = [entry(256, 4, 1, width), entry(257, 4, 1, height), entry(258, 3, 1, 1), entry(259, 3, 1, 1),
                  entry(262, 3, 1, 0), entry(277, 3, 1, 1)]
        where = arrays_at if many else offsets[0]
        counts = arrays_at + 4 * len(sizes) if many else sizes[0]
        if tile:
            fields += [entry(322, 3, 1, tile), entry(323, 3, 1, tile), entry(324, 4, len(sizes), where),
                       entry(325, 4, len(sizes), counts)]
        else:
            fields += [entry(273, 4, 1, where), entry(278, 4, 1, height), entry(279, 4, 1, counts)]
        fields.sort()
        out += struct.pack("<H", len(fields)) + b"".join(fields) + struct.pack("<I", next_ifd)
    if many:
        out += struct.pack(f"<{len(sizes)}I", *offsets) + struct.pack(f"<{len(sizes)}I", *sizes)
    return out + b"".join(blocks)


def bmp_header(width, height):
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, 0, 2835, 2835, 0, 0)
    return b"BM" + struct.pack("<IHHI", 54, 0, 0, 54) + info


def progressive_jpeg_cut(page, scratch):
    """A progressive JPEG whose frame header now says 10000 x 10000, cut to
    704 bytes: what the file holds cannot be that page."""
    path = os.path.join(scratch, "progressive-source.jpg")
    subprocess.run(["convert", page, "-interlace", "JPEG", path], check=True)
    data = bytearray(open(path, "rb").read())
    sof = data.index(b"\xff\xc2")
    data[sof + 5:sof + 9] = struct.pack(">HH", 10000, 10000)
    return bytes(data[:max(704, sof + 64)])


def made(page, ext, scratch, keep):
    """The page written by ImageMagick, only the first part of it kept."""
    path = os.path.join(scratch, "whole." + ext)
    subprocess.run(["convert", page, path], check=True)
    data = open(path, "rb").read()
    return data[:int(len(data) * keep)]


def animated_webp(page, scratch):
    """Two frames of the page, the first at an offset on a larger canvas:
    the still WebP's bitstream chunk wrapped in animation frames."""
    path = os.path.join(scratch, "still.webp")
    subprocess.run(["convert", page, "-define", "webp:lossless=true", path], check=True)
    data = open(path, "rb").read()
    still = data[12:]  # the VP8/VP8L chunk
    kind = still[:4]
    if kind == b"VP8L":
        bits = struct.unpack("<I", still[9:13])[0]
        width, height = (bits & 0x3fff) + 1, ((bits >> 14) & 0x3fff) + 1
    else:
        width, height = struct.unpack("<HH", still[14:18])
        width, height = width & 0x3fff, height & 0x3fff

    def u24(value):
        return struct.pack("<I", value)[:3]

    def chunk(name, body):
        return name + struct.pack("<I", len(body)) + body + (b"\0" if len(body) % 2 else b"")

    canvas_w, canvas_h = width + 40, height + 20
    frames = b"".join(chunk(b"ANMF", u24(x // 2) + u24(y // 2) + u24(width - 1) + u24(height - 1) + u24(100) + b"\0" + still)
                      for x, y in [(20, 10), (0, 0)])
    body = b"WEBP" + chunk(b"VP8X", b"\x02\0\0\0" + u24(canvas_w - 1) + u24(canvas_h - 1)) + \
        chunk(b"ANIM", b"\0\0\0\0\0\0") + frames
    return b"RIFF" + struct.pack("<I", len(body)) + body


def gif_screen(width, height):
    """One frame of the given size: a colour table, four pixels of data."""
    return (b"GIF89a" + struct.pack("<HH", width, height) + b"\x80\0\0" + b"\0\0\0\xff\xff\xff" +
            b"\x2c" + struct.pack("<HHHH", 0, 0, width, height) + b"\0" + b"\x02\x02\x4c\x01\0" + b"\x3b")


def plain_pbm(width, height, rows):
    """The page as netpbm's plain PBM: pixel digits without white space
    between them, 70 to a line."""
    stride = (width + 7) // 8
    digits = "".join("1" if rows[y * stride + x // 8] >> (7 - x % 8) & 1 else "0"
                     for y in range(height) for x in range(width))
    return b"P1\n%d %d\n" % (width, height) + "\n".join(digits[i:i + 70] for i in range(0, len(digits), 70)).encode()


def hostile_table(reader, templates, samples, scratch):
    word = os.path.join(samples, "word.bmp")
    width, height, rows = bilevel(word)
    over = "over the reader's limit of 10000 x 10000, and more than --fit scales down (64 million pixels, 32768 a side)"
    cases = [
        # name, bytes, status, message (None: read, giving the word's text)
        ("document.pdf", b"%PDF-1.7\n%\xe2\xe3\xcf\xd3\n1 0 obj\n", 1, "truncated pdf file (no end of file marker)"),
        ("drawing.ps", b"%!PS-Adobe-3.0\n%%BoundingBox: 0 0 612 792\n", 1, "not an image file (PostScript)"),
        ("page.pam", b"P7\nWIDTH 4\nHEIGHT 4\nDEPTH 1\nMAXVAL 255\nTUPLTYPE GRAYSCALE\nENDHDR\n" + b"\0" * 16, 1,
         "a format the reader does not read (PAM)"),
        ("page.pfm", b"Pf\n4 4\n-1.0\n" + b"\0" * 64, 1, "a format the reader does not read (PFM)"),
        ("photo.heic", b"\0\0\0\x18ftypheic\0\0\0\0mif1heic" + b"\0" * 32, 1, "a format the reader does not read (HEIF)"),
        ("drawing.svg", b'<?xml version="1.0"?>\n<svg xmlns="http://www.w3.org/2000/svg"/>\n', 1, "not an image file (SVG)"),
        ("notes.jpg", b"THE QUICK BROWN FOX\n", 1, "not an image file (text)"),
        ("binary.png", bytes(range(1, 200)), 1, "not an image file the reader knows"),
        ("huge.bmp", bmp_header(100000, 100000) + b"\0" * 2000, 1, "page is 100000 x 100000 pixels, " + over),
        ("cut-progressive.jpg", progressive_jpeg_cut(word, scratch), 1, "truncated jpeg image"),
        ("cut.jpg", made(word, "jpg", scratch, keep=0.6), 1, "truncated jpeg image"),
        ("cut.png", made(word, "png", scratch, keep=0.6), 1, "truncated png image"),
        ("huge.gif", gif_screen(30000, 30000), 1, "page is 30000 x 30000 pixels, " + over),
        ("cut.tif", tiff(width, height, rows)[:-(len(rows) // 2)], 1, "truncated tiff image"),
        ("directory-cut.tif", b"II*\0" + struct.pack("<I", 4096) + b"\0" * 100, 1, "truncated tiff image"),
        ("tiled.tif", tiff(width, height, rows, tile=64), 0, None),
        ("animated.webp", animated_webp(word, scratch), 0, None),
        ("unspaced.pbm", plain_pbm(width, height, rows), 0, None),
        ("zero-wide.pbm", b"P4\n0 5\n", 1, "not a readable pnm image"),
        ("cut.pbm", b"P4\n16 4\n\xff\xff\0", 1, "truncated pnm image"),
        ("letter-on-a-line.pbm", b"P1\n2 2\n1x01", 1, "not a readable pnm image"),
        ("too-tall.pgm", b"P5\n3 40000\n255\n" + b"\xff" * 64, 1, "page is 3 x 40000 pixels, " + over),
    ]
    for name, data, status, message in cases:
        path = os.path.join(scratch, name)
        open(path, "wb").write(data)
        for reading in READINGS:
            got_status, out, err = run(reader, reading, "--templates", templates, path, word)
            expected_err = f"{path}: {message}\n" if message else ""
            expected_out = page_text(samples, "word", reading) * (1 if message else 2)
            check(got_status == status, f"{name}, {reading}: status {got_status}, not {status}")
            check(err == expected_err, f"{name}, {reading}: stderr {err!r}, not {expected_err!r}")
            check(out == expected_out, f"{name}, {reading}: the pages read give {out!r}")

    # Pages that read as nothing but must read: no mark, or one.
    blank = [
        ("one-pixel.pbm", b"P4\n1 1\n\x80"),  # 8 bytes, all a raw 1 x 1 page needs
        ("thin-grey.pgm", b"P5\n1 1200\n255\n" + b"\x80" * 1200),  # once "out of memory"
        ("thin-gradient.pgm", b"P5\n5 6500\n255\n" + bytes(range(256)) * 127),
    ]
    for name, data in blank:
        path = os.path.join(scratch, name)
        open(path, "wb").write(data)
        for reading in READINGS:
            got_status, out, err = run(reader, reading, "--templates", templates, path, word)
            read = out.endswith(page_text(samples, "word", reading))
            check(got_status == 0 and err == "" and read, f"{name}, {reading}: status {got_status}, {err!r}, {out!r}")


def pbm(rows):
    """A raw PBM of rows of '#' (black) and '.'."""
    width, height = len(rows[0]), len(rows)
    packed = b"".join(int("".join("1" if c == "#" else "0" for c in row).ljust((width + 7) // 8 * 8, "0"), 2)
                      .to_bytes((width + 7) // 8, "big") for row in rows)
    return b"P4\n%d %d\n" % (width, height) + packed


def budget_pages(reader, templates, samples, scratch):
    """Pages whose marks would cost the page stage more than its budget, the
    default reading's: read so far or refused in one line that says what
    reads them whole, and the page after them read."""
    word = os.path.join(samples, "word.bmp")
    dots = pbm(["#." * 100 if y % 2 == 0 else "." * 200 for y in range(200)])  # 100 lines of 100 dots
    # 5 lines of 5 squares of 40 x 40, each scored as 2 marks for its box.
    squares = pbm(["".join("#" if 10 <= x < 250 and (x - 10) % 50 < 40 and (y - 10) % 80 < 40 else "." for x in range(260))
                   for y in range(400)])
    # 2000 strokes 3002 high: more runs than the labeling takes (6 million).
    strokes = pbm(["#." * 2000] * 3002)
    cases = [
        ("dots.pbm", dots, ["--max-marks", "4000"],
         "10000 marks, more than the page stage's budget of 4000 marks scored (--max-marks 10000 reads it)"),
        ("squares.pbm", squares, ["--max-marks", "30"],
         "read to the page stage's budget of 30 marks scored: the first 3 of 5 lines (--max-marks 0 reads it whole)"),
        ("strokes.pbm", strokes, [],
         "6004000 runs of ink, more than the page stage's 6000000: dense noise, dots or hatching rather than text "
         "(--max-marks 1000667 reads it)"),
        ("dots-within.pbm", dots, [], None),
    ]
    for name, data, options, message in cases:
        path = os.path.join(scratch, name)
        open(path, "wb").write(data)
        status, out, err = run(reader, "refined", "--templates", templates, *options, path, word)
        check(status == (1 if message else 0), f"{name}: status {status}")
        check(err == (f"{path}: {message}\n" if message else ""), f"{name}: stderr {err!r}")
        check(out.endswith(page_text(samples, "word", "refined")), f"{name}: the page after it gives {out[-80:]!r}")


def padded_files(reader, templates, samples, scratch):
    """Files longer than their image: read to the end they declare, so 600 MB
    after the image (a sparse file here) is never read; once such a file was
    read whole and refused as larger than the reader takes."""
    word = os.path.join(samples, "word.bmp")
    for ext, options in [("png", []), ("webp", ["-define", "webp:lossless=true"])]:
        path = os.path.join(scratch, "padded." + ext)
        subprocess.run(["convert", word, *options, path], check=True)
        os.truncate(path, 600 << 20)
        for reading in READINGS:
            status, out, err = run(reader, reading, "--templates", templates, path)
            check(status == 0 and err == "" and out == page_text(samples, "word", reading),
                  f"padded {ext}, {reading}: {status} {err!r} {out!r}")


def silent_inputs(reader, templates, samples, scratch):
    """A FIFO no one writes, as a page and as the list of pages: refused
    after a few seconds in one line, and the pages after it read."""
    word = os.path.join(samples, "word.bmp")
    fifo = os.path.join(scratch, "silent.fifo")
    os.mkfifo(fifo)
    waited = "nothing came from it in 5 seconds (a FIFO or device no one writes)"
    status, out, err = run(reader, "refined", "--templates", templates, fifo, word)
    check(status == 1 and err == f"{fifo}: {waited}\n" and out == page_text(samples, "word", "refined"),
          f"FIFO as a page: {status} {err!r} {out!r}")
    status, out, err = run(reader, "exact", "--templates", templates, "--files-from", fifo, word)
    check(status == 1 and err == f"zerdali-read: cannot open file list {fifo}: {waited}\n" and
          out == page_text(samples, "word", "exact"), f"FIFO as the list: {status} {err!r} {out!r}")


def thousand_pages(reader, templates, samples, scratch, reading):
    """1,000 pages, every one read and printed in order; a cap below them
    reads that many and says so in one line."""
    word = os.path.join(samples, "word.bmp")
    word_text = page_text(samples, "word", reading)
    path = os.path.join(scratch, "thousand.tif")
    if not os.path.exists(path):
        open(path, "wb").write(tiff(*bilevel(word), pages=1000))
    status, out, err = run(reader, reading, "--templates", templates, path)
    check(status == 0 and err == "", f"1000 pages, {reading}: status {status}, stderr {err[:200]!r}")
    check(out == word_text * 1000, f"1000 pages: {out.count(chr(10))} lines, not 1000 of {word_text!r}")
    # Pages that differ, as another writer lays them out: each read in its turn.
    mixed = os.path.join(scratch, "mixed.tif")
    paragraph = os.path.join(samples, "paragraph.bmp")
    if not os.path.exists(mixed):
        subprocess.run(["convert", word, paragraph, word, "-monochrome", "-compress", "group4", mixed], check=True)
    status, out, err = run(reader, reading, "--templates", templates, mixed)
    paragraph_text = page_text(samples, "paragraph", reading)
    check(status == 0 and out == word_text + paragraph_text + word_text, f"mixed pages, {reading}: {status} {out!r} {err!r}")
    status, out, err = run(reader, reading, "--templates", templates, "--json", "--max-pages", "999", path, word)
    lines = out.splitlines()
    check(status == 1, f"cap, {reading}: status {status}")
    check(len(lines) == 1001 and lines[0].startswith('{"file":"' + path + '[1]"') and
          lines[998].startswith('{"file":"' + path + '[999]"'), f"cap: {len(lines)} lines")
    cap_line = lines[999] if len(lines) > 999 else ""
    check(cap_line == '{"file":"' + path + '","error":"more than 999 pages; the first 999 were read '
          '(--max-pages N reads more)"}', f"cap: {cap_line!r}")
    check(err == f"{path}: more than 999 pages; the first 999 were read (--max-pages N reads more)\n",
          f"cap: stderr {err!r}")


def main():
    reader, templates, samples = sys.argv[1:4]
    with tempfile.TemporaryDirectory() as scratch:
        hostile_table(reader, templates, samples, scratch)
        budget_pages(reader, templates, samples, scratch)
        padded_files(reader, templates, samples, scratch)
        silent_inputs(reader, templates, samples, scratch)
        for reading in READINGS:
            thousand_pages(reader, templates, samples, scratch, reading)
    if failures:
        print(f"{len(failures)} failed")
        return 1
    print("all passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
