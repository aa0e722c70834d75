#!/usr/bin/env python3
# Reads a DXF file with an independent reader and writes one line per 3D face: its layer, its
# colour and its four corners. Usage: dxf_read.py IN.dxf OUT.txt. Exit 77 when the reader
# library is missing.
import sys

try:
    import ezdxf
except ImportError:
    sys.exit(77)


def main():
    src, dst = sys.argv[1], sys.argv[2]
    doc = ezdxf.readfile(src)
    lines = []
    for face in doc.modelspace().query("3DFACE"):
        corners = [face.dxf.get(name) for name in ("vtx0", "vtx1", "vtx2", "vtx3")]
        text = " ".join("%.4f %.4f %.4f" % tuple(c) for c in corners)
        lines.append("%s %d %s" % (face.dxf.layer, face.dxf.color, text))
    with open(dst, "w") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
