"""Zerdali's read from Python: for a page, the same result as
``zerdali-read --json`` gives, bit for bit.

    import zerdali
    page = zerdali.read("page.bmp")            # the refined reading
    page.text, page.boxes, page.lines
    [(l.char, l.confidence) for l in page.letters]
    zerdali.read("page.bmp", reading="exact")  # the window's read

By default a page is read the refined way, as zerdali-read reads it: lines,
words and letters found from the page, each mark scored by one Gaussian per
character of the model's faces (capitals, lower case, digits and
punctuation; characters="capitals" for A to Z alone), "~" for a mark that
is none of them (with characters="capitals", no capital), the text a line
per text line. reading="exact" gives the window's read, bit for
bit: the 26 templates, one line, with each mark's invariants in features.

A source is a path (str or os.PathLike; "-" is standard input, as for
zerdali-read), the bytes of an image file (any format the reader takes), or
a numpy array of pixels: H x W x 3 uint8 (R, G, B), H x W uint8 (grey: 0
black, 255 white) or H x W bool (True black). Every source goes through the
reader's own black-and-white step, with the same options and defaults.

Reads in one process take turns: the program has one workspace. The GIL is
released while a page is read, so other Python threads run meanwhile; more
pages at once need more processes (see zerdali.dask).
"""
import os
import threading
import warnings
from dataclasses import dataclass, field
from typing import List, NamedTuple, Optional, Tuple

import sys

from . import _where

try:
    from ._zerdali import ReadError
    from ._zerdali import ReadingModel as _ReadingModel
    from ._zerdali import TemplateSet as _TemplateSet
    from ._zerdali import read_bytes as _read_bytes
    from ._zerdali import read_path as _read_path
    from ._zerdali import read_pixels as _read_pixels
except ImportError as error:
    # The extension is built for one Python; another finds no module of
    # its own, and Python's message would not say why.
    _here = "%d.%d" % sys.version_info[:2]
    if _here == _where.PYTHON_VERSION:
        raise
    raise ImportError("zerdali is built for Python %s (%s), not this Python %s (%s); run it with %s, or build "
                      "the module for this one (cmake -DPython3_EXECUTABLE=%s)"
                      % (_where.PYTHON_VERSION, _where.PYTHON, _here, sys.executable, _where.PYTHON,
                         sys.executable)) from error

__all__ = ["ReadError", "Letter", "Model", "Result", "Templates", "read", "default_templates_folder", "page_name"]


class Letter(NamedTuple):
    """One letter of the text: its box and confidence as the reader's hOCR
    shows them, and what the confidence comes from: the distance to the
    nearest template (exact) or the best letter's score (refined)."""

    char: str
    box: Tuple[int, int, int, int]  # MinX, MinY, MaxX, MaxY, inclusive
    distance: float  # to the nearest template, a float32 value; refined: the classifier's score (higher is better)
    confidence: float  # 0..100, as the reader's outputs give it; 0 for a rejected mark ("~")


