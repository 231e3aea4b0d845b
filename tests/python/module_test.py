#!/usr/bin/env python3
"""The zerdali module against zerdali-read itself: every JSON field of the
samples and the held-out pages equal (floats by their bits) and each
letter's box, confidence and distance as the hOCR shows them; paths, bytes
and pixel arrays give one result; bad pages and template folders raise
ReadError with the reader's message; the refined reading reads without
any templates; two threads reading at once, each with its own template
set, get what one after the other gets.

usage: module_test.py ZERDALI_READ TEMPLATE_DIR SOURCE_DIR
(with the build tree's python folder on PYTHONPATH)
"""
import dataclasses
import glob
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import threading
import unittest
import warnings

import numpy as np

import zerdali
from pages import float32_text, read_bmp24, reader_json, same_as_reader, write_bmp24

READER, TEMPLATES, SOURCE = sys.argv[1:4]

CINFO = re.compile(r'class="ocrx_cinfo" title="x_bboxes (\d+) (\d+) (\d+) (\d+); x_confs ([0-9.]+)">([A-Z])<')


def sample_pages():
    return sorted(glob.glob(os.path.join(SOURCE, "samples", "*.bmp")))


def all_pages():
    return sample_pages() + sorted(glob.glob(os.path.join(SOURCE, "tests", "data", "heldout", "*.bmp")))


def reader_message(path):
    """The message zerdali-read prints for a file that fails ("FILE: message")."""
    done = subprocess.run([READER, "--reading=exact", "--templates", TEMPLATES, path], capture_output=True, text=True)
    prefix = path + ": "
    assert done.returncode == 1 and done.stderr.startswith(prefix), (path, done.returncode, done.stderr)
    return done.stderr[len(prefix):].rstrip("\n")


def outcome(source, templates):
    """Everything a read gives but the file name, or its error message."""
    try:
        result = zerdali.read(source, templates=templates, reading="exact")
    except zerdali.ReadError as error:
        return "error", str(error)
    return "read", dataclasses.replace(result, file=None, path=None)


