#!/usr/bin/env python3
"""Writes the small crafted GIF files the restore tests read (tests/files/data). Run it only
to change them on purpose: python3 tests/tools/make_crafted_gifs.py tests/files/data"""
import os
import struct
import sys


def screen(width=64, height=50, table=False):
    head = b"GIF89a" + struct.pack("<HHBBB", width, height, 0x87 if table else 0, 0, 0)
    if table:
        head += bytes((i * 3 + k) & 255 for i in range(256) for k in range(3))
    return head


def picture(width, height, code_size=8):
    # A picture of colour 1: clear, then one code per pixel with 9-bit codes, then end.
    # Table growth is avoided by a clear code before the table would widen the codes.
    clear, end = 1 << code_size, (1 << code_size) + 1
    codes = [clear]
    for i in range(width * height):
        if i % 200 == 0 and i:
            codes.append(clear)
        codes.append(1)
    codes.append(end)
    bits, nbits, out = 0, 0, bytearray()
    for c in codes:
        bits |= c << nbits
        nbits += code_size + 1
        while nbits >= 8:
            out.append(bits & 255)
            bits >>= 8
            nbits -= 8
    if nbits:
        out.append(bits & 255)
    data = bytearray(b",") + struct.pack("<HHHHB", 0, 0, width, height, 0) + bytes([code_size])
    for i in range(0, len(out), 254):
        chunk = out[i:i + 254]
        data += bytes([len(chunk)]) + chunk
    return bytes(data) + b"\0"


def record(version, type_number, release=2002, logmap=0, bailout=0):
    r = bytearray(504)
    r[0:8] = b"Fractal\0"
    struct.pack_into("<hh", r, 8, 150, type_number)
    struct.pack_into("<dddd", r, 12, -2.0, 2.0, -1.5, 1.5)
    struct.pack_into("<hhh", r, 70, 64, 50, 256)
    struct.pack_into("<h", r, 76, version)
    struct.pack_into("<h", r, 106, logmap)
    struct.pack_into("<h", r, 124, 999)
    struct.pack_into("<dd", r, 184, -2.0, -1.5)
    r[200] = ord("g")
    struct.pack_into("<h", r, 210, 1)
    struct.pack_into("<h", r, 212, bailout)
    struct.pack_into("<h", r, 250, release)
    struct.pack_into("<i", r, 408, 150)
    return bytes(r)


def info_block(rec):
    data = bytearray(b"\x21\xff\x0bmorvalen001")
    for i in range(0, len(rec), 255):
        chunk = rec[i:i + 255]
        data += bytes([len(chunk)]) + chunk
    data += b"\0"
    length = len(rec) + (len(rec) + 254) // 255 + 15
    struct.pack_into("<i", data, 14 + 1 + 204, length)  # the total length field (offset 204)
    return bytes(data)


def main(folder):
    os.makedirs(folder, exist_ok=True)
    files = {
        "plain.gif": screen(table=True) + picture(64, 50) + b";",
        "v3type37.gif": screen() + info_block(record(3, 37, release=0)) + b";",
        "v4logmap2.gif": screen() + info_block(record(4, 4, release=0, logmap=2)) + b";",
        "v5release0.gif": screen() + info_block(record(5, 4, release=0)) + b";",
        "mandelfn1750.gif": screen() + info_block(record(9, 8, release=1750)) + b";",
        "junk.gif": screen(table=True) + picture(64, 50) + info_block(record(9, 1)) + b";" + b"junk" * 100,
        "codesize1.gif": screen(table=True) + picture(64, 50)[:10] + b"\x01" + picture(64, 50)[11:] + b";",
        "gif8x.gif": b"GIF8xa" + screen(table=True)[6:] + picture(64, 50) + b";",
    }
    for name, data in files.items():
        with open(os.path.join(folder, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main(sys.argv[1])
