#!/usr/bin/env python3
"""zerdali-read --tsv read back by Python's csv module as a tab-separated
table: the documented columns, one row per page, block, paragraph, line
and word, and the words the same (text and box) as --json gives them, in
both readings, on standard output and with --output-dir.

usage: tsv_output_test.py ZERDALI_READ TEMPLATE_DIR SAMPLES_DIR
"""
import csv
import io
import json
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

READER, TEMPLATES, SAMPLES = sys.argv[1:4]
COLUMNS = ["level", "page_num", "block_num", "par_num", "line_num", "word_num",
           "left", "top", "width", "height", "conf", "text"]
PAGES = [os.path.join(SAMPLES, name) for name in ("word.bmp", "paragraph.bmp", "full-page.bmp")]
FONT = "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf"


def run(*args):
    done = subprocess.run([READER, "--templates", TEMPLATES, *args], capture_output=True)
    return done.returncode, done.stdout.decode("utf-8"), done.stderr.decode("utf-8", "replace")


def table(text):
    """The rows as dicts, numbers as ints; the header must be the documented one."""
    rows = list(csv.reader(io.StringIO(text, newline=""), delimiter="\t", quoting=csv.QUOTE_NONE))
    assert rows and rows[0] == COLUMNS, rows[:1]
    out = []
    for row in rows[1:]:
        assert len(row) == len(COLUMNS), row
        record = dict(zip(COLUMNS, row))
        for name in COLUMNS[:10]:
            record[name] = int(record[name])
        record["conf"] = float(record["conf"])
        out.append(record)
    return out


def json_words(text):
    """Per page: [(text, (left, top, width, height))] from --json's lines."""
    pages = []
    for line in text.splitlines():
        page = json.loads(line)
        words = []
        for text_line in page.get("lines", []):
            for word in text_line["words"]:
                x0, y0, x1, y1 = word["box"]
                words.append((word["text"], (x0, y0, x1 - x0 + 1, y1 - y0 + 1)))
        pages.append((page["file"], words, page.get("text")))
    return pages


def json_blocks(text):
    """Per page: the words' texts of each block, from --json's blocks."""
    return [[[w["text"] for line in block["lines"] for w in line["words"]] for block in json.loads(line)["blocks"]]
            for line in text.splitlines()]


def tsv_blocks(rows):
    pages = {}
    for r in rows:
        if r["level"] == 2:
            pages.setdefault(r["page_num"], []).append([])
        if r["level"] == 5:
            pages[r["page_num"]][-1].append(r["text"])
    return [pages[number] for number in sorted(pages)]


def tsv_words(rows):
    pages = {}
    for r in rows:
        if r["level"] == 5:
            pages.setdefault(r["page_num"], []).append((r["text"], (r["left"], r["top"], r["width"], r["height"])))
    return pages


