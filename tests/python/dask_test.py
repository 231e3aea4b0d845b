#!/usr/bin/env python3
"""zerdali.dask.read_pages on a LocalCluster of two worker processes, started
and stopped here: a collection with a missing page and a broken one reads
in input order with the results of zerdali-read -j 1, the failed pages
carrying the reader's message and no text.

usage: dask_test.py ZERDALI_READ TEMPLATE_DIR SOURCE_DIR
(with the build tree's python folder on PYTHONPATH)
"""
import glob
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import unittest

import distributed

import zerdali
import zerdali.dask
from pages import reader_json, same_as_reader

READER, TEMPLATES, SOURCE = sys.argv[1:4]
TIME_LIMIT = 240  # seconds for the whole test, cluster start and stop included


class ReadPagesOnACluster(unittest.TestCase):
    def test_two_workers_read_in_input_order_as_the_reader_does(self):
        pages = sorted(glob.glob(os.path.join(SOURCE, "samples", "*.bmp")))
        pages += sorted(glob.glob(os.path.join(SOURCE, "tests", "data", "heldout", "*.bmp")))
        with tempfile.TemporaryDirectory() as scratch:
            broken = os.path.join(scratch, "broken.bmp")
            with open(pages[0], "rb") as f, open(broken, "wb") as out:
                out.write(f.read()[:200])
            # Pages repeat so that both workers get several batches of two;
            # a file of two pages gives two results, as the reader does.
            paths = pages + [os.path.join(scratch, "missing.bmp")] + pages[::-1] + [broken] + pages[:3]
            if shutil.which("convert"):
                two = os.path.join(scratch, "two.tif")
                subprocess.run(["convert", pages[0], pages[1], two], check=True)
                paths.insert(4, two)
            expected = reader_json(READER, TEMPLATES, paths, jobs=1)
            self.assertEqual(len(expected), len(paths) + (1 if shutil.which("convert") else 0))
            self.assertEqual(sum("error" in e for e in expected), 2)
            with distributed.LocalCluster(n_workers=2, threads_per_worker=1, processes=True,
                                          dashboard_address=None) as cluster, distributed.Client(cluster) as client:
                results = list(zerdali.dask.read_pages(paths, client, templates=TEMPLATES, batch=2, reading="exact"))
                # Both worker processes read, each with the one set it loaded.
                loaded = client.run(lambda: sorted(t.folder for t in zerdali.dask._worker_templates.values()))
        self.assertEqual(list(loaded.values()), [[TEMPLATES], [TEMPLATES]])
        self.assertEqual([r.file for r in results], [e["file"] for e in expected])
        for result, wanted in zip(results, expected):
            with self.subTest(file=os.path.basename(result.file)):
                self.assertEqual(same_as_reader(result, wanted), [])


def give_up(signum, frame):
    raise TimeoutError("the Dask test ran past %d s" % TIME_LIMIT)


if __name__ == "__main__":
    signal.signal(signal.SIGALRM, give_up)
    signal.alarm(TIME_LIMIT)
    unittest.main(argv=sys.argv[:1], verbosity=2)