@dataclass
class Result:
    """A page's read: the fields of zerdali-read --json, plus the letters.

    boxes: (MinX, MinY, MaxX, MaxY, OrderKey) per component, reading order,
    in the file's pixels; features: phi1..phi7 per component (float32
    values); preparation: what the JSON adds when the page was made black
    and white, turned or scaled before the read (binarize, threshold,
    skew_degrees, turned, scale), empty otherwise; reading: "exact" or
    "refined". The refined reading finds lines, words and letters from the
    page itself: its text has a line per text line and "~" for a mark that
    is none of its characters, boxes are the letters' (MinX, MinY, MaxX, MaxY,
    line), features are empty, label_count and average_width 0, its
    letters carry the classifier's score and confidence, and lines, cuts,
    joins and specks give what its page stage found, as zerdali-read
    --json gives them.
    file is the page's name as zerdali-read gives it ("book.tif[2]" for a
    page of a multi-page file; None for bytes and pixels), path the path
    read (None for bytes and pixels) and page the page's number in it, from
    1. A failed page (zerdali.dask) has text None and its message in error.
    unread says what the page stage's budget left out of a page it read
    only so far ("read to the page stage's budget of ...: the first 3 of 40
    lines"), and is empty for a page read whole; read() also warns then.
    """

    file: Optional[str]
    pages: int = 1
    width: int = 0
    height: int = 0
    components: int = 0
    label_count: int = 0
    average_width: int = 0
    boxes: List[Tuple[int, int, int, int, int]] = field(default_factory=list)
    features: List[Tuple[float, ...]] = field(default_factory=list)
    text: Optional[str] = None
    letters: List[Letter] = field(default_factory=list)
    preparation: dict = field(default_factory=dict)
    reading: str = "exact"
    lines: list = field(default_factory=list)
    cuts: list = field(default_factory=list)
    joins: list = field(default_factory=list)
    specks: list = field(default_factory=list)
    error: Optional[str] = None
    path: Optional[str] = None
    page: int = 1
    unread: str = ""


def default_templates_folder():
    """ZERDALI_TEMPLATES when set and not empty, else the templates that come
    with the module (installed; in a build tree, the checkout's)."""
    return os.environ.get("ZERDALI_TEMPLATES") or _where.TEMPLATES


class Templates:
    """The 26 letter templates arial36_0.bmp .. arial36_25.bmp of a folder
    (default_templates_folder() when none is given), loaded once.
    A folder that fails raises ReadError with the program's message."""

    def __init__(self, folder=None):
        self.folder = os.fspath(folder) if folder is not None else default_templates_folder()
        self._set = _TemplateSet(self.folder)

    @property
    def size(self):
        """(width, height) of template 0, the scan window of every template."""
        return self._set.width, self._set.height

    def invariants(self, letter):
        """phi1..phi7 of the template of letter "A".."Z"."""
        return self._set.invariants(ord(letter) - ord("A"))

    def __reduce__(self):
        # Sent to another process as its folder; it loads there.
        return Templates, (self.folder,)

    def __repr__(self):
        return "zerdali.Templates(%r)" % self.folder


class Model:
    """The refined reading's model file (the installed one when none is
    given), loaded once. A file that is refused raises
    ReadError with the reader's one line."""

    def __init__(self, path=None):
        self.path = os.fspath(path) if path is not None else _where.MODEL
        self._model = _ReadingModel(self.path)

    def __reduce__(self):
        return Model, (self.path,)

    def __repr__(self):
        return "zerdali.Model(%r)" % self.path


_default_templates = None
_default_lock = threading.Lock()
_models = {}


def _model(model):
    """A Model for read()'s model argument: a Model, a path, or None for the
    installed one; paths are loaded once per process."""
    if isinstance(model, Model):
        return model
    path = os.fspath(model) if model is not None else _where.MODEL
    with _default_lock:
        if path not in _models:
            _models[path] = Model(path)
        return _models[path]


def _default():
    global _default_templates
    with _default_lock:
        if _default_templates is None:
            _default_templates = Templates()
        return _default_templates


