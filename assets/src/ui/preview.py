#!/usr/bin/env python3
"""Montage of drawn pictures for looking at them by eye (not part of the build).

    python3 assets/src/ui/preview.py WORK OUT.png frames/ui/b_*.png ...

Paths are relative to WORK; the montage SVG is written into WORK so rsvg-convert may read them.
"""
import glob
import os
import struct
import subprocess
import sys
from xml.sax.saxutils import escape


def png_size(path):
    with open(path, 'rb') as f:
        head = f.read(24)
    return struct.unpack('>II', head[16:24])


def main():
    work, out = sys.argv[1], sys.argv[2]
    files = []
    for pattern in sys.argv[3:]:
        files.extend(sorted(glob.glob(os.path.join(work, pattern))))
    bg = os.environ.get('PREVIEW_BG', '#7a9e6a')
    width = int(os.environ.get('PREVIEW_WIDTH', '1400'))
    x = y = 10
    row_h = 0
    tiles = []
    for f in files:
        w, h = png_size(f)
        if x + w + 10 > width and x > 10:
            x = 10
            y += row_h + 26
            row_h = 0
        rel = os.path.relpath(f, work)
        name = os.path.basename(f)
        tiles.append(f'<rect x="{x}" y="{y}" width="{w}" height="{h}" fill="none" '
                     f'stroke="#ffffff" stroke-opacity="0.3"/>'
                     f'<image x="{x}" y="{y}" width="{w}" height="{h}" href="{escape(rel)}"/>'
                     f'<text x="{x}" y="{y + h + 14}" font-size="11" font-family="sans-serif" '
                     f'fill="#ffffff">{escape(name)} {w}x{h}</text>')
        x += w + 14
        row_h = max(row_h, h)
    total_h = y + row_h + 30
    svg = (f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{total_h}">'
           f'<rect width="100%" height="100%" fill="{bg}"/>{"".join(tiles)}</svg>')
    svg_path = os.path.join(work, '_preview.svg')
    with open(svg_path, 'w') as f:
        f.write(svg)
    subprocess.run(['rsvg-convert', '-o', out, svg_path], check=True)


if __name__ == '__main__':
    main()
