#!/usr/bin/env python3
# Every speed measure of bench/ in one interleaved run, with the goals each should meet: ns per
# iteration of the standard loop, the fast routine pixel by pixel and in vector batches against
# the plain and AVX2 loops (one processor); mode g's wall and calculation time on 1, 2, 4, 8 and
# all threads against the AVX2 all-cores loop (a set of processors); the Mandelbrot formula of
# data/morvalen.frm in floating and fixed point against the built-in standard loop (one
# processor); and, where installed, fractalnow and xaos on the same scenes and thread counts.
# Round 1 runs every command of every scene once, round 2 again, and so on, so that a change in
# the machine's load meets every measure alike; the tables give medians over the rounds, in
# markdown. Ends with 1 when a thread count saved another picture than one thread did.
# Usage: speed.py MORVALEN PLAIN_LOOP AVX2_ALL_CORES WORKDIR [--rounds N] [--cpu N] [--cpus LIST]
#                 [--quick] [--pictures DIR]
# (WORKDIR holds morvalen.frm; bench/speed.sh builds the programs and passes them.)
import argparse
import ast
import os
import shutil
import statistics
import subprocess
import sys
import time

from scenes import bench_cpu, processor_list, scenes

BENCH = os.path.dirname(os.path.abspath(__file__))


def definitions(script, **values):
    """The imports, functions and tables of another bench script, without its measurements: the
    scripts measure at their top level, so only their definitions are run, with the module-level
    values they read (the programs, the working folder) given here."""
    path = os.path.join(BENCH, script)
    tree = ast.parse(open(path).read(), path)
    kept = [node for node in tree.body if isinstance(node, (ast.Import, ast.ImportFrom, ast.FunctionDef)) or
            (isinstance(node, ast.Assign) and all(isinstance(t, ast.Name) and t.id.isupper() for t in node.targets))]
    namespace = dict(values, __name__=script)
    exec(compile(ast.Module(body=kept, type_ignores=[]), path, "exec"), namespace)
    return argparse.Namespace(**namespace)


parser = argparse.ArgumentParser(description="every speed measure of bench/ in one interleaved run")
parser.add_argument("morvalen")
parser.add_argument("plain_loop")
parser.add_argument("avx2_all_cores")
parser.add_argument("work")
parser.add_argument("--rounds", type=int, help="rounds over every command (default 3, 1 with --quick)")
parser.add_argument("--cpu", type=int, default=None, help="the processor of the single-core measures "
                    "(default BENCH_CPU, else the highest this process may use)")
parser.add_argument("--cpus", type=processor_list, default=None, help="the processors of the thread "
                    "runs, e.g. 1-8 (default every processor this process may use)")
parser.add_argument("--quick", action="store_true", help="scenes A and E only, one round unless --rounds")
parser.add_argument("--pictures", help="a folder for side-by-side PNGs: ours | xaos | fractalnow per scene")
parser.add_argument("--repeat-render", help="bench/repeat_render built against the release engine: the formula "
                    "measure then also renders each command back to back in one process (bench/speed.sh builds it)")
opt = parser.parse_args()

work = os.path.abspath(opt.work)
rounds = opt.rounds or (1 if opt.quick else 3)
one_cpu = {opt.cpu if opt.cpu is not None else bench_cpu()}
thread_cpus = opt.cpus or os.sched_getaffinity(0)
all_threads = len(thread_cpus)

vector = definitions("vector.py", morvalen=opt.morvalen, plain_loop=opt.plain_loop, work=work, old=None)
threads = definitions("threads.py", morvalen=opt.morvalen, work=work)
modes = definitions("drawing_modes.py", work=work)

SCENE_NAMES = ["A", "E"] if opt.quick else ["A", "B", "C", "E", "F", "julia"]
THREAD_SCENES = [n for n in SCENE_NAMES if n != "julia"]  # the thread and formula scenes
THREADS = threads.THREADS  # 0: every processor
# name | morvalen options besides the scene's (every pixel computed: vector.run adds passes=1 symmetry=none)
ITERATION_KINDS = [(k, kind, extra) for k, kind, extra in vector.KINDS] + [
    ("standard", "morvalen", ["debugflag=90", "periodicity=0"])]
