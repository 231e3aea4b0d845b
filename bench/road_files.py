#!/usr/bin/env python3
"""Which of the program's source files one run goes through, and how often
the calls cross from one folder into another.

  road_files.py CALLGRIND_OUT

CALLGRIND_OUT is what `valgrind --tool=callgrind` wrote for a run of a
build without optimisation (-O0 -g: every function keeps its own file). A
source file counts when a function defined in it ran; a crossing is a
distinct pair of top folders (caller's, callee's) with a call between them,
and a file crossing a distinct pair of files in different folders. Files
outside the program's folders (the system's, tests/, bench/, fuzz/) are
left out.
Prints the .cpp files, the folder pairs and the counts.
"""
import os
import re
import sys

# The program's own folders; the C library's debug names are relative too.
FOLDERS = ("platform", "core", "imaging", "segmentation", "layout", "recognition", "reading", "reader",
           "python", "ui", "tools")


def project_file(name):
    """The file relative to the checkout, or None for a file not of the program."""
    name = os.path.normpath(name)
    return name if name.split("/")[0] in FOLDERS else None


def top(name):
    """The folder a file lives in, recognition/refined/ counted with recognition/."""
    return name.split("/")[0]


def main():
    files = {}  # compressed id -> name
    functions = {}
    current_file = None
    caller_file = None
    called_file = None
    ran = set()
    edges = set()
    pending_call = False
    with open(sys.argv[1], encoding="utf-8", errors="replace") as out:
        for line in out:
            match = re.match(r"^(fl|fi|fe|cfi|cfl|fn|cfn)=(?:\((\d+)\))?\s*(.*)$", line.rstrip("\n"))
            if match:
                key, number, name = match.groups()
                table = functions if key in ("fn", "cfn") else files
                if number is not None and name:
                    table[number] = name
                value = table.get(number, name) if number is not None else name
                if key == "fl":
                    current_file = value
                    caller_file = value
                elif key in ("fi", "fe"):
                    current_file = value
                elif key == "fn":
                    caller_file = current_file
                elif key in ("cfi", "cfl"):
                    called_file = value
                continue
            if line.startswith("calls="):
                pending_call = True
                continue
            if pending_call:
                pending_call = False
                source, target = project_file(caller_file or ""), project_file(called_file or "")
                if source and target and source != target:
                    edges.add((source, target))
                if target:
                    ran.add(target)
                called_file = None
                continue
            if line[:1].isdigit() or line[:1] == "+":
                name = project_file(current_file or "")
                if name:
                    ran.add(name)
    sources = sorted(name for name in ran if name.endswith(".cpp"))
    folder_pairs = sorted({(top(a), top(b)) for a, b in edges if top(a) != top(b)})
    file_pairs = sorted((a, b) for a, b in edges if top(a) != top(b))
    for name in sources:
        print("file", name)
    for a, b in folder_pairs:
        print("crossing %s -> %s" % (a, b))
    print("%d .cpp files (%d with headers), %d folder crossings, %d file crossings"
          % (len(sources), len(ran), len(folder_pairs), len(file_pairs)))


if __name__ == "__main__":
    main()
