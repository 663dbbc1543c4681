#!/usr/bin/env python3
"""Draws every interface picture of the game.

    python3 assets/src/ui/generate.py --out WORK

writes WORK/frames/ui/<frame>.png, WORK/frames/ui2/<frame>.png and WORK/images/<name>.png,
keeping the SVG it rendered from under WORK/svg/ui/. Output depends only on these sources,
the Comfortaa font and rsvg-convert.
"""
import argparse
import concurrent.futures
import os
import shutil
import subprocess
import sys

# Keep the source folder free of bytecode caches.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import boards  # noqa: E402
import buttons  # noqa: E402
import pictures  # noqa: E402
import texts  # noqa: E402


def collect():
    """(folder, name, svg) for every picture, in a fixed order."""
    jobs = []
    sheet_ui = {}
    sheet_ui.update(buttons.frames())
    sheet_ui.update(boards.frames())
    sheet_ui2 = {}
    sheet_ui2.update(texts.frames())
    sheet_ui2.update(boards.banner_frames())
    for name in sorted(sheet_ui):
        jobs.append(('frames/ui', name, sheet_ui[name]))
    for name in sorted(sheet_ui2):
        jobs.append(('frames/ui2', name, sheet_ui2[name]))
    images = pictures.images()
    for name in sorted(images):
        jobs.append(('images', name, images[name]))
    names = [j[1] for j in jobs]
    if len(names) != len(set(names)):
        raise RuntimeError('a picture name is used twice')
    return jobs


def render(tool, svg_path, png_path):
    result = subprocess.run([tool, '--format=png', '--output', png_path, svg_path],
                            stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    if result.returncode != 0 or not os.path.exists(png_path):
        return f'{svg_path}: rsvg-convert failed: {result.stderr.strip() or result.returncode}'
    return None


def main():
    parser = argparse.ArgumentParser(description='Draw the interface pictures.')
    parser.add_argument('--out', required=True, help='work folder (frames/ and images/ go here)')
    parser.add_argument('--only', action='append', default=[],
                        help='draw only pictures whose name starts with this (repeatable)')
    args = parser.parse_args()

    tool = shutil.which('rsvg-convert')
    if tool is None:
        print('ui/generate.py: rsvg-convert not found (install librsvg2-bin)', file=sys.stderr)
        return 1
    try:
        jobs = collect()
    except RuntimeError as e:
        print(f'ui/generate.py: {e}', file=sys.stderr)
        return 1
    if args.only:
        jobs = [j for j in jobs if any(j[1].startswith(p) for p in args.only)]

    tasks = []
    for folder, name, svg in jobs:
        out_dir = os.path.join(args.out, folder)
        svg_dir = os.path.join(args.out, 'svg', 'ui', folder.replace('/', '_'))
        os.makedirs(out_dir, exist_ok=True)
        os.makedirs(svg_dir, exist_ok=True)
        svg_path = os.path.join(svg_dir, name + '.svg')
        with open(svg_path, 'w', encoding='utf-8') as f:
            f.write(str(svg))
        tasks.append((svg_path, os.path.join(out_dir, name + '.png')))

    failures = []
    with concurrent.futures.ThreadPoolExecutor(max_workers=os.cpu_count() or 4) as pool:
        for error in pool.map(lambda t: render(tool, *t), tasks):
            if error:
                failures.append(error)
    for error in failures:
        print(f'ui/generate.py: {error}', file=sys.stderr)
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