FORMULAS = [
    ("builtin", ["type=mandel", "debugflag=90"]),
    ("float", ["type=formula", "formulafile=morvalen.frm", "formulaname=mandelbrot", "float=yes"]),
    ("fixed", ["type=formula", "formulafile=morvalen.frm", "formulaname=mandelbrot", "float=no"]),
]
BACK_TO_BACK = 3  # renders of one formula command in one process, each round (with --repeat-render)
OUTSIDE_TIMEOUT = 300  # seconds; an outside program that hangs loses its row, not the run
PIXEL_COUNT = dict(os.environ, MORVALEN_PIXEL_COUNT="1")


def calc_us(stderr):
    return next(int(l.split(":")[1].split()[0]) for l in stderr.splitlines() if l.startswith("calculation time:"))


def thread_label(t):
    return "all (%d)" % all_threads if t == 0 else "t=%d" % t


def threads_of(t):
    return all_threads if t == 0 else t


# Each job is one command; a round runs every job once. samples[key] collects what each run gave.
jobs = []
samples = {}
broken = {}  # outside program -> why it gave no figure (its later runs are skipped)


def job(key, cpus, run):
    jobs.append((key, cpus, run))
    samples[key] = []


def iteration_job(name, options, plain, k, kind, extra):
    def run():
        us, total = vector.run(kind, extra, options, plain)
        return {"us": us, "iterations": total}
    job(("iteration", name, k), one_cpu, run)


def formula_job(name, options, plain, variant, extra):
    """The first render's calculation time (what one process gives) and, with repeat_render, the best of
    BACK_TO_BACK renders in the same process: what the machine's passing slow spells leave of it."""
    def run():
        if not opt.repeat_render:
            us = vector.run("morvalen", extra, options, plain)[0]
            return {"us": us, "best": us}
        words = ["overwrite=yes", "savename=formula.gif", "passes=1", "symmetry=none"] + options.split() + extra
        p = subprocess.run([opt.repeat_render, str(BACK_TO_BACK)] + words, cwd=work, capture_output=True, text=True)
        if p.returncode != 0:
            sys.exit("repeat_render failed on %s %s: %s" % (name, variant, p.stderr[:300]))
        times = [int(l.split()[0]) for l in p.stdout.splitlines()]
        return {"us": times[0], "best": min(times)}
    job(("formula", name, variant), one_cpu, run)


def thread_job(name, options, t):
    def run():
        wall, p = threads.timed(threads.morvalen_cmd(options, t, "%s_t%d.gif" % (name, t)), env=PIXEL_COUNT)
        if p.returncode != 0:
            sys.exit("morvalen failed on %s threads=%d: %s" % (name, t, p.stderr[:300]))
        return {"wall": wall, "calc": calc_us(p.stderr) / 1e6}
    job(("threads", name, t), thread_cpus, run)


def loop_job(name, loop, t):
    def run():
        p = subprocess.run([opt.avx2_all_cores, str(threads_of(t))] + loop.split(), capture_output=True, text=True)
        if p.returncode != 0:
            sys.exit("the AVX2 all-cores loop failed: %s" % p.stderr[:300])
        return {"wall": float(p.stdout.split()[0])}
    job(("loop", name, t), thread_cpus, run)


def outside_job(program, name, cmd, env, out, t):
    key = ("outside", name, program, t)

    def run():
        for old in [f for f in os.listdir(work) if f.startswith(os.path.basename(out))]:
            os.remove(os.path.join(work, old))
        start = time.perf_counter()
        try:
            p = subprocess.run(cmd, cwd=work, env=env, capture_output=True, text=True, timeout=OUTSIDE_TIMEOUT)
        except subprocess.TimeoutExpired:
            return "took more than %d s" % OUTSIDE_TIMEOUT
        wall = time.perf_counter() - start
        if p.returncode != 0 or not any(f.startswith(os.path.basename(out)) for f in os.listdir(work)):
            return "ended with %d and no picture: %s" % (p.returncode, (p.stderr or p.stdout)[-300:].strip())
        return {"wall": wall}
    job(key, thread_cpus, run)


