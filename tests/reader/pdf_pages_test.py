#!/usr/bin/env python3
"""PDF in and out of zerdali-read, checked by the PDF's own consumers.

In: a scanned two-page PDF (img2pdf over two G4 TIFFs at 300 dpi) and a
typeset one (groff through Ghostscript, its font embedded) read page by
page, with FILE[N] names, the scan at its pictures' own size whatever
--pdf-dpi says, the typeset one at --pdf-dpi; a protected,
a cut and a damaged PDF each refused in one line naming it, the next file
read all the same; a page poppler cannot draw without complaint failing
alone; --max-pages as for TIFF. Without the PDF module beside it the
reader refuses a PDF in one line naming the file and the module, and reads
the other files as ever.

Out: --pdf over those pages and pictures of other kinds: pdftotext gives
each page's reading, its words where the reading's boxes put them
(pdftotext -bbox); qpdf --check passes; the pictures are the files' own
(pdfimages: a scanned PDF page's G4 stream byte for byte, G4 for a
black-and-white page, the JPEG's own bytes, its
decoding of the G4 picture equal to the page's pixels); the words
invisible (pdftoppm draws the page as it draws the bare picture); one
document per file in a folder, and the same bytes from one worker or three.

usage: pdf_pages_test.py ZERDALI_READ SAMPLES_DIR PDF_DATA_DIR
"""
import json
import os
import shutil
import subprocess
import sys
import tempfile

from page_formats_test import read_bmp24

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
        print("FAIL:", message)


def run(reader, *args):
    done = subprocess.run([reader, *args], capture_output=True)
    return done.returncode, done.stdout.decode(), done.stderr.decode("utf-8", "replace")


def json_pages(stdout):
    return [json.loads(line) for line in stdout.splitlines() if line.strip()]


def source_lines(path):
    """The text lines of a page's source: samples' .source.txt or a groff file's text lines."""
    with open(path) as f:
        return [line.rstrip("\n") for line in f if line.strip() and not line.startswith(".")]


def pdftotext_lines(pdf, page, *extra):
    done = subprocess.run(["pdftotext", "-f", str(page), "-l", str(page), *extra, pdf, "-"], capture_output=True,
                          check=True)
    return [line.rstrip() for line in done.stdout.decode().replace("\f", "").splitlines() if line.strip()]


def text_pdf(pages):
    """A PDF of one line of Helvetica a page, each page's content stream as given."""
    objects = [b"<< /Type /Catalog /Pages 2 0 R >>",
               b"<< /Type /Pages /Count %d /Kids [%s] >>" % (len(pages), b" ".join(b"%d 0 R" % (4 + 2 * i)
                                                                             for i in range(len(pages)))),
               b"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"]
    for content in pages:
        objects.append(b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 100] /Resources << /Font << /F1 3 0 R >> >>"
                       b" /Contents %d 0 R >>" % (len(objects) + 2))
        objects.append(b"<< /Length %d >>\nstream\n" % len(content) + content + b"\nendstream")
    pdf, offsets = b"%PDF-1.4\n", []
    for number, body in enumerate(objects, 1):
        offsets.append(len(pdf))
        pdf += b"%d 0 obj\n" % number + body + b"\nendobj\n"
    table = len(pdf)
    pdf += b"xref\n0 %d\n0000000000 65535 f \n" % (len(objects) + 1) + b"".join(b"%010d 00000 n \n" % o for o in offsets)
    return pdf + b"trailer\n<< /Size %d /Root 1 0 R >>\nstartxref\n%d\n%%%%EOF\n" % (len(objects) + 1, table)


