#!/usr/bin/env python3
# Decodes a GIF file with an independent decoder and writes what it holds as text:
# "W H", then "N r g b ..." (N palette entries), then one line of colour indexes per row.
# Usage: gif_decode.py IN.gif OUT.txt. Exit 77 when the decoder library is missing.
import sys

try:
    from PIL import Image
except ImportError:
    sys.exit(77)


def main():
    src, dst = sys.argv[1], sys.argv[2]
    with Image.open(src) as im:
        im.load()
        if im.mode == "L":  # an identity grey table is read as a grey image
            palette = [v for i in range(256) for v in (i, i, i)]
        elif im.mode == "P":
            palette = im.getpalette() or []
        else:
            sys.exit("unexpected image mode " + im.mode)
        w, h = im.size
        pixels = list(im.getdata())
    with open(dst, "w") as out:
        out.write("%d %d\n" % (w, h))
        out.write("%d %s\n" % (len(palette) // 3, " ".join(map(str, palette))))
        for y in range(h):
            out.write(" ".join(map(str, pixels[y * w:(y + 1) * w])) + "\n")


main()
