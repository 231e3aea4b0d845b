#!/usr/bin/env python3
"""Pages per second of zerdali.dask.read_pages on a LocalCluster of 1 and 2
worker processes (one thread each) against zerdali-read -j 1 and -j 2 on the
same pages, passes interleaved (a reader run, then a cluster run), medians
after a warm-up pass that loads the model on every worker; then the cost
per page inside a worker (the read, the pickling of its result). The pages:
the samples and the benchmark pages in turn.

usage: PYTHONPATH=build/python bench/dask_pages.py build/reader/zerdali-read [PAGES] [PASSES]
"""
import glob
import os
import pickle
import statistics
import subprocess
import sys
import time

import distributed

import zerdali
import zerdali.dask

SOURCE = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def collection(count):
    pages = sorted(glob.glob(os.path.join(SOURCE, "samples", "*.bmp")))
    pages += sorted(glob.glob(os.path.join(SOURCE, "bench", "pages", "*.bmp")))
    return [pages[i % len(pages)] for i in range(count)]


def inside_a_worker(paths):
    """Milliseconds a page to read and to pickle the results, in this process."""
    start = time.perf_counter()
    results = [zerdali.read(path) for path in paths]
    read = time.perf_counter()
    pickle.dumps(results, protocol=pickle.HIGHEST_PROTOCOL)
    done = time.perf_counter()
    return (read - start) / len(paths) * 1e3, (done - read) / len(paths) * 1e3


def main():
    reader = sys.argv[1]
    count = int(sys.argv[2]) if len(sys.argv) > 2 else 200
    passes = int(sys.argv[3]) if len(sys.argv) > 3 else 7
    paths = collection(count)
    print("%d pages, median of %d interleaved passes" % (len(paths), passes))
    for workers in (1, 2):
        with distributed.LocalCluster(n_workers=workers, threads_per_worker=1, processes=True,
                                      dashboard_address=None) as cluster, distributed.Client(cluster) as client:
            list(zerdali.dask.read_pages(paths, client))  # warm-up: every worker loads the model
            alone, cluster_seconds = [], []
            for _ in range(passes):
                start = time.perf_counter()
                subprocess.run([reader, "-j", str(workers), "--", *paths], check=True, stdout=subprocess.DEVNULL)
                alone.append(time.perf_counter() - start)
                start = time.perf_counter()
                results = list(zerdali.dask.read_pages(paths, client))
                cluster_seconds.append(time.perf_counter() - start)
                assert len(results) == len(paths) and all(r.error is None for r in results)
            reader_s, dask_s = statistics.median(alone), statistics.median(cluster_seconds)
            print("%d worker%s: zerdali-read -j %d %.1f pages/s, dask %.1f pages/s: %.2fx the time, %.1f ms more a "
                  "page per worker" % (workers, "" if workers == 1 else "s", workers, len(paths) / reader_s,
                                       len(paths) / dask_s, dask_s / reader_s,
                                       (dask_s - reader_s) / len(paths) * 1e3 * workers))
            if workers == 1:
                read, pickled = client.submit(inside_a_worker, paths, pure=False).result()
                print("inside the worker: %.1f ms a page to read, %.2f ms to pickle its result" % (read, pickled))


if __name__ == "__main__":
    main()
