"""SVG text helpers shared by the chars, scenery and ui art.

Every group builds its pictures as SVG text; what is the same for all of them lives here: the
number format, the document with its definitions, gradients, filters and clip paths, the plain
shape elements, smooth curves and colour mixing. A group's own look (outline widths, lettering,
shading) stays in its kit.
"""
import math

SVG_NS = 'http://www.w3.org/2000/svg'
XLINK_NS = ' xmlns:xlink="http://www.w3.org/1999/xlink"'


def fmt(v):
    """Short, stable number text: the same input always gives the same SVG bytes."""
    if isinstance(v, float):
        s = f'{v:.2f}'.rstrip('0').rstrip('.')
        return '0' if s in ('-0', '') else s
    return str(v)


def stops(items, always_opacity=False):
    """Gradient stops from (offset, colour[, opacity]); an opacity is written only when given,
    or always (a missing one as 1) when always_opacity is set."""
    out = []
    for stop in items:
        offset, colour = stop[0], stop[1]
        if always_opacity:
            opacity = f' stop-opacity="{fmt(stop[2] if len(stop) > 2 else 1)}"'
        else:
            opacity = f' stop-opacity="{fmt(float(stop[2]))}"' if len(stop) > 2 else ''
        out.append(f'<stop offset="{fmt(float(offset))}" stop-color="{colour}"{opacity}/>')
    return ''.join(out)


class SvgDocument:
    """One picture: canvas size, definitions with unique ids and drawing elements in order."""

    def __init__(self, width, height):
        self.width = width
        self.height = height
        self.defs = []
        self.body = []
        # Last id handed out; a picture drawn into another one's defs moves its own start on.
        self.next_id = 0

    def uid(self, prefix):
        self.next_id += 1
        return f'{prefix}{self.next_id}'

    def add(self, *parts):
        self.body.extend(parts)

    def gradient(self, tag, prefix, geometry, units, stop_text):
        """A paint server in the definitions; geometry and units are ready attribute text."""
        gid = self.uid(prefix)
        self.defs.append(f'<{tag} id="{gid}" {geometry}{units}>{stop_text}</{tag}>')
        return f'url(#{gid})'

    def linear(self, items, x1=0.0, y1=0.0, x2=0.0, y2=1.0, user=False):
        """Linear gradient; coordinates are fractions of the shape's box unless user is set."""
        units = ' gradientUnits="userSpaceOnUse"' if user else ''
        return self.gradient('linearGradient', 'lg', linear_geometry(x1, y1, x2, y2), units,
                             stops(items))

    def radial(self, items, cx=0.5, cy=0.5, r=0.5, fx=None, fy=None, user=False):
        units = ' gradientUnits="userSpaceOnUse"' if user else ''
        return self.gradient('radialGradient', 'rg', radial_geometry(cx, cy, r, fx, fy), units,
                             stops(items))

    def blur(self, deviation, margin=50):
        """Gaussian blur filter whose region reaches margin percent beyond the shape's box."""
        fid = self.uid('bl')
        self.defs.append(
            f'<filter id="{fid}" x="-{margin}%" y="-{margin}%" width="{100 + 2 * margin}%" '
            f'height="{100 + 2 * margin}%">'
            f'<feGaussianBlur stdDeviation="{fmt(deviation)}"/></filter>')
        return f'url(#{fid})'

    def clip(self, inner):
        cid = self.uid('cp')
        self.defs.append(f'<clipPath id="{cid}">{inner}</clipPath>')
        return f'url(#{cid})'

    def document(self, namespaces=''):
        return (f'<svg xmlns="{SVG_NS}"{namespaces} width="{self.width}" '
                f'height="{self.height}" viewBox="0 0 {self.width} {self.height}">'
                f'<defs>{"".join(self.defs)}</defs>{"".join(self.body)}</svg>\n')


def linear_geometry(x1, y1, x2, y2):
    return f'x1="{fmt(x1)}" y1="{fmt(y1)}" x2="{fmt(x2)}" y2="{fmt(y2)}"'


def radial_geometry(cx, cy, r, fx=None, fy=None):
    focus = '' if fx is None else f' fx="{fmt(fx)}" fy="{fmt(fy)}"'
    return f'cx="{fmt(cx)}" cy="{fmt(cy)}" r="{fmt(r)}"{focus}'


# --- elements ----------------------------------------------------------------------------

def path(d, attrs=''):
    return f'<path d="{d}" {attrs}/>'


def circle(cx, cy, r, attrs=''):
    return f'<circle cx="{fmt(cx)}" cy="{fmt(cy)}" r="{fmt(r)}" {attrs}/>'


def ellipse(cx, cy, rx, ry, attrs='', transform=''):
    return (f'<ellipse cx="{fmt(cx)}" cy="{fmt(cy)}" rx="{fmt(rx)}" ry="{fmt(ry)}"'
            f'{transform} {attrs}/>')


def rect(x, y, w, h, attrs='', r=0):
    radius = f' rx="{fmt(r)}"' if r else ''
    return (f'<rect x="{fmt(x)}" y="{fmt(y)}" width="{fmt(w)}" height="{fmt(h)}"{radius} '
            f'{attrs}/>')


# --- geometry ----------------------------------------------------------------------------

def polar(cx, cy, r, degrees):
    a = math.radians(degrees)
    return cx + r * math.cos(a), cy + r * math.sin(a)


def _point(p):
    return f'{fmt(float(p[0]))} {fmt(float(p[1]))}'


def _segment(p0, p1, p2, p3):
    """Cubic Bezier segment from p1 to p2 of the Catmull-Rom curve through p0..p3."""
    c1 = (p1[0] + (p2[0] - p0[0]) / 6, p1[1] + (p2[1] - p0[1]) / 6)
    c2 = (p2[0] - (p3[0] - p1[0]) / 6, p2[1] - (p3[1] - p1[1]) / 6)
    return f'C{_point(c1)} {_point(c2)} {_point(p2)}'


def smooth_closed(points):
    """Closed Catmull-Rom curve through the points, as cubic Bezier path data."""
    n = len(points)
    d = ['M' + _point(points[0])]
    for i in range(n):
        d.append(_segment(points[i - 1], points[i], points[(i + 1) % n], points[(i + 2) % n]))
    return ''.join(d) + 'Z'


def smooth_open(points):
    """Open Catmull-Rom curve through the points (two points give one curved segment)."""
    n = len(points)
    d = ['M' + _point(points[0])]
    for i in range(n - 1):
        d.append(_segment(points[max(i - 1, 0)], points[i], points[i + 1],
                          points[min(i + 2, n - 1)]))
    return ''.join(d)


# --- colour ------------------------------------------------------------------------------

def mix(a, b, t):
    """Colour between two #rrggbb colours."""
    ca = [int(a[i:i + 2], 16) for i in (1, 3, 5)]
    cb = [int(b[i:i + 2], 16) for i in (1, 3, 5)]
    return '#' + ''.join(f'{round(x + (y - x) * t):02x}' for x, y in zip(ca, cb))