outside = [p for p in ("fractalnow", "xaos") if shutil.which(p)]
for name, options, plain in scenes(*SCENE_NAMES):
    for k, kind, extra in ITERATION_KINDS:
        iteration_job(name, options, plain, k, kind, extra)
    if name not in THREAD_SCENES:
        continue
    for variant, extra in FORMULAS:
        formula_job(name, options, plain, variant, extra)
    for t in THREADS:
        thread_job(name, options, t)
    for t in (8, 0):
        loop_job(name, plain, t)
    cfg, xaf = modes.other_scene_files(plain, "outside_" + name)
    for t in THREADS:
        if "fractalnow" in outside:
            out = os.path.join(work, "fractalnow_%s_t%d.ppm" % (name, t))
            outside_job("fractalnow", name, modes.fractalnow_cmd(cfg, out, threads_of(t)), None, out, t)
        if "xaos" in outside:
            base = os.path.join(work, "xaos_%s_t%d_" % (name, t))
            cmd = modes.xaos_cmd(xaf, base, threads_of(t))
            outside_job("xaos", name, cmd, modes.xaos_env(os.path.join(work, "xaos_home")), base, t)


def same_images_of_threads():
    """The scenes and thread counts whose saved file is not that of one thread."""
    return [(name, t) for name in THREAD_SCENES for t in THREADS[1:]
            if not threads.same_image(os.path.join(work, "%s_t1.gif" % name), os.path.join(work, "%s_t%d.gif" % (name, t)))]


def save_pictures(folder):
    """ours (mode g, one thread) | xaos | fractalnow, side by side, one PNG per scene."""
    if not outside:
        print("pictures: neither xaos nor fractalnow is installed, none saved")
        return
    try:
        from PIL import Image
    except ImportError:
        print("pictures: no PIL (python3-pil), none saved")
        return
    os.makedirs(folder, exist_ok=True)
    for name in THREAD_SCENES:
        files = [os.path.join(work, "%s_t1.gif" % name)]
        files += [os.path.join(work, f) for f in sorted(os.listdir(work)) if f.startswith("xaos_%s_t1_" % name)]
        files += [f for f in [os.path.join(work, "fractalnow_%s_t1.ppm" % name)] if os.path.exists(f)]
        if len(files) == 1:
            continue
        images = [Image.open(f).convert("RGB") for f in files]
        sheet = Image.new("RGB", (sum(i.width for i in images), max(i.height for i in images)))
        x = 0
        for image in images:
            sheet.paste(image, (x, 0))
            x += image.width
        sheet.save(os.path.join(folder, "scene_%s.png" % name))
    print("pictures: %s/scene_*.png (ours | %s)" % (folder, " | ".join(p for p in ("xaos", "fractalnow")
                                                                      if p in outside and p not in broken)))


started = time.perf_counter()
print("speed: %d rounds of %d commands; single-core measures on processor %d, thread runs on %d processors (%s)" %
      (rounds, len(jobs), min(one_cpu), all_threads, ",".join(str(c) for c in sorted(thread_cpus))))
for p in ("fractalnow", "xaos"):
    if p not in outside:
        print("%s: not installed, left out" % p)
mismatches = set()
spent = {}  # measure -> seconds its commands took, over all rounds
for r in range(rounds):
    for key, cpus, run in jobs:
        if key[0] == "outside" and key[2] in broken:
            continue
        os.sched_setaffinity(0, cpus)
        began = time.perf_counter()
        result = run()
        spent[key[0]] = spent.get(key[0], 0) + time.perf_counter() - began
        if isinstance(result, str):
            broken[key[2]] = "on %s, %s: %s" % (key[1], thread_label(key[3]), result)
            print("%s %s; left out" % (key[2], broken[key[2]]))
        else:
            samples[key].append(result)
    mismatches.update(same_images_of_threads())
    if r == 0 and opt.pictures:
        save_pictures(opt.pictures)
    print("round %d done, %.0f s" % (r + 1, time.perf_counter() - started), file=sys.stderr)


# The tables.
def median(key, field):
    values = [s[field] for s in samples.get(key, [])]
    return statistics.median(values) if values else None


def spread(key, field):
    """(max - min) / median in percent, or None with fewer than two runs."""
    values = [s[field] for s in samples[key]]
    return 100 * (max(values) - min(values)) / statistics.median(values) if len(values) > 1 else None


