#!/usr/bin/env python3
"""Pages of every character for the default reading's figures: one-column
text typeset by LibreOffice (a flat ODT turned into PDF by soffice
--convert-to pdf) and by groff (ms macros, -Tpdf), rasterised by pdftoppm
and by Ghostscript at 150, 200 and 300 dpi, grey and 1-bit.

usage: make_pages.py OUTDIR

Writes OUTDIR/NAME.png and OUTDIR/NAME.txt (the text as printed, one line
of the source per paragraph). Kinds: capitals (capitals with digits and
punctuation), mixed (ordinary mixed case), italic (the same in italics) and
caps-only (A to Z and spaces, as the capital-only readings were measured).
The text comes from fixed word lists with a fixed seed, so the pages are
the same on every run. The typesetters' own quotes and dashes are kept, as
a user gets them: LibreOffice's pages are written with curly quotes and an
en dash in page ranges (as its autocorrection sets them while typing), and
groff curls the apostrophe; the true text has the ASCII characters. Words
groff or LibreOffice would set with a ligature (fi, fl, ff) are not in the
lists.
"""
import os
import random
import re
import subprocess
import sys

WORDS = """the of and to in is was he for it with as his on be at by had not are but from or have an they
which one you were her all she there would their we him been has when who will more no if out so said
what up its about into than them can only other new some could time these two may then do any my now
such like our over man me even most made after also did many before must through back years where much
your way well down should because each just those people how too little state good very make world
still own see men work long get here between both being under never day same another know while last
might us great old year come since against go came right used take three quick brown fox jumps lazy
dog zebras vexingly quartz judge vow sphinx black waltz nymph jinx fjord glyph kayak zigzag joke puzzle
quiver waxy jazz boxing frozen hazy jovial squawk wreck yacht vixen oxygen license version initial
translation sections members agreed title street road invoice order total paid date number""".split()
NAMES = "London Paris Rose Baker Smith Oslo Berlin Turner Kemal Ayla Mina Zerdali Quinn Vega Jones".split()
TOKENS = ["12.03.2026", "1187", "$42.50", "20%", "(see page 4)", "No. 7", "AX-4471/B", "#12", "555-0199",
          "3:45", "x + y = z", "1,250", "Q3", "2024", "90", "B-52", "[draft]", "<ok>", "@home", "a*b",
          "don't", "it's", "\"so\" called", "pages 4-7"]
PUNCT = [",", ",", ".", ";", ":", "?", "!"]


def sentence(rng, capitals):
    words = []
    count = rng.randint(8, 14)
    for i in range(count):
        r = rng.random()
        if r < 0.12:
            words.append(rng.choice(TOKENS))
        elif r < 0.2:
            words.append(rng.choice(NAMES))
        else:
            words.append(rng.choice(WORDS))
        if rng.random() < 0.08 and 2 < i < count - 1:
            words[-1] += rng.choice(PUNCT[:2])
    text = " ".join(words)
    text = text[0].upper() + text[1:] + rng.choice([".", ".", ".", "?", "!"])
    return text.upper() if capitals else text


def caps_only(rng):
    return " ".join(rng.choice(WORDS).upper() for _ in range(12))


def paragraphs(kind, seed):
    rng = random.Random(seed)
    if kind == "caps-only":
        return [caps_only(rng) for _ in range(6)]
    return [" ".join(sentence(rng, kind == "capitals") for _ in range(3)) for _ in range(4)]


FODT = """<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0"
 office:version="1.2" office:mimetype="application/vnd.oasis.opendocument.text">
<office:font-face-decls><style:font-face style:name="F" svg:font-family="{font}"
 xmlns:svg="urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0"/></office:font-face-decls>
<office:styles><style:style style:name="Standard" style:family="paragraph">
<style:paragraph-properties fo:margin-bottom="0.25cm" fo:text-align="start"/>
<style:text-properties style:font-name="F" fo:font-size="11pt" fo:font-style="{style}" fo:hyphenate="false"/>
</style:style></office:styles>
<office:body><office:text>{body}</office:text></office:body></office:document>
"""


def escape(text):
    return text.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")


def typeset(text):
    """As a word processor's autocorrection sets it: curly quotes, an en
    dash between the numbers of a range."""
    text = re.sub(r'"([^"]*)"', "\u201c\\1\u201d", text)
    text = text.replace("'", "\u2019")
    return re.sub(r"pages (\d)-(\d)", "pages \\1\u2013\\2", text)


def libreoffice(out, name, paras, font, italic):
    body = "".join('<text:p text:style-name="Standard">%s</text:p>' % escape(typeset(p)) for p in paras)
    source = os.path.join(out, name + ".fodt")
    with open(source, "w") as f:
        f.write(FODT.format(font=font, style="italic" if italic else "normal", body=body))
    subprocess.run(["soffice", "--headless", "--convert-to", "pdf", "--outdir", out, source],
                   check=True, capture_output=True)
    return os.path.join(out, name + ".pdf")


def groff(out, name, paras, family, italic):
    # groff curls the apostrophe itself; \\(dq keeps a straight double quote.
    def plain(p):
        return p.replace("\\", "\\\\").replace('"', "\\(dq")
    src = ".nr HY 0\n.hy 0\n.nr PS 11\n.nr VS 14\n.ds CH\n.fam %s\n" % family
    src += "".join(".LP\n%s%s\n" % ("\\fI" if italic else "", plain(p)) for p in paras)
    pdf = os.path.join(out, name + ".pdf")
    with open(pdf, "wb") as f:
        subprocess.run(["groff", "-ms", "-Tpdf", "-P-pletter"], input=src.encode(), stdout=f, check=True)
    return pdf


def rasterise(pdf, png, dpi, grey, tool):
    stem = png[:-4]
    if tool == "pdftoppm":
        subprocess.run(["pdftoppm", "-r", str(dpi), "-singlefile", "-png", "-gray" if grey else "-mono", pdf, stem],
                       check=True)
    else:
        subprocess.run(["gs", "-q", "-dNOPAUSE", "-dBATCH", "-dFirstPage=1", "-dLastPage=1",
                        "-sDEVICE=" + ("pnggray" if grey else "pngmono"), "-r%d" % dpi, "-sOutputFile=" + png, pdf],
                       check=True)


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    setters = [("lo-serif", "Liberation Serif", "libreoffice"), ("lo-sans", "Liberation Sans", "libreoffice"),
               ("lo-carlito", "Carlito", "libreoffice"), ("groff-times", "T", "groff"), ("groff-helvetica", "H", "groff")]
    kinds = ["capitals", "mixed", "italic", "caps-only"]
    rasters = [(150, True, "pdftoppm"), (200, False, "gs"), (300, True, "gs"), (300, False, "pdftoppm")]
    for s, (tag, face, tool) in enumerate(setters):
        for k, kind in enumerate(kinds):
            paras = paragraphs(kind, 100 * s + k)
            name = "%s-%s" % (tag, kind)
            italic = kind == "italic"
            pdf = (libreoffice if tool == "libreoffice" else groff)(out, name, paras, face, italic)
            for dpi, grey, raster in rasters:
                page = "%s-%d-%s" % (name, dpi, "grey" if grey else "1bit")
                rasterise(pdf, os.path.join(out, page + ".png"), dpi, grey, raster)
                with open(os.path.join(out, page + ".txt"), "w") as f:
                    f.write("\n".join(paras) + "\n")


if __name__ == "__main__":
    main()
