"""Laundry lines, the shield pack, weather particles and burst fragments."""
from kit import OUTLINE, Svg, circle, ellipse, fmt, group, path, polar, rect, stroke
from shapes import blossom, maple_leaf, snowflake
from stalks import BODY_RIGHT

LAUNDRY_WIDTH = 480
LAUNDRY_HEIGHT = 100
# The rope's top edge sits this far below the picture's top: a fox stands with its feet a fifth
# of its height below the line's top edge, which puts them on the rope.
ROPE_Y = 12
ROPE_SAG = 4
STALK_RIGHT = BODY_RIGHT  # the stalk bodies cover x 0..38 and 442..480

SHIELDPACK_SIZE = (50, 50)
FLOWER_SIZE = 64
SNOW_SIZE = 40
LEAF_SIZE = 48
FRAGMENT_SIZE = 24


def rope_y(x):
    """Height of the rope's centre line at x (a shallow sag between the stalks)."""
    t = (x - STALK_RIGHT) / (LAUNDRY_WIDTH - 2 * STALK_RIGHT)
    t = min(max(t, 0.0), 1.0)
    return ROPE_Y + 2 + ROPE_SAG * 4 * t * (1 - t)


# ---------------------------------------------------------------- laundry -------------------

def _peg(x, y, colour):
    return group([
        rect(-2.5, -5, 5, 11, f'fill="{colour}" {stroke(1.3)}', r=1.5),
        path('M0 -3V5', f'stroke="{OUTLINE}" stroke-width="0.8" stroke-opacity="0.6"'),
    ], f'translate({fmt(x)} {fmt(y)})')


def _cloth(svg, d, colours, extra=''):
    grad = svg.linear([(0, colours[0]), (0.5, colours[1]), (1, colours[2])], 0, 0, 0.3, 1)
    return path(d, f'fill="{grad}" {stroke(2)}') + extra


def _shirt(svg, x, top, colours, stripe=None):
    w, h = 46, 44
    l, r = x - w / 2, x + w / 2
    d = (f'M{fmt(l + 8)} {fmt(top)} L{fmt(x - 6)} {fmt(top)} Q{fmt(x)} {fmt(top + 6)} '
         f'{fmt(x + 6)} {fmt(top)} L{fmt(r - 8)} {fmt(top)} L{fmt(r)} {fmt(top + 10)} '
         f'L{fmt(r - 5)} {fmt(top + 18)} L{fmt(r - 10)} {fmt(top + 14)} L{fmt(r - 10)} {fmt(top + h)} '
         f'Q{fmt(x)} {fmt(top + h + 3)} {fmt(l + 10)} {fmt(top + h)} L{fmt(l + 10)} {fmt(top + 14)} '
         f'L{fmt(l + 5)} {fmt(top + 18)} L{fmt(l)} {fmt(top + 10)} Z')
    extra = ''
    if stripe:
        extra = (rect(l + 10, top + 22, w - 20, 5, f'fill="{stripe}" fill-opacity="0.9"')
                 + rect(l + 10, top + 31, w - 20, 5, f'fill="{stripe}" fill-opacity="0.9"'))
    gloss = path(f'M{fmt(l + 13)} {fmt(top + 16)} V{fmt(top + h - 6)}',
                 'stroke="#ffffff" stroke-opacity="0.45" stroke-width="3" stroke-linecap="round"')
    return _cloth(svg, d, colours) + extra + gloss + _peg(l + 9, top, '#f4d9a0') + _peg(r - 9, top, '#f4d9a0')


def _trousers(svg, x, top, colours):
    w, h = 34, 52
    l, r = x - w / 2, x + w / 2
    d = (f'M{fmt(l)} {fmt(top)} H{fmt(r)} L{fmt(r + 2)} {fmt(top + h)} H{fmt(x + 3)} '
         f'L{fmt(x)} {fmt(top + 16)} L{fmt(x - 3)} {fmt(top + h)} H{fmt(l - 2)} Z')
    band = rect(l, top, w, 6, f'fill="{colours[2]}" {stroke(1.6)}')
    return (_cloth(svg, d, colours) + band
            + path(f'M{fmt(l + 6)} {fmt(top + 10)} V{fmt(top + h - 5)}',
                   'stroke="#ffffff" stroke-opacity="0.4" stroke-width="3" stroke-linecap="round"')
            + _peg(l + 6, top, '#f4d9a0') + _peg(r - 6, top, '#f4d9a0'))