def ratio_spread(key, base, field):
    """The spread of key's time over base's, round by round: a slow spell of the machine that meets both
    runs of a round (they run one after the other) drops out, what belongs to key's program stays."""
    values = [a[field] / b[field] for a, b in zip(samples[key], samples[base])]
    return 100 * (max(values) - min(values)) / statistics.median(values) if len(values) > 1 else None


def row(cells):
    print("| " + " | ".join(cells) + " |")


def header(cells):
    row(cells)
    row(["---"] * len(cells))


held = {}  # goal -> [(scene, detail or None, whether it holds there)]


def judge(goal, scene, value, limit, below=False, form="%.2f", detail=None):
    """A ratio (or spread) and whether its goal holds there: at most the limit, or below it."""
    if value is None:
        return "–"
    ok = value < limit if below else value <= limit
    held.setdefault(goal, []).append((scene, detail, ok))
    return form % value + (" ✓" if ok else " ✗")


def places(cases, ok):
    """The scenes where a goal holds (ok) or not, a scene's details named only where they differ."""
    text = []
    for scene in dict.fromkeys(c[0] for c in cases):
        mine = [c for c in cases if c[0] == scene]
        these = [c[1] for c in mine if c[2] == ok]
        if these:
            text.append(scene if len(these) == len(mine) else "%s (%s)" % (scene, ", ".join(these)))
    return ", ".join(text)


def ratio(a, b):
    return a / b if a is not None and b else None


print()
print("### Nanoseconds per iteration, one processor, every pixel computed (mode 1, no symmetry)")
print()
header(["scene", "iterations", "standard loop", "fast, pixel by pixel", "SSE2 batches", "AVX2 batches",
        "plain loop", "AVX2 loop", "standard / plain ≤ 1.5", "pixel by pixel / plain ≤ 1.1", "AVX2 batches / AVX2 loop ≤ 1.3"])
STANDARD_GOAL_SCENES = {"B", "C", "E", "F"}
for name in SCENE_NAMES:
    its = samples[("iteration", name, "plain")][0]["iterations"]
    ns = {k: median(("iteration", name, k), "us") * 1000.0 / its for k, _, _ in ITERATION_KINDS}
    std = ns["standard"] / ns["plain"]
    row([name, "%d" % its] + ["%.3f" % ns[k] for k in ("standard", "scalar", "sse2", "vector", "plain", "avx2_loop")] +
        [judge("standard loop ≤ 1.5 × plain", name, std, 1.5) if name in STANDARD_GOAL_SCENES else "%.2f" % std,
         judge("fast routine ≤ 1.1 × plain", name, ns["scalar"] / ns["plain"], 1.1),
         judge("AVX2 batches ≤ 1.3 × AVX2 loop", name, ns["vector"] / ns["avx2_loop"], 1.3)])

print()
print("### Mode g on %d processors: wall ms (calculation ms), against the AVX2 all-cores loop" % all_threads)
print()
header(["scene"] + [thread_label(t) for t in THREADS] +
       ["AVX2 loop, 8", "AVX2 loop, %s" % thread_label(0), "t=8 / AVX2 loop 8 ≤ 2",
        "t=8 calculation / AVX2 loop 8 ≤ 2", "same picture"])
for name in THREAD_SCENES:
    cells = ["%.1f (%.1f)" % (median(("threads", name, t), "wall") * 1e3, median(("threads", name, t), "calc") * 1e3)
             for t in THREADS]
    loops = [median(("loop", name, t), "wall") * 1e3 for t in (8, 0)]
    bad = [t for n, t in mismatches if n == name]
    row([name] + cells + ["%.1f" % l for l in loops] +
        [judge("mode g on 8 threads ≤ 2 × AVX2 loop, whole process", name,
               median(("threads", name, 8), "wall") * 1e3 / loops[0], 2),
         judge("mode g on 8 threads ≤ 2 × AVX2 loop, calculation against the loop", name,
               median(("threads", name, 8), "calc") * 1e3 / loops[0], 2),
         "yes" if not bad else "**no**: " + ", ".join(thread_label(t) for t in bad)])

