"""SVG building blocks for the character art.

Every character is drawn in its own local coordinates (y pointing down, as in SVG) by a
function with a phase parameter; this module gives those functions a canvas, gradients,
smooth outlined shapes and a few colour helpers. The look matches the rest of the game: dark
brown outlines with round joins, top-lit gradients and a soft white gloss.
"""
import math

OUTLINE = '#3b2210'
LINE = 3.0          # outline width of the big shapes
THIN = 2.2          # outline width of small details


def fmt(v):
    """Short, stable number text: the same input always gives the same SVG bytes."""
    if isinstance(v, float):
        s = f'{v:.2f}'.rstrip('0').rstrip('.')
        return '0' if s in ('-0', '', '-') else s
    return str(v)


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


class Svg:
    """One picture: canvas size, definitions and drawing elements, written in order."""

    def __init__(self, width, height):
        self.width = width
        self.height = height
        self._defs = []
        self._body = []
        self._next_id = 0

    # --- definitions -------------------------------------------------------------------
    def _id(self, prefix):
        self._next_id += 1
        return f'{prefix}{self._next_id}'

    def linear(self, stops, x1=0.0, y1=0.0, x2=0.0, y2=1.0, user=False):
        """Linear gradient; coordinates are fractions of the shape's box unless user is set."""
        gid = self._id('lg')
        units = ' gradientUnits="userSpaceOnUse"' if user else ''
        self._defs.append(
            f'<linearGradient id="{gid}" x1="{fmt(x1)}" y1="{fmt(y1)}" x2="{fmt(x2)}" '
            f'y2="{fmt(y2)}"{units}>{_stops(stops)}</linearGradient>')
        return f'url(#{gid})'

    def radial(self, stops, cx=0.5, cy=0.5, r=0.5, fx=None, fy=None, user=False):
        gid = self._id('rg')
        units = ' gradientUnits="userSpaceOnUse"' if user else ''
        focus = '' if fx is None else f' fx="{fmt(fx)}" fy="{fmt(fy)}"'
        self._defs.append(
            f'<radialGradient id="{gid}" cx="{fmt(cx)}" cy="{fmt(cy)}" r="{fmt(r)}"{focus}'
            f'{units}>{_stops(stops)}</radialGradient>')
        return f'url(#{gid})'

    def shade(self, light, mid, dark, cx=0.38, cy=0.3):
        """The house body shading: light top-left, darker towards the lower rim."""
        return self.radial([(0, light), (0.55, mid), (1, dark)], cx=cx, cy=cy, r=0.8)

    def blur(self, deviation):
        fid = self._id('bl')
        self._defs.append(
            f'<filter id="{fid}" x="-60%" y="-60%" width="220%" height="220%">'
            f'<feGaussianBlur stdDeviation="{fmt(float(deviation))}"/></filter>')
        return f'url(#{fid})'

    def clip(self, inner):
        cid = self._id('cp')
        self._defs.append(f'<clipPath id="{cid}">{inner}</clipPath>')
        return f'url(#{cid})'

    # --- elements ----------------------------------------------------------------------
    def add(self, *parts):
        self._body.extend(parts)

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
        self._body.append('<g' + (' ' + ' '.join(a) if a else '') + '>')

    def close(self):
        self._body.append('</g>')

    def path(self, d, st):
        self.add(f'<path d="{d}" {st}/>')

    def circle(self, cx, cy, r, st):
        self.add(f'<circle cx="{fmt(cx)}" cy="{fmt(cy)}" r="{fmt(r)}" {st}/>')

    def ellipse(self, cx, cy, rx, ry, st, angle=0):
        rot = f' transform="rotate({fmt(angle)} {fmt(cx)} {fmt(cy)})"' if angle else ''
        self.add(f'<ellipse cx="{fmt(cx)}" cy="{fmt(cy)}" rx="{fmt(rx)}" ry="{fmt(ry)}"'
                 f'{rot} {st}/>')

    def rect(self, x, y, w, h, st, r=0):
        radius = f' rx="{fmt(r)}"' if r else ''
        self.add(f'<rect x="{fmt(x)}" y="{fmt(y)}" width="{fmt(w)}" height="{fmt(h)}"'
                 f'{radius} {st}/>')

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
        return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{self.width}" '
                f'height="{self.height}" viewBox="0 0 {self.width} {self.height}">'
                f'<defs>{"".join(self._defs)}</defs>{"".join(self._body)}</svg>\n')