def _sock(svg, x, top, colours, flip=False):
    s = -1 if flip else 1
    d = (f'M{fmt(x - 6)} {fmt(top)} H{fmt(x + 6)} V{fmt(top + 24)} '
         f'Q{fmt(x + 6 + s * 10)} {fmt(top + 26)} {fmt(x + 6 + s * 10)} {fmt(top + 31)} '
         f'Q{fmt(x + 6 + s * 8)} {fmt(top + 36)} {fmt(x)} {fmt(top + 34)} '
         f'Q{fmt(x - 6)} {fmt(top + 33)} {fmt(x - 6)} {fmt(top + 26)} Z')
    cuff = rect(x - 6, top, 12, 6, f'fill="#ffffff" {stroke(1.4)}')
    return _cloth(svg, d, colours) + cuff + _peg(x, top, '#f4d9a0')


def _towel(svg, x, top, colours, stripe):
    w, h = 40, 40
    l = x - w / 2
    d = f'M{fmt(l)} {fmt(top)} H{fmt(l + w)} V{fmt(top + h)} Q{fmt(x)} {fmt(top + h + 4)} {fmt(l)} {fmt(top + h)} Z'
    stripes = ''.join(rect(l + 1, top + y, w - 2, 3.5, f'fill="{stripe}"') for y in (8, 30))
    fringe = ''.join(path(f'M{fmt(l + 4 + i * 8)} {fmt(top + h + 1)} v4', f'{stroke(1.4)}')
                     for i in range(5))
    return _cloth(svg, d, colours) + stripes + fringe + _peg(l + 7, top, '#f4d9a0') + _peg(l + w - 7, top, '#f4d9a0')


def _scarf(svg, x, top, colours, stripe):
    d = (f'M{fmt(x - 9)} {fmt(top)} H{fmt(x + 9)} L{fmt(x + 7)} {fmt(top + 58)} '
         f'H{fmt(x - 7)} Z')
    stripes = ''.join(rect(x - 8.5, top + y, 17, 4, f'fill="{stripe}"') for y in (14, 30, 46))
    fringe = ''.join(path(f'M{fmt(x - 6 + i * 4)} {fmt(top + 58)} v5', f'{stroke(1.4)}') for i in range(4))
    return _cloth(svg, d, colours) + stripes + fringe + _peg(x, top, '#f4d9a0')


def _mitten(svg, x, top, colours, flip=False):
    s = -1 if flip else 1
    d = (f'M{fmt(x - 7)} {fmt(top)} H{fmt(x + 7)} V{fmt(top + 8)} '
         f'Q{fmt(x + 9)} {fmt(top + 26)} {fmt(x)} {fmt(top + 27)} Q{fmt(x - 9)} {fmt(top + 26)} '
         f'{fmt(x - 8)} {fmt(top + 12)} Z')
    thumb = (f'M{fmt(x + s * 6)} {fmt(top + 12)} Q{fmt(x + s * 14)} {fmt(top + 12)} '
             f'{fmt(x + s * 11)} {fmt(top + 20)} L{fmt(x + s * 5)} {fmt(top + 20)} Z')
    cuff = rect(x - 7, top, 14, 6, f'fill="#fff4e0" {stroke(1.3)}')
    return (_cloth(svg, thumb, colours) + _cloth(svg, d, colours) + cuff + _peg(x, top, '#f4d9a0'))


def _lantern(x, top, svg):
    body = svg.radial([(0, '#ffd36a'), (0.45, '#ee4036'), (1, '#a81c1c')], 0.4, 0.4, 0.65)
    return group([
        path(f'M{fmt(x)} {fmt(top)} V{fmt(top + 8)}', f'{stroke(1.6)}'),
        rect(x - 6, top + 7, 12, 4, f'fill="#ffc61e" {stroke(1.3)}', r=1),
        ellipse(x, top + 22, 13, 12, f'fill="{body}" {stroke(2)}'),
        path(f'M{fmt(x - 5)} {fmt(top + 11)} Q{fmt(x - 9)} {fmt(top + 22)} {fmt(x - 5)} {fmt(top + 33)}'
             f'M{fmt(x + 5)} {fmt(top + 11)} Q{fmt(x + 9)} {fmt(top + 22)} {fmt(x + 5)} {fmt(top + 33)}',
             f'fill="none" stroke="#a81c1c" stroke-width="1.2"'),
        rect(x - 6, top + 32, 12, 4, f'fill="#ffc61e" {stroke(1.3)}', r=1),
        path(f'M{fmt(x)} {fmt(top + 36)} V{fmt(top + 46)}', 'stroke="#ffc61e" stroke-width="2.4" stroke-linecap="round"'),
        ellipse(x - 4, top + 18, 2.5, 4, 'fill="#ffffff" fill-opacity="0.5"'),
    ])


