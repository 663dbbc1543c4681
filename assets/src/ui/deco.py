"""Ornaments: bamboo poles, leaves, blossoms, chestnuts, maple leaves, stars, sparkles."""
import math

from svgkit import OUTLINE, SHADOW, circle, ellipse, fmt, path, rounded_rect

BAMBOO = ('#e6f08a', '#a9c441', '#5f7d1c')


def bamboo_pole(svg, x, y, length, thick, horizontal=True, colours=BAMBOO, knot_every=70,
                seed=0):
    """A bamboo pole with knots and cut ends, outlined."""
    light, mid, dark = colours
    w, h = (length, thick) if horizontal else (thick, length)
    if horizontal:
        grad = svg.linear([(0, light), (0.35, mid), (1, dark)], 0, 0, 0, 1)
    else:
        grad = svg.linear([(0, dark), (0.3, light), (0.55, mid), (1, dark)], 0, 0, 1, 0)
    r = thick * 0.28
    ow = max(1.5, thick * 0.1)
    svg.add(rounded_rect(x, y, w, h, r, f'fill="{OUTLINE}"'),
            rounded_rect(x + ow, y + ow, w - 2 * ow, h - 2 * ow, r * 0.6, f'fill="{grad}"'))
    # Knots: a dark groove with a pale ridge next to it.
    count = max(1, int(length / knot_every))
    step = length / (count + 1)
    for i in range(1, count + 1):
        p = step * i + ((seed * 7 + i * 13) % 9 - 4)
        if horizontal:
            svg.add(rounded_rect(x + p - 1.5, y + ow * 0.5, 3, h - ow, 1.2,
                                 f'fill="{OUTLINE}" fill-opacity="0.8"'),
                    rounded_rect(x + p + 1.5, y + ow, 2.2, h - 2 * ow, 1,
                                 f'fill="{light}" fill-opacity="0.9"'))
        else:
            svg.add(rounded_rect(x + ow * 0.5, y + p - 1.5, w - ow, 3, 1.2,
                                 f'fill="{OUTLINE}" fill-opacity="0.8"'),
                    rounded_rect(x + ow, y + p + 1.5, w - 2 * ow, 2.2, 1,
                                 f'fill="{light}" fill-opacity="0.9"'))
    # A long soft highlight along the pole.
    if horizontal:
        svg.add(rounded_rect(x + thick * 0.4, y + h * 0.22, w - thick * 0.8, h * 0.16, h * 0.08,
                             'fill="#ffffff" fill-opacity="0.45"'))
    else:
        svg.add(rounded_rect(x + w * 0.26, y + thick * 0.4, w * 0.16, h - thick * 0.8, w * 0.08,
                             'fill="#ffffff" fill-opacity="0.45"'))


def rope_lashing(svg, cx, cy, size):
    """Crossed rope bands where two poles meet."""
    rope = svg.linear([(0, '#f3d29a'), (1, '#b07a3c')])
    s = size / 2
    for angle in (45, -45):
        svg.add(f'<g transform="translate({fmt(cx)},{fmt(cy)}) rotate({angle})">'
                + rounded_rect(-s, -size * 0.17, size, size * 0.34, size * 0.17,
                               f'fill="{rope}" stroke="{OUTLINE}" stroke-width="{fmt(size * 0.07)}"')
                + f'<path d="M{fmt(-s * 0.5)} {fmt(-size * 0.17)} l0 {fmt(size * 0.34)} '
                  f'M0 {fmt(-size * 0.17)} l0 {fmt(size * 0.34)} M{fmt(s * 0.5)} '
                  f'{fmt(-size * 0.17)} l0 {fmt(size * 0.34)}" stroke="{OUTLINE}" '
                  f'stroke-opacity="0.45" stroke-width="{fmt(size * 0.04)}"/>'
                + '</g>')


def leaf(svg, x, y, length, angle, colours=('#b8ec6a', '#5aa82a', '#2f6a14'), outline=True):
    """A bamboo leaf from its stem point (x, y), pointing along angle (degrees)."""
    light, mid, dark = colours
    grad = svg.linear([(0, light), (1, mid)], 0, 0, 0, 1)
    w = length * 0.22
    d = (f'M0 0 C{fmt(length * 0.25)} {fmt(-w)} {fmt(length * 0.7)} {fmt(-w * 0.9)} '
         f'{fmt(length)} 0 C{fmt(length * 0.7)} {fmt(w * 0.8)} {fmt(length * 0.25)} {fmt(w)} 0 0 Z')
    stroke = f'stroke="{OUTLINE}" stroke-width="{fmt(max(1.2, length * 0.045))}"' if outline else ''
    svg.add(f'<g transform="translate({fmt(x)},{fmt(y)}) rotate({fmt(angle)})">'
            f'<path d="{d}" fill="{grad}" {stroke} stroke-linejoin="round"/>'
            f'<path d="M{fmt(length * 0.08)} 0 L{fmt(length * 0.85)} 0" stroke="{dark}" '
            f'stroke-opacity="0.55" stroke-width="{fmt(max(0.8, length * 0.025))}" '
            f'stroke-linecap="round"/></g>')


def leaf_spray(svg, x, y, size, base_angle, colours=None, count=3, spread=32):
    for i in range(count):
        a = base_angle + (i - (count - 1) / 2) * spread
        kw = {'colours': colours} if colours else {}
        leaf(svg, x, y, size * (1 - abs(i - (count - 1) / 2) * 0.15), a, **kw)