def reading_in(reader, samples, data, scratch):
    scanned, typeset = os.path.join(data, "scanned.pdf"), os.path.join(data, "typeset.pdf")
    damaged = os.path.join(scratch, "damaged.pdf")
    with open(scanned, "rb") as f:
        whole = f.read()
    # The first page's image stream overwritten, and the objects after it with it.
    at = whole.find(b"stream", 2000) + 30
    with open(damaged, "wb") as f:
        f.write(whole[:at] + b"X" * 200 + whole[at + 200:])
    files = [scanned, os.path.join(data, "encrypted.pdf"), os.path.join(data, "cut.pdf"), damaged, typeset]
    status, out, err = run(reader, "--json", *files)
    pages = [page for page in json_pages(out) if "error" not in page]
    paragraph = source_lines(os.path.join(samples, "paragraph.source.txt"))
    expected = [
        (scanned + "[1]", 800, 440, paragraph), (scanned + "[2]", 400, 100, ["ZERDALI"]),
        (typeset + "[1]", 1242, 1750, source_lines(os.path.join(data, "typeset.ms"))[:2]),
        (typeset + "[2]", 1242, 1750, source_lines(os.path.join(data, "typeset.ms"))[2:]),
    ]
    check(status == 1, f"a refused file fails the run: {status}")
    check([(p["file"], p["width"], p["height"], p["text"].split("\n")) for p in pages] == expected,
          f"pages read: {[(p['file'], p['width'], p['height'], p['text']) for p in pages]}")
    refusals = err.splitlines()
    check(len(refusals) == 3, f"one line per refused file: {refusals}")
    for needle in (files[1] + ": pdf file protected by a password", files[2] + ": truncated pdf file",
                   damaged + ": damaged pdf file"):
        check(any(line.startswith(needle) for line in refusals), f"{needle!r} not in {refusals}")
    # A page poppler complains about while drawing it fails alone; the next is read.
    operator = os.path.join(scratch, "operator.pdf")
    with open(operator, "wb") as f:
        f.write(text_pdf([b"BT /F1 40 Tf 20 30 Td (ZERDALI) Tj ET zzz", b"BT /F1 40 Tf 20 30 Td (ZERDALI) Tj ET"]))
    status, out, err = run(reader, "--json", operator)
    check(status == 1 and [(p["file"], p.get("text")) for p in json_pages(out)] == [(operator + "[1]", None),
                                                                                    (operator + "[2]", "ZERDALI")]
          and [line for line in err.splitlines() if operator in line] ==
          [operator + "[1]: damaged pdf file (page 1): Unknown operator 'zzz'"], f"a bad page: {out} {err}")
    # As for TIFF: a file read as one page is named without [1].
    status, out, err = run(reader, "--json", "--max-pages", "1", scanned)
    check(status == 1 and [p["file"] for p in json_pages(out) if "error" not in p] == [scanned]
          and "more than 1 pages" in err, f"--max-pages 1: {status} {out} {err}")
    # A scanned page is drawn at its picture's resolution whatever --pdf-dpi
    # says; a typeset page at --pdf-dpi.
    status, out, _ = run(reader, "--json", "--pdf-dpi", "150", scanned, typeset)
    check(status == 0 and [(p["width"], p["height"]) for p in json_pages(out)] == [(800, 440), (400, 100), (621, 875),
                                                                                    (621, 875)],
          f"--pdf-dpi 150: {[(p['file'], p['width'], p['height']) for p in json_pages(out)]}")


def images_listed(pdf):
    """(width, height, colour, bits, encoding) of each image pdfimages -list finds, in page order."""
    done = subprocess.run(["pdfimages", "-list", pdf], capture_output=True, check=True)
    rows = [line.split() for line in done.stdout.decode().splitlines()[2:]]
    return [(int(row[3]), int(row[4]), row[5], int(row[7]), row[8]) for row in rows]