def _rope(svg):
    """The line from stalk to stalk, lashed round both stalks."""
    pts = [(x, rope_y(x)) for x in range(STALK_RIGHT - 4, LAUNDRY_WIDTH - STALK_RIGHT + 5, 8)]
    d = 'M' + ' L'.join(f'{fmt(x)} {fmt(y)}' for x, y in pts)
    twist = ''.join(f'M{fmt(x - 1.5)} {fmt(rope_y(x) - 1.6)} l3 3.2'
                    for x in range(STALK_RIGHT + 2, LAUNDRY_WIDTH - STALK_RIGHT, 6))
    out = [path(d, f'fill="none" {stroke(4.6)}'),
           path(d, 'fill="none" stroke="#e9c98a" stroke-width="2.4" stroke-linecap="round"'),
           path(twist, 'stroke="#a07a3c" stroke-width="1" stroke-linecap="round"')]
    # lashings: a few turns of rope round each stalk
    for left in (True, False):
        parts = []
        for i in range(3):
            y = ROPE_Y - 3 + i * 4.2
            turn = (f'M0 {fmt(y + 3)} Q{fmt(STALK_RIGHT / 2)} {fmt(y - 2)} {fmt(STALK_RIGHT + 1)} '
                    f'{fmt(y + 1.5)}')
            parts.append(path(turn, f'fill="none" {stroke(4)}'))
            parts.append(path(turn, 'fill="none" stroke="#e9c98a" stroke-width="2" stroke-linecap="round"'))
        parts.append(circle(STALK_RIGHT - 2, ROPE_Y + 3, 3.2, f'fill="#e9c98a" {stroke(1.6)}'))
        t = None if left else f'translate({LAUNDRY_WIDTH} 0) scale(-1 1)'
        out.append(group(parts, t))
    return out


LAUNDRY_SETS = {
    # picture name: list of (kind, x, args)
    'laundry0.png': [
        ('shirt', 92, (('#f4ffd8', '#9fdc5a', '#4e9a24'), '#ffffff')),
        ('sock', 140, (('#fff59a', '#ffd21e', '#c98a00'),)),
        ('sock', 158, (('#fff59a', '#ffd21e', '#c98a00'), True)),
        ('trousers', 205, (('#bfe6ff', '#4aa3e6', '#1f5fa8'),)),
        ('towel', 262, (('#ffffff', '#f4f4ea', '#c9c9b0'), '#5cbf2a')),
        ('shirt', 325, (('#fff0d8', '#ff9b50', '#c9561a'), None)),
        ('sock', 375, (('#e0f6ff', '#7cc8f0', '#2f7ab8'),)),
    ],
    'laundry1.png': [
        ('lantern', 70, ()),
        ('shirt', 125, (('#ffe6f0', '#ff8fbf', '#c9487e'), '#ffffff')),
        ('towel', 186, (('#fff7e0', '#ffe7a8', '#d9b060'), '#f47aab')),
        ('trousers', 240, (('#ffd8e6', '#f47aab', '#b33a6e'),)),
        ('sock', 287, (('#ffffff', '#ffd8e6', '#e08ab0'),)),
        ('sock', 305, (('#ffffff', '#ffd8e6', '#e08ab0'), True)),
        ('shirt', 358, (('#fff6d8', '#ffd36a', '#d99a1a'), '#ee4036')),
        ('lantern', 412, ()),
    ],
    'laundry3.png': [
        ('scarf', 78, (('#ffe0b0', '#e8842c', '#a04c10'), '#fff4e0')),
        ('mitten', 112, (('#ffd9a0', '#d9792c', '#8a4316'),)),
        ('mitten', 132, (('#ffd9a0', '#d9792c', '#8a4316'), True)),
        ('shirt', 182, (('#f7e2c8', '#b8804a', '#6f3d17'), '#fff4e0')),
        ('trousers', 240, (('#e0d0b8', '#8a6a48', '#4a3420'),)),
        ('towel', 295, (('#fff4e0', '#ffe2b8', '#d9a060'), '#d9792c')),
        ('scarf', 342, (('#fff4e0', '#f2d6b0', '#b88a50'), '#d9792c')),
        ('shirt', 392, (('#ffe0b0', '#ffb347', '#c9701a'), None)),
    ],
    'laundry2.png': [
        ('shirt', 95, (('#ffd8c8', '#ef4b23', '#9e1a10'), '#ffffff')),
        ('towel', 155, (('#fffaf0', '#fff0d8', '#d9c0a0'), '#d9352a')),
        ('trousers', 210, (('#ffe0a0', '#f0a22c', '#a8600a'),)),
        ('sock', 256, (('#ffd8c8', '#ef4b23', '#9e1a10'),)),
        ('sock', 274, (('#ffd8c8', '#ef4b23', '#9e1a10'), True)),
        ('shirt', 330, (('#fff6e0', '#ffe2a8', '#d9a040'), '#d9352a')),
        ('towel', 390, (('#ffd8c8', '#f07a5a', '#a8301a'), '#fff0d8')),
    ],
}


