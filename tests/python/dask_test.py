#!/usr/bin/env python3
"""zerdali.dask.read_pages on a LocalCluster of two worker processes, started
and stopped here: a collection with a missing page and a broken one reads
in input order with the results of zerdali-read -j 1, one per page, the
failed pages carrying the reader's message and no text; by_file=True gives
one entry per path holding its pages; and a page too large for its
worker's memory, which kills the worker each time it is read, is reported
on that page while the pages around it are read.

usage: dask_test.py ZERDALI_READ TEMPLATE_DIR SOURCE_DIR
(with the build tree's python folder on PYTHONPATH)
"""
import glob
import os
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import unittest
import zlib

import distributed

import zerdali
import zerdali.dask
from pages import reader_json, same_as_reader

READER, TEMPLATES, SOURCE = sys.argv[1:4]
TIME_LIMIT = 240  # seconds for the whole test, cluster start and stop included
# The memory of the worker that meets the huge page: the exact reading of a
# 10000 x 10000 page takes about 600 MiB, more than twice it; a worker
# starts at about 100 MiB and the samples take a few MiB more.
SMALL_WORKER_MEMORY = "250MiB"


def write_striped_png(path, side):
    """A 1-bit side x side PNG of black rows on every other row: a few KB on disk."""
    stride = (side + 7) // 8
    rows = (b"\0" + (b"\x00" if y % 2 == 0 else b"\xff") * stride for y in range(side))
    compress = zlib.compressobj(1)
    data = b"".join(compress.compress(row) for row in rows) + compress.flush()

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", side, side, 1, 0, 0, 0, 0)) +
                chunk(b"IDAT", data) + chunk(b"IEND", b""))


class ReadPagesOnACluster(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.scratch = tempfile.mkdtemp()
        cls.cluster = distributed.LocalCluster(n_workers=2, threads_per_worker=1, processes=True,
                                               dashboard_address=None)
        cls.client = distributed.Client(cls.cluster)
        pages = sorted(glob.glob(os.path.join(SOURCE, "samples", "*.bmp")))
        cls.pages = pages + sorted(glob.glob(os.path.join(SOURCE, "tests", "data", "heldout", "*.bmp")))
        cls.two = None
        if shutil.which("convert"):
            cls.two = os.path.join(cls.scratch, "two.tif")
            subprocess.run(["convert", pages[0], pages[1], cls.two], check=True)

    @classmethod
    def tearDownClass(cls):
        cls.client.close()
        cls.cluster.close()
        shutil.rmtree(cls.scratch)

    def collection(self):
        broken = os.path.join(self.scratch, "broken.bmp")
        with open(self.pages[0], "rb") as f, open(broken, "wb") as out:
            out.write(f.read()[:200])
        # Pages repeat so that both workers get several batches of two;
        # a file of two pages gives two results, as the reader does.
        paths = self.pages + [os.path.join(self.scratch, "missing.bmp")] + self.pages[::-1] + [broken] + self.pages[:3]
        if self.two:
            paths.insert(4, self.two)
        return paths

    def test_two_workers_read_in_input_order_as_the_reader_does(self):
        paths = self.collection()
        expected = reader_json(READER, TEMPLATES, paths, jobs=1)
        self.assertEqual(len(expected), len(paths) + (1 if self.two else 0))
        self.assertEqual(sum("error" in e for e in expected), 2)
        results = list(zerdali.dask.read_pages(paths, self.client, templates=TEMPLATES, batch=2, reading="exact"))
        # Both worker processes read, each with the one set it loaded.
        loaded = self.client.run(lambda: sorted(t.folder for t in zerdali.dask._worker_templates.values()))
        self.assertEqual(list(loaded.values()), [[TEMPLATES], [TEMPLATES]])
        self.assertEqual([r.file for r in results], [e["file"] for e in expected])
        for result, wanted in zip(results, expected):
            with self.subTest(file=os.path.basename(result.file)):
                self.assertEqual(same_as_reader(result, wanted), [])
        # Each result says which path and page it is.
        places = [(r.path, r.page) for r in results]
        wanted = [(p, 1) for p in paths]
        if self.two:
            wanted.insert(5, (self.two, 2))
        self.assertEqual(places, wanted)

    def test_by_file_gives_one_entry_per_path_holding_its_pages(self):
        paths = self.collection()
        files = list(zerdali.dask.read_pages(paths, self.client, templates=TEMPLATES, batch=3, by_file=True))
        self.assertEqual([f.path for f in files], paths)
        pages = list(zerdali.dask.read_pages(paths, self.client, templates=TEMPLATES, batch=3))
        self.assertEqual([p for f in files for p in f.pages], pages)
        for f in files:
            with self.subTest(path=os.path.basename(f.path)):
                count = 2 if f.path == self.two else 1
                self.assertEqual([(p.path, p.page) for p in f.pages], [(f.path, n) for n in range(1, count + 1)])
                self.assertEqual(f.pages[0].error is None, os.path.basename(f.path) not in ("missing.bmp", "broken.bmp"))

    def test_an_option_the_reader_refuses_is_raised_from_the_iterator(self):
        for options, error in (({"binarize": "bogus"}, ValueError), ({"nosuch": 1}, TypeError)):
            with self.subTest(options=options), self.assertRaises(error):
                list(zerdali.dask.read_pages(self.pages[:3], self.client, **options))

    def test_a_page_that_kills_its_worker_is_reported_on_that_page(self):
        huge = os.path.join(self.scratch, "huge.png")
        write_striped_png(huge, 10000)
        around = self.pages[:3]
        paths = around + [huge] + around
        # A cluster of its own: its worker's nanny ends the worker each time
        # the huge page takes it past its memory.
        with distributed.LocalCluster(n_workers=1, threads_per_worker=1, processes=True,
                                      memory_limit=SMALL_WORKER_MEMORY, dashboard_address=None) as cluster, \
                distributed.Client(cluster) as client:
            results = list(zerdali.dask.read_pages(paths, client, templates=TEMPLATES, batch=2, reading="exact"))
        self.assertEqual([r.path for r in results], paths)
        failed = results[3]
        self.assertIsNone(failed.text)
        self.assertIn("ended unexpectedly", failed.error)
        expected = reader_json(READER, TEMPLATES, around + around, jobs=1)
        for result, wanted in zip(results[:3] + results[4:], expected):
            with self.subTest(file=os.path.basename(result.file)):
                self.assertEqual(same_as_reader(result, wanted), [])


def give_up(signum, frame):
    raise TimeoutError("the Dask test ran past %d s" % TIME_LIMIT)


if __name__ == "__main__":
    signal.signal(signal.SIGALRM, give_up)
    signal.alarm(TIME_LIMIT)
    unittest.main(argv=sys.argv[:1], verbosity=2)