class TsvTable(unittest.TestCase):
    def check_structure(self, rows):
        """Levels nest in order, numbers count from 1 within their parent,
        confidences are words' alone, and every box lies in its page."""
        page = None
        for r in rows:
            if r["level"] == 1:
                page = r
                self.assertEqual((r["left"], r["top"], r["block_num"], r["conf"]), (0, 0, 0, -1))
                continue
            self.assertEqual(r["page_num"], page["page_num"])
            self.assertTrue(0 <= r["left"] and r["left"] + r["width"] <= page["width"], r)
            self.assertTrue(0 <= r["top"] and r["top"] + r["height"] <= page["height"], r)
            self.assertEqual(r["conf"] >= 0, r["level"] == 5, r)
            self.assertEqual(r["text"] != "", r["level"] == 5, r)
        self.assertEqual([r["page_num"] for r in rows if r["level"] == 1],
                         list(range(1, 1 + sum(r["level"] == 1 for r in rows))))
        last = {}
        for r in rows:  # each element's number is one more than its elder sibling's
            key = (r["level"], r["page_num"], r["block_num"], r["par_num"], r["line_num"])
            parent = key[:1] + key[1:r["level"]]
            number = [None, r["page_num"], r["block_num"], r["par_num"], r["line_num"], r["word_num"]][r["level"]]
            if r["level"] > 1:
                self.assertEqual(number, last.get(parent, 0) + 1, r)
                last[parent] = number

    def test_words_equal_the_json_words_in_the_refined_reading(self):
        for jobs in ("1", "2"):
            with self.subTest(jobs=jobs):
                status, out, err = run("-j", jobs, "--tsv", *PAGES, "nosuch.bmp", PAGES[0])
                self.assertEqual(status, 1, err)
                self.assertIn("nosuch.bmp: ", err)
                rows = table(out)
                self.check_structure(rows)
                _, expected, _ = run("--json", *PAGES, PAGES[0])
                expected = json_words(expected)
                names = [r["text"] for r in rows if r["level"] == 1]
                self.assertEqual(names, [file for file, _, _ in expected])  # the failed file has no page row
                words = tsv_words(rows)
                for number, (file, wanted, _) in enumerate(expected, 1):
                    self.assertGreater(len(wanted), 0, file)
                    self.assertEqual(words.get(number), wanted, file)

    def test_blocks_are_the_json_blocks(self):
        pages = list(PAGES)
        with tempfile.TemporaryDirectory() as scratch:
            if shutil.which("convert"):  # two columns of three lines
                columns = os.path.join(scratch, "columns.png")
                subprocess.run(["convert", "-size", "1400x600", "xc:white", "-font", FONT, "-pointsize", "40",
                                "-annotate", "+40+80", "LEFT COLUMN ONE\nSECOND LINE HERE\nTHIRD LINE",
                                "-annotate", "+800+80", "RIGHT COLUMN TWO\nMORE WORDS HERE\nLAST LINE",
                                "-type", "bilevel", columns], check=True)
                pages.append(columns)
            status, out, err = run("--tsv", *pages)
            self.assertEqual(status, 0, err)
            rows = table(out)
            self.check_structure(rows)
            _, expected, _ = run("--json", *pages)
        self.assertEqual(tsv_blocks(rows), json_blocks(expected))
        if len(pages) > len(PAGES):
            self.assertGreater(len(tsv_blocks(rows)[-1]), 1)

    def test_exact_reading_words_spell_its_text(self):
        status, out, err = run("--reading", "exact", "--tsv", *PAGES[:2])
        self.assertEqual(status, 0, err)
        rows = table(out)
        self.check_structure(rows)
        _, expected, _ = run("--reading", "exact", "--json", *PAGES[:2])
        words = tsv_words(rows)
        for number, (file, _, text) in enumerate(json_words(expected), 1):
            self.assertEqual(" ".join(word for word, _ in words[number]), text, file)

    def test_output_dir_writes_a_table_per_file_and_names_stay_on_one_row(self):
        with tempfile.TemporaryDirectory() as scratch:
            odd = os.path.join(scratch, "tab\there.bmp")
            shutil.copy(PAGES[0], odd)
            status, out, err = run("--tsv", odd)
            self.assertEqual(status, 0, err)
            page = table(out)[0]
            self.assertEqual(page["text"], os.path.join(scratch, "tab\ufffdhere.bmp"))
            folder = os.path.join(scratch, "out")
            paths = PAGES[:2]
            if shutil.which("convert"):
                two = os.path.join(scratch, "two.tif")
                subprocess.run(["convert", PAGES[0], PAGES[1], two], check=True)
                paths.append(two)
            status, out, err = run("--tsv", "--output-dir", folder, *paths)
            self.assertEqual((status, out), (0, ""), err)
            for path in paths:
                stem = os.path.splitext(os.path.basename(path))[0]
                with open(os.path.join(folder, stem + ".tsv"), encoding="utf-8") as f:
                    rows = table(f.read())
                self.check_structure(rows)
                pages = [r["text"] for r in rows if r["level"] == 1]
                wanted = [path] if not path.endswith(".tif") else [path + "[1]", path + "[2]"]
                self.assertEqual(pages, wanted)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
