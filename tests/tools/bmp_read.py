#!/usr/bin/env python3
# Reads a bitmap file with an independent reader and writes what it shows as text: "W H",
# then one line per row from the top, each pixel as rrggbb in hex.
# Usage: bmp_read.py IN.bmp OUT.txt. Exit 77 when the reader library is missing.
import sys

try:
    from PIL import Image
except ImportError:
    sys.exit(77)


def main():
    src, dst = sys.argv[1], sys.argv[2]
    with Image.open(src) as im:
        if im.format != "BMP":
            sys.exit("not a bitmap file: " + str(im.format))
        im = im.convert("RGB")
        w, h = im.size
        pixels = list(im.getdata())
    with open(dst, "w") as out:
        out.write("%d %d\n" % (w, h))
        for y in range(h):
            out.write(" ".join("%02x%02x%02x" % p for p in pixels[y * w:(y + 1) * w]) + "\n")


main()