def read(source, templates=None, page=1, reading="refined", model=None, reject=True, characters="every", **options):
    """Reads one page and returns its Result; raises ReadError with the
    program's message when the page cannot be read (the text zerdali-read
    prints after "FILE: ").

    source: a path (str or os.PathLike; "-" is standard input), an image
    file's bytes, or a numpy array of pixels (H x W x 3 uint8 RGB, H x W
    uint8 grey, H x W bool with True black).
    templates: for the exact reading, a Templates, or None for the default
    set (loaded on first use); the refined reading reads without them.
    page: which page of a multi-page file, counted from 1 as zerdali-read
    names them (FILE[1], FILE[2], ...); Result.pages says how many. A page
    the file does not have raises IndexError.
    reading: "refined" (the default: one Gaussian per character of each
    mark's shape and place in its line, marks found and laid out in lines
    and words by the page stage) or "exact" (the 26 templates, bit for bit
    as the window reads).
    model: for the refined reading, a Model, its file, or None for the one
    that comes with the program.
    reject: True (the default) reads a mark that is no character as "~";
    False reads every mark as its nearest character.
    characters: "every" (the default: capitals, lower case, digits and
    punctuation) or "capitals" (A to Z alone, as zerdali-read --characters
    capitals reads pages known to hold nothing else).
    options, the reader's page options by name, with its defaults:
    binarize="auto" ("none", "otsu", "sauvola" or a grey level 1..255);
    invert=False (light ink on a dark page; without it such a page is found
    and read inverted all the same); no_invert=False (True refuses such a
    page rather than read it inverted); deskew="auto" ("off"; or
    True/False); fit=False (scale a page over 2000 x 2000 down to fit);
    max_marks (default: a 200th of the page's pixels and 131072, at most
    1000000) and max_seconds=20: the refined reading's page stage's budget
    a page, 0 for no bound, as zerdali-read's --max-marks and --max-seconds
    (a page past it is read so far; Result.unread and a RuntimeWarning say
    what was left out);
    pdf_dpi=300 (the dots per inch a PDF page is drawn at, 36..1200).
    """
    if reading not in ("exact", "refined"):
        raise ValueError("zerdali.read: reading is exact or refined, not %r" % (reading,))
    if isinstance(page, bool) or not isinstance(page, int):
        raise TypeError("zerdali.read: page is a whole number from 1, not %r" % (page,))
    if page < 1:
        raise IndexError("zerdali.read: pages count from 1, not %d" % page)
    if page > _MOST_PAGE:
        raise IndexError("zerdali.read: no page %d: no file has that many" % page)
    pixels = not isinstance(source, (str, os.PathLike, bytes, bytearray, memoryview))
    if pixels and not _is_array(source):
        raise TypeError("zerdali.read: source is a path, an image file's bytes or a numpy array of pixels, not %s" %
                        type(source).__name__)
    refined = _model(model)._model if reading == "refined" else None
    if templates is not None and not isinstance(templates, Templates):
        raise TypeError("zerdali.read: templates is a zerdali.Templates, not %s" % type(templates).__name__)
    # Only the exact reading reads with templates; the refined one needs none.
    chosen = None
    if refined is None:
        chosen = (templates if templates is not None else _default())._set
    if isinstance(source, (str, os.PathLike)):
        name = os.fsdecode(os.fspath(source))
        return _result(name, page, _read_path(name, page - 1, chosen, refined, options, bool(reject), characters))
    if isinstance(source, (bytes, bytearray, memoryview)):
        return _result(None, page, _read_bytes(bytes(source), page - 1, chosen, refined, options, bool(reject),
                                                characters))
    if page != 1:
        raise IndexError("zerdali.read: a pixel array has one page, not page %d" % page)
    return _result(None, page, _read_pixels(source, chosen, refined, options, bool(reject), characters))


# Pages beyond this cannot be asked for; no file comes near it.
_MOST_PAGE = 2 ** 62


def _is_array(source):
    try:
        import numpy
    except ImportError:
        return False
    return isinstance(source, numpy.ndarray)


def page_name(path, page, pages):
    """The name zerdali-read gives page (from 1) of a file of pages pages:
    path itself for a file of one page, else "path[page]"."""
    return "%s[%d]" % (path, page) if pages > 1 else path


def _result(path, page, fields):
    file = page_name(path, page, fields["pages"]) if path is not None else None
    fields["letters"] = [Letter(*letter) for letter in fields["letters"]]
    if fields["unread"]:
        warnings.warn("%s: %s" % (file if file is not None else "page", fields["unread"]), RuntimeWarning, stacklevel=3)
    return Result(file, path=path, page=page, **fields)
