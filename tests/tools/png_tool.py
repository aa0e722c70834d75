#!/usr/bin/env python3
"""PNG files through the imaging library, for the tests: reading what the programs wrote, and
writing pictures as another program would.

  png_tool.py read PNG OUT      OUT gets: mode width height entries, the palette (r g b per
                                entry), the pixels, then the "morvalen-parameters" text
  png_tool.py make KIND OUT     a 37x23 picture of KIND (palette, palette4, grey, rgb, rgba);
                                OUT.txt gets its samples (one index or grey level, or r g b,
                                per pixel) after the palette of a palette picture
Exit 77 when the imaging library is missing.
"""
import sys

try:
    from PIL import Image
except ImportError:
    sys.exit(77)


def read(png, out):
    im = Image.open(png)
    im.load()
    palette = (im.getpalette() or []) if im.mode == "P" else []
    with open(out, "w") as f:
        f.write("%s %d %d %d\n" % (im.mode, im.width, im.height, len(palette) // 3))
        f.write(" ".join(str(v) for v in palette) + "\n")
        f.write(" ".join(str(v) for v in im.getdata()) + "\n")
        f.write(im.info.get("morvalen-parameters", ""))


def make(kind, out):
    w, h = 37, 23
    cells = [(x, y) for y in range(h) for x in range(w)]
    if kind in ("palette", "palette4"):
        count = 16 if kind == "palette4" else 256
        im = Image.new("P", (w, h))
        palette = [(i * 7 + k * 50) % 256 for i in range(count) for k in range(3)]
        im.putpalette(palette)
        samples = [(x * 11 + y * 29 + (x * y) % 7) % count for x, y in cells]
        im.putdata(samples)
        im.save(out, bits=4) if kind == "palette4" else im.save(out)
        text = [str(count), " ".join(map(str, palette))] + [str(s) for s in samples]
    elif kind == "grey":
        im = Image.new("L", (w, h))
        samples = [(x * 7 + y * 5) % 256 for x, y in cells]
        im.putdata(samples)
        im.save(out)
        text = [str(s) for s in samples]
    else:
        mode = "RGBA" if kind == "rgba" else "RGB"
        im = Image.new(mode, (w, h))
        samples = [((x * 7) % 256, (y * 11) % 256, (x * y) % 256) for x, y in cells]
        im.putdata([s + (x % 256,) for s, (x, _) in zip(samples, cells)] if mode == "RGBA" else samples)
        im.save(out)
        text = ["%d %d %d" % s for s in samples]
    with open(out + ".txt", "w") as f:
        f.write("\n".join(text) + "\n")


if __name__ == "__main__":
    if len(sys.argv) != 4 or sys.argv[1] not in ("read", "make"):
        sys.exit(__doc__)
    (read if sys.argv[1] == "read" else make)(sys.argv[2], sys.argv[3])
