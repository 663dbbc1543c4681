#!/usr/bin/env python3
"""Montage of the drawn character frames, for looking at the art.

    python3 preview.py --frames WORK/frames/chars --out montage.png [--boxes] [--only panclimb]

Lays the frames out in rows by animation (scaled up), on a sky-coloured backdrop, with the
frame names. With --boxes it also draws the hit boxes the game tests, the anchor point and a
stand-in stalk next to the climbing and savage pandas.
"""
import argparse
import base64
import os
import re
import shutil
import struct
import subprocess
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import geometry  # noqa: E402


def png_size(path):
    with open(path, 'rb') as f:
        head = f.read(24)
    return struct.unpack('>II', head[16:24])


def group_of(name):
    base = name[:-4]
    m = re.match(r'^([a-z]+?)(\d*)$', base.split('_')[0])
    stem = base.split('_')[0]
    if stem.startswith('bacony'):
        return base
    if stem == 'luoi':
        return 'luoi' if int(base.split('_')[1]) < 10 else 'luoi1x'
    return m.group(1) if m else stem


def sort_key(name):
    nums = [int(x) for x in re.findall(r'\d+', name)]
    return (re.sub(r'\d+', '', name), nums)


def main():
    p = argparse.ArgumentParser()
    p.add_argument('--frames', required=True)
    p.add_argument('--out', required=True)
    p.add_argument('--only', default='')
    p.add_argument('--boxes', action='store_true')
    p.add_argument('--scale', type=float, default=1.5)
    p.add_argument('--width', type=int, default=1800)
    args = p.parse_args()

    names = sorted((n for n in os.listdir(args.frames)
                    if n.endswith('.png') and any(n.startswith(o) for o in args.only.split(','))),
                   key=sort_key)
    rows = []
    for n in names:
        g = group_of(n)
        if not rows or rows[-1][0] != g:
            rows.append((g, []))
        rows[-1][1].append(n)

    k = args.scale
    pad = 14
    parts = []
    y = pad
    total_w = args.width
    for g, items in rows:
        x = pad
        row_h = 0
        for n in items:
            w, h = png_size(os.path.join(args.frames, n))
            sw, sh = w * k, h * k
            if x + sw > total_w - pad:
                x = pad
                y += row_h + 24
                row_h = 0
            parts.append(f'<rect x="{x}" y="{y}" width="{sw}" height="{sh}" fill="none" '
                         f'stroke="#ffffff" stroke-opacity="0.35" stroke-dasharray="4 4"/>')
            stem = n[:-4].split('_')[0]
            if args.boxes and stem in ('panclimb', 'pansavage'):
                # Stand-in stalk: inner edge STALK_EDGE from the screen edge.
                edge = geometry.STALK_EDGE - geometry.LEFT_STALK_X
                if stem == 'panclimb':
                    sx0, sx1 = w / 2 - 72, w / 2 + edge
                else:
                    # Savage on the right stalk: centre 408 - 0.15*100 + 20, edge at W - 44.
                    cx = 408 - 0.15 * 100 + 20
                    sx0, sx1 = w / 2 + (480 - geometry.STALK_EDGE - cx), w / 2 + 80
                parts.append(f'<rect x="{x + sx0 * k}" y="{y}" width="{(sx1 - sx0) * k}" '
                             f'height="{sh}" fill="#5aa02c" opacity="0.8"/>')
            # Embedded, because the renderer only loads files below the SVG's own folder.
            with open(os.path.join(args.frames, n), 'rb') as f:
                data = base64.b64encode(f.read()).decode('ascii')
            parts.append(f'<image x="{x}" y="{y}" width="{sw}" height="{sh}" '
                         f'href="data:image/png;base64,{data}"/>')
            if args.boxes:
                parts.extend(box_marks(n, w, h, x, y, k))
            parts.append(f'<text x="{x + 2}" y="{y + sh + 14}" font-family="sans-serif" '
                         f'font-size="12" fill="#1b2a3a">{n} {w}x{h}</text>')
            x += sw + pad
            row_h = max(row_h, sh)
        y += row_h + 30
    total_h = y + pad
    svg = (f'<svg xmlns="http://www.w3.org/2000/svg" width="{total_w}" height="{total_h}">'
           f'<defs><linearGradient id="sky" x1="0" y1="0" x2="0" y2="1">'
           f'<stop offset="0" stop-color="#9fd3f0"/><stop offset="1" stop-color="#e8f3d8"/>'
           f'</linearGradient></defs>'
           f'<rect width="{total_w}" height="{total_h}" fill="url(#sky)"/>'
           + ''.join(parts) + '</svg>')
    rsvg = shutil.which('rsvg-convert')
    if not rsvg:
        print('error: rsvg-convert not found; install the Debian package librsvg2-bin',
              file=sys.stderr)
        return 2
    r = subprocess.run([rsvg, '--format=png', '--output', args.out], input=svg.encode())
    return r.returncode


def box_marks(n, w, h, x, y, k):
    stem = n[:-4].split('_')[0]
    out = []
    if stem in geometry.PANDA_BOXES:
        l, r, b, t = geometry.PANDA_BOXES[stem]
        cx, cy = w / 2, h / 2
        out.append(rect(x + (cx + l) * k, y + (cy - t) * k, (r - l) * k, (t - b) * k))
        out.append(cross(x + cx * k, y + cy * k))
    elif n.startswith('pan') or n == 'shield.png' or n == 'watermelon.png':
        out.append(cross(x + w / 2 * k, y + h / 2 * k))
    else:
        key = stem if not stem.startswith('luoi') else 'luoi'
        key = n[:-4] if n.startswith('bacony') else key
        if key in geometry.ENEMY_BOXES:
            l, t, bw, bh = geometry.ENEMY_BOXES[key]
            out.append(rect(x + l * k, y + t * k, bw * k, bh * k))
            out.append(rect(x + (w - l - bw) * k, y + t * k, bw * k, bh * k, '#ff00ff', 0.5))
        if stem == 'monkey':
            mx, my = geometry.MONKEY_RELEASE
            out.append(f'<circle cx="{x + mx * k}" cy="{y + my * k}" r="{18 * k}" fill="none" '
                       f'stroke="#00ffff" stroke-width="1.5"/>')
        if stem == 'squirrel':
            fy = geometry.FOX_FEET
            out.append(f'<line x1="{x}" x2="{x + w * k}" y1="{y + fy * k}" y2="{y + fy * k}" '
                       f'stroke="#ffff00" stroke-width="1.5"/>')
    return out


def rect(x, y, w, h, colour='#ff0000', op=0.9):
    return (f'<rect x="{x}" y="{y}" width="{w}" height="{h}" fill="none" stroke="{colour}" '
            f'stroke-opacity="{op}" stroke-width="1.5"/>')


def cross(x, y):
    return (f'<path d="M{x - 5} {y}H{x + 5}M{x} {y - 5}V{y + 5}" stroke="#ff0000" '
            f'stroke-width="1.5"/>')


if __name__ == '__main__':
    sys.exit(main())