class AgainstTheReader(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.templates = zerdali.Templates(TEMPLATES)
        cls.files = all_pages()
        cls.results = [zerdali.read(path, templates=cls.templates, reading="exact") for path in cls.files]

    def test_pages_are_there(self):
        self.assertGreaterEqual(len(sample_pages()), 3)
        self.assertGreaterEqual(len(self.files), 7)

    def test_every_json_field_is_equal(self):
        expected = reader_json(READER, TEMPLATES, self.files)
        self.assertEqual(len(expected), len(self.files))
        for path, result, wanted in zip(self.files, self.results, expected):
            with self.subTest(page=os.path.basename(path)):
                self.assertNotIn("error", wanted)
                self.assertEqual(result.file, path)
                self.assertEqual(same_as_reader(result, wanted), [])

    def test_letters_are_the_hocr_letters(self):
        done = subprocess.run([READER, "--reading=exact", "--templates", TEMPLATES, "--hocr", "-j", "1", *self.files],
                              capture_output=True, text=True, check=True)
        pages = done.stdout.split('class="ocr_page"')[1:]
        self.assertEqual(len(pages), len(self.files))
        for path, result, page in zip(self.files, self.results, pages):
            with self.subTest(page=os.path.basename(path)):
                # hOCR boxes end one past the last column and row.
                got = [(str(x0), str(y0), str(x1 + 1), str(y1 + 1), "%.2f" % letter.confidence, letter.char)
                       for letter in result.letters for (x0, y0, x1, y1) in [letter.box]]
                self.assertEqual(got, CINFO.findall(page))
                self.assertEqual("".join(letter.char for letter in result.letters), result.text.replace(" ", ""))

    def test_default_templates_are_the_projects(self):
        self.assertEqual(zerdali.read(self.files[0], reading="exact"), self.results[0])


class SourcesGiveOneResult(unittest.TestCase):
    def setUp(self):
        self.templates = zerdali.Templates(TEMPLATES)
        self.scratch = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, self.scratch)

    def assert_same_outcomes(self, path, sources):
        expected = outcome(path, self.templates)
        self.assertEqual(expected[0], "read")
        for name, source in sources.items():
            with self.subTest(page=os.path.basename(path), source=name):
                self.assertEqual(outcome(source, self.templates), expected)

    def test_path_bytes_and_arrays_of_the_samples(self):
        for path in sample_pages():
            rgb = read_bmp24(path)  # black and white only, so one channel says it all
            with open(path, "rb") as f:
                data = f.read()
            self.assert_same_outcomes(path, {
                "bytes": data,
                "bytearray": bytearray(data),
                "rgb": rgb,
                "grey": rgb[:, :, 0].copy(),
                "grey, column-major": np.asfortranarray(rgb[:, :, 0]),
                "bool": rgb[:, :, 0] == 0,
            })

    def test_a_bool_array_reads_as_its_page_in_the_default_reading(self):
        # The default reading takes a bool array as a PBM of its pixels, not
        # as the window's bitmap: the same result as the page's file.
        for path in sample_pages():
            black = read_bmp24(path)[:, :, 0] == 0
            with self.subTest(page=os.path.basename(path)):
                self.assertEqual(dataclasses.replace(zerdali.read(black), file=None, path=None),
                                 dataclasses.replace(zerdali.read(path), file=None, path=None))

    def test_grey_and_colour_pixels_read_as_in_a_bmp(self):
        # Grey and coloured pixels among the black and alone on white: a
        # threshold of the module's own or a wrong byte order in the arrays
        # would read otherwise than the same pixels in a BMP.
        rgb = np.full((40, 60, 3), 255, np.uint8)
        rgb[5:30, 5:20] = 0
        rgb[5:30, 12] = 128
        rgb[5:30, 30:50] = 0
        rgb[5:30, 40] = (200, 0, 0)
        rgb[20, 45] = (0, 0, 254)
        rgb[35, 10] = 128
        path = os.path.join(self.scratch, "colour.bmp")
        write_bmp24(path, rgb)
        self.assert_same_outcomes(path, {"rgb": rgb})
        grey = np.repeat(rgb[:, :, :1], 3, axis=2)
        grey_path = os.path.join(self.scratch, "grey.bmp")
        write_bmp24(grey_path, grey)
        self.assert_same_outcomes(grey_path, {"grey": grey[:, :, 0].copy()})
        black = np.zeros_like(rgb)
        black[(rgb == 255).all(axis=2)] = 255
        self.assertNotEqual(outcome(path, self.templates), outcome(black, self.templates))


