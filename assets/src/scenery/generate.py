#!/usr/bin/env python3
"""Draws the scenery: stalks, knots, laundry lines, the shield pack, weather particles,
burst fragments, the four season backdrops and the starting ground.

    python3 assets/src/scenery/generate.py --out WORK

writes WORK/frames/ui3/<frame>.png and WORK/images/<name>.png (and keeps the SVG sources it
rendered under WORK/svg/scenery/). Output depends only on these files and rsvg-convert.
"""
import os
import sys

# The build must not write into the source tree.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(1, os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                                '..', 'common')))

import backdrops  # noqa: E402
import items  # noqa: E402
import stalks  # noqa: E402
from render import command_line, run  # noqa: E402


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


def main():
    args = command_line('Draw the scenery pictures.',
                        'work folder (frames/ and images/ go here)').parse_args()
    # The frame names carry their .png already.
    return run('scenery/generate.py', 'scenery', args.out,
               lambda: [(folder, name[:-4], svg) for folder, name, svg in collect()])


if __name__ == '__main__':
    sys.exit(main())
