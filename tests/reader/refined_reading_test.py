#!/usr/bin/env python3
"""zerdali-read --reading refined from outside: the paragraph sample read
right, JSON and hOCR saying which reading it was, the exact reading as
before, and a refused model stopping the run before any page.

usage: refined_reading_test.py ZERDALI_READ TEMPLATE_DIR SAMPLES_DIR MODEL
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
    reader, templates, samples, model = sys.argv[1:5]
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

    # The default and --reading exact give the same bytes as each other.
    exact_default = run(reader, *common, "--json", paragraph)
    exact_named = run(reader, *common, "--json", "--reading", "exact", paragraph)
    check(exact_default == exact_named, "--reading exact differs from the default")
    check('"reading"' not in exact_default[1], "the exact JSON names a reading")

    status, out, _ = run(reader, *common, "--json", "--reading=refined", "--model=" + model, paragraph)
    obj = json.loads(out)
    check(obj.get("reading") == "refined", "JSON lacks reading: refined")
    letters = obj.get("letters", [])
    check(len(letters) == len(obj["features"]), "one [distance, confidence] per component")
    check(all(d >= 0 and 0 <= c <= 100 for d, c in letters), "distances and confidences in range")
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