class ReaderOptionsAndFormats(unittest.TestCase):
    """The reader's page options by name, and files it decodes with the
    imaging library, against zerdali-read with the same options."""

    def setUp(self):
        self.templates = zerdali.Templates(TEMPLATES)
        self.scratch = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, self.scratch)
        self.word = read_bmp24(os.path.join(SOURCE, "samples", "word.bmp"))

    def check_against_reader(self, path, flags, options, sources):
        expected = reader_json(READER, TEMPLATES, [path], flags=flags)
        for name, source in sources.items():
            for page, wanted in enumerate(expected, start=1):
                with self.subTest(page=os.path.basename(path), flags=" ".join(flags), source=name, index=page):
                    self.assertNotIn("error", wanted)
                    result = zerdali.read(source, templates=self.templates, page=page, reading="exact", **options)
                    self.assertEqual(same_as_reader(result, wanted), [])
                    self.assertEqual(result.pages, len(expected))
                    if name == "path":
                        self.assertEqual(result.file, wanted["file"])

    def test_page_options_as_the_readers(self):
        ink = self.word[:, :, 0] == 0
        grey = np.where(ink, 60, 200).astype(np.uint8)
        dark = np.where(ink, 230, 20).astype(np.uint8)
        wide = np.tile(self.word, (1, 6, 1))  # 2400 px: over the window's limit, scaled down by fit
        cases = [
            ("blank.bmp", np.full_like(grey, 255), {}, []),  # no mark: empty text, not a failure
            ("grey.bmp", grey, {}, []),
            ("grey.bmp", grey, {"binarize": 140}, ["--binarize", "140"]),
            ("grey.bmp", grey, {"binarize": "otsu", "deskew": False}, ["--binarize", "otsu", "--deskew", "off"]),
            ("dark.bmp", dark, {"invert": True}, ["--invert"]),
            ("dark.bmp", dark, {}, []),  # found light on dark, read inverted
            ("dark.bmp", dark, {"no_invert": False}, []),
            ("wide.bmp", wide, {"fit": True}, ["--fit"]),
        ]
        for name, pixels, options, flags in cases:
            rgb = pixels if pixels.ndim == 3 else np.repeat(pixels[:, :, None], 3, axis=2)
            path = os.path.join(self.scratch, name)
            write_bmp24(path, rgb)
            self.check_against_reader(path, flags, options, {"path": path, "rgb": rgb})
        self.assertTrue(zerdali.read(os.path.join(self.scratch, "grey.bmp"), templates=self.templates, reading="exact").preparation)
        # Refused with no_invert, as zerdali-read --no-invert refuses it.
        with self.assertRaises(zerdali.ReadError) as caught:
            zerdali.read(os.path.join(self.scratch, "dark.bmp"), no_invert=True)
        self.assertIn("light ink on a dark page", str(caught.exception))

    def test_refined_reading_as_the_readers(self):
        pages = all_pages()
        model = zerdali.Model()
        # The model by name: the reader in the build folder has no installed one.
        expected = reader_json(READER, TEMPLATES, pages, flags=["--reading", "refined", "--model", model.path])
        self.assertEqual(len(expected), len(pages))
        for path, wanted in zip(pages, expected):
            with self.subTest(page=os.path.basename(path)):
                result = zerdali.read(path, templates=self.templates, reading="refined", model=model)
                self.assertEqual(wanted.get("reading"), "refined")
                self.assertEqual(same_as_reader(result, wanted), [])
                # The refined reading with the installed model is the default.
                self.assertEqual(zerdali.read(path, templates=self.templates), result)
        # Digits, punctuation and lower-case letters read as printed.
        mixed = os.path.join(SOURCE, "tests", "data", "refined", "rejects", "not-only-capitals.bmp")
        refused = zerdali.read(mixed, templates=self.templates, model=model)
        self.assertEqual(refused.text, "No 2024-117 READS\nHello WORLD 42 ok")
        # Among the capitals alone, as zerdali-read --characters capitals.
        capitals = zerdali.read(mixed, templates=self.templates, model=model, characters="capitals")
        wanted = reader_json(READER, TEMPLATES, [mixed], flags=["--reading", "refined", "--characters", "capitals",
                                                                 "--model", model.path])[0]
        self.assertEqual(same_as_reader(capitals, wanted), [])
        self.assertIn("~", capitals.text)
        with self.assertRaises(ValueError):
            zerdali.read(mixed, model=model, characters="greek")
        self.assertTrue(all(letter.confidence == 0 for letter in refused.letters if letter.char == "~"))
        every = zerdali.read(mixed, templates=self.templates, model=model, reject=False)
        self.assertNotIn("~", every.text)
        self.assertEqual(len(every.text), len(refused.text))
        with self.assertRaises(zerdali.ReadError):
            zerdali.Model(os.path.join(SOURCE, "samples", "word.bmp"))

    def test_other_formats_and_pages(self):
        convert = shutil.which("convert")
        if convert is None:
            self.skipTest("ImageMagick's convert is not installed")
        word = os.path.join(SOURCE, "samples", "word.bmp")
        paragraph = os.path.join(SOURCE, "samples", "paragraph.bmp")
        png = os.path.join(self.scratch, "word.png")
        tiff = os.path.join(self.scratch, "two.tif")
        subprocess.run([convert, word, png], check=True)
        subprocess.run([convert, word, paragraph, tiff], check=True)
        pdf = os.path.join(SOURCE, "tests", "data", "pdf", "scanned.pdf")
        for path in (png, tiff, pdf):
            with open(path, "rb") as f:
                data = f.read()
            self.check_against_reader(path, [], {}, {"path": path, "bytes": data})
        self.check_against_reader(pdf, ["--pdf-dpi", "150"], {"pdf_dpi": 150}, {"path": pdf})
        # Pages count from 1 as the reader names them: two.tif[2] is page=2.
        second = zerdali.read(tiff, templates=self.templates, page=2)
        self.assertEqual((second.file, second.path, second.page, second.pages), (tiff + "[2]", tiff, 2, 2))
        first = zerdali.read(word, templates=self.templates)
        self.assertEqual((first.file, first.path, first.page, first.pages), (word, word, 1, 1))
        for page in (0, 3):
            with self.subTest(page=page), self.assertRaises(IndexError):
                zerdali.read(tiff, templates=self.templates, page=page)

    def test_bad_options_and_pages(self):
        word = os.path.join(SOURCE, "samples", "word.bmp")
        for options, error in [({"binarize": "bogus"}, ValueError), ({"binarize": 0}, ValueError),
                               ({"deskew": "sometimes"}, ValueError), ({"invert": "yes"}, TypeError),
                               ({"colour": True}, TypeError), ({"page": 2}, IndexError),
                               ({"pdf_dpi": 20}, ValueError), ({"pdf_dpi": "300"}, TypeError),
                               ({"page": 0}, IndexError), ({"page": "1"}, TypeError), ({"reading": "fuzzy"}, ValueError)]:
            with self.subTest(options=options), self.assertRaises(error):
                zerdali.read(word, templates=self.templates, **options)