def laundry(name):
    svg = Svg(LAUNDRY_WIDTH, LAUNDRY_HEIGHT)
    items = []
    for kind, x, args in LAUNDRY_SETS[name]:
        top = rope_y(x) - 1
        if kind == 'shirt':
            items.append(_shirt(svg, x, top, *args))
        elif kind == 'trousers':
            items.append(_trousers(svg, x, top, *args))
        elif kind == 'sock':
            items.append(_sock(svg, x, top, *args))
        elif kind == 'towel':
            items.append(_towel(svg, x, top, *args))
        elif kind == 'scarf':
            items.append(_scarf(svg, x, top, *args))
        elif kind == 'mitten':
            items.append(_mitten(svg, x, top, *args))
        elif kind == 'lantern':
            items.append(_lantern(x, top, svg))
    svg.add(*_rope(svg), group(items))
    return svg.text()


# ---------------------------------------------------------------- shield pack ---------------

def shieldpack():
    w, h = SHIELDPACK_SIZE
    svg = Svg(w, h)
    cx, cy, r = w / 2, h / 2, w / 2 - 2
    bubble = svg.radial([(0, '#ffffff', 0.15), (0.7, '#9ee0ff', 0.35), (0.92, '#35a4ee', 0.75),
                         (1, '#1a5fb4', 0.9)], 0.5, 0.5, 0.5)
    shield_grad = svg.linear([(0, '#9ee0ff'), (0.5, '#35a4ee'), (1, '#1a5fb4')], 0, 0, 0, 1)
    rim = svg.linear([(0, '#fff49a'), (0.5, '#ffc61e'), (1, '#cf8300')], 0, 0, 0, 1)
    sw, sh = 26, 30
    top = cy - sh / 2 + 1
    shield = (f'M{fmt(cx)} {fmt(top)} Q{fmt(cx + sw * 0.3)} {fmt(top + 4)} {fmt(cx + sw / 2)} {fmt(top + 3)} '
              f'Q{fmt(cx + sw / 2 + 1)} {fmt(top + sh * 0.6)} {fmt(cx)} {fmt(top + sh)} '
              f'Q{fmt(cx - sw / 2 - 1)} {fmt(top + sh * 0.6)} {fmt(cx - sw / 2)} {fmt(top + 3)} '
              f'Q{fmt(cx - sw * 0.3)} {fmt(top + 4)} {fmt(cx)} {fmt(top)} Z')
    inner = (f'M{fmt(cx)} {fmt(top + 5)} Q{fmt(cx + sw * 0.2)} {fmt(top + 7.5)} {fmt(cx + sw / 2 - 4)} {fmt(top + 7)} '
             f'Q{fmt(cx + sw / 2 - 4)} {fmt(top + sh * 0.58)} {fmt(cx)} {fmt(top + sh - 5)} '
             f'Q{fmt(cx - sw / 2 + 4)} {fmt(top + sh * 0.58)} {fmt(cx - sw / 2 + 4)} {fmt(top + 7)} '
             f'Q{fmt(cx - sw * 0.2)} {fmt(top + 7.5)} {fmt(cx)} {fmt(top + 5)} Z')
    # a paw print on the shield: the panda's own crest
    paw = ''.join([
        ellipse(cx, top + 18, 4.6, 4, 'fill="#ffffff"'),
        circle(cx - 5, top + 12.5, 1.9, 'fill="#ffffff"'),
        circle(cx - 1.8, top + 10.5, 1.9, 'fill="#ffffff"'),
        circle(cx + 1.8, top + 10.5, 1.9, 'fill="#ffffff"'),
        circle(cx + 5, top + 12.5, 1.9, 'fill="#ffffff"'),
    ])
    svg.add(
        circle(cx, cy, r, f'fill="{bubble}" {stroke(2.2, "#1a4f8a")}'),
        path(shield, f'fill="{rim}" {stroke(2)}'),
        path(inner, f'fill="{shield_grad}" {stroke(1.2)}'),
        f'<g opacity="0.95">{paw}</g>',
        path(f'M{fmt(cx - r * 0.62)} {fmt(cy - r * 0.35)} A{fmt(r * 0.72)} {fmt(r * 0.72)} 0 0 1 '
             f'{fmt(cx - r * 0.05)} {fmt(cy - r * 0.74)}',
             'fill="none" stroke="#ffffff" stroke-width="3.4" stroke-linecap="round" stroke-opacity="0.85"'),
        circle(cx + r * 0.55, cy + r * 0.5, 2, 'fill="#ffffff" fill-opacity="0.7"'),
    )
    return svg.text()


