"""The hOCR rules the reader's documents must keep, checked without any
library beyond Python's own: the ones a validator reports as errors or
warnings (known properties only, value types and ranges, required and
recommended metadata, every line inside one page) and the ones tools that
turn hOCR into PDF rely on (boxes inside their parents, one confidence per
letter box, a baseline on each line, a quoted image name without escapes).

hocr_problems(document bytes) -> list of problems, empty when it passes.
"""
import re
import xml.etree.ElementTree as ET

XHTML = "{http://www.w3.org/1999/xhtml}"

INTS, FLOATS, STRING = "ints", "floats", "string"
# Properties each class may carry: (kind, count or None for "a multiple of
# the count", range or None).
ALLOWED = {
    "ocr_page": {"image": (STRING, 1, None), "bbox": (INTS, 4, None), "ppageno": (INTS, 1, None),
                 "textangle": (FLOATS, 1, (-360, 360))},
    "ocr_carea": {"bbox": (INTS, 4, None)},
    "ocr_par": {"bbox": (INTS, 4, None)},
    "ocr_line": {"bbox": (INTS, 4, None), "baseline": (FLOATS, 2, None)},
    "ocrx_word": {"bbox": (INTS, 4, None), "x_wconf": (FLOATS, 1, (0, 100)),
                  "x_bboxes": (INTS, None, None), "x_confs": (FLOATS, None, (0, 100))},
    "ocrx_cinfo": {"x_bboxes": (INTS, 4, None), "x_confs": (FLOATS, 1, (0, 100))},
}
REQUIRED = {"ocr_page": {"bbox"}, "ocr_carea": {"bbox"}, "ocr_par": {"bbox"}, "ocr_line": {"bbox", "baseline"}, "ocrx_word": {"bbox"},
            "ocrx_cinfo": {"x_bboxes", "x_confs"}}
# The classes an element may sit in: a line in its page, or in a paragraph
# of a block when the read found blocks.
PARENT = {"ocr_carea": ("ocr_page",), "ocr_par": ("ocr_carea",), "ocr_line": ("ocr_page", "ocr_par"),
          "ocrx_word": ("ocr_line",), "ocrx_cinfo": ("ocrx_word",)}
METADATA = ["ocr-system", "ocr-capabilities", "ocr-langs", "ocr-scripts", "ocr-number-of-pages"]


def parse_title(title):
    """{name: value text}; raises ValueError on what the format cannot parse.
    A quoted value is one string with no quote, backslash escape or ';'
    inside: the format has no escapes, and readers split at every ';'."""
    properties = {}
    for part in re.split(r"\s*;\s*", title.strip()):
        name, _, value = part.partition(" ")
        if not name or name in properties:
            raise ValueError(f"empty or repeated property in {title!r}")
        properties[name] = value.strip()
    return properties


def typed(name, text, kind, count, limits):
    if kind == STRING:
        if not re.fullmatch(r'"[^"]*"', text):
            raise ValueError(f"{name} {text!r} is not one quoted string")
        return text[1:-1]
    convert = int if kind == INTS else float
    values = [convert(v) for v in text.split()]
    if count is not None and len(values) != count:
        raise ValueError(f"{name} has {len(values)} values, not {count}")
    if limits and not all(limits[0] <= v <= limits[1] for v in values):
        raise ValueError(f"{name} {values} out of {limits}")
    return values


def inside(inner, outer):
    return outer[0] <= inner[0] <= inner[2] <= outer[2] and outer[1] <= inner[1] <= inner[3] <= outer[3]


def hocr_problems(document):
    problems = []
    try:
        root = ET.fromstring(document)
    except ET.ParseError as error:
        return [f"not XML: {error}"]
    metas = {}
    for meta in root.iter(XHTML + "meta"):
        name = meta.get("name") or ""
        if name.startswith("ocr"):
            if name not in METADATA:
                problems.append(f"unknown metadata {name}")
            if name in metas:
                problems.append(f"metadata {name} repeated")
            metas[name] = meta.get("content") or ""
    problems += [f"metadata {name} missing" for name in METADATA if not metas.get(name)]
    capabilities = set(metas.get("ocr-capabilities", "").split())

    ids, pages = set(), 0
    parents = {child: parent for parent in root.iter() for child in parent}

    def ocr_ancestor(element):
        while element in parents:
            element = parents[element]
            if (element.get("class") or "").startswith("ocr"):
                return element
        return None

    boxes = {}
    for element in root.iter():
        cls = element.get("class") or ""
        if not cls.startswith("ocr"):
            continue
        if cls not in ALLOWED:
            problems.append(f"class {cls} not written by the reader")
            continue
        if cls not in capabilities:
            problems.append(f"class {cls} used but not in ocr-capabilities")
        ident = element.get("id")
        if (ident is None and cls != "ocrx_cinfo") or (ident is not None and ident in ids):
            problems.append(f"{cls} id {ident!r} missing or repeated")
        ids.add(ident)
        try:
            raw = parse_title(element.get("title") or "")
            values = {}
            for name, text in raw.items():
                if name not in ALLOWED[cls]:
                    raise ValueError(f"property {name} not allowed on {cls}")
                values[name] = typed(name, text, *ALLOWED[cls][name])
        except ValueError as error:
            problems.append(f"{cls} {ident}: {error}")
            continue
        missing = REQUIRED[cls] - set(values)
        if missing:
            problems.append(f"{cls} {ident} lacks {sorted(missing)}")
            continue
        if cls == "ocr_page":
            if values.get("ppageno") != [pages]:
                problems.append(f"page {ident}: ppageno {values['ppageno']}, its place in the document is {pages}")
            pages += 1
        if cls == "ocrx_word":
            letters = values.get("x_bboxes", [])
            if len(letters) % 4 or len(letters) // 4 != len(values.get("x_confs", [])):
                problems.append(f"word {ident}: {len(letters) // 4} letter boxes, {len(values.get('x_confs', []))} confidences")
        box = values.get("bbox") or values.get("x_bboxes")
        boxes[element] = box
        if box[0] > box[2] or box[1] > box[3]:
            problems.append(f"{cls} {ident} box {box} upside down")
        if cls in PARENT:
            parent = ocr_ancestor(element)
            if parent is None or (parent.get("class") or "") not in PARENT[cls]:
                problems.append(f"{cls} {ident} not inside an {' or '.join(PARENT[cls])}")
            elif parent in boxes and not inside(box, boxes[parent]):
                problems.append(f"{cls} {ident} box {box} outside its {PARENT[cls]} {boxes[parent]}")
    if pages == 0:
        problems.append("no ocr_page")
    if metas.get("ocr-number-of-pages") != str(pages):
        problems.append(f"ocr-number-of-pages {metas.get('ocr-number-of-pages')!r} for {pages} pages")
    return problems
