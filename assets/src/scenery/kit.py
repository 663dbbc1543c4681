"""Small SVG building blocks for the scenery pictures.

The look matches the rest of the game: dark brown outlines with round joins, top-lit
gradients and a soft white gloss.
"""
import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                                '..', 'common')))

from svg import (SvgDocument, circle, ellipse, fmt, mix, path, polar, rect,  # noqa: E402,F401
                 smooth_closed, smooth_open)

OUTLINE = '#3b2210'


def pts(points):
    return ' '.join(f'{fmt(x)},{fmt(y)}' for x, y in points)


class Svg(SvgDocument):
    """One picture: a canvas size, gradient/filter definitions and drawing elements."""

    def text(self):
        return self.document()


def stroke(width, colour=OUTLINE):
    return (f'stroke="{colour}" stroke-width="{fmt(float(width))}" stroke-linejoin="round" '
            'stroke-linecap="round"')


def group(inner, transform=None, attrs=''):
    t = f' transform="{transform}"' if transform else ''
    a = f' {attrs}' if attrs else ''
    return f'<g{t}{a}>{"".join(inner) if isinstance(inner, list) else inner}</g>'