class Errors(unittest.TestCase):
    def setUp(self):
        self.templates = zerdali.Templates(TEMPLATES)
        self.scratch = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, self.scratch)

    def write_page(self, name, rgb):
        path = os.path.join(self.scratch, name)
        write_bmp24(path, rgb)
        return path

    def test_bad_pages_raise_the_readers_message(self):
        with open(os.path.join(SOURCE, "samples", "word.bmp"), "rb") as f:
            word = f.read()
        cases = {
            "missing.bmp": None,
            "short.bmp": word[:100],
            "empty.bmp": b"",
            "not-a-bmp.bmp": b"GIF89a" + bytes(64),
            "wide.bmp": self.write_page("wide.bmp", np.zeros((2, 10001, 3), np.uint8)),
            "tall.bmp": self.write_page("tall.bmp", np.zeros((10001, 2, 3), np.uint8)),
        }
        messages = {}
        for name, content in cases.items():
            path = os.path.join(self.scratch, name)
            if isinstance(content, bytes):  # the others are written already or missing
                with open(path, "wb") as f:
                    f.write(content)
            with self.subTest(page=name):
                messages[name] = reader_message(path)
                with self.assertRaises(zerdali.ReadError) as caught:
                    zerdali.read(path, templates=self.templates, reading="exact")
                self.assertEqual(str(caught.exception), messages[name])
                if os.path.exists(path):
                    with open(path, "rb") as f, self.assertRaises(zerdali.ReadError) as caught:
                        zerdali.read(f.read(), templates=self.templates, reading="exact")
                    self.assertEqual(str(caught.exception), messages[name])
        for name, pixels in {"wide.bmp": np.zeros((2, 10001), np.uint8), "tall.bmp": np.zeros((10001, 2, 3), np.uint8)}.items():
            with self.subTest(array=name), self.assertRaises(zerdali.ReadError) as caught:
                zerdali.read(pixels, templates=self.templates, reading="exact")
            self.assertEqual(str(caught.exception), messages[name])

    def test_bad_template_folders_raise_the_readers_message(self):
        empty = os.path.join(self.scratch, "empty")
        os.mkdir(empty)
        for folder in (empty, os.path.join(self.scratch, "nosuch")):
            with self.subTest(folder=os.path.basename(folder)):
                done = subprocess.run([READER, "--reading=exact", "--templates", folder, "--json-templates"], capture_output=True, text=True)
                self.assertTrue(done.stderr.startswith("templates: "), done.stderr)
                with self.assertRaises(zerdali.ReadError) as caught:
                    zerdali.Templates(folder)
                self.assertEqual(str(caught.exception), done.stderr[len("templates: "):].rstrip("\n"))
        # A failed load must not leave a half-cleared table behind for the others.
        self.assertEqual(zerdali.read(os.path.join(SOURCE, "samples", "word.bmp"), templates=self.templates, reading="exact").text,
                         "ZCROALI")

    def test_misuse_is_a_type_error(self):
        for name, call in {
            "float pixels": lambda: zerdali.read(np.zeros((4, 4), np.float32), templates=self.templates),
            "four channels": lambda: zerdali.read(np.zeros((4, 4, 4), np.uint8), templates=self.templates),
            "templates by name": lambda: zerdali.read(b"", templates=TEMPLATES),
            "a 0-D array": lambda: zerdali.read(np.array(3, np.uint8)),
            "a list": lambda: zerdali.read([[0, 1], [1, 0]]),
            "a numpy scalar": lambda: zerdali.read(np.uint8(3)),
        }.items():
            with self.subTest(case=name), self.assertRaises(TypeError) as caught:
                call()
            # In the module's words, not the binding's ("incompatible function arguments").
            self.assertTrue(str(caught.exception).startswith("zerdali.read: "), str(caught.exception))

    def test_sizes_and_numbers_are_judged_before_anything_is_copied(self):
        word = os.path.join(SOURCE, "samples", "word.bmp")
        over = "over the reader's limit of 10000 x 10000, and more than --fit scales down"
        for side in (50000, 10 ** 6):
            # A view of one byte standing for more pixels than memory holds.
            view = np.broadcast_to(np.uint8(255), (side, side))
            with self.subTest(side=side), self.assertRaises(zerdali.ReadError) as caught:
                zerdali.read(view)
            self.assertTrue(str(caught.exception).startswith(f"page is {side} x {side} pixels, {over}"),
                            str(caught.exception))
        for page, message in [(2 ** 31, "no page 2147483648 in a file of 1 page"),
                              (2 ** 70, "zerdali.read: no page 1180591620717411303424: no file has that many")]:
            with self.subTest(page=page), self.assertRaises(IndexError) as caught:
                zerdali.read(word, page=page)
            self.assertEqual(str(caught.exception), message)
        for value in (-1, True, 1.5, "9"):
            with self.subTest(max_marks=value), self.assertRaises(ValueError):
                zerdali.read(word, max_marks=value)
        with self.assertRaises(zerdali.ReadError) as caught:
            zerdali.read(word, model=os.path.join(SOURCE, "assets", "model"))
        self.assertEqual(str(caught.exception), "Model file " + os.path.join(SOURCE, "assets", "model") +
                         " is a folder, not a model file")

    def test_a_page_past_the_budget_is_read_so_far_and_says_so(self):
        # 5 lines of 5 squares of 40 x 40, each scored as 2 marks for its box.
        squares = np.zeros((400, 260), bool)
        for line in range(5):
            for square in range(5):
                squares[10 + 80 * line:50 + 80 * line, 10 + 50 * square:50 + 50 * square] = True
        whole = zerdali.read(squares)
        self.assertEqual(whole.unread, "")
        with warnings.catch_warnings(record=True) as caught:
            warnings.simplefilter("always")
            part = zerdali.read(squares, max_marks=30)
        self.assertEqual(part.unread, "read to the page stage's budget of 30 marks scored: the first 3 of 5 lines "
                         "(--max-marks 0 reads it whole)")
        self.assertEqual([str(w.message) for w in caught], ["page: " + part.unread])
        self.assertEqual(part.text.split("\n"), whole.text.split("\n")[:3])
        # More marks than the budget: refused before the page stage.
        dots = np.zeros((100, 100), bool)
        dots[::2, ::2] = True
        with self.assertRaises(zerdali.ReadError) as refused:
            zerdali.read(dots, max_marks=100)
        self.assertEqual(str(refused.exception),
                         "2500 marks, more than the page stage's budget of 100 marks scored (--max-marks 2500 reads it)")


