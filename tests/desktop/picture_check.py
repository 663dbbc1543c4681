#!/usr/bin/env python3
"""Checks a window screenshot: its size, black bars where the window's shape differs from the
picture's, and a real picture (many colours) between them.
   picture_check.py FILE WIDTHxHEIGHT sides|ends|none"""
import struct
import sys
import zlib


def load(path):
    data = open(path, 'rb').read()
    if data[:8] != b'\x89PNG\r\n\x1a\n':
        sys.exit(f'{path}: not a PNG')
    pos, idat = 8, b''
    while pos < len(data):
        size, kind = struct.unpack('>I4s', data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + size]
        pos += 12 + size
        if kind == b'IHDR':
            width, height, depth, colour = struct.unpack('>IIBB', body[:10])
        elif kind == b'IDAT':
            idat += body
    if depth != 8 or colour not in (2, 6):
        sys.exit(f'{path}: 8-bit RGB or RGBA expected')
    bpp = 4 if colour == 6 else 3
    raw, stride, rows, prev, i = zlib.decompress(idat), width * bpp, [], bytearray(width * bpp), 0
    for _ in range(height):
        kind, line = raw[i], bytearray(raw[i + 1:i + 1 + stride])
        i += 1 + stride
        for x in range(stride):
            a = line[x - bpp] if x >= bpp else 0
            b, c = prev[x], (prev[x - bpp] if x >= bpp else 0)
            if kind == 1:
                line[x] = (line[x] + a) & 255
            elif kind == 2:
                line[x] = (line[x] + b) & 255
            elif kind == 3:
                line[x] = (line[x] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line))
        prev = line
    return width, height, lambda x, y: tuple(rows[y][x * bpp:x * bpp + 3])


def main():
    path, size, bars = sys.argv[1], sys.argv[2], sys.argv[3]
    width, height, pixel = load(path)
    if f'{width}x{height}' != size:
        sys.exit(f'{path}: {width}x{height}, expected {size}')
    if bars == 'sides':
        edges = [pixel(x, y) for y in range(0, height, 7) for x in (0, 1, width - 2, width - 1)]
    elif bars == 'ends':
        edges = [pixel(x, y) for x in range(0, width, 7) for y in (0, 1, height - 2, height - 1)]
    else:
        edges = []
    if any(max(colour) > 8 for colour in edges):
        sys.exit(f'{path}: the bars are not black')
    middle = {pixel(x, y) for x in range(width // 2 - 40, width // 2 + 40, 3)
              for y in range(0, height, 5)}
    if len(middle) < 200:
        sys.exit(f'{path}: no picture in the middle ({len(middle)} colours)')


if __name__ == '__main__':
    main()
