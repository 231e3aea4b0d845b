#!/usr/bin/env python3
"""zerdali-read's refined reading from outside: the default, the paragraph
sample read right line by line, pages told apart, --one-line, JSON and
hOCR with the page stage's lines and words, marks that are no capital
letter read as ~ (and as their nearest letter with --no-reject), a page of
more marks than the window takes read whole while the exact reading still
refuses it, --reading exact as the window reads, and a refused model
stopping the run before any page.

usage: refined_reading_test.py ZERDALI_READ TEMPLATE_DIR SAMPLES_DIR MODEL REFINED_DATA_DIR DENSE_PAGE
"""
import json
import os
import subprocess
import sys
import tempfile

from hocr_check import hocr_problems


def run(reader, *args):
    done = subprocess.run([reader, *args], capture_output=True)
    return done.returncode, done.stdout.decode("utf-8"), done.stderr.decode("utf-8")


def main():
    reader, templates, samples, model, data, dense = sys.argv[1:7]
    paragraph = os.path.join(samples, "paragraph.bmp")
    word = os.path.join(samples, "word.bmp")
    lines = open(os.path.join(samples, "paragraph.source.txt")).read().split("\n")
    lines = [" ".join(line.split()) for line in lines if line.strip()]
    truth = " ".join(lines)
    common = ["--templates", templates]
    failures = []
    checks = [0]

    def check(condition, what):
        checks[0] += 1
        if not condition:
            failures.append(what)

    refined = ["--reading", "refined", "--model", model]
    status, out, err = run(reader, *common, *refined, paragraph)
    check(status == 0 and out == "\n".join(lines) + "\n\n", "refined text of the paragraph: %r %r" % (out, err))
    # An empty line ends each page, a blank one too; --one-line gives a line a page.
    blank = os.path.join(tempfile.mkdtemp(), "blank.bmp")
    with open(word, "rb") as f:
        image = bytearray(f.read())
    offset = int.from_bytes(image[10:14], "little")
    image[offset:] = b"\xff" * (len(image) - offset)
    open(blank, "wb").write(image)
    _, out, _ = run(reader, *common, *refined, word, blank, paragraph)
    check(out == "ZERDALI\n\n\n" + "\n".join(lines) + "\n\n", "pages told apart: %r" % out)
    _, out, _ = run(reader, *common, *refined, "--one-line", word, blank, paragraph)
    check(out == "ZERDALI\n\n" + truth + "\n", "--one-line: %r" % out)

    # The default is the refined reading; --reading exact names no reading.
    default = run(reader, *common, "--json", "--model", model, paragraph)
    named = run(reader, *common, "--json", "--reading", "refined", "--model", model, paragraph)
    check(default == named, "the default differs from --reading refined")
    exact = run(reader, *common, "--json", "--reading", "exact", paragraph)
    check(exact[0] == 0 and '"reading"' not in exact[1], "the exact JSON names a reading")

    # Digits, a hyphen and lower-case letters among capitals: every
    # character read as printed. With --characters capitals, as before
    # every character was read: 2, 4, 7, the hyphen and e are ~ (o, 0, l
    # and 1 look like O and I by their shape alone), in the text, JSON and
    # hOCR; --no-reject reads them as letters.
    mixed = os.path.join(data, "rejects", "not-only-capitals.bmp")
    status, out, err = run(reader, *common, "--model", model, mixed)
    check(status == 0 and out == "No 2024-117 READS\nHello WORLD 42 ok\n\n", "every character: %r %r" % (out, err))
    _, out, _ = run(reader, *common, "--model", model, "--json", mixed)
    marks = json.loads(out).get("characters", [])
    check(marks[:4] == [["N", "capital"], ["o", "lower"], ["2", "digit"], ["0", "digit"]] and ["-", "punctuation"] in marks,
          "JSON gives each mark's character and kind: %r" % marks[:8])
    capitals = ("--characters", "capitals")
    status, out, err = run(reader, *common, *capitals, "--model", model, mixed)
    words = out.split()
    check(status == 0 and words[0] == "NO" and words[2] == "READS" and words[4] == "WORLD", "capitals among others: %r %r" % (out, err))
    check(len(words[1]) == 8 and words[1][0] + words[1][2:5] + words[1][7] == "~~~~~", "2024-117: %r" % out)
    check(words[3][1] == "~", "the e of Hello is ~: %r" % out)
    check(set(words[5]) == {"~"}, "42 is ~: %r" % out)
    _, out, _ = run(reader, *common, *capitals, "--model", model, "--json", mixed)
    obj = json.loads(out)
    rejected = obj.get("rejected", [])
    letters_read = obj["text"].replace(" ", "").replace("\n", "")
    check(rejected and all(letters_read[i] == "~" for i in rejected)
          and letters_read.count("~") == len(rejected), "JSON rejected lists the ~ letters")
    check(all(obj["letters"][i][1] == 0 for i in rejected), "a rejected mark has confidence 0")
    _, out, _ = run(reader, *common, *capitals, "--model", model, "--hocr", mixed)
    check("; x_confs 0.00\">~</span>" in out, "hOCR gives ~ with confidence 0")
    _, out, _ = run(reader, *common, *capitals, "--model", model, "--no-reject", mixed)
    check(out.strip() and "~" not in out and out.split()[0] == "NO", "--no-reject reads every mark as a letter: %r" % out)
    status, _, err = run(reader, *common, "--characters", "greek", mixed)
    check(status == 2 and "--characters takes every or capitals, not greek" in err, "an unknown set is refused: %r" % err)

    status, out, _ = run(reader, *common, "--json", "--reading=refined", "--model=" + model, paragraph)
    obj = json.loads(out)
    check(obj.get("reading") == "refined", "JSON lacks reading: refined")
    letters = obj.get("letters", [])
    check(len(letters) == len(obj["boxes"]) == len(truth.replace(" ", "")), "one [score, confidence] per letter")
    check(all(0 <= c <= 100 for _, c in letters), "confidences in range")
    check(obj["text"] == "\n".join(lines), "JSON text: %r" % obj["text"])
    words = [[w["text"] for w in line["words"]] for line in obj["lines"]]
    check(words == [line.split() for line in lines], "JSON lines and words: %r" % words)
    check(all(line["box"][1] < later["box"][1] for line, later in zip(obj["lines"], obj["lines"][1:])),
          "lines top to bottom")
    check(obj["components"] == len(letters) and obj["cuts"] == obj["joins"] == obj["specks"] == [],
          "a clean page needs no cut, join or speck")
    check(obj.get("rejected") == [], "no mark of the paragraph is rejected")
    _, out, _ = run(reader, *common, "--json", "--one-line", *refined, paragraph)
    check(json.loads(out)["text"] == truth, "JSON text with --one-line")

    _, out, _ = run(reader, *common, "--hocr", "--reading", "refined", "--model", model, paragraph)
    check('<meta name="zerdali-reading" content="refined" />' in out, "hOCR lacks the reading meta")
    check(hocr_problems(out) == [], "hOCR problems: %r" % hocr_problems(out))
    check(out.count('class="ocr_line"') == len(lines), "one ocr_line per text line")
    check(out.count('class="ocrx_word"') == len(truth.split()), "one ocrx_word per word")

    # A blurred serif line: read as it is, and at a threshold high enough
    # that its letters touch through their serifs, where the touching pairs
    # are cut and every letter and space is read.
    scan = os.path.join(os.path.dirname(dense), "serif-line-scan.jpg")
    scan_truth = " ".join(open(os.path.splitext(scan)[0] + ".source.txt").read().split())
    status, out, err = run(reader, *common, "--json", *refined, scan)
    check(status == 0 and json.loads(out)["text"] == scan_truth, "serif line scan as it is: %r" % out)
    status, out, err = run(reader, *common, "--json", "--binarize", "212", *refined, scan)
    obj = json.loads(out)
    check(status == 0 and obj["text"] == scan_truth and len(obj["cuts"]) >= 1 and
          all(len(cut["parts"]) in (2, 3) for cut in obj["cuts"]),
          "serif line scan: %r, cuts %r, %r" % (obj.get("text"), obj.get("cuts"), err))

    # More marks than the window's tables hold: the refined reading reads
    # every letter; the exact reading still refuses the page, as the window does.
    dense_truth = open(os.path.splitext(dense)[0] + ".source.txt").read().split("\n")
    dense_truth = "\n".join(" ".join(line.split()) for line in dense_truth if line.strip())
    status, out, err = run(reader, *common, "--json", *refined, dense)
    obj = json.loads(out)
    check(status == 0 and obj["components"] > 2999 and obj["text"] == dense_truth,
          "dense page: status %d, %d marks, %r" % (status, obj["components"], err))
    status, out, err = run(reader, *common, "--reading", "exact", dense)
    check(status == 1 and out == "" and err == dense + ": more than 2999 separate marks on the page\n",
          "the exact reading of the dense page: %d %r %r" % (status, out, err))

    with tempfile.TemporaryDirectory() as folder:
        good = open(model, "rb").read()
        damaged = {
            "missing": (None, "Cannot open model file"),
            "truncated": (good[:1000], "is truncated"),
            "version": (good[:8] + b"\x07" + good[9:], "of version 7"),
            "checksum": (good[:-5] + bytes([good[-5] ^ 1]) + good[-4:], "fails its checksum"),
        }
        for name, (data, message) in damaged.items():
            path = os.path.join(folder, name + ".zmodel")
            if data is not None:
                open(path, "wb").write(data)
            status, out, err = run(reader, *common, "--reading", "refined", "--model", path, paragraph)
            check(status == 1 and out == "" and err.count("\n") == 1 and message in err,
                  "%s model: status %d, out %r, err %r" % (name, status, out, err))

    status, _, err = run(reader, *common, "--reading", "fuzzy", paragraph)
    check(status == 2 and "--reading takes exact or refined" in err, "bad --reading value")

    for failure in failures:
        print("FAIL:", failure)
    print("%d passed, %d failed" % (checks[0] - len(failures), len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
