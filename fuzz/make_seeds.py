#!/usr/bin/env python3
"""Writes the seed corpus of the fuzz targets (fuzz/corpus/<target>/, beside the corpus the fuzzers grew) from our data files and a
few texts of each format. Usage: fuzz/make_seeds.py [MORVALEN]  (with a morvalen program, GIF
seeds of our own saves are added)."""
import os, re, subprocess, sys, tempfile

root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
out = os.path.join(root, "fuzz", "corpus")

def put(target, name, data):
    d = os.path.join(out, target)
    os.makedirs(d, exist_ok=True)
    if isinstance(data, str):
        data = data.encode("latin-1")
    open(os.path.join(d, name), "wb").write(data)

def entries(path, limit):
    """The first `limit` brace entries of a data file, each with its name line."""
    text = open(path, encoding="latin-1").read()
    found = re.findall(r"^[^;\s][^\n{]*\{.*?^\s*\}", text, re.S | re.M)
    return found[:limit]

data = os.path.join(root, "data")
for i, e in enumerate(entries(os.path.join(data, "morvalen.frm"), 8)):
    put("formula", "frm%d" % i, e + "\n")
put("formula", "int_loop", "fz {\n z = pixel, i = 0:\n while i < 5\n  z = z*z + p1, i = i + 1\n endwhile\n |z| < 4\n}\n")
put("formula", "if_else", "fz (XAXIS) {\n z = 0:\n if (real(z) > 1)\n  z = sin(z)\n elseif (imag(z) < 0)\n  z = fn1(z)\n else\n  z = z*z + pixel\n endif\n |z| <= 4 && whitesq\n}\n")
for i, e in enumerate(entries(os.path.join(data, "morvalen.par"), 4)):
    put("parameter_entry", "par%d" % i, e + "\n")
put("parameter_entry", "frm_inside", "view { type=formula formulaname=fz }\nfrm:fz { z=pixel: z=z*z+pixel, |z|<4 }\n")
for i, e in enumerate(entries(os.path.join(data, "morvalen.ifs"), 4)):
    put("ifs_lsystem", "ifs%d" % i, "\0" + e + "\n")
for i, e in enumerate(entries(os.path.join(data, "morvalen.l"), 6)):
    put("ifs_lsystem", "l%d" % i, chr(1 + 2 * (i % 3)) + e + "\n")
for name in ("altern.map", "grid.map", "glasses1.map"):
    put("palette", name, open(os.path.join(data, name), "rb").read())
put("palette", "colors", "000800<14>zK0<14>zrA<14>zzm<14>cA0")
put("palette", "short", "0 0 0\n255 255 255 white\n12 300 -4\n")
put("options", "cmd", "\0type=mandel\nmaxiter=500\ncorners=-2/1/-1.5/1.5\ninside=bof60\nfloat=yes\n")
put("options", "par", "\2reset=2002 type=julia params=-0.8/0.156 colors=@altern.map\nlogmap=yes periodicity=-3\n")
put("options", "startup", "\3fpu=387 video=F3 potential=255/820/50 3d=yes\ncenter-mag=0/0/2.5/1/30/0\n")
put("options", "tools", "\1 ; comment\nmakedoc=no\nsymmetry=xaxis\nbailoutest=real\ndistest=1/0/0/0\n")
put("batch_run", "mandel", "type=mandel maxiter=100 inside=0 passes=g")
put("batch_run", "julia", "type=julia params=0.3/0.5 float=yes symmetry=origin passes=b")
put("batch_run", "modes", "type=lambda passes=t outside=summ logmap=yes periodicity=0")
put("batch_run", "plasma", "type=plasma params=2/1/1 colors=000<254>zzz")
put("batch_run", "ifs", "type=ifs ifs=fern")
put("batch_run", "lsys", "type=lsystem lname=koch1 params=3")
put("batch_run", "frm", "type=formula formulaname=Cubic formulafile=morvalen.frm")
put("settings_file", "plain", "[Settings]\nZoom=3\nPixelByPixel=True\n\n[Window]\nLeft=10, 20\n")
put("settings_file", "crlf", "; settings\r\n[ settings ]\r\n  zoom = '12'\r\nWindowSizing=False\r\n")
put("settings_file", "nosection", "x=1\n[Window\nLeft=-99999999999\n")
put("gif_round_trip", "ramp", bytes([20, 10, 3] + list(range(256))))
put("gif_round_trip", "two", bytes([95, 71, 0, 0, 1, 1, 0]))
put("gif_round_trip", "one", bytes([0, 0, 2, 9]))

gifs = []
morvalen = sys.argv[1] if len(sys.argv) > 1 else ""
if morvalen:
    with tempfile.TemporaryDirectory() as tmp:
        for i, words in enumerate([["type=mandel"], ["type=julia", "float=yes"], ["type=plasma"],
                                   ["type=mandel", "potential=255/820/50/16bit"], ["type=ifs", "ifs=fern"]]):
            subprocess.run([morvalen, "batch=yes", "video=32x24", "maxiter=50", "savename=%d.gif" % i] + words,
                           cwd=tmp, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            for f in os.listdir(tmp):
                if f.startswith("%d." % i):
                    gifs.append(open(os.path.join(tmp, f), "rb").read())
for name in ("plain.gif", "mandelfn1750.gif", "v3type37.gif"):
    gifs.append(open(os.path.join(root, "tests", "files", "data", name), "rb").read())
for i, g in enumerate(gifs):
    put("gif_restore", "gif%d" % i, g)
    # The LZW data after the first image descriptor, with the picture's width in front.
    at = g.find(b",", 13 + 3 * 256 if len(g) > 800 else 13)
    if at > 0 and at + 10 < len(g):
        width = g[at + 5] | (g[at + 6] << 8)
        flags = g[at + 9]
        start = at + 10 + (3 * (2 << (flags & 7)) if flags & 0x80 else 0)
        put("lzw_decode", "lzw%d" % i, bytes([(width - 1) & 255, (width - 1) >> 8]) + g[start:start + 2000])
