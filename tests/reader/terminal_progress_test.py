#!/usr/bin/env python3
"""zerdali-read's progress line: on a terminal (a pseudo-terminal here)
it counts files done of the total with a rate and is wiped at the end,
the text on stdout untouched; with a single file it stays silent.

usage: terminal_progress_test.py ZERDALI_READ TEMPLATE_DIR SAMPLES_DIR
"""
import os
import pty
import re
import subprocess
import sys


def run_on_terminal(reader, *args):
    """(status, stdout, what the terminal on stderr received)."""
    master, slave = pty.openpty()
    process = subprocess.Popen([reader, "--reading=exact", *args], stdout=subprocess.PIPE, stderr=slave, stdin=subprocess.DEVNULL)
    os.close(slave)
    received = b""
    while True:  # until the reader closes its end: EOF or EIO
        try:
            chunk = os.read(master, 4096)
        except OSError:
            break
        if not chunk:
            break
        received += chunk
    os.close(master)
    out = process.stdout.read()
    return process.wait(), out, received


def main():
    reader, templates, samples = sys.argv[1:4]
    page = os.path.join(samples, "word.bmp")
    with open(os.path.join(samples, "word.txt"), "rb") as f:
        text = f.read()
    failures = []

    status, out, terminal = run_on_terminal(reader, "--templates", templates, "-j", "2", page, page, page)
    if status != 0 or out != text * 3:
        failures.append(f"status {status}, stdout {out!r}")
    if not re.search(rb"3 of 3 files, [0-9]+\.[0-9] pages/s", terminal):
        failures.append(f"no final count on the terminal: {terminal!r}")
    if not terminal.endswith(b"\r\x1b[K"):
        failures.append(f"progress line not wiped at the end: {terminal!r}")

    status, out, terminal = run_on_terminal(reader, "--templates", templates, page)
    if status != 0 or out != text or terminal != b"":
        failures.append(f"one file: status {status}, terminal {terminal!r}")

    for failure in failures:
        print("FAIL:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
