#!/usr/bin/env python3
"""Draws every interface picture of the game.

    python3 assets/src/ui/generate.py --out WORK

writes WORK/frames/ui/<frame>.png, WORK/frames/ui_words/<frame>.png, WORK/frames/ui2/<frame>.png,
WORK/frames/lang_<code>/<code>/<frame>.png and WORK/images/<name>.png,
keeping the SVG it rendered from under WORK/svg/ui/. Output depends only on these sources,
the Comfortaa font and rsvg-convert.
"""
import os
import sys

# Keep the source folder free of bytecode caches.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(1, os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                                '..', 'common')))

import boards  # noqa: E402
import buttons  # noqa: E402
import lang  # noqa: E402
import pictures  # noqa: E402
import texts  # noqa: E402
from render import command_line, run  # noqa: E402


def lettered(t):
    """Every picture with words on it, in the language of table t."""
    out = {}
    out.update(buttons.word_frames(t))
    out.update(texts.frames(t))
    out.update(boards.banner_frames(t))
    return out


# The English pictures with words that share ui's layout (sheet ui_words).
ENGLISH_BESIDE_UI = ('b_', 'double_kills', 'triple_kills')


def collect():
    """(folder, name, svg) for every picture, in a fixed order. ui holds the pictures without
    words; every picture with words is in a sheet of its language: ui2 and ui_words for English
    (frames "<name>.png"), lang_<code> for every other language (frames "<code>/<name>.png").
    So a player reading one language needs only ui and that language's sheets, never the
    English lettering beside their own (the web page downloads just those). ui_words holds the
    buttons and pop-ups with words; it is packed in one layout with ui (packer --apart)."""
    jobs = []
    tables = lang.tables()
    sheet_ui = {}
    sheet_ui.update(buttons.frames())
    sheet_ui.update(boards.frames())
    sheet_words = {}
    sheet_ui2 = {}
    for name, svg in lettered(tables[0]).items():
        (sheet_words if name.startswith(ENGLISH_BESIDE_UI) else sheet_ui2)[name] = svg
    for name in sorted(sheet_ui):
        jobs.append(('frames/ui', name, sheet_ui[name]))
    for name in sorted(sheet_words):
        jobs.append(('frames/ui_words', name, sheet_words[name]))
    for name in sorted(sheet_ui2):
        jobs.append(('frames/ui2', name, sheet_ui2[name]))
    for t in tables[1:]:
        own = lettered(t)
        for name in sorted(own):
            jobs.append((f'frames/lang_{t.code}/{t.code}', name, own[name]))
    images = pictures.images()
    for name in sorted(images):
        jobs.append(('images', name, images[name]))
    names = [j[0].split('/')[-1] + '/' + j[1] if j[0].startswith('frames/lang_') else j[1]
             for j in jobs]
    if len(names) != len(set(names)):
        raise RuntimeError('a picture name is used twice')
    return jobs


def main():
    parser = command_line('Draw the interface pictures.',
                          'work folder (frames/ and images/ go here)')
    parser.add_argument('--only', action='append', default=[],
                        help='draw only pictures whose name starts with this (repeatable)')
    args = parser.parse_args()
    keep = None
    if args.only:
        keep = lambda job: any(job[1].startswith(p) for p in args.only)  # noqa: E731
    return run('ui/generate.py', 'ui', args.out, collect, keep)


if __name__ == '__main__':
    sys.exit(main())
