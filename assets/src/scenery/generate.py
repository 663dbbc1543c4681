#!/usr/bin/env python3
"""Draws the scenery: stalks, knots, laundry lines, the shield pack, weather particles,
burst fragments, the four season backdrops and the starting ground.

    python3 assets/src/scenery/generate.py --out WORK

writes WORK/frames/ui3/<frame>.png and WORK/images/<name>.png (and keeps the SVG sources it
rendered under WORK/svg/scenery/). Output depends only on these files and rsvg-convert.
"""
import argparse
import concurrent.futures
import os
import shutil
import subprocess
import sys

# The build must not write into the source tree.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import backdrops  # noqa: E402
import items  # noqa: E402
import stalks  # noqa: E402


def collect():
    """(folder, name, svg text) for every picture, in a fixed order."""
    sheet = {}
    for module_frames in (stalks.frames(), items.frames()):
        for name, svg in module_frames.items():
            if name in sheet:
                raise RuntimeError(f'frame {name} is drawn twice')
            sheet[name] = svg
    images = backdrops.images()
    jobs = [('frames/ui3', name, sheet[name]) for name in sorted(sheet)]
    jobs += [('images', name, images[name]) for name in sorted(images)]
    return jobs


def render(tool, svg_path, png_path):
    result = subprocess.run([tool, '--format=png', '--output', png_path, svg_path],
                            stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    if result.returncode != 0 or not os.path.exists(png_path):
        return f'{svg_path}: rsvg-convert failed: {result.stderr.strip() or result.returncode}'
    return None


def main():
    parser = argparse.ArgumentParser(description='Draw the scenery pictures.')
    parser.add_argument('--out', required=True, help='work folder (frames/ and images/ go here)')
    args = parser.parse_args()

    tool = shutil.which('rsvg-convert')
    if tool is None:
        print('scenery/generate.py: rsvg-convert not found (install librsvg2-bin)',
              file=sys.stderr)
        return 1
    try:
        jobs = collect()
    except RuntimeError as e:
        print(f'scenery/generate.py: {e}', file=sys.stderr)
        return 1

    tasks = []
    for folder, name, svg in jobs:
        out_dir = os.path.join(args.out, folder)
        svg_dir = os.path.join(args.out, 'svg', 'scenery', folder.replace('/', '_'))
        os.makedirs(out_dir, exist_ok=True)
        os.makedirs(svg_dir, exist_ok=True)
        svg_path = os.path.join(svg_dir, name[:-4] + '.svg')
        with open(svg_path, 'w', encoding='utf-8', newline='\n') as f:
            f.write(svg)
        tasks.append((svg_path, os.path.join(out_dir, name)))

    errors = []
    with concurrent.futures.ThreadPoolExecutor(max_workers=os.cpu_count() or 2) as pool:
        for error in pool.map(lambda t: render(tool, *t), tasks):
            if error:
                errors.append(error)
    for error in errors:
        print(f'scenery/generate.py: {error}', file=sys.stderr)
    return 1 if errors else 0


if __name__ == '__main__':
    sys.exit(main())