# ---------------------------------------------------------------- weather -------------------

def flower():
    svg = Svg(FLOWER_SIZE, FLOWER_SIZE)
    c = FLOWER_SIZE / 2
    svg.add(blossom(svg, c, c, c - 4, 0, outline=2.6))
    return svg.text()


def snow():
    svg = Svg(SNOW_SIZE, SNOW_SIZE)
    c = SNOW_SIZE / 2
    svg.add(snowflake(svg, c, c, c - 1))
    return svg.text()


def leaf(variant):
    svg = Svg(LEAF_SIZE, LEAF_SIZE)
    c = LEAF_SIZE / 2
    colours = ('#ffb36b', '#ef4b23', '#9e1a10') if variant == 0 else ('#fff08a', '#f5a623', '#b05a10')
    svg.add(maple_leaf(svg, c, c - 2, c - 5, 0 if variant == 0 else 15, colours, outline=1.8))
    return svg.text()


# ---------------------------------------------------------------- fragments -----------------

def _frag_svg():
    return Svg(FRAGMENT_SIZE, FRAGMENT_SIZE)


def _feather(colours, angle):
    def draw(svg):
        grad = svg.linear([(0, colours[0]), (0.6, colours[1]), (1, colours[2])], 0, 0, 1, 0)
        d = 'M2 12 Q8 4 20 5 Q22 9 18 12 Q22 15 20 19 Q8 20 2 12 Z'
        return group([
            path(d, f'fill="{grad}" {stroke(1.5)}'),
            path('M3 12 Q12 11 21 12', f'fill="none" stroke="{colours[2]}" stroke-width="1" stroke-linecap="round"'),
            path('M9 8 Q13 7 16 7.5', 'fill="none" stroke="#ffffff" stroke-opacity="0.7" stroke-width="1.2" stroke-linecap="round"'),
        ], f'rotate({angle} 12 12)')
    return draw


def _puff(colours):
    def draw(svg):
        grad = svg.radial([(0, '#ffffff'), (0.55, colours[0]), (1, colours[1])], 0.4, 0.35, 0.65)
        blobs = ''.join(circle(x, y, r, '') for x, y, r in ((9, 13, 6), (15, 11, 6.5), (12, 16, 5.5)))
        return group([f'<g fill="{grad}" {stroke(1.5)}>{blobs}</g>', f'<g fill="{grad}">{blobs}</g>',
                      path('M12 17 Q11 20 8 22', f'fill="none" {stroke(1.4)}'),
                      circle(13, 9, 1.8, 'fill="#ffffff" fill-opacity="0.8"')])
    return draw


