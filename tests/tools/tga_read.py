#!/usr/bin/env python3
# Reads a targa file with an independent reader and writes "W H" and then, for each x,y pair
# given, the red, green and blue of that pixel. Usage: tga_read.py IN.tga OUT.txt x,y ...
# Exit 77 when the reader library is missing.
import sys

try:
    from PIL import Image
except ImportError:
    sys.exit(77)


def main():
    src, dst = sys.argv[1], sys.argv[2]
    with Image.open(src) as im:
        im.load()
        rgb = im.convert("RGB")
        lines = ["%d %d" % im.size]
        for pair in sys.argv[3:]:
            x, y = (int(v) for v in pair.split(","))
            lines.append("%d %d %d" % rgb.getpixel((x, y)))
    with open(dst, "w") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
