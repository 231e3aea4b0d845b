#!/usr/bin/env python3
"""Each command against its manual page: the options its --help lists (for
zerdali-read, its option table) are exactly those the page's OPTIONS list,
its parser takes every one of them, --help and --version answer with status
0, and the page renders without a warning.

usage: manual_pages_test.py MAN_DIR VERSION NAME=PROGRAM...
(the commands that were built; the page of NAME is MAN_DIR/NAME.1)
"""
import os
import re
import shutil
import subprocess
import sys

OPTION = r"(?<![\w-])(--[a-z][\w-]*|-[A-Za-z0-9])(?![\w-])"
# No screen for the window: asked for a value it takes, it stops at the
# display check instead of opening.
QUIET = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}


def run(program, *args):
    done = subprocess.run([program, *args], capture_output=True, env=QUIET, stdin=subprocess.DEVNULL, timeout=60)
    return done.returncode, done.stdout.decode("utf-8", "replace"), done.stderr.decode("utf-8", "replace")


def help_options(text):
    """Options of the help's option rows: lines "  -x, --long VALUE  what"."""
    found = set()
    for line in text.splitlines():
        row = re.match(r"  ((?:-\w|--[\w-]+)(?:, --[\w-]+)?)(?=\s|$)", line)
        if row:
            found.update(row.group(1).split(", "))
    return found


def page_options(roff):
    """Options tagged in the page's OPTIONS section (the line after each .TP)."""
    section = re.search(r"^\.SH OPTIONS\n(.*?)(?=^\.SH )", roff, re.M | re.S)
    if not section:
        return set()
    lines = section.group(1).splitlines()
    found = set()
    for tp, tag in zip(lines, lines[1:]):
        if tp.startswith(".TP"):
            plain = re.sub(r"\\f[BIRP]", "", tag.replace("\\-", "-"))
            found.update(re.findall(OPTION, plain))
    return found


def main():
    man_dir, version = sys.argv[1:3]
    commands = dict(arg.split("=", 1) for arg in sys.argv[3:])
    failures = []

    def check(condition, what):
        if not condition:
            failures.append(what)

    check("zerdali-read" in commands, f"zerdali-read not among the commands: {sorted(commands)}")
    for name, program in sorted(commands.items()):
        status, text, err = run(program, "--help")
        check(status == 0 and err == "", f"{name} --help: status {status}, stderr {err!r}")
        status, out, err = run(program, "--version")
        check(status == 0 and out == f"{name} {version}\n", f"{name} --version: status {status}, {out!r} {err!r}")

        with open(os.path.join(man_dir, name + ".1"), encoding="utf-8") as f:
            roff = f.read()
        in_help, in_page = help_options(text), page_options(roff)
        check(len(in_help) >= 3, f"{name}: no option rows found in --help: {text!r}")
        check(in_help - in_page == set(), f"{name}: in --help but not in the manual page: {sorted(in_help - in_page)}")
        check(in_page - in_help == set(), f"{name}: in the manual page but not in --help: {sorted(in_page - in_help)}")
        # A listed option the parser does not know would be refused as unknown
        # whatever follows it; a value it dislikes is refused in other words.
        for option in sorted(in_help - {"--help", "-h", "--version"}):
            status, _, err = run(program, option, "1")
            check("unknown" not in err, f"{name} {option}: {err.strip()!r}")
        if shutil.which("groff"):
            done = subprocess.run(["groff", "-man", "-Tutf8", "-ww", "-z"], input=roff.encode(), capture_output=True)
            check(done.stderr == b"", f"{name}.1 renders with warnings: {done.stderr.decode()}")

    for failure in failures:
        print("FAIL:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