def _tuft(colours):
    def draw(svg):
        grad = svg.linear([(0, colours[0]), (0.5, colours[1]), (1, colours[2])], 0, 0, 0, 1)
        d = 'M4 20 Q6 10 9 3 Q11 10 12 8 Q14 4 16 2 Q16 10 18 9 Q20 8 21 6 Q20 15 17 20 Q10 22 4 20 Z'
        return group([path(d, f'fill="{grad}" {stroke(1.5)}'),
                      path('M9 8 Q9 14 10 18', 'fill="none" stroke="#ffffff" stroke-opacity="0.5" stroke-width="1.2" stroke-linecap="round"')])
    return draw


def _acorn(svg):
    nut = svg.radial([(0, '#ffd08a'), (0.6, '#c9782c'), (1, '#7a3f10')], 0.4, 0.4, 0.6)
    cap = svg.linear([(0, '#b07a48'), (1, '#5e3a18')], 0, 0, 0, 1)
    return group([
        ellipse(12, 14.5, 6.5, 7.5, f'fill="{nut}" {stroke(1.5)}'),
        path('M4.5 10 Q12 3 19.5 10 Q12 12.5 4.5 10 Z', f'fill="{cap}" {stroke(1.5)}'),
        path('M12 5.5 L13.5 2', f'{stroke(1.8)}'),
        ellipse(9.5, 15, 1.6, 3, 'fill="#ffffff" fill-opacity="0.55"'),
    ])


def _banana(svg):
    grad = svg.linear([(0, '#fff49a'), (0.6, '#ffd21e'), (1, '#cf8a00')], 0, 0, 0, 1)
    return group([
        path('M3 8 Q12 20 21 9 Q20 15 12 18 Q5 17 3 8 Z', f'fill="{grad}" {stroke(1.5)}'),
        path('M2.5 8 l-1 -2', f'{stroke(2)}'),
        path('M6 12 Q12 16 18 12', 'fill="none" stroke="#ffffff" stroke-opacity="0.6" stroke-width="1.2" stroke-linecap="round"'),
    ])


def _shell(colours):
    def draw(svg):
        grad = svg.radial([(0, colours[0]), (0.6, colours[1]), (1, colours[2])], 0.4, 0.35, 0.65)
        pts = [polar(12, 12, 9, i * 60 + 30) for i in range(6)]
        d = 'M' + ' L'.join(f'{fmt(x)} {fmt(y)}' for x, y in pts) + 'Z'
        inner = [polar(12, 12, 4.5, i * 60 + 30) for i in range(6)]
        di = 'M' + ' L'.join(f'{fmt(x)} {fmt(y)}' for x, y in inner) + 'Z'
        return group([path(d, f'fill="{grad}" {stroke(1.6)}'),
                      path(di, f'fill="none" stroke="{colours[2]}" stroke-width="1.1" stroke-linejoin="round"'),
                      circle(9, 8.5, 1.6, 'fill="#ffffff" fill-opacity="0.6"')])
    return draw


def _eggshell(variant):
    def draw(svg):
        grad = svg.linear([(0, '#ffffff'), (0.6, '#fff4dc'), (1, '#e0c89a')], 0, 0, 0, 1)
        if variant == 1:
            d = 'M3 9 L7 13 L10 8 L14 13 L17 8 L21 11 Q20 20 12 21 Q4 20 3 9 Z'
        else:
            d = 'M4 14 Q5 4 12 3 Q19 4 20 12 L16 9 L13 14 L9 9 Z'
        spots = circle(9, 16 if variant == 1 else 8, 1.3, 'fill="#d9b070"') + circle(15, 17 if variant == 1 else 6, 1, 'fill="#d9b070"')
        return group([path(d, f'fill="{grad}" {stroke(1.5)}'), spots])
    return draw


def _melon_chunk(svg):
    flesh = svg.linear([(0, '#ff9a8a'), (0.6, '#ee4036'), (1, '#c01a1a')], 0, 0, 0, 1)
    seeds = ''.join(ellipse(x, y, 1, 1.6, f'fill="{OUTLINE}" transform="rotate(20 {x} {y})"')
                    for x, y in ((9, 9), (14, 8), (12, 13)))
    return group([
        path('M3 5 L21 5 L12 21 Z', f'fill="{flesh}" {stroke(1.5)}'),
        path('M2.5 3 L21.5 3 L21 6.5 L3 6.5 Z', f'fill="#5cbf2a" {stroke(1.5)}'),
        path('M3 6.5 L21 6.5', 'stroke="#e8ffd0" stroke-width="1.3"'),
        seeds,
    ])