class DefaultReadingWithoutTemplates(unittest.TestCase):
    def test_a_missing_templates_folder_stops_only_the_exact_reading(self):
        # In a Python of its own: the default template set is loaded once a
        # process. The refined reading needs no templates, so it reads every
        # sample from a path, its bytes and its pixels as it reads here.
        program = """
import json, sys, zerdali
from pages import read_bmp24
out = {}
for path in sys.argv[1:]:
    with open(path, "rb") as f:
        data = f.read()
    out[path] = [repr(zerdali.read(source)) for source in (path, data, read_bmp24(path))]
try:
    zerdali.read(sys.argv[1], reading="exact")
    out["exact"] = "read"
except zerdali.ReadError as error:
    out["exact"] = str(error)
print(json.dumps(out))
"""
        missing = os.path.join(tempfile.gettempdir(), "zerdali-no-such-templates-%d" % os.getpid())
        self.assertFalse(os.path.exists(missing))
        pages = sample_pages()
        done = subprocess.run([sys.executable, "-c", program, *pages], capture_output=True, text=True,
                              env=dict(os.environ, ZERDALI_TEMPLATES=missing))
        self.assertEqual(done.returncode, 0, done.stderr)
        read = json.loads(done.stdout)
        for path in pages:
            with self.subTest(page=os.path.basename(path)):
                here = zerdali.read(path)
                self.assertEqual(read[path][0], repr(here))
                self.assertEqual(read[path][1:], [repr(dataclasses.replace(here, file=None, path=None))] * 2)
        self.assertTrue(read["exact"].startswith("Cannot open file " + missing + "/arial36_0.bmp"), read["exact"])