print()
print("### The Mandelbrot formula against the built-in standard loop, one processor: calculation ms")
print()
BEST = "best of %d" % BACK_TO_BACK if opt.repeat_render else None
header(["scene", "built-in", "float", "fixed", "float / built-in ≤ 2", "fixed / built-in ≤ 3"] +
       ["spread %s, one run%s" % (v, " / " + BEST if BEST else "") for v in ("built-in", "float", "fixed")] +
       ["spread float < 10 %", "spread fixed < 10 %"] +
       ["spread of float / built-in%s" % (", " + BEST if BEST else ""),
        "spread of fixed / built-in%s" % (", " + BEST if BEST else "")])
for name in THREAD_SCENES:
    m = {v: median(("formula", name, v), "us") / 1e3 for v, _ in FORMULAS}
    one = {v: spread(("formula", name, v), "us") for v, _ in FORMULAS}
    best = {v: spread(("formula", name, v), "best") for v, _ in FORMULAS}
    # The goal is judged on each round's best of the back-to-back renders where there are some: a slow spell
    # of the machine within a round then passes, while a speed that belongs to the process stays in.
    judged = best if BEST else one
    row([name] + ["%.1f" % m[v] for v, _ in FORMULAS] +
        [judge("float formula ≤ 2 × built-in", name, m["float"] / m["builtin"], 2),
         judge("fixed formula ≤ 3 × built-in", name, m["fixed"] / m["builtin"], 3)] +
        ["–" if one[v] is None else "%.1f %%" % one[v] + (" / %.1f %%" % best[v] if BEST else "")
         for v, _ in FORMULAS] +
        [judge("formula spread < 10 %%%s" % (" (%s)" % BEST if BEST else ""), name, judged[v], 10, below=True,
               form="%.1f %%", detail=v)
         for v in ("float", "fixed")] +
        ["%.1f %%" % ratio_spread(("formula", name, v), ("formula", name, "builtin"), "best" if BEST else "us")
         if len(samples[("formula", name, v)]) > 1 else "–" for v in ("float", "fixed")])
print()
print("Spread: (max - min) / median over the rounds. \"One run\" is each round's first render, as one process "
      "gives it%s; the built-in loop's spread, measured the same way, is the machine's share." %
      (("; \"%s\" the fastest of %d renders back to back in that process" % (BEST, BACK_TO_BACK)) if BEST else ""))
print("The spread of a formula's time over the built-in loop's, round by round, leaves out what the machine's "
      "slow spells do to both runs of a round (they run one after the other): the formula's own share.")

if outside:
    print()
    print("### The outside programs on %d processors: wall ms, whole process"
          % all_threads)
    print()
    header(["scene", "program"] + [thread_label(t) for t in THREADS])
    for name in THREAD_SCENES:
        ours = [median(("threads", name, t), "wall") for t in THREADS]
        row([name, "morvalen, mode g"] + ["%.1f" % (o * 1e3) for o in ours])
        for program in [p for p in outside if p not in broken]:
            theirs = [median(("outside", name, program, t), "wall") for t in THREADS]
            row([name, program] + ["%.1f" % (w * 1e3) if w is not None else "–" for w in theirs])
            cells = [judge("faster than fractalnow", name, ratio(o, w), 1, below=True, detail=thread_label(t))
                     if program == "fractalnow" else ("%.2f" % (o / w) if w else "–")
                     for o, w, t in zip(ours, theirs, THREADS)]
            row([name, "morvalen / " + program] + cells)
    if "xaos" in outside and "xaos" not in broken:
        print()
        print("xaos renders an animation on one thread whatever -threads says: one time on every count.")

print()
print("Goals:")
for goal, cases in held.items():
    yes, no = places(cases, True), places(cases, False)
    print("- %s: holds on %s%s" % (goal, yes or "none", "; missed on " + no if no else ""))
print("- identical pictures on every thread count: %s" %
      ("holds" if not mismatches else "MISSED: " + ", ".join("%s %s" % (n, thread_label(t)) for n, t in sorted(mismatches))))
for program, why in broken.items():
    print("- %s: no figures, it failed %s" % (program, why))
print("%d rounds in %.0f s (%s)" % (rounds, time.perf_counter() - started,
                                   ", ".join("%s %.0f s" % (m, t) for m, t in spent.items())))
sys.exit(1 if mismatches else 0)