def _melon_drop(svg):
    grad = svg.radial([(0, '#ffc0b0'), (0.5, '#ee4036'), (1, '#a81c1c')], 0.4, 0.55, 0.6)
    return group([
        path('M12 2 Q19 12 18 16 Q16 22 12 22 Q8 22 6 16 Q5 12 12 2 Z', f'fill="{grad}" {stroke(1.5)}'),
        ellipse(10, 15, 1.6, 3, 'fill="#ffffff" fill-opacity="0.6"'),
        ellipse(14, 16, 1, 1.5, f'fill="{OUTLINE}"'),
    ])


def _stone(svg):
    grad = svg.radial([(0, '#f0f0f0'), (0.6, '#a8a8a0'), (1, '#66665e')], 0.35, 0.3, 0.7)
    return group([
        path('M4 10 L9 4 L17 5 L21 12 L16 20 L7 19 Z', f'fill="{grad}" {stroke(1.5)}'),
        path('M9 7 L14 7.5', 'stroke="#ffffff" stroke-opacity="0.7" stroke-width="1.3" stroke-linecap="round"'),
        path('M12 12 L16 15', 'stroke="#66665e" stroke-width="1" stroke-linecap="round"'),
    ])


def _splinter(svg):
    grad = svg.linear([(0, '#d4f58a'), (0.5, '#7cc63c'), (1, '#3a7a18')], 0, 0, 1, 0)
    return group([
        path('M3 17 L17 3 L21 5 L7 21 Z', f'fill="{grad}" {stroke(1.5)}'),
        path('M6 16 L16 6', 'stroke="#ffffff" stroke-opacity="0.5" stroke-width="1.2" stroke-linecap="round"'),
    ])


def _spark(svg):
    glow = svg.radial([(0, '#ffffff', 1), (0.4, '#9ee0ff', 0.8), (1, '#35a4ee', 0)])
    pts = []
    for i in range(8):
        pts.append(polar(12, 12, 10.5 if i % 2 == 0 else 3.6, i * 45 - 90))
    d = 'M' + ' L'.join(f'{fmt(x)} {fmt(y)}' for x, y in pts) + 'Z'
    return group([circle(12, 12, 11, f'fill="{glow}"'),
                  path(d, f'fill="#e8f8ff" stroke="#1a8fe0" stroke-width="1.3" stroke-linejoin="round"'),
                  circle(12, 12, 2.5, 'fill="#ffffff"')])


FRAGMENTS = {
    'pts_bird1.png': _feather(('#e8f8ff', '#7cc8f0', '#2f7ab8'), -20),
    'pts_bird3.png': _feather(('#ffffff', '#bfe6ff', '#4aa3e6'), 25),
    'pts_bird4.png': _puff(('#e0f4ff', '#4aa3e6')),
    'pts_fox1.png': _tuft(('#ffd08a', '#e8842c', '#a04c10')),
    'pts_fox2.png': _acorn,
    'pts_monkey1.png': _tuft(('#d9a070', '#9c5a2a', '#5e2f10')),
    'pts_monkey2.png': _banana,
    'pts_tortoise1.png': _shell(('#c8f07a', '#5aa82a', '#2f6a14')),
    'pts_tortoise2.png': _shell(('#f0d890', '#b8924a', '#6f5020')),
    'pts_egg1.png': _eggshell(1),
    'pts_egg2.png': _eggshell(2),
    'pts_bullet1.png': _melon_chunk,
    'pts_bullet2.png': _melon_drop,
    'pts_wall1.png': _stone,
    'pts_wall2.png': _splinter,
    'pts_shield.png': _spark,
}


def frames():
    out = {}
    for name in ('laundry0.png', 'laundry1.png', 'laundry2.png', 'laundry3.png'):
        out[name] = laundry(name)
    out['shieldpack.png'] = shieldpack()
    out['flower.png'] = flower()
    out['snow.png'] = snow()
    out['leaf0.png'] = leaf(0)
    out['leaf1.png'] = leaf(1)
    for name, draw in FRAGMENTS.items():
        svg = _frag_svg()
        svg.add(draw(svg))
        out[name] = svg.text()
    return out