class Threads(unittest.TestCase):
    def test_two_threads_at_once_read_as_one_after_the_other(self):
        # A second set with A and B swapped: a read that ran with the other
        # thread's set would show it in its letters.
        with tempfile.TemporaryDirectory() as swapped:
            for name in os.listdir(TEMPLATES):
                shutil.copy(os.path.join(TEMPLATES, name), swapped)
            shutil.copy(os.path.join(TEMPLATES, "arial36_1.bmp"), os.path.join(swapped, "arial36_0.bmp"))
            shutil.copy(os.path.join(TEMPLATES, "arial36_0.bmp"), os.path.join(swapped, "arial36_1.bmp"))
            sets = [zerdali.Templates(TEMPLATES), zerdali.Templates(swapped)]
        pages = all_pages()
        alone = [[zerdali.read(page, templates=t, reading="exact") for page in pages] for t in sets]
        self.assertNotEqual([r.text for r in alone[0]], [r.text for r in alone[1]])

        together = [[], []]
        start = threading.Barrier(2)

        def work(which):
            start.wait()
            for _ in range(3):
                together[which].append([zerdali.read(page, templates=sets[which], reading="exact") for page in pages])

        threads = [threading.Thread(target=work, args=(which,)) for which in (0, 1)]
        for thread in threads:
            thread.start()
        for thread in threads:
            thread.join()
        for which in (0, 1):
            self.assertEqual(together[which], [alone[which]] * 3)


class AnotherPython(unittest.TestCase):
    def test_a_python_the_module_is_not_built_for_is_told_which_it_is(self):
        # The package as another Python finds it: its Python files, but no
        # extension that Python can load, and a note naming another version.
        with tempfile.TemporaryDirectory() as scratch:
            package = os.path.join(scratch, "zerdali")
            os.mkdir(package)
            built = os.path.dirname(zerdali.__file__)
            for name in os.listdir(built):
                if name.endswith(".py") and name != "_where.py":
                    shutil.copy(os.path.join(built, name), package)
            with open(os.path.join(built, "_where.py")) as f:
                where = f.read()
            with open(os.path.join(package, "_where.py"), "w") as f:
                f.write(where.replace('PYTHON_VERSION = "%d.%d"' % sys.version_info[:2], 'PYTHON_VERSION = "3.1"'))
            done = subprocess.run([sys.executable, "-c", "import zerdali"], capture_output=True, text=True,
                                  env=dict(os.environ, PYTHONPATH=scratch))
        self.assertNotEqual(done.returncode, 0)
        last = done.stderr.strip().splitlines()[-1]
        self.assertTrue(last.startswith("ImportError: zerdali is built for Python 3.1 ("), last)
        self.assertIn("not this Python %d.%d (%s)" % (sys.version_info[:2] + (sys.executable,)), last)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
