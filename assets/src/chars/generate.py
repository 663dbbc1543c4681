#!/usr/bin/env python3
"""Draws every character and enemy frame of the chars sheet.

    python3 generate.py --out WORK

writes WORK/frames/chars/<frame name> (full canvas, transparent background) for the panda
forms, the shield, every enemy and the watermelon. The pictures are SVG text rendered with
rsvg-convert; the same sources give the same files.
"""
import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(1, os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                                '..', 'common')))

import enemies  # noqa: E402
import obstacles  # noqa: E402
import panda  # noqa: E402
from render import SCALE_SETS, command_line, convert, find_rsvg, parallel  # noqa: E402


def all_frames():
    frames = panda.frames() + enemies.frames() + obstacles.frames()
    names = [name for name, _ in frames]
    if len(set(names)) != len(names):
        raise RuntimeError('two drawings share a frame name')
    return sorted(frames)


def render(rsvg, svg_text, target, keep_svg, zoom):
    if keep_svg and zoom == 1:
        with open(target[:-4] + '.svg', 'w', encoding='utf-8') as f:
            f.write(svg_text)
    failure = convert(rsvg, target, svg_text=svg_text, zoom=zoom)
    if failure is None:
        return None
    code, message = failure
    return f'{os.path.basename(target)}: rsvg-convert failed ({code}): {message}'


def main():
    parser = command_line(__doc__.splitlines()[0], 'work folder (frames go to frames/chars)')
    parser.add_argument('--only', default='', help='only frames whose name starts with this')
    parser.add_argument('--keep-svg', action='store_true', help='also write the SVG sources')
    args = parser.parse_args()

    rsvg = find_rsvg()
    if not rsvg:
        print('error: rsvg-convert not found; install the Debian package librsvg2-bin',
              file=sys.stderr)
        return 2
    target_dir = os.path.join(args.out, 'frames', 'chars')
    targets = [(1, target_dir)] + [(scale, os.path.join(args.out, folder, 'frames', 'chars'))
                                   for scale, folder in SCALE_SETS]
    try:
        for _, folder in targets:
            os.makedirs(folder, exist_ok=True)
    except OSError as error:
        print(f'error: cannot create the frame folder {target_dir}: {error.strerror}',
              file=sys.stderr)
        return 1
    try:
        frames = [f for f in all_frames() if f[0].startswith(args.only)]
    except Exception as error:  # a drawing bug: say which and stop
        print(f'error: drawing the character frames failed: {error!r}', file=sys.stderr)
        return 1
    jobs = [(frame, zoom, folder) for zoom, folder in reversed(targets) for frame in frames]
    errors = parallel(lambda job: render(rsvg, job[0][1], os.path.join(job[2], job[0][0]),
                                         args.keep_svg, job[1]), jobs)
    for error in errors:
        print(f'error: {error}', file=sys.stderr)
    return 1 if errors else 0


if __name__ == '__main__':
    sys.exit(main())
