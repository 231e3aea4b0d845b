#!/usr/bin/env python3
"""zerdali-read's refined reading from outside: the default, the paragraph
sample read right, JSON and hOCR saying which reading it was, --reading
exact as the window reads, marks that are no capital letter read as ~
(and as their nearest letter with --no-reject), and a refused model
stopping the run before any page.

usage: refined_reading_test.py ZERDALI_READ TEMPLATE_DIR SAMPLES_DIR MODEL REFINED_DATA_DIR
"""
import json
import os
import subprocess
import sys
import tempfile


def run(reader, *args):
    done = subprocess.run([reader, *args], capture_output=True)
    return done.returncode, done.stdout.decode("utf-8"), done.stderr.decode("utf-8")


def main():
    reader, templates, samples, model, data = sys.argv[1:6]
    paragraph = os.path.join(samples, "paragraph.bmp")
    truth = " ".join(open(os.path.join(samples, "paragraph.source.txt")).read().split())
    common = ["--templates", templates]
    failures = []
    checks = [0]

    def check(condition, what):
        checks[0] += 1
        if not condition:
            failures.append(what)

    status, out, err = run(reader, *common, "--reading", "refined", "--model", model, paragraph)
    check(status == 0 and out == truth + "\n", "refined text of the paragraph: %r %r" % (out, err))

    # The default is the refined reading; --reading exact names no reading.
    default = run(reader, *common, "--json", "--model", model, paragraph)
    refined = run(reader, *common, "--json", "--reading", "refined", "--model", model, paragraph)
    check(default == refined, "the default differs from --reading refined")
    exact = run(reader, *common, "--json", "--reading", "exact", paragraph)
    check(exact[0] == 0 and '"reading"' not in exact[1], "the exact JSON names a reading")

    # Digits, a hyphen and lower-case letters among capitals: 2, 4, 7, the
    # hyphen and e are ~ (o, 0, l and 1 look like O and I by their shape
    # alone), in the text, JSON and hOCR; --no-reject reads them as letters.
    mixed = os.path.join(data, "rejects", "not-only-capitals.bmp")
    status, out, err = run(reader, *common, "--model", model, mixed)
    words = out.split()
    check(status == 0 and words[0] == "NO" and words[2] == "READS" and words[4] == "WORLD", "capitals among others: %r %r" % (out, err))
    check(len(words[1]) == 8 and words[1][0] + words[1][2:5] + words[1][7] == "~~~~~", "2024-117: %r" % out)
    check(words[3][1] == "~", "the e of Hello is ~: %r" % out)
    check(set(words[5]) == {"~"}, "42 is ~: %r" % out)
    _, out, _ = run(reader, *common, "--model", model, "--json", mixed)
    obj = json.loads(out)
    rejected = obj.get("rejected", [])
    check(rejected and all(obj["text"].replace(" ", "")[i] == "~" for i in rejected)
          and obj["text"].count("~") == len(rejected), "JSON rejected lists the ~ components")
    check(all(obj["letters"][i][1] == 0 for i in rejected), "a rejected mark has confidence 0")
    _, out, _ = run(reader, *common, "--model", model, "--hocr", mixed)
    check("; x_confs 0.00\">~</span>" in out, "hOCR gives ~ with confidence 0")
    _, out, _ = run(reader, *common, "--model", model, "--no-reject", mixed)
    check(out.strip() and "~" not in out and out.split()[0] == "NO", "--no-reject reads every mark as a letter: %r" % out)

    status, out, _ = run(reader, *common, "--json", "--reading=refined", "--model=" + model, paragraph)
    obj = json.loads(out)
    check(obj.get("reading") == "refined", "JSON lacks reading: refined")
    letters = obj.get("letters", [])
    check(len(letters) == len(obj["features"]), "one [distance, confidence] per component")
    check(all(d >= 0 and 0 <= c <= 100 for d, c in letters), "distances and confidences in range")
    check(obj.get("rejected") == [], "no mark of the paragraph is rejected")
    check(obj["text"] == truth, "JSON text")

    _, out, _ = run(reader, *common, "--hocr", "--reading", "refined", "--model", model, paragraph)
    check('<meta name="zerdali-reading" content="refined" />' in out, "hOCR lacks the reading meta")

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
