"""Small SVG building blocks shared by every interface picture.

One look everywhere: dark brown outlines, top-lit gradients, a soft white gloss, lettering in
Comfortaa Bold with a thick outline and a drop shadow.
"""
import os
import sys
from xml.sax.saxutils import escape

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                                '..', 'common')))

from fontmetrics import FontMetrics  # noqa: E402
from svg import (XLINK_NS, SvgDocument, circle, ellipse, fmt, linear_geometry,  # noqa: E402,F401
                 path, radial_geometry, stops)

FONT_FILE = '/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf'
FONT_ATTRS = 'font-family="Comfortaa" font-weight="bold"'
OUTLINE = '#3b2210'
SHADOW = 'rgba(40,20,5,0.35)'

# (light, mid, dark) of every glossy colour.
COLOURS = {
    'green': ('#b8f06a', '#5cbf2a', '#2f7d14'),
    'orange': ('#ffd36a', '#ff9b22', '#d0600a'),
    'blue': ('#9ee0ff', '#35a4ee', '#1a5fb4'),
    'red': ('#ff9a8a', '#ee4036', '#a81c1c'),
    'purple': ('#e0a8ff', '#a253e6', '#6424a4'),
    'gold': ('#fff49a', '#ffc61e', '#cf8300'),
    'teal': ('#8cf5e4', '#22c1ad', '#0f7a70'),
    'pink': ('#ffbedb', '#ff66a3', '#c01a5c'),
    'grey': ('#f0f0f0', '#b4b4b4', '#6e6e6e'),
    'brown': ('#e2a565', '#b06c32', '#6f3d17'),
}

# The four seasons: bamboo green, peach blossom pink, chestnut brown/orange, maple red.
SEASONS = [
    ('#c6f07a', '#63b531', '#2f6e15'),
    ('#ffd0e4', '#f47aab', '#b33a6e'),
    ('#ffc57a', '#d9792c', '#8a4316'),
    ('#ff9d7a', '#d9352a', '#8c1414'),
]

_metrics = None


def metrics():
    global _metrics
    if _metrics is None:
        if not os.path.exists(FONT_FILE):
            raise RuntimeError(f'font {FONT_FILE} is missing (install fonts-comfortaa)')
        _metrics = FontMetrics(FONT_FILE)
    return _metrics


def text_width(s, size, spacing=0.0):
    return metrics().width(s, size, spacing)


def fit_size(s, max_width, start, minimum):
    """Largest font size (in half steps) at which s fits max_width."""
    size = float(start)
    while size > minimum and text_width(s, size) > max_width:
        size -= 0.5
    return size


def wrap(s, size, max_width):
    """Greedy word wrap into lines no wider than max_width."""
    lines = []
    line = ''
    for word in s.split():
        trial = word if not line else line + ' ' + word
        if text_width(trial, size) <= max_width or not line:
            line = trial
        else:
            lines.append(line)
            line = word
    if line:
        lines.append(line)
    return lines


class Svg(SvgDocument):
    """An SVG document under construction with unique ids for its paint servers. Every
    gradient names its units and every stop its opacity."""

    def linear(self, items, x1=0, y1=0, x2=0, y2=1, units='objectBoundingBox'):
        return self.gradient('linearGradient', 'lg', linear_geometry(x1, y1, x2, y2),
                             f' gradientUnits="{units}"', stops(items, always_opacity=True))

    def radial(self, items, cx=0.5, cy=0.5, r=0.5, fx=None, fy=None, units='objectBoundingBox'):
        return self.gradient('radialGradient', 'rg', radial_geometry(cx, cy, r, fx, fy),
                             f' gradientUnits="{units}"', stops(items, always_opacity=True))

    def __str__(self):
        return self.document(XLINK_NS)


def rounded_rect(x, y, w, h, r, attrs=''):
    return (f'<rect x="{fmt(x)}" y="{fmt(y)}" width="{fmt(w)}" height="{fmt(h)}" '
            f'rx="{fmt(r)}" ry="{fmt(r)}" {attrs}/>')


def group(content, transform='', attrs=''):
    t = f' transform="{transform}"' if transform else ''
    return f'<g{t} {attrs}>{"".join(content) if isinstance(content, list) else content}</g>'


