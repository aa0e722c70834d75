#!/usr/bin/env python3
"""Lists the blocks of a GIF file, read straight from the GIF89a layout: one line per
application extension ("app IDENTIFIER+CODE DATA-LENGTH"), per image ("image W H") and the
trailer ("end"). Written independently of the programs that make the files."""
import sys


def sub_blocks(data, pos):
    total = 0
    while True:
        n = data[pos]
        pos += 1
        if n == 0:
            return pos, total
        total += n
        pos += n


def main(path):
    data = open(path, "rb").read()
    if data[:3] != b"GIF":
        print("not a gif")
        return 1
    packed = data[10]
    pos = 13
    if packed & 0x80:
        pos += 3 * (2 << (packed & 7))
    while pos < len(data):
        kind = data[pos]
        pos += 1
        if kind == 0x21:
            label = data[pos]
            pos += 1
            if label == 0xFF:
                size = data[pos]
                ident = data[pos + 1:pos + 1 + size].decode("latin-1")
                pos, length = sub_blocks(data, pos + 1 + size)
                print("app %s %d" % (ident, length))
            else:
                pos, _ = sub_blocks(data, pos)
                print("extension %d" % label)
        elif kind == 0x2C:
            w = data[pos + 4] | (data[pos + 5] << 8)
            h = data[pos + 6] | (data[pos + 7] << 8)
            flags = data[pos + 8]
            pos += 9
            if flags & 0x80:
                pos += 3 * (2 << (flags & 7))
            pos += 1  # the code size
            pos, _ = sub_blocks(data, pos)
            print("image %d %d" % (w, h))
        elif kind == 0x3B:
            print("end")
            return 0
        else:
            print("bad block %d" % kind)
            return 1
    print("no trailer")
    return 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
