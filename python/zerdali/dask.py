"""Reading a collection of pages on a Dask cluster.

    from distributed import Client
    import zerdali.dask
    client = Client("tcp://scheduler:8786")
    for page in zerdali.dask.read_pages(paths, client):
        print(page.file, page.text if page.error is None else page.error)

The pages are read by the cluster's worker processes, a batch of paths per
task, and come back in input order, every page of a multi-page file in turn
as zerdali-read gives them. Each worker process loads the templates
once and keeps them. The paths must name the same files on every worker
(a shared file system). A page that fails gives a Result with text None
and the program's message in error; the other pages are read.
"""
import os
import threading

import dask.bag
import distributed

import zerdali

__all__ = ["read_pages"]

# Pages per task: enough to make the scheduler's cost per task small beside
# the reads, few enough that a cluster's workers all get work early.
DEFAULT_BATCH = 32


def read_pages(paths, client=None, templates=None, batch=DEFAULT_BATCH, **options):
    """Reads every path on the cluster and returns an iterator over their
    Results in input order; the work starts at once, in the background.

    client: a distributed.Client (default: the current one). templates: a
    folder, a zerdali.Templates (its folder is used) or None for the
    workers' default set. options: zerdali.read's (reading, model, binarize
    and the rest); a model goes by its path and loads once per worker. A
    template folder that fails to load raises its ReadError from the
    iterator."""
    if client is None:
        client = distributed.get_client()
    if isinstance(templates, zerdali.Templates):
        templates = templates.folder
    elif templates is not None:
        templates = os.fspath(templates)
    if isinstance(options.get("model"), zerdali.Model):
        options["model"] = options["model"].path
    paths = [os.fspath(path) for path in paths]
    if not paths:
        return iter(())
    batches = dask.bag.from_sequence(paths, partition_size=max(1, int(batch)))
    futures = client.compute(batches.map_partitions(_read_batch, templates, options).to_delayed())
    return _in_order(futures)


def _in_order(futures):
    for future in futures:
        yield from future.result()
        future.release()  # let the cluster forget a batch once it is handed over


_worker_templates = {}
_worker_lock = threading.Lock()


def _templates_here(folder):
    """This process's template set for folder, loaded the first time."""
    with _worker_lock:
        if folder not in _worker_templates:
            _worker_templates[folder] = zerdali.Templates(folder)
        return _worker_templates[folder]


def _read_batch(paths, folder, options):
    templates = _templates_here(folder)
    return [result for path in paths for result in _read_file(path, templates, options)]


def _read_file(path, templates, options):
    """Every page of path, or one result with the error, as zerdali-read -j 1 gives them."""
    try:
        first = zerdali.read(path, templates=templates, **options)
    except zerdali.ReadError as error:
        return [zerdali.Result(path, error=str(error))]
    results = [first]
    for page in range(2, first.pages + 1):
        try:
            results.append(zerdali.read(path, templates=templates, page=page, **options))
        except zerdali.ReadError as error:
            results.append(zerdali.Result("%s[%d]" % (path, page), error=str(error)))
    return results
