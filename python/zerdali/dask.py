"""Reading a collection of pages on a Dask cluster.

    from distributed import Client
    import zerdali.dask
    client = Client("tcp://scheduler:8786")
    for page in zerdali.dask.read_pages(paths, client):
        print(page.file, page.text if page.error is None else page.error)

The pages are read by the cluster's worker processes, a batch of paths per
task, and come back in input order: one Result per page, every page of a
multi-page file in turn as zerdali-read gives them, each saying its path and
page. With by_file=True the iterator gives one FilePages per path instead,
so that zip(paths, results) lines up. Each worker process loads the model
(or, for the exact reading, the templates) once and keeps it. The paths must name the same
files on every worker (a shared file system).

A page that fails gives a Result with text None and the program's message
in error; the other pages are read. A batch whose worker process dies (out
of memory, say) is read again, each of its paths alone; a path whose worker
dies again gives one Result with its error, and the rest are read.
"""
import os
import threading
from dataclasses import dataclass
from typing import List

import distributed

import zerdali

__all__ = ["read_pages", "FilePages", "DEFAULT_BATCH"]

# Paths per task at most: the scheduler's cost per task (a few
# milliseconds) small beside a batch's reads.
DEFAULT_BATCH = 64
# Tasks per worker thread at least, where the collection allows: a worker
# that draws a batch of large pages does not hold up the others' end.
TASKS_PER_THREAD = 4


@dataclass
class FilePages:
    """One path's pages as read_pages(by_file=True) gives them: path as it
    was given and its Results, one per page (a file that could not be
    opened, or whose worker died, has one Result, with its error)."""

    path: str
    pages: List[zerdali.Result]


def read_pages(paths, client=None, templates=None, batch=None, by_file=False, **options):
    """Reads every path on the cluster and returns an iterator over their
    Results in input order, one per page, or with by_file=True one
    FilePages per path; the work starts at once, in the background.

    client: a distributed.Client (default: the current one). templates:
    for the exact reading, a folder, a zerdali.Templates (its folder is
    used) or None for the workers' default set. batch: paths per task
    (default: enough tasks for four a worker thread, at most DEFAULT_BATCH
    paths each). options: zerdali.read's (reading, model, binarize and the
    rest); a model goes by its path and loads once per worker. A template
    folder or model that fails to load raises its ReadError from the
    iterator, an option zerdali.read refuses its ValueError or TypeError."""
    if client is None:
        client = distributed.get_client()
    if isinstance(templates, zerdali.Templates):
        templates = templates.folder
    elif templates is not None:
        templates = os.fspath(templates)
    if isinstance(options.get("model"), zerdali.Model):
        options["model"] = options["model"].path
    paths = [os.fspath(path) for path in paths]
    if batch is None:
        threads = max(1, sum(client.nthreads().values()))
        batch = min(DEFAULT_BATCH, -(-len(paths) // (TASKS_PER_THREAD * threads)))
    size = max(1, int(batch))
    batches = [paths[at:at + size] for at in range(0, len(paths), size)]
    # pure=False: two equal batches are two tasks, each released when handed over.
    futures = [client.submit(_read_batch, chunk, templates, options, pure=False) for chunk in batches]
    files = _in_order(client, zip(batches, futures), templates, options)
    return files if by_file else (page for file in files for page in file.pages)


def _in_order(client, batches, templates, options):
    for paths, future in batches:
        try:
            read = future.result()
        except (zerdali.ReadError, ValueError, TypeError):
            raise  # the templates, the model or an option: every batch would fail alike
        except Exception:  # the worker died or the task was lost: each path again, alone
            read = _alone(client, paths, templates, options)
        finally:
            future.release()  # let the cluster forget a batch once it is handed over
        yield from (FilePages(path, pages) for path, pages in zip(paths, read))


def _alone(client, paths, templates, options):
    futures = [client.submit(_read_batch, [path], templates, options, pure=False) for path in paths]
    read = []
    for path, future in zip(paths, futures):
        try:
            read.extend(future.result())
        except (zerdali.ReadError, ValueError, TypeError):
            raise
        except Exception as error:
            if isinstance(error, distributed.KilledWorker):
                message = "the worker process reading it ended unexpectedly, twice, the second time reading it alone"
            else:
                message = "%s: %s" % (type(error).__name__, error)
            read.append([zerdali.Result(path, path=path, error=message)])
        finally:
            future.release()
    return read


_worker_templates = {}
_worker_lock = threading.Lock()


def _templates_here(folder):
    """This process's template set for folder, loaded the first time."""
    with _worker_lock:
        if folder not in _worker_templates:
            _worker_templates[folder] = zerdali.Templates(folder)
        return _worker_templates[folder]


def _read_batch(paths, folder, options):
    """Per path, its pages' Results."""
    # Only the exact reading reads with templates; the refined one loads its model.
    templates = None
    if options.get("reading", "refined") == "exact":
        templates = _templates_here(folder)
    else:
        zerdali._model(options.get("model"))  # a model that fails raises here, before any page
    return [_read_file(path, templates, options) for path in paths]


def _read_file(path, templates, options):
    """Every page of path, or one result with the error, as zerdali-read -j 1 gives them."""
    try:
        first = zerdali.read(path, templates=templates, **options)
    except zerdali.ReadError as error:
        return [zerdali.Result(path, path=path, error=str(error))]
    results = [first]
    for page in range(2, first.pages + 1):
        try:
            results.append(zerdali.read(path, templates=templates, page=page, **options))
        except zerdali.ReadError as error:
            results.append(zerdali.Result(zerdali.page_name(path, page, first.pages), path=path, page=page,
                                          pages=first.pages, error=str(error)))
    return results
