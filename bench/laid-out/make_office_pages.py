#!/usr/bin/env python3
"""Pages set by LibreOffice for the block, orientation and word-gap figures:
flat ODT documents of capitals (a two- or three-column section, a title and
a footer) and one-column pages of one face each, converted by soffice
--headless to PDF and rasterised by pdftoppm; some turned or inverted with
ImageMagick.

usage: make_office_pages.py OUTDIR [DPI [SIZE]]

SIZE: the one-face pages' type size in points (12).

Writes OUTDIR/NAME.png and OUTDIR/NAME.source.txt (the text in reading
order). The words come from make_pages.py's list with a fixed seed per page.
"""
import os
import random
import subprocess
import sys

from make_pages import WORDS

NS = ('xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" '
      'xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0" '
      'xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" '
      'xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0" '
      'xmlns:svg="urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0"')

# name: (columns, face, title and footer, paragraphs, words each, alignment, size in pt)
DOCUMENTS = {
    "lo-two-columns": (2, "Liberation Sans", False, 6, 40, "justify", 11),
    "lo-three-columns": (3, "Liberation Serif", False, 8, 35, "start", 11),
    "lo-title-columns-footer": (2, "DejaVu Sans", True, 5, 40, "justify", 11),
    "lo-two-columns-mono": (2, "Liberation Mono", False, 5, 35, "start", 11),
}
# One column of one face each, for the word gaps.
FACES = {"liberation-mono": "Liberation Mono", "nimbus-mono": "Nimbus Mono PS", "dejavu-mono": "DejaVu Sans Mono",
         "liberation-sans-narrow": "Liberation Sans Narrow", "nimbus-narrow": "Nimbus Sans Narrow",
         "urw-gothic": "URW Gothic"}


def words(rng, count):
    return " ".join(rng.choice(WORDS) for _ in range(count))


def document(name, columns, face, framed, paragraphs, length, align, size):
    rng = random.Random(name)
    body = [words(rng, length) for _ in range(paragraphs)]
    title, footer = words(rng, 4), words(rng, 5)
    text = '<text:p text:style-name="Title">%s</text:p>' % title if framed else ""
    text += '<text:section text:style-name="Columns" text:name="Body">'
    text += "".join('<text:p text:style-name="Body">%s</text:p>' % p for p in body) + "</text:section>"
    if framed:
        text += '<text:p text:style-name="Title">%s</text:p>' % footer
    xml = f'''<?xml version="1.0" encoding="UTF-8"?>
<office:document {NS} office:version="1.2" office:mimetype="application/vnd.oasis.opendocument.text">
<office:font-face-decls><style:font-face style:name="Face" svg:font-family="'{face}'"/></office:font-face-decls>
<office:automatic-styles>
<style:style style:name="Columns" style:family="section"><style:section-properties><style:columns fo:column-count="{columns}" fo:column-gap="0.6cm"/></style:section-properties></style:style>
<style:style style:name="Body" style:family="paragraph"><style:paragraph-properties fo:text-align="{align}" fo:margin-bottom="0.25cm"/><style:text-properties style:font-name="Face" fo:font-size="{size}pt"/></style:style>
<style:style style:name="Title" style:family="paragraph"><style:paragraph-properties fo:text-align="center" fo:margin-top="0.3cm" fo:margin-bottom="0.4cm"/><style:text-properties style:font-name="Face" fo:font-size="18pt"/></style:style>
</office:automatic-styles>
<office:body><office:text>{text}</office:text></office:body></office:document>
'''
    order = ([title] if framed else []) + body + ([footer] if framed else [])
    return xml, order


def main():
    out = sys.argv[1]
    dpi = sys.argv[2] if len(sys.argv) > 2 else "200"
    size = int(sys.argv[3]) if len(sys.argv) > 3 else 12
    os.makedirs(out, exist_ok=True)
    pages = dict(DOCUMENTS)
    pages.update({name: (1, face, False, 3, 40, "justify", size) for name, face in FACES.items()})
    for name, layout in pages.items():
        xml, order = document(name, *layout)
        with open(os.path.join(out, name + ".fodt"), "w") as f:
            f.write(xml)
        with open(os.path.join(out, name + ".source.txt"), "w") as f:
            f.write("\n".join(order) + "\n")
    subprocess.run(["soffice", "--headless", "--convert-to", "pdf", "--outdir", out,
                    *[os.path.join(out, name + ".fodt") for name in pages]], check=True, capture_output=True)
    for name in pages:
        stem = os.path.join(out, name)
        subprocess.run(["pdftoppm", "-r", dpi, "-gray", "-png", "-f", "1", "-l", "1", "-singlefile",
                        stem + ".pdf", stem], check=True)
        os.remove(stem + ".pdf")
        os.remove(stem + ".fodt")
    for turn in ("90", "180", "270"):
        stem = os.path.join(out, "lo-turned-" + turn)
        subprocess.run(["convert", os.path.join(out, "lo-title-columns-footer.png"), "-rotate", turn, stem + ".png"],
                       check=True)
        with open(os.path.join(out, "lo-title-columns-footer.source.txt")) as f, open(stem + ".source.txt", "w") as g:
            g.write(f.read())
    stem = os.path.join(out, "lo-light-on-dark")
    subprocess.run(["convert", os.path.join(out, "lo-two-columns.png"), "-negate", stem + ".png"], check=True)
    with open(os.path.join(out, "lo-two-columns.source.txt")) as f, open(stem + ".source.txt", "w") as g:
        g.write(f.read())


if __name__ == "__main__":
    main()