def writing_out(reader, samples, data, scratch):
    paragraph = os.path.join(samples, "paragraph.bmp")
    grey = os.path.join(scratch, "grey.png")
    colour = os.path.join(scratch, "colour.jpg")
    subprocess.run(["convert", paragraph, "-colorspace", "gray", "-blur", "0x1", grey], check=True)
    subprocess.run(["convert", paragraph, "-fill", "red", "-draw", "rectangle 700,370 780,430", "-quality", "85",
                    colour], check=True)
    colour_bmp = os.path.join(scratch, "colour-bmp.bmp")
    subprocess.run(["convert", paragraph, "-fill", "red", "-draw", "rectangle 700,370 780,430", "BMP3:" + colour_bmp],
                   check=True)
    files = [os.path.join(data, "scanned.pdf"), paragraph, grey, colour, colour_bmp, os.path.join(data, "typeset.pdf")]
    document = os.path.join(scratch, "all.pdf")
    status, out, err = run(reader, "-j", "1", "--json", "--pdf", document, *files)
    check(status == 0, f"--pdf: {status} {err}")
    pages = json_pages(out)
    check(subprocess.run(["qpdf", "--check", document], capture_output=True).returncode == 0, "qpdf --check")
    # The table: each page's text as pdftotext extracts it, against the reading's.
    for number, page in enumerate(pages, 1):
        lines = pdftotext_lines(document, number)
        check(lines == page["text"].split("\n"), f"page {number} ({page['file']}): pdftotext {lines}")
    check(len(pages) == 8, f"eight pages: {[p['file'] for p in pages]}")
    # A search finds each word where it stands: pdftotext's word boxes over the reading's.
    points = 72.0 / 300.0
    done = subprocess.run(["pdftotext", "-bbox", "-f", "3", "-l", "3", document, "-"], capture_output=True, check=True)
    found = []
    for line in done.stdout.decode().splitlines():
        if "<word " in line:
            attributes = dict(part.split("=") for part in line.split("<word ")[1].split(">")[0].split())
            box = [float(attributes[k].strip('"')) for k in ("xMin", "yMin", "xMax", "yMax")]
            found.append((line.split(">")[1].split("<")[0], box))
    read = [(word["text"], word["box"]) for line in pages[2]["lines"] for word in line["words"]]
    check([text for text, _ in found] == [text for text, _ in read], f"words found {found}")
    # Across, the word spans its box; up and down, the font's height holds it.
    for (text, box), (_, pixels) in zip(found, read):
        check(abs(box[0] - pixels[0] * points) < 0.1 and abs(box[2] - (pixels[2] + 1) * points) < 0.1 and
              box[1] < pixels[1] * points + 0.1 and (pixels[3] + 1) * points < box[3] < (pixels[3] + 1) * points + 4,
              f"{text}: found at {box}, read at {pixels}")
    # The pictures are the files' own: a scanned PDF page's G4 stream as it
    # was, G4 for a black-and-white page, the JPEG's own bytes, lossless Flate
    # for grey and colour (a typeset page as drawn).
    listed = images_listed(document)
    check(listed == [(800, 440, "gray", 1, "ccitt"), (400, 100, "gray", 1, "ccitt"), (800, 440, "gray", 1, "ccitt"),
                     (800, 440, "gray", 8, "image"), (800, 440, "rgb", 8, "jpeg"), (800, 440, "rgb", 8, "image"),
                     (1242, 1750, "gray", 8, "image"), (1242, 1750, "gray", 8, "image")], f"pictures {listed}")
    streams = {}
    for name, pdf in (("in", files[0]), ("out", document)):
        subprocess.run(["pdfimages", "-ccitt", "-f", "1", "-l", "2", pdf, os.path.join(scratch, name)], check=True)
        streams[name] = [open(os.path.join(scratch, f"{name}-00{i}.ccitt"), "rb").read() for i in (0, 1)]
    check(streams["in"] == streams["out"], "the scanned pages' G4 streams go into the document unchanged")
    with open(colour, "rb") as f:
        jpeg = f.read()
    with open(document, "rb") as f:
        check(jpeg in f.read(), "the JPEG's bytes are in the document unchanged")
    # The G4 picture decoded again (pdfimages writes it as a PBM) is the page's pixels.
    extracted = os.path.join(scratch, "extracted")
    subprocess.run(["pdfimages", "-f", "3", "-l", "3", document, extracted], check=True)
    with open(extracted + "-000.pbm", "rb") as f:
        header = f.read(11)
        check(header == b"P4\n800 440\n", f"the extracted picture's header {header}")
        bits = f.read()
    width, height, rows = read_bmp24(paragraph)
    stride = (width + 7) // 8
    differing = sum(1 for y in range(height) for x in range(width)
                    if (bits[y * stride + x // 8] >> (7 - x % 8) & 1) != (rows[y][x] == (0, 0, 0)))
    check(differing == 0, f"the G4 picture differs from the BMP in {differing} pixels")
    # The words are invisible: the page draws as the scanned fixture's first
    # page, the same picture without any text, draws.
    drawn = os.path.join(scratch, "drawn")
    subprocess.run(["pdftoppm", "-r", "150", "-gray", "-f", "3", "-l", "3", document, drawn], check=True)
    subprocess.run(["pdftoppm", "-r", "150", "-gray", "-f", "1", "-l", "1", files[0], drawn + "-bare"], check=True)
    with open(drawn + "-3.pgm", "rb") as page, open(drawn + "-bare-1.pgm", "rb") as bare:
        check(page.read() == bare.read(), "the page with its words draws as the bare picture")
    # One document per file in a folder; the document the same from three workers.
    folder = os.path.join(scratch, "pdfs")
    status, _, err = run(reader, "-j", "3", "--pdf", folder, *files)
    check(status == 0 and sorted(os.listdir(folder)) == ["colour-bmp.pdf", "colour.pdf", "grey.pdf", "paragraph.pdf",
                                                         "scanned.pdf", "typeset.pdf"],
          f"--pdf folder: {err} {os.listdir(folder)}")
    check(pdftotext_lines(os.path.join(folder, "scanned.pdf"), 2) == ["ZERDALI"], "the folder's scanned.pdf page 2")
    # A document that would replace a file read, and one that cannot be written.
    shutil.copy(files[0], os.path.join(folder, "own.pdf"))
    own = os.path.join(folder, "own.pdf")
    with open(own, "rb") as f:
        before = f.read()
    for args, want_status, want in (([own, "--pdf", own], 2, "--pdf " + own + " is also a file to read"),
                                    ([own, "--pdf", folder], 1, own + ": its searchable PDF would replace it"),
                                    ([files[1], "--pdf", os.path.join(scratch, "none", "x.pdf")], 1, "cannot write")):
        status, _, err = run(reader, *args)
        check(status == want_status and want in err, f"{args}: {status} {err}")
    with open(own, "rb") as f:
        check(f.read() == before, "a file read is never replaced by its document")
    parallel = os.path.join(scratch, "parallel.pdf")
    run(reader, "-j", "3", "--pdf", parallel, *files)
    with open(document, "rb") as one, open(parallel, "rb") as three:
        check(one.read() == three.read(), "-j 3 writes the bytes -j 1 writes")


def without_module(reader, samples, data, scratch):
    """The reader copied, with its checkout note, to a folder without zerdali-pdf.so."""
    alone = os.path.join(scratch, "alone")
    os.mkdir(alone)
    copy = os.path.join(alone, os.path.basename(reader))
    shutil.copy2(reader, copy)
    note = reader + ".checkout"
    if os.path.exists(note):
        shutil.copy2(note, copy + ".checkout")
    pdf = os.path.join(data, "typeset.pdf")
    page = os.path.join(samples, "paragraph.bmp")
    status, out, err = run(copy, pdf, page)
    lines = err.splitlines()
    check(status == 1 and len(lines) == 1 and lines[0].startswith(pdf + ": ") and "zerdali-pdf.so" in lines[0],
          f"without the module: {status} {err!r}")
    _, expected, _ = run(reader, page)
    check(out == expected and out.strip(), f"without the module the page beside the PDF reads {out!r}, not {expected!r}")


def main():
    reader, samples, data = sys.argv[1:4]
    for tool in ("pdftotext", "pdfimages", "pdftoppm", "qpdf", "convert"):
        if shutil.which(tool) is None:
            print(f"{tool} is missing: scripts/install-deps test installs it")
            return 1
    scratch = tempfile.mkdtemp(prefix="zerdali-pdf-")
    try:
        reading_in(reader, samples, data, scratch)
        writing_out(reader, samples, data, scratch)
        without_module(reader, samples, data, scratch)
    finally:
        shutil.rmtree(scratch)
    print(f"{len(failures)} failed" if failures else "all PDF checks passed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
