#!/usr/bin/env python3
# Drawing-mode benchmark: for each fixed 800 x 600 scene and each drawing mode, the median
# whole-process time of morvalen, the pixels computed and the calculation time it reports
# (MORVALEN_PIXEL_COUNT), and the ratios to mode 1 and to the plain every-pixel loop.
# Checks on scenes A to C that solid guessing's share of mode 1's calculation time exceeds
# its share of computed pixels by at most 10 percentage points (modes 1 and g run in turns).
# Usage: drawing_modes.py MORVALEN PLAIN_LOOP RUNS WORKDIR
import os
import shutil
import statistics
import subprocess
import sys
import time

from scenes import pin_to_one_processor, scenes

morvalen, plain_loop, runs, work = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4]

pin_to_one_processor()

SCENES = scenes("A", "B", "C", "E", "F", "julia")
MODES = ["1", "2", "3", "g", "b", "t", "d", "h", "v", "s"]
OVERHEAD_SCENES = {"A", "B", "C"}


def timed(cmd, env=None):
    start = time.perf_counter()
    p = subprocess.run(cmd, cwd=work, env=env, capture_output=True, text=True)
    return time.perf_counter() - start, p


def run_mode(options, mode):
    env = dict(os.environ, MORVALEN_PIXEL_COUNT="1")
    cmd = [morvalen, "batch=yes", "overwrite=yes", "savename=bench.gif", "passes=" + mode] + options.split()
    times, calcs, pixels = [], [], 0
    for _ in range(runs):
        t, p = timed(cmd, env)
        if p.returncode != 0:
            return None
        times.append(t)
        for line in p.stderr.splitlines():
            if line.startswith("pixels computed:"):
                pixels = int(line.split(":")[1])
            elif line.startswith("calculation time:"):
                calcs.append(int(line.split(":")[1].split()[0]) / 1000.0)
    return statistics.median(times), pixels, statistics.median(calcs) if calcs else float("nan")


def other_scene_files(plain, stem):
    """The scene for the other programs, from the plain loop's arguments: a fractalnow
    configuration and a one-frame xaos animation."""
    args = plain.split()
    kind = args[0]
    xmin, xmax, ymin, ymax = (float(v) for v in args[1:5])
    maxit = int(args[5])
    # Both programs draw the imaginary axis downwards. The sets are symmetric under
    # conjugation (a julia set's conjugate is that of the conjugate seed), so the centre and
    # seed mirrored in the real axis give our picture, row for row.
    cx, cy = (xmin + xmax) / 2, -(ymin + ymax) / 2
    w, h = xmax - xmin, ymax - ymin
    julia = kind == "julia"
    seed = (float(args[6]), -float(args[7])) if julia else None
    cfg = os.path.join(work, stem + ".cfg")
    with open(cfg, "w") as f:
        f.write("C075\n%s\n" % ("JULIA" if julia else "MANDELBROT"))
        if julia:
            f.write("%r %r\n" % seed)
        f.write("%r %r %r %r\n2 %d\n" % (cx, cy, w, h, maxit))
        f.write("1\n0x0\nITERATIONCOUNT\nDISCRETE\nIDENTITY\n0.05 0\n0 0x0 0.5 0xFFFFFF 1 0x0\n")
    xaf = os.path.join(work, stem + ".xaf")
    with open(xaf, "w") as f:
        f.write("(initstate)\n(formula 'mandel)\n(maxiter %d)\n" % maxit)
        if julia:
            f.write("(julia #t)\n(juliaseed %r %r)\n" % seed)
        f.write("(view %r %r %r %r)\n" % (cx, cy, w, h))
    return cfg, xaf


def fractalnow_cmd(cfg, out, threads):
    """fractalnow drawing the configuration's scene at 800 x 600 in doubles into the PPM file out."""
    return ["fractalnow", "-q", "-c", cfg, "-x", "800", "-y", "600", "-j", str(threads), "-l", "double", "-o", out]


def xaos_cmd(xaf, basename, threads):
    """xaos rendering the one-frame animation at 800 x 600 into basename + a frame number + .png.
    Its renderer computes on one thread whatever -threads says (checked: user time = wall time)."""
    return ["xaos", "-render", xaf, "-size", "800x600", "-basename", basename, "-renderimage", "256",
            "-threads", str(threads)]


def xaos_env(home):
    """xaos without a display, its settings read from and written to the folder home, not the user's."""
    runtime = os.path.join(home, "runtime")
    os.makedirs(runtime, mode=0o700, exist_ok=True)
    return dict(os.environ, QT_QPA_PLATFORM="offscreen", XDG_CONFIG_HOME=home, XDG_RUNTIME_DIR=runtime)


