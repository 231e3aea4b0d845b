#!/usr/bin/env python3
"""zerdali-read's progress line: on a terminal (a pseudo-terminal here)
it counts files done of the total with the share done, a rate and, once a
few files are read, the time left, and is wiped at the end,
the text on stdout untouched; with a single file it stays silent.

usage: terminal_progress_test.py ZERDALI_READ TEMPLATE_DIR SAMPLES_DIR
"""
import os
import pty
import re
import subprocess
import sys
import tempfile


def run_on_terminal(reader, *args):
    """(status, stdout, what the terminal on stderr received)."""
    master, slave = pty.openpty()
    # stdout into a file: a pipe nobody reads meanwhile would fill and stop the reader.
    out_file = tempfile.TemporaryFile()
    process = subprocess.Popen([reader, "--reading=exact", *args], stdout=out_file, stderr=slave, stdin=subprocess.DEVNULL)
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
    status = process.wait()
    out_file.seek(0)
    return status, out_file.read(), received


def main():
    reader, templates, samples = sys.argv[1:4]
    page = os.path.join(samples, "word.bmp")
    with open(os.path.join(samples, "word.txt"), "rb") as f:
        text = f.read()
    failures = []

    # Forty large pages on one worker, a second or more: the line is redrawn
    # every 0.2 s on the way, with the time left.
    full = os.path.join(samples, "full-page.bmp")
    with open(os.path.join(samples, "full-page.txt"), "rb") as f:
        full_text = f.read()
    status, out, terminal = run_on_terminal(reader, "--templates", templates, "-j", "1", *[full] * 40)
    if status != 0 or out != full_text * 40:
        failures.append(f"status {status}, stdout {out!r}")
    if not re.search(rb"40 of 40 files \(100 %\), [0-9]+\.[0-9] files/s\r\x1b\[K$", terminal):
        failures.append(f"no final count on the terminal: {terminal!r}")
    if not re.search(rb"[0-9]+ of 40 files \([0-9]+ %\), [0-9]+\.[0-9] files/s, [0-9]+ s left", terminal):
        failures.append(f"no time left on the terminal: {terminal!r}")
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