def _stops(stops):
    out = []
    for stop in stops:
        opacity = f' stop-opacity="{fmt(float(stop[2]))}"' if len(stop) > 2 else ''
        out.append(f'<stop offset="{fmt(float(stop[0]))}" stop-color="{stop[1]}"{opacity}/>')
    return ''.join(out)


# --- geometry ----------------------------------------------------------------------------

def polar(cx, cy, r, degrees):
    a = math.radians(degrees)
    return cx + r * math.cos(a), cy + r * math.sin(a)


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


def smooth_closed(points):
    """Closed Catmull-Rom curve through the points, as cubic Bezier path data."""
    n = len(points)
    d = [f'M{fmt(float(points[0][0]))} {fmt(float(points[0][1]))}']
    for i in range(n):
        p0, p1, p2, p3 = points[i - 1], points[i], points[(i + 1) % n], points[(i + 2) % n]
        c1 = (p1[0] + (p2[0] - p0[0]) / 6, p1[1] + (p2[1] - p0[1]) / 6)
        c2 = (p2[0] - (p3[0] - p1[0]) / 6, p2[1] - (p3[1] - p1[1]) / 6)
        d.append(f'C{fmt(float(c1[0]))} {fmt(float(c1[1]))} {fmt(float(c2[0]))} '
                 f'{fmt(float(c2[1]))} {fmt(float(p2[0]))} {fmt(float(p2[1]))}')
    return ''.join(d) + 'Z'


def smooth_open(points):
    """Open Catmull-Rom curve through the points."""
    n = len(points)
    d = [f'M{fmt(float(points[0][0]))} {fmt(float(points[0][1]))}']
    if n == 2:
        return d[0] + f'L{fmt(float(points[1][0]))} {fmt(float(points[1][1]))}'
    for i in range(n - 1):
        p0 = points[max(i - 1, 0)]
        p1, p2 = points[i], points[i + 1]
        p3 = points[min(i + 2, n - 1)]
        c1 = (p1[0] + (p2[0] - p0[0]) / 6, p1[1] + (p2[1] - p0[1]) / 6)
        c2 = (p2[0] - (p3[0] - p1[0]) / 6, p2[1] - (p3[1] - p1[1]) / 6)
        d.append(f'C{fmt(float(c1[0]))} {fmt(float(c1[1]))} {fmt(float(c2[0]))} '
                 f'{fmt(float(c2[1]))} {fmt(float(p2[0]))} {fmt(float(p2[1]))}')
    return ''.join(d)


def poly(points, closed=True):
    d = 'M' + ' L'.join(f'{fmt(float(x))} {fmt(float(y))}' for x, y in points)
    return d + ('Z' if closed else '')


# --- colour ------------------------------------------------------------------------------

def mix(a, b, t):
    """Colour between two #rrggbb colours."""
    ca = [int(a[i:i + 2], 16) for i in (1, 3, 5)]
    cb = [int(b[i:i + 2], 16) for i in (1, 3, 5)]
    return '#' + ''.join(f'{round(x + (y - x) * t):02x}' for x, y in zip(ca, cb))


class Rng:
    """Small fixed-seed generator (the same seed gives the same art on every machine)."""

    def __init__(self, seed):
        self.state = (seed * 2654435761 + 12345) & 0xFFFFFFFF

    def next(self):
        self.state = (1103515245 * self.state + 12345) & 0x7FFFFFFF
        return self.state / 0x7FFFFFFF

    def range(self, a, b):
        return a + (b - a) * self.next()