def other_programs(name, plain, rows):
    # Only programs already installed are compared; nothing is installed for this. Each gets
    # one thread, as morvalen has; every program writes its picture file (PPM, PNG, GIF).
    ours_1 = rows["1"][0] if "1" in rows else float("nan")
    ours_g = rows["g"][0] if "g" in rows else float("nan")
    cfg, xaf = other_scene_files(plain, "other_" + name)
    if shutil.which("fractalnow") is None:
        print("  fractalnow: not installed, no comparison")
    else:
        out = os.path.join(work, "other.ppm")
        base = fractalnow_cmd(cfg, out, 1)
        every = statistics.median(timed(base + ["-i", "1"])[0] for _ in range(runs))  # every pixel computed
        own = statistics.median(timed(base)[0] for _ in range(runs))  # its own interpolation
        print("  fractalnow: every pixel %.3f s, interpolated %.3f s; ours: mode 1 %.2fx, g %.2fx of those" %
              (every, own, ours_1 / every, ours_g / own))
    if shutil.which("xaos") is None:
        print("  xaos: not installed, no comparison")
    else:
        env = xaos_env(os.path.join(work, "xaos_home"))
        cmd = xaos_cmd(xaf, os.path.join(work, "other_xaos"), 1)
        t = statistics.median(timed(cmd, env)[0] for _ in range(runs))
        print("  xaos: %.3f s (its own guessing); ours: mode 1 %.2fx, g %.2fx of that" % (t, ours_1 / t, ours_g / t))


for name, options, plain in SCENES:
    plain_times = [timed([plain_loop] + plain.split())[0] for _ in range(runs)]
    plain_t = statistics.median(plain_times)
    print("scene %s (800x600, %s): plain loop %.3f s" % (name, options, plain_t))
    print("  %-4s %9s %9s %9s %8s %8s %8s" % ("mode", "median_s", "pixels", "calc_ms", "vs_1", "vs_plain", "px_share"))
    rows = {}
    for mode in MODES:
        r = run_mode(options, mode)
        if r is None:
            print("  %-4s   (morvalen did not accept passes=%s)" % (mode, mode))
            continue
        rows[mode] = r
    base = rows.get("1")
    for mode, (t, px, calc) in rows.items():
        vs1 = t / base[0] if base else float("nan")
        share = px / base[1] if base and base[1] else float("nan")
        print("  %-4s %9.3f %9d %9.1f %8.2f %8.2f %8.3f" % (mode, t, px, calc, vs1, t / plain_t, share))
    other_programs(name, plain, rows)

# The overhead check compares two calculation times of a few milliseconds: modes 1 and g are
# run in turns, at least 9 times each, so that a drift of the machine's speed meets both.
def calc_times_in_turns(options, modes, turns):
    env = dict(os.environ, MORVALEN_PIXEL_COUNT="1")
    calcs, pixels = {m: [] for m in modes}, {}
    for _ in range(turns):
        for mode in modes:
            cmd = [morvalen, "batch=yes", "overwrite=yes", "savename=bench.gif", "passes=" + mode] + options.split()
            p = subprocess.run(cmd, cwd=work, env=env, capture_output=True, text=True)
            if p.returncode != 0:
                return None
            for line in p.stderr.splitlines():
                if line.startswith("pixels computed:"):
                    pixels[mode] = int(line.split(":")[1])
                elif line.startswith("calculation time:"):
                    calcs[mode].append(int(line.split(":")[1].split()[0]) / 1000.0)
    return {m: (statistics.median(calcs[m]), pixels.get(m, 0)) for m in modes}


print()
for name, options, _ in SCENES:
    if name not in OVERHEAD_SCENES:
        continue
    r = calc_times_in_turns(options, ["1", "g"], max(runs, 9))
    if r is None or not r["1"][1]:
        print("guessing overhead %s: not measured" % name)
        continue
    time_share = r["g"][0] / r["1"][0]
    pixel_share = r["g"][1] / r["1"][1]
    verdict = "PASS" if time_share <= pixel_share + 0.10 else "FAIL"
    print("guessing overhead %s: calc %.1f ms against %.1f ms, time share %.3f, pixel share %.3f: %s" %
          (name, r["g"][0], r["1"][0], time_share, pixel_share, verdict))
    # The same pixel by pixel (no vector lanes), for comparison: the lanes speed mode 1's long
    # rows more than guessing's scattered points.
    s = calc_times_in_turns(options + " debugflag=8000", ["1", "g"], max(runs, 9))
    if s is not None and s["1"][1]:
        print("  pixel by pixel: calc %.1f ms against %.1f ms, time share %.3f" %
              (s["g"][0], s["1"][0], s["g"][0] / s["1"][0]))
