"""Button pictograms, each drawn in a 100 x 100 box centred on (50, 50).

An icon is (filled shapes, stroked lines); a line is (path data, width). svgkit.icon_paint
paints them white with the house outline.
"""
import math

from svgkit import fmt


def _poly(points):
    return 'M' + ' L'.join(f'{fmt(x)} {fmt(y)}' for x, y in points) + ' Z'


def play():
    return ([f'<path d="{_poly([(38, 25), (77, 50), (38, 75)])}"/>'], [])


def pause():
    return (['<rect x="29" y="26" width="15" height="48" rx="4"/>',
             '<rect x="56" y="26" width="15" height="48" rx="4"/>'], [])


def home():
    house = _poly([(50, 20), (82, 48), (73, 48), (73, 78), (57, 78), (57, 60), (43, 60),
                   (43, 78), (27, 78), (27, 48), (18, 48)])
    return ([f'<path d="{house}"/>', '<rect x="64" y="24" width="8" height="16"/>'], [])


def retry():
    cx, cy, r = 50, 52, 25
    a0, a1 = math.radians(70), math.radians(320)
    x0, y0 = cx + r * math.cos(a0), cy + r * math.sin(a0)
    x1, y1 = cx + r * math.cos(a1), cy + r * math.sin(a1)
    arc = f'M{fmt(x0)} {fmt(y0)} A{r} {r} 0 1 1 {fmt(x1)} {fmt(y1)}'
    # Arrow head at the arc's end, pointing the way the arc turns (clockwise on screen).
    tx, ty = -math.sin(a1), math.cos(a1)
    nx, ny = math.cos(a1), math.sin(a1)
    head = _poly([(x1 + nx * 15 - tx * 2, y1 + ny * 15 - ty * 2),
                  (x1 - nx * 15 - tx * 2, y1 - ny * 15 - ty * 2),
                  (x1 + tx * 16, y1 + ty * 16)])
    return ([f'<path d="{head}"/>'], [(arc, 12)])


def close():
    return ([], [('M31 31 L69 69', 14), ('M69 31 L31 69', 14)])


def trophy():
    cup = ('M30 22 L70 22 L70 40 C70 56 60 64 50 64 C40 64 30 56 30 40 Z')
    return ([f'<path d="{cup}"/>', '<rect x="45" y="62" width="10" height="10"/>',
             '<path d="M34 72 L66 72 L68 82 L32 82 Z"/>'],
            [('M30 28 L20 28 C18 44 26 50 34 52', 6), ('M70 28 L80 28 C82 44 74 50 66 52', 6)])


def gear():
    teeth = 8
    outer, inner, hole = 34, 25, 11
    pts = []
    for i in range(teeth * 4):
        a = 2 * math.pi * i / (teeth * 4) - math.pi / 2
        r = outer if i % 4 in (0, 1) else inner
        pts.append((50 + r * math.cos(a), 50 + r * math.sin(a)))
    ring = _poly(pts)
    holed = (f'{ring} M{50 + hole} 50 A{hole} {hole} 0 1 0 {50 - hole} 50 '
             f'A{hole} {hole} 0 1 0 {50 + hole} 50 Z')
    return ([f'<path d="{holed}"/>'], [])


def star(cx=50, cy=52, outer=34, inner=14):
    pts = []
    for i in range(10):
        a = math.pi * i / 5 - math.pi / 2
        r = outer if i % 2 == 0 else inner
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return ([f'<path d="{_poly(pts)}"/>'], [])


def thumbs_up():
    hand = ('M40 46 L52 22 C56 16 64 20 62 28 L58 42 L76 42 C82 42 85 48 83 53 '
            'L76 74 C75 78 72 80 68 80 L40 80 Z')
    return ([f'<path d="{hand}"/>', '<rect x="20" y="44" width="15" height="38" rx="3"/>'], [])


def podium():
    return (['<rect x="37" y="34" width="26" height="48" rx="2"/>',
             '<rect x="14" y="50" width="22" height="32" rx="2"/>',
             '<rect x="64" y="58" width="22" height="24" rx="2"/>'] + star(50, 20, 11, 5)[0], [])


def medal():
    ribbon = [f'<path d="{_poly([(30, 10), (46, 10), (58, 40), (44, 46)])}"/>',
              f'<path d="{_poly([(70, 10), (54, 10), (42, 40), (56, 46)])}"/>']
    disc = 'M76 62 A26 26 0 1 0 24 62 A26 26 0 1 0 76 62 Z'
    pts = []
    for i in range(10):
        a = math.pi * i / 5 - math.pi / 2
        r = 14 if i % 2 == 0 else 6
        pts.append((50 + r * math.cos(a), 63 + r * math.sin(a)))
    return (ribbon + [f'<path d="{disc} {_poly(pts)}"/>'], [])


def people():
    return (['<circle cx="36" cy="36" r="12"/>', '<circle cx="66" cy="32" r="13"/>',
             '<path d="M16 78 C16 58 26 52 36 52 C46 52 56 58 56 78 Z"/>',
             '<path d="M44 78 C44 56 54 49 66 49 C78 49 88 56 88 78 Z"/>'], [])


def check():
    return ([], [('M26 52 L43 68 L74 33', 13)])


def speaker():
    body = 'M18 40 L34 40 L54 22 L54 78 L34 60 L18 60 Z'
    return ([f'<path d="{body}"/>'], [('M64 38 Q72 50 64 62', 7), ('M72 28 Q86 50 72 72', 7)])


def note():
    return (['<ellipse cx="34" cy="72" rx="13" ry="10"/>', '<ellipse cx="70" cy="64" rx="13" ry="10"/>',
             '<path d="M42 72 L42 26 L82 18 L82 64 L76 64 L76 30 L48 36 L48 72 Z"/>'], [])


def chart():
    """Three bars of a bar chart on a base line: the statistics."""
    return (['<rect x="18" y="50" width="16" height="28" rx="2"/>',
             '<rect x="42" y="24" width="16" height="54" rx="2"/>',
             '<rect x="66" y="38" width="16" height="40" rx="2"/>',
             '<rect x="12" y="80" width="76" height="7" rx="3"/>'], [])


def globe():
    """A globe with its meridian and two parallels: the language choice."""
    ring = 'M82 50 A32 32 0 1 0 18 50 A32 32 0 1 0 82 50 Z M74 50 A24 24 0 1 1 26 50 A24 24 0 1 1 74 50 Z'
    return ([f'<path d="{ring}" fill-rule="evenodd"/>'],
            [('M50 18 C34 34 34 66 50 82 C66 66 66 34 50 18', 6), ('M22 38 L78 38', 6),
             ('M22 62 L78 62', 6)])
