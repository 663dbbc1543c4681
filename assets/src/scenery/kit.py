"""Small SVG building blocks for the scenery pictures.

The look matches the rest of the game: dark brown outlines with round joins, top-lit
gradients and a soft white gloss.
"""
import math

OUTLINE = '#3b2210'


def fmt(v):
    """Short, stable number text (the same input always gives the same SVG bytes)."""
    if isinstance(v, float):
        s = f'{v:.2f}'.rstrip('0').rstrip('.')
        return '0' if s in ('-0', '') else s
    return str(v)


def pts(points):
    return ' '.join(f'{fmt(x)},{fmt(y)}' for x, y in points)


class Svg:
    """One picture: a canvas size, gradient/filter definitions and drawing elements."""

    def __init__(self, width, height):
        self.width = width
        self.height = height
        self._defs = []
        self._body = []
        self._next_id = 0

    def _id(self, prefix):
        self._next_id += 1
        return f'{prefix}{self._next_id}'

    def linear(self, stops, x1=0.0, y1=0.0, x2=0.0, y2=1.0, user=False):
        """A linear gradient; coordinates are fractions of the shape unless user is set."""
        gid = self._id('lg')
        units = ' gradientUnits="userSpaceOnUse"' if user else ''
        self._defs.append(
            f'<linearGradient id="{gid}" x1="{fmt(x1)}" y1="{fmt(y1)}" x2="{fmt(x2)}" '
            f'y2="{fmt(y2)}"{units}>' + _stops(stops) + '</linearGradient>')
        return f'url(#{gid})'

    def radial(self, stops, cx=0.5, cy=0.5, r=0.5, fx=None, fy=None, user=False):
        gid = self._id('rg')
        units = ' gradientUnits="userSpaceOnUse"' if user else ''
        focus = ''
        if fx is not None:
            focus = f' fx="{fmt(fx)}" fy="{fmt(fy)}"'
        self._defs.append(
            f'<radialGradient id="{gid}" cx="{fmt(cx)}" cy="{fmt(cy)}" r="{fmt(r)}"{focus}{units}>'
            + _stops(stops) + '</radialGradient>')
        return f'url(#{gid})'

    def blur(self, deviation):
        fid = self._id('bl')
        self._defs.append(
            f'<filter id="{fid}" x="-50%" y="-50%" width="200%" height="200%">'
            f'<feGaussianBlur stdDeviation="{fmt(deviation)}"/></filter>')
        return f'url(#{fid})'

    def clip(self, inner):
        cid = self._id('cp')
        self._defs.append(f'<clipPath id="{cid}">{inner}</clipPath>')
        return f'url(#{cid})'

    def add(self, *parts):
        self._body.extend(parts)

    def text(self):
        return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{self.width}" '
                f'height="{self.height}" viewBox="0 0 {self.width} {self.height}">'
                f'<defs>{"".join(self._defs)}</defs>{"".join(self._body)}</svg>\n')


def _stops(stops):
    out = []
    for stop in stops:
        offset, colour = stop[0], stop[1]
        opacity = f' stop-opacity="{fmt(stop[2])}"' if len(stop) > 2 else ''
        out.append(f'<stop offset="{fmt(float(offset))}" stop-color="{colour}"{opacity}/>')
    return ''.join(out)


def stroke(width, colour=OUTLINE):
    return (f'stroke="{colour}" stroke-width="{fmt(float(width))}" stroke-linejoin="round" '
            'stroke-linecap="round"')


def path(d, attrs):
    return f'<path d="{d}" {attrs}/>'


def circle(cx, cy, r, attrs):
    return f'<circle cx="{fmt(cx)}" cy="{fmt(cy)}" r="{fmt(r)}" {attrs}/>'


def ellipse(cx, cy, rx, ry, attrs):
    return f'<ellipse cx="{fmt(cx)}" cy="{fmt(cy)}" rx="{fmt(rx)}" ry="{fmt(ry)}" {attrs}/>'


def rect(x, y, w, h, attrs, r=0):
    radius = f' rx="{fmt(r)}"' if r else ''
    return (f'<rect x="{fmt(x)}" y="{fmt(y)}" width="{fmt(w)}" height="{fmt(h)}"{radius} '
            f'{attrs}/>')


def group(inner, transform=None, attrs=''):
    t = f' transform="{transform}"' if transform else ''
    a = f' {attrs}' if attrs else ''
    return f'<g{t}{a}>{"".join(inner) if isinstance(inner, list) else inner}</g>'


def polar(cx, cy, r, degrees):
    a = math.radians(degrees)
    return cx + r * math.cos(a), cy + r * math.sin(a)


def smooth_closed(points):
    """Closed Catmull-Rom curve through the points, as cubic Bezier path data."""
    n = len(points)
    d = [f'M{fmt(points[0][0])} {fmt(points[0][1])}']
    for i in range(n):
        p0, p1, p2, p3 = points[i - 1], points[i], points[(i + 1) % n], points[(i + 2) % n]
        c1 = (p1[0] + (p2[0] - p0[0]) / 6, p1[1] + (p2[1] - p0[1]) / 6)
        c2 = (p2[0] - (p3[0] - p1[0]) / 6, p2[1] - (p3[1] - p1[1]) / 6)
        d.append(f'C{fmt(c1[0])} {fmt(c1[1])} {fmt(c2[0])} {fmt(c2[1])} '
                 f'{fmt(p2[0])} {fmt(p2[1])}')
    return ''.join(d) + 'Z'


def smooth_open(points):
    """Open Catmull-Rom curve through the points."""
    n = len(points)
    d = [f'M{fmt(points[0][0])} {fmt(points[0][1])}']
    for i in range(n - 1):
        p0 = points[max(i - 1, 0)]
        p1, p2 = points[i], points[i + 1]
        p3 = points[min(i + 2, n - 1)]
        c1 = (p1[0] + (p2[0] - p0[0]) / 6, p1[1] + (p2[1] - p0[1]) / 6)
        c2 = (p2[0] - (p3[0] - p1[0]) / 6, p2[1] - (p3[1] - p1[1]) / 6)
        d.append(f'C{fmt(c1[0])} {fmt(c1[1])} {fmt(c2[0])} {fmt(c2[1])} '
                 f'{fmt(p2[0])} {fmt(p2[1])}')
    return ''.join(d)


def mix(a, b, t):
    """Colour between two #rrggbb colours."""
    ca = [int(a[i:i + 2], 16) for i in (1, 3, 5)]
    cb = [int(b[i:i + 2], 16) for i in (1, 3, 5)]
    return '#' + ''.join(f'{round(x + (y - x) * t):02x}' for x, y in zip(ca, cb))
