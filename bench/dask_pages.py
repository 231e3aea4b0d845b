#!/usr/bin/env python3
"""Pages per second of zerdali.dask.read_pages on a LocalCluster of 1 and 2
worker processes (one thread each), next to zerdali-read -j 1 and -j 2 on
the same collection in the same run: the benchmark pages, repeated. Each
figure is the median of several passes after a warm-up pass that loads the
templates on every worker.

usage: PYTHONPATH=build/python bench/dask_pages.py build/reader/zerdali-read [COPIES] [PASSES]
"""
import glob
import os
import statistics
import subprocess
import sys
import time

import distributed

import zerdali.dask

SOURCE = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
TEMPLATES = os.path.join(SOURCE, "assets", "templates")


def collection(copies):
    pages = sorted(glob.glob(os.path.join(SOURCE, "samples", "*.bmp")))
    pages += sorted(glob.glob(os.path.join(SOURCE, "bench", "pages", "*.bmp")))
    return pages * copies


def median_rate(passes, count, run):
    seconds = []
    for _ in range(passes):
        start = time.perf_counter()
        run()
        seconds.append(time.perf_counter() - start)
    return count / statistics.median(seconds)


def main():
    reader = sys.argv[1]
    copies = int(sys.argv[2]) if len(sys.argv) > 2 else 8
    passes = int(sys.argv[3]) if len(sys.argv) > 3 else 3
    paths = collection(copies)
    print("%d pages, median of %d passes" % (len(paths), passes))
    for jobs in (1, 2):
        def run_reader():
            subprocess.run([reader, "--templates", TEMPLATES, "-j", str(jobs), "--", *paths],
                           check=True, stdout=subprocess.DEVNULL)
        print("zerdali-read -j %d        %7.1f pages/s" % (jobs, median_rate(passes, len(paths), run_reader)))
    for workers in (1, 2):
        with distributed.LocalCluster(n_workers=workers, threads_per_worker=1, processes=True,
                                      dashboard_address=None) as cluster, distributed.Client(cluster) as client:
            def run_dask():
                results = list(zerdali.dask.read_pages(paths, client, templates=TEMPLATES))
                assert all(r.error is None for r in results)
            run_dask()  # warm-up: every worker loads its templates
            rate = median_rate(passes, len(paths), run_dask)
        print("dask, %d worker process%s %7.1f pages/s" % (workers, "" if workers == 1 else "es", rate))


if __name__ == "__main__":
    main()