def lettering(svg, x, y, s, size, fill='#ffffff', outline=OUTLINE, outline_width=None,
              anchor='middle', shadow=True, shadow_dy=None, spacing=0.0, extra=''):
    """Text with a thick outline behind the fill and a soft drop shadow."""
    ow = outline_width if outline_width is not None else max(2.0, size * 0.16)
    sdy = shadow_dy if shadow_dy is not None else max(1.5, size * 0.08)
    common = (f'x="{fmt(x)}" y="{fmt(y)}" font-size="{fmt(size)}" {FONT_ATTRS} '
              f'text-anchor="{anchor}"')
    if spacing:
        common += f' letter-spacing="{fmt(spacing)}"'
    body = escape(s)
    parts = []
    if shadow:
        parts.append(f'<text {common} transform="translate(0,{fmt(sdy)})" fill="{SHADOW}" '
                     f'stroke="{SHADOW}" stroke-width="{fmt(ow)}" stroke-linejoin="round">'
                     f'{body}</text>')
    if outline:
        parts.append(f'<text {common} fill="{outline}" stroke="{outline}" '
                     f'stroke-width="{fmt(ow)}" stroke-linejoin="round">{body}</text>')
    parts.append(f'<text {common} fill="{fill}" {extra}>{body}</text>')
    svg.add(*parts)


def glossy_disc(svg, cx, cy, r, colour, outline_width=None):
    """A round glossy button body: outline ring, top-lit body, inner rim, gloss cap."""
    light, mid, dark = COLOURS[colour] if isinstance(colour, str) else colour
    ow = outline_width if outline_width is not None else max(2.0, r * 0.09)
    body = svg.radial([(0, light), (0.55, mid), (1, dark)], cx=0.5, cy=0.35, r=0.75,
                      fx=0.5, fy=0.2)
    gloss = svg.linear([(0, '#ffffff', 0.85), (1, '#ffffff', 0.05)])
    svg.add(circle(cx, cy + r * 0.06, r, f'fill="{SHADOW}"'),
            circle(cx, cy, r, f'fill="{OUTLINE}"'),
            circle(cx, cy, r - ow, f'fill="{body}"'),
            circle(cx, cy, r - ow * 1.6, f'fill="none" stroke="{dark}" stroke-opacity="0.45" '
                   f'stroke-width="{fmt(ow * 0.5)}"'),
            ellipse(cx, cy - r * 0.42, r * 0.62, r * 0.36, f'fill="{gloss}"'))


def glossy_capsule(svg, x, y, w, h, colour, outline_width=None):
    light, mid, dark = COLOURS[colour] if isinstance(colour, str) else colour
    ow = outline_width if outline_width is not None else max(2.0, h * 0.08)
    r = h / 2
    body = svg.linear([(0, light), (0.5, mid), (1, dark)])
    gloss = svg.linear([(0, '#ffffff', 0.8), (1, '#ffffff', 0.05)])
    svg.add(rounded_rect(x, y + h * 0.05, w, h, r, f'fill="{SHADOW}"'),
            rounded_rect(x, y, w, h, r, f'fill="{OUTLINE}"'),
            rounded_rect(x + ow, y + ow, w - 2 * ow, h - 2 * ow, r - ow, f'fill="{body}"'),
            rounded_rect(x + ow + r * 0.35, y + ow * 1.4, w - 2 * ow - r * 0.7, (h - 2 * ow) * 0.42,
                         (h - 2 * ow) * 0.21, f'fill="{gloss}"'))


def icon_paint(svg, icon, transform, stroke_width, fill='#ffffff'):
    """A pictogram (filled shapes plus stroked lines, in a 100 x 100 box) painted white with a
    dark outline and a small shadow under it."""
    fills, lines = icon
    sw = stroke_width
    shapes = ''.join(fills)

    def strokes(colour, extra):
        return ''.join(f'<path d="{d}" fill="none" stroke="{colour}" '
                       f'stroke-width="{fmt(w + extra)}" stroke-linecap="round" '
                       f'stroke-linejoin="round"/>' for d, w in lines)

    outline = (f'<g fill="{OUTLINE}" stroke="{OUTLINE}" stroke-width="{fmt(2 * sw)}" '
               f'stroke-linejoin="round" stroke-linecap="round" fill-rule="evenodd">{shapes}</g>'
               + strokes(OUTLINE, 2 * sw))
    svg.add(f'<g transform="{transform} translate(0,{fmt(sw * 0.9)})" opacity="0.35">'
            + outline.replace(OUTLINE, '#2a1405') + '</g>',
            f'<g transform="{transform}">' + outline
            + f'<g fill="{fill}" fill-rule="evenodd">{shapes}</g>' + strokes(fill, 0) + '</g>')
