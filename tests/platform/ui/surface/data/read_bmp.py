#!/usr/bin/env python3
"""Reads a Windows bitmap with nothing but the standard library and writes its pixels as a
binary PPM (P6, rows top-down), so that a test can compare them with the picture it drew.
Only what a 24-bit uncompressed bitmap may hold is accepted; anything else exits with 1."""
import struct
import sys


def fail(why):
    sys.stderr.write(why + "\n")
    sys.exit(1)


def main(bmp_path, ppm_path):
    data = open(bmp_path, "rb").read()
    if len(data) < 54 or data[:2] != b"BM":
        fail("not a bitmap")
    file_size, _, _, offset = struct.unpack_from("<IHHI", data, 2)
    if file_size != len(data):
        fail("file size field %d, file %d" % (file_size, len(data)))
    (header_size, width, height, planes, bits, compression, image_size, _, _, used, _) = \
        struct.unpack_from("<IiiHHIIiiII", data, 14)
    if header_size != 40 or planes != 1 or bits != 24 or compression != 0 or used != 0:
        fail("unexpected header")
    if width <= 0 or height == 0:
        fail("bad size")
    bottom_up = height > 0
    height = abs(height)
    stride = (width * 3 + 3) // 4 * 4
    if image_size not in (0, stride * height) or offset + stride * height != len(data):
        fail("pixel data does not match the size")
    rows = []
    for r in range(height):
        start = offset + r * stride
        row = data[start:start + width * 3]
        rgb = bytearray(width * 3)
        rgb[0::3] = row[2::3]
        rgb[1::3] = row[1::3]
        rgb[2::3] = row[0::3]
        rows.append(bytes(rgb))
    if bottom_up:
        rows.reverse()
    with open(ppm_path, "wb") as out:
        out.write(b"P6\n%d %d\n255\n" % (width, height))
        for row in rows:
            out.write(row)


if __name__ == "__main__":
    if len(sys.argv) != 3:
        fail("usage: read_bmp.py picture.bmp out.ppm")
    main(sys.argv[1], sys.argv[2])
