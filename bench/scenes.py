"""The benchmark scenes every speed script measures, and the pinning of a run to one processor.

A scene: name | morvalen options | bench/plain_loop arguments for the same window.
"""
import os

SCENES = [
    ("A", "maxiter=150", "mandel -2.5 1.5 -1.5 1.5 150"),
    ("B", "maxiter=1000", "mandel -2.5 1.5 -1.5 1.5 1000"),
    ("C", "corners=-0.7436169/-0.7435169/0.1313648/0.1314398 maxiter=2000",
     "mandel -0.7436169 -0.7435169 0.1313648 0.1314398 2000"),
    ("E", "corners=0.28095/0.28345/0.0090625/0.0109375 maxiter=5000",
     "mandel 0.28095 0.28345 0.0090625 0.0109375 5000"),
    ("F", "corners=-1.7497591451503665/-1.7497591451103665/-1.5e-11/1.5e-11 maxiter=10000",
     "mandel -1.7497591451503665 -1.7497591451103665 -1.5e-11 1.5e-11 10000"),
    ("julia", "type=julia params=-0.8/0.156 maxiter=1000", "julia -2 2 -1.5 1.5 1000 -0.8 0.156"),
]


def scenes(*names):
    """The scenes of the given names, in that order."""
    by_name = {s[0]: s for s in SCENES}
    return [by_name[n] for n in names]


def processor_list(text):
    """'1-8' or '0,3,5-7' as a set of processor numbers."""
    cpus = set()
    for part in text.split(","):
        first, _, last = part.partition("-")
        cpus.update(range(int(first), int(last or first) + 1))
    return cpus


def bench_cpu():
    """The processor of single-core runs: BENCH_CPU, default the highest this process may use."""
    return int(os.environ.get("BENCH_CPU", max(os.sched_getaffinity(0))))


def pin_to_one_processor():
    """Keeps every run on one processor (BENCH_CPU, default the highest this process may use):
    a run is then not moved between processors with cold caches part-way, and times of a few
    milliseconds vary by a few percent rather than by a fifth."""
    if hasattr(os, "sched_setaffinity"):
        cpu = bench_cpu()
        os.sched_setaffinity(0, {cpu})
        print("all runs on processor %d" % cpu)
