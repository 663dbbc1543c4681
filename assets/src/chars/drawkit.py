"""SVG building blocks for the character art.

Every character is drawn in its own local coordinates (y pointing down, as in SVG) by a
function with a phase parameter; this module gives those functions a canvas, gradients,
smooth outlined shapes and a few colour helpers. The look matches the rest of the game: dark
brown outlines with round joins, top-lit gradients and a soft white gloss.
"""
import math
import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                                '..', 'common')))

import svg as common  # noqa: E402
from svg import SvgDocument, fmt, mix, polar, smooth_closed  # noqa: E402,F401

OUTLINE = '#3b2210'
LINE = 3.0          # outline width of the big shapes
THIN = 2.2          # outline width of small details


def attrs(**kw):
    out = []
    for key in sorted(kw):
        value = kw[key]
        if value is None:
            continue
        name = key.rstrip('_').replace('_', '-')
        out.append(f'{name}="{fmt(value)}"')
    return ' '.join(out)


def style(fill='none', stroke=OUTLINE, width=LINE, opacity=None, fill_opacity=None,
          cap='round'):
    """Presentation attributes for a filled, outlined shape (stroke=None: no outline)."""
    parts = [f'fill="{fill}"']
    if stroke:
        parts.append(f'stroke="{stroke}" stroke-width="{fmt(float(width))}" '
                     f'stroke-linejoin="round" stroke-linecap="{cap}"')
    if opacity is not None:
        parts.append(f'opacity="{fmt(float(opacity))}"')
    if fill_opacity is not None:
        parts.append(f'fill-opacity="{fmt(float(fill_opacity))}"')
    return ' '.join(parts)


class Svg(SvgDocument):
    """One picture: canvas size, definitions and drawing elements, written in order."""

    def shade(self, light, mid, dark, cx=0.38, cy=0.3):
        """The house body shading: light top-left, darker towards the lower rim."""
        return self.radial([(0, light), (0.55, mid), (1, dark)], cx=cx, cy=cy, r=0.8)

    def blur(self, deviation):
        # A wider filter region than the scenery's: limbs and tails reach far out of the box.
        return super().blur(deviation, margin=60)

    # --- elements ----------------------------------------------------------------------
    def open(self, transform=None, opacity=None, filter_=None, clip=None):
        a = []
        if transform:
            a.append(f'transform="{transform}"')
        if opacity is not None:
            a.append(f'opacity="{fmt(float(opacity))}"')
        if filter_:
            a.append(f'filter="{filter_}"')
        if clip:
            a.append(f'clip-path="{clip}"')
        self.body.append('<g' + (' ' + ' '.join(a) if a else '') + '>')

    def close(self):
        self.body.append('</g>')

    def path(self, d, st):
        self.add(common.path(d, st))

    def circle(self, cx, cy, r, st):
        self.add(common.circle(cx, cy, r, st))

    def ellipse(self, cx, cy, rx, ry, st, angle=0):
        rot = f' transform="rotate({fmt(angle)} {fmt(cx)} {fmt(cy)})"' if angle else ''
        self.add(common.ellipse(cx, cy, rx, ry, st, rot))

    def rect(self, x, y, w, h, st, r=0):
        self.add(common.rect(x, y, w, h, st, r))

    def blob(self, points, st):
        self.path(smooth_closed(points), st)

    def line(self, points, colour, width, opacity=None, cap='round'):
        op = '' if opacity is None else f' opacity="{fmt(float(opacity))}"'
        self.add(f'<path d="{smooth_open(points)}" fill="none" stroke="{colour}" '
                 f'stroke-width="{fmt(float(width))}" stroke-linecap="{cap}" '
                 f'stroke-linejoin="round"{op}/>')

    def limb(self, points, width, colour, outline=OUTLINE, line=LINE, shine=None):
        """A rounded limb along a smooth line: an outline stroke under a colour stroke."""
        d = smooth_open(points)
        self.add(f'<path d="{d}" fill="none" stroke="{outline}" '
                 f'stroke-width="{fmt(float(width + 2 * line))}" stroke-linecap="round" '
                 f'stroke-linejoin="round"/>')
        self.add(f'<path d="{d}" fill="none" stroke="{colour}" '
                 f'stroke-width="{fmt(float(width))}" stroke-linecap="round" '
                 f'stroke-linejoin="round"/>')
        if shine:
            # A thin light streak along the upper side reads as a rounded, lit limb.
            off = [(x - width * 0.18, y - width * 0.2) for x, y in points]
            self.add(f'<path d="{smooth_open(off)}" fill="none" stroke="{shine}" '
                     f'stroke-width="{fmt(float(max(1.2, width * 0.22)))}" '
                     f'stroke-linecap="round" opacity="0.45"/>')

    def gloss(self, cx, cy, rx, ry, angle=0, opacity=0.55):
        self.ellipse(cx, cy, rx, ry, style('#ffffff', None, opacity=opacity), angle)

    def text(self):
        return self.document()


# --- geometry ----------------------------------------------------------------------------

def rotate(point, degrees, centre=(0.0, 0.0)):
    a = math.radians(degrees)
    x, y = point[0] - centre[0], point[1] - centre[1]
    return (centre[0] + x * math.cos(a) - y * math.sin(a),
            centre[1] + x * math.sin(a) + y * math.cos(a))


def lerp(a, b, t):
    return a + (b - a) * t


def lerp2(p, q, t):
    return (lerp(p[0], q[0], t), lerp(p[1], q[1], t))


def wave(phase, offset=0.0):
    """sin over one cycle: phase 0..1 is one full turn."""
    return math.sin(2 * math.pi * (phase + offset))


def ring(cx, cy, rx, ry, n, start=0.0, jitter=None):
    """n points around an ellipse, optionally with per-point radius factors."""
    pts = []
    for i in range(n):
        a = math.radians(start + 360.0 * i / n)
        k = jitter[i % len(jitter)] if jitter else 1.0
        pts.append((cx + rx * k * math.cos(a), cy + ry * k * math.sin(a)))
    return pts


def smooth_open(points):
    """Open Catmull-Rom curve through the points; two points give a straight line."""
    if len(points) == 2:
        return (f'M{fmt(float(points[0][0]))} {fmt(float(points[0][1]))}'
                f'L{fmt(float(points[1][0]))} {fmt(float(points[1][1]))}')
    return common.smooth_open(points)


def poly(points, closed=True):
    d = 'M' + ' L'.join(f'{fmt(float(x))} {fmt(float(y))}' for x, y in points)
    return d + ('Z' if closed else '')


# --- randomness ----------------------------------------------------------------------------

class Rng:
    """Small fixed-seed generator (the same seed gives the same art on every machine)."""

    def __init__(self, seed):
        self.state = (seed * 2654435761 + 12345) & 0xFFFFFFFF

    def next(self):
        self.state = (1103515245 * self.state + 12345) & 0x7FFFFFFF
        return self.state / 0x7FFFFFFF

    def range(self, a, b):
        return a + (b - a) * self.next()