def blossom(svg, cx, cy, r, petal='#ffc2da', centre='#ffe066', dark='#d9467e'):
    parts = []
    for i in range(5):
        a = i * 72 - 90
        parts.append(f'<ellipse cx="0" cy="{fmt(-r * 0.55)}" rx="{fmt(r * 0.42)}" '
                     f'ry="{fmt(r * 0.55)}" transform="rotate({a})"/>')
    petals = ''.join(parts)
    grad = svg.radial([(0, '#ffffff'), (0.5, petal), (1, dark)], r=0.6)
    svg.add(f'<g transform="translate({fmt(cx)},{fmt(cy)})">'
            f'<g fill="{OUTLINE}" stroke="{OUTLINE}" stroke-width="{fmt(r * 0.18)}">{petals}</g>'
            f'<g fill="{grad}">{petals}</g>'
            + circle(0, 0, r * 0.26, f'fill="{centre}" stroke="{OUTLINE}" '
                                     f'stroke-width="{fmt(r * 0.07)}"')
            + '</g>')


def chestnut(svg, cx, cy, r):
    body = svg.radial([(0, '#d98a4a'), (0.6, '#9c4f1e'), (1, '#5e2b0d')], cx=0.4, cy=0.35, r=0.7)
    d = (f'M{fmt(-r)} {fmt(r * 0.2)} C{fmt(-r)} {fmt(-r * 0.7)} {fmt(-r * 0.2)} {fmt(-r * 1.1)} '
         f'0 {fmt(-r * 1.15)} C{fmt(r * 0.2)} {fmt(-r * 1.1)} {fmt(r)} {fmt(-r * 0.7)} {fmt(r)} '
         f'{fmt(r * 0.2)} C{fmt(r)} {fmt(r * 0.8)} {fmt(-r)} {fmt(r * 0.8)} {fmt(-r)} '
         f'{fmt(r * 0.2)} Z')
    svg.add(f'<g transform="translate({fmt(cx)},{fmt(cy)})">'
            f'<path d="{d}" fill="{body}" stroke="{OUTLINE}" stroke-width="{fmt(r * 0.14)}"/>'
            + ellipse(0, r * 0.42, r * 0.8, r * 0.3, 'fill="#f2d3a0"')
            + ellipse(-r * 0.35, -r * 0.45, r * 0.22, r * 0.35,
                      'fill="#ffffff" fill-opacity="0.45"')
            + '</g>')


def maple(svg, cx, cy, r, angle=0, colours=('#ffb36b', '#ef4b23', '#9e1a10')):
    light, mid, dark = colours
    pts = []
    lobes = [(-90, 1.0), (-54, 0.45), (-30, 0.95), (10, 0.5), (30, 0.7), (70, 0.35),
             (110, 0.35), (150, 0.7), (170, 0.5), (210, 0.95), (234, 0.45)]
    for a, k in lobes:
        t = math.radians(a)
        pts.append((r * k * math.cos(t), r * k * math.sin(t)))
    d = 'M' + ' L'.join(f'{fmt(px)} {fmt(py)}' for px, py in pts) + ' Z'
    grad = svg.radial([(0, light), (0.6, mid), (1, dark)], r=0.7)
    svg.add(f'<g transform="translate({fmt(cx)},{fmt(cy)}) rotate({fmt(angle)})">'
            f'<path d="M0 {fmt(r * 0.2)} L0 {fmt(r * 0.95)}" stroke="{OUTLINE}" '
            f'stroke-width="{fmt(r * 0.14)}" stroke-linecap="round"/>'
            f'<path d="{d}" fill="{grad}" stroke="{OUTLINE}" stroke-width="{fmt(r * 0.1)}" '
            f'stroke-linejoin="round"/></g>')


def star_shape(svg, cx, cy, r, fill='#ffd84a', angle=0, outline_width=None, inner=0.45):
    pts = []
    for i in range(10):
        a = math.radians(i * 36 - 90 + angle)
        k = r if i % 2 == 0 else r * inner
        pts.append((cx + k * math.cos(a), cy + k * math.sin(a)))
    d = 'M' + ' L'.join(f'{fmt(x)} {fmt(y)}' for x, y in pts) + ' Z'
    ow = outline_width if outline_width is not None else max(1.2, r * 0.16)
    grad = svg.radial([(0, '#fffbe0'), (0.5, fill), (1, '#e08a00')], cx=0.45, cy=0.4, r=0.6)
    svg.add(path(d, f'fill="{SHADOW}" transform="translate(0,{fmt(r * 0.12)})"'),
            path(d, f'fill="{grad}" stroke="{OUTLINE}" stroke-width="{fmt(ow)}" '
                    f'stroke-linejoin="round"'))


def sparkle(svg, cx, cy, r, colour='#ffffff', opacity=0.9):
    d = (f'M{fmt(cx)} {fmt(cy - r)} Q{fmt(cx + r * 0.15)} {fmt(cy - r * 0.15)} {fmt(cx + r)} '
         f'{fmt(cy)} Q{fmt(cx + r * 0.15)} {fmt(cy + r * 0.15)} {fmt(cx)} {fmt(cy + r)} '
         f'Q{fmt(cx - r * 0.15)} {fmt(cy + r * 0.15)} {fmt(cx - r)} {fmt(cy)} '
         f'Q{fmt(cx - r * 0.15)} {fmt(cy - r * 0.15)} {fmt(cx)} {fmt(cy - r)} Z')
    svg.add(path(d, f'fill="{colour}" fill-opacity="{fmt(opacity)}"'))


def season_ornament(svg, season, cx, cy, size, angle=0):
    """The little emblem of a season: leaves, a blossom, a chestnut or a maple leaf."""
    if season == 0:
        leaf_spray(svg, cx, cy, size, angle - 90, count=3, spread=35)
    elif season == 1:
        blossom(svg, cx, cy, size * 0.45)
    elif season == 2:
        chestnut(svg, cx, cy, size * 0.38)
    else:
        maple(svg, cx, cy, size * 0.5, angle)
