"""The four season backdrops and the ground a run starts on.

A backdrop starts with its bottom at the screen bottom and drifts down at 4 units a second
until its top edge meets the top of the screen, so it must be taller than the tallest screen
the game fits (480 wide: 854 on 16:9, about 1040 on 19.5:9). At 1152 it still drifts on a
tall phone; the top part is open sky, the bottom part the hills and woods the climb starts
from. Far layers are pale and hazy and outlined in their own darker tint, so the stalks and
everything on them stand out.
"""
import math
import random

from kit import OUTLINE, Svg, circle, ellipse, fmt, group, mix, path, rect, smooth_open, stroke
from shapes import blossom, bamboo_leaf, maple_leaf
from stalks import BODY_RIGHT

BACKDROP_WIDTH = 480
BACKDROP_HEIGHT = 1152
FOREGROUND_HEIGHT = 170


def _ridge(rng, base, amplitude, waves=3, step=16, x0=-24, x1=BACKDROP_WIDTH + 24):
    phases = [rng.uniform(0, math.tau) for _ in range(waves)]
    freqs = [rng.uniform(0.6, 1.4) * (i + 1) for i in range(waves)]
    pts = []
    x = x0
    while x <= x1:
        y = base
        for i in range(waves):
            y -= amplitude / (i + 1) * math.sin(x / BACKDROP_WIDTH * math.tau * freqs[i] * 0.5 + phases[i])
        pts.append((x, y))
        x += step
    return pts


def _height_at(points, x):
    for (xa, ya), (xb, yb) in zip(points, points[1:]):
        if xa <= x <= xb:
            t = (x - xa) / (xb - xa)
            return ya + (yb - ya) * t
    return points[-1][1]


def _fill_below(points, bottom):
    d = smooth_open(points)
    return d + f'L{fmt(points[-1][0])} {fmt(bottom)}L{fmt(points[0][0])} {fmt(bottom)}Z'


def _layer(svg, points, bottom, top_colour, bottom_colour, line, width=1.6):
    grad = svg.linear([(0, top_colour), (1, bottom_colour)], 0, 0, 0, 1)
    return path(_fill_below(points, bottom), f'fill="{grad}" stroke="{line}" stroke-width="{fmt(width)}" '
                                              'stroke-linejoin="round"')


def _cloud(svg, x, y, s, fill, shade, line):
    bumps = [(-34, 6, 18), (-14, -6, 22), (10, -12, 26), (34, -2, 20), (50, 8, 14)]
    shapes = ''.join(circle(x + bx * s, y + by * s, r * s, '') for bx, by, r in bumps)
    base = rect(x - 44 * s, y + 4 * s, 104 * s, 18 * s, '', r=9 * s)
    grad = svg.linear([(0, '#ffffff'), (0.6, fill), (1, shade)], 0, 0, 0, 1)
    return (f'<g fill="{grad}" stroke="{line}" stroke-width="{fmt(3.2 * s)}">{shapes}{base}</g>'
            f'<g fill="{grad}">{shapes}{base}</g>'
            + ellipse(x - 10 * s, y - 10 * s, 12 * s, 6 * s, 'fill="#ffffff" fill-opacity="0.7"'))


def _sun(svg, x, y, r, core, glow):
    halo = svg.radial([(0, glow, 0.75), (0.45, glow, 0.3), (1, glow, 0)])
    body = svg.radial([(0, '#ffffff'), (0.55, core), (1, mix(core, glow, 0.5))], 0.4, 0.4, 0.6)
    return circle(x, y, r * 3.2, f'fill="{halo}"') + circle(x, y, r, f'fill="{body}"')


def _mountains(svg, rng, base, peaks, top_colour, bottom_colour, line, snow=None):
    """A range of soft triangular peaks standing on base."""
    out = []
    for px, height, half in peaks:
        left = (px - half, base + 20)
        right = (px + half, base + 20)
        tip = (px, base - height)
        shoulder_l = (px - half * 0.45, base - height * 0.55 + rng.uniform(-8, 8))
        shoulder_r = (px + half * 0.5, base - height * 0.5 + rng.uniform(-8, 8))
        d = (f'M{fmt(left[0])} {fmt(left[1])} Q{fmt(shoulder_l[0] - 10)} {fmt(shoulder_l[1] + 10)} '
             f'{fmt(shoulder_l[0])} {fmt(shoulder_l[1])} Q{fmt(tip[0] - 14)} {fmt(tip[1] + 4)} '
             f'{fmt(tip[0])} {fmt(tip[1])} Q{fmt(tip[0] + 14)} {fmt(tip[1] + 4)} '
             f'{fmt(shoulder_r[0])} {fmt(shoulder_r[1])} Q{fmt(shoulder_r[0] + 10)} {fmt(shoulder_r[1] + 10)} '
             f'{fmt(right[0])} {fmt(right[1])} Z')
        grad = svg.linear([(0, top_colour), (1, bottom_colour)], 0, 0, 0, 1)
        out.append(path(d, f'fill="{grad}" stroke="{line}" stroke-width="1.8" stroke-linejoin="round"'))
        # shaded flank
        flank = (f'M{fmt(tip[0])} {fmt(tip[1])} Q{fmt(tip[0] + 14)} {fmt(tip[1] + 4)} '
                 f'{fmt(shoulder_r[0])} {fmt(shoulder_r[1])} Q{fmt(shoulder_r[0] + 10)} {fmt(shoulder_r[1] + 10)} '
                 f'{fmt(right[0])} {fmt(right[1])} L{fmt(px + half * 0.1)} {fmt(base + 20)} '
                 f'Q{fmt(px + 6)} {fmt(base - height * 0.4)} {fmt(tip[0])} {fmt(tip[1])} Z')
        out.append(path(flank, f'fill="{line}" fill-opacity="0.16"'))
        if snow:
            cap_y = tip[1] + height * 0.3
            cap = (f'M{fmt(tip[0])} {fmt(tip[1])} Q{fmt(tip[0] + 14)} {fmt(tip[1] + 4)} '
                   f'{fmt(px + half * 0.3)} {fmt(cap_y)} L{fmt(px + half * 0.15)} {fmt(cap_y - 6)} '
                   f'L{fmt(px + 2)} {fmt(cap_y + 4)} L{fmt(px - half * 0.12)} {fmt(cap_y - 6)} '
                   f'L{fmt(px - half * 0.3)} {fmt(cap_y + 2)} Q{fmt(tip[0] - 14)} {fmt(tip[1] + 4)} '
                   f'{fmt(tip[0])} {fmt(tip[1])} Z')
            out.append(path(cap, f'fill="{snow}" stroke="{line}" stroke-width="1.4" stroke-linejoin="round"'))
    return ''.join(out)


def _round_tree(svg, x, y, s, canopy, trunk, line, blossoms=None, snow=None):
    """A round-crowned tree standing at (x, y)."""
    light, mid, dark = canopy
    grad = svg.radial([(0, light), (0.6, mid), (1, dark)], 0.4, 0.3, 0.7)
    lw = fmt(max(1.2, 2.2 * s))
    crown = [(0, -34, 17), (-13, -26, 12), (13, -27, 13), (-6, -42, 11), (8, -41, 11)]
    blobs = ''.join(circle(x + cx * s, y + cy * s, r * s, '') for cx, cy, r in crown)
    out = [path(f'M{fmt(x - 3 * s)} {fmt(y)} L{fmt(x - 2 * s)} {fmt(y - 20 * s)} L{fmt(x + 2 * s)} '
                f'{fmt(y - 20 * s)} L{fmt(x + 3 * s)} {fmt(y)} Z', f'fill="{trunk}" stroke="{line}" '
                f'stroke-width="{lw}" stroke-linejoin="round"'),
           f'<g fill="{grad}" stroke="{line}" stroke-width="{lw}">{blobs}</g><g fill="{grad}">{blobs}</g>',
           circle(x - 5 * s, y - 40 * s, 4 * s, 'fill="#ffffff" fill-opacity="0.35"')]
    if blossoms:
        for cx, cy in ((-8, -30), (6, -36), (10, -24), (-2, -44), (-14, -22), (2, -28)):
            out.append(circle(x + cx * s, y + cy * s, 2.2 * s, f'fill="{blossoms}"'))
    if snow:
        cap = (f'M{fmt(x - 17 * s)} {fmt(y - 40 * s)} Q{fmt(x - 6 * s)} {fmt(y - 56 * s)} '
               f'{fmt(x + 8 * s)} {fmt(y - 52 * s)} Q{fmt(x + 18 * s)} {fmt(y - 46 * s)} '
               f'{fmt(x + 16 * s)} {fmt(y - 38 * s)} Q{fmt(x + 8 * s)} {fmt(y - 44 * s)} '
               f'{fmt(x)} {fmt(y - 43 * s)} Q{fmt(x - 10 * s)} {fmt(y - 38 * s)} {fmt(x - 17 * s)} {fmt(y - 40 * s)} Z')
        out.append(path(cap, f'fill="{snow}" stroke="{line}" stroke-width="{fmt(max(1, 1.4 * s))}" '
                             'stroke-linejoin="round"'))
    return ''.join(out)


def _pine(svg, x, y, s, colours, line, snow=None):
    light, mid, dark = colours
    grad = svg.linear([(0, light), (0.5, mid), (1, dark)], 0, 0, 1, 0)
    out = [rect(x - 2.5 * s, y - 10 * s, 5 * s, 10 * s, f'fill="#6f3d17" stroke="{line}" stroke-width="{fmt(1.4 * s)}"')]
    for i, (w, top) in enumerate(((20, 30), (16, 46), (11, 60))):
        base = y - 8 * s - i * 16 * s
        d = (f'M{fmt(x - w * s)} {fmt(base)} L{fmt(x)} {fmt(y - top * s - 8 * s)} L{fmt(x + w * s)} {fmt(base)} '
             f'Q{fmt(x)} {fmt(base + 5 * s)} {fmt(x - w * s)} {fmt(base)} Z')
        out.append(path(d, f'fill="{grad}" stroke="{line}" stroke-width="{fmt(1.6 * s)}" stroke-linejoin="round"'))
        if snow:
            sd = (f'M{fmt(x - w * 0.45 * s)} {fmt(y - top * s - 8 * s + w * 0.9 * s)} L{fmt(x)} '
                  f'{fmt(y - top * s - 8 * s)} L{fmt(x + w * 0.45 * s)} {fmt(y - top * s - 8 * s + w * 0.9 * s)} '
                  f'Q{fmt(x)} {fmt(y - top * s - 8 * s + w * 0.6 * s)} {fmt(x - w * 0.45 * s)} '
                  f'{fmt(y - top * s - 8 * s + w * 0.9 * s)} Z')
            out.append(path(sd, f'fill="{snow}"'))
    return ''.join(out)


def _distant_bamboo(svg, rng, x, bottom, height, width, colours, line):
    light, mid, dark = colours
    grad = svg.linear([(0, dark), (0.35, light), (1, mid)], 0, 0, 1, 0)
    top = bottom - height
    out = [rect(x - width / 2, top, width, height + 40, f'fill="{grad}" stroke="{line}" stroke-width="1.2"',
                r=width / 2)]
    y = bottom - rng.uniform(20, 50)
    while y > top + 20:
        out.append(path(f'M{fmt(x - width / 2)} {fmt(y)} H{fmt(x + width / 2)}',
                        f'stroke="{line}" stroke-width="1.3" stroke-opacity="0.8"'))
        y -= rng.uniform(38, 56)
    # a leafy head
    for i in range(5):
        a = -150 + i * 30 + rng.uniform(-8, 8)
        out.append(bamboo_leaf(svg, x, top + 8, 18 + rng.uniform(0, 8), a, (light, mid, dark),
                               outline=1.0))
    return ''.join(out)


def _bamboo_clump(svg, rng, x, bottom, height, width, colours, line):
    """Three or four stalks of a grove with leafy heads."""
    out = []
    count = rng.choice((3, 4))
    for k in range(count):
        sx = x + (k - (count - 1) / 2) * width * 1.5 + rng.uniform(-2, 2)
        out.append(_distant_bamboo(svg, rng, sx, bottom, height * rng.uniform(0.7, 1.05), width,
                                   colours, line))
    return ''.join(out)


def _pagoda(x, y, s, wall, roof, line):
    out = []
    for i in range(3):
        w = (30 - i * 7) * s
        by = y - i * 22 * s
        out.append(rect(x - w * 0.55, by - 14 * s, w * 1.1, 14 * s, f'fill="{wall}" stroke="{line}" stroke-width="{fmt(1.4 * s)}"'))
        out.append(path(f'M{fmt(x - w - 6 * s)} {fmt(by - 12 * s)} Q{fmt(x - w * 0.6)} {fmt(by - 16 * s)} '
                        f'{fmt(x)} {fmt(by - 24 * s)} Q{fmt(x + w * 0.6)} {fmt(by - 16 * s)} '
                        f'{fmt(x + w + 6 * s)} {fmt(by - 12 * s)} Q{fmt(x)} {fmt(by - 16 * s)} '
                        f'{fmt(x - w - 6 * s)} {fmt(by - 12 * s)} Z',
                        f'fill="{roof}" stroke="{line}" stroke-width="{fmt(1.4 * s)}" stroke-linejoin="round"'))
    out.append(path(f'M{fmt(x)} {fmt(y - 66 * s)} V{fmt(y - 80 * s)}', f'stroke="{line}" stroke-width="{fmt(2 * s)}"'))
    return ''.join(out)


# Palettes: sky top, sky horizon, sun core, sun glow, cloud fill, cloud shade, cloud line,
# far mountains (top, bottom, line), snow, mid hills (top, bottom, line),
# near ground (top, bottom, line), tree canopies.
SEASONS = {
    'bamboo': dict(sky=('#6cc3f0', '#c4ecff', '#eafaff'), sun=('#fff6b0', '#fff2a0'),
                   cloud=('#f4fbff', '#cfe8f6', '#9fcbe6'),
                   far=('#b4dcd8', '#d4efe8', '#86b8b0'), snow=None,
                   mid=('#a8dc7a', '#8cc860', '#5f9a40'),
                   near=('#78bc48', '#4e9a30', '#336e1c'),
                   canopy=[('#c8f07a', '#7cc63c', '#4e9424'), ('#b0e466', '#63b531', '#3a7a18')],
                   trunk='#8a6a3a'),
    'peach': dict(sky=('#f6a8c8', '#ffd8e6', '#fff4ec'), sun=('#fff4e0', '#ffd0e0'),
                  cloud=('#fff8fb', '#ffd8e8', '#e8a8c4'),
                  far=('#dcb8e4', '#f0d8f0', '#b08cc0'), snow='#ffffff',
                  mid=('#c8e49a', '#b0d480', '#7ea858'),
                  near=('#a8d470', '#86bc50', '#5a8a34'),
                  canopy=[('#ffe0ec', '#ffa8c8', '#e0689a'), ('#fff0f6', '#ffc2da', '#f08ab4')],
                  trunk='#8a5a4a'),
    'chestnut': dict(sky=('#f0a060', '#ffd8a8', '#fff0dc'), sun=('#fff2c8', '#ffc880'),
                     cloud=('#fff8f0', '#f8e0c8', '#d8a880'),
                     far=('#c8a090', '#e4c8b8', '#9a7060'), snow='#ffffff',
                     mid=('#fbf6f2', '#ece4e0', '#b8a8a0'),
                     near=('#ffffff', '#eee8ea', '#a89aa0'),
                     canopy=[('#ffc57a', '#d9792c', '#8a4316'), ('#e2a565', '#b06c32', '#6f3d17')],
                     trunk='#6f3d17'),
    'phong': dict(sky=('#ffb480', '#ffe0b8', '#fff6e4'), sun=('#fff4d0', '#ffc890'),
                  cloud=('#fffaf2', '#ffe4cc', '#e8b090'),
                  far=('#e4a898', '#f4cfc0', '#b87868'), snow=None,
                  mid=('#f0b870', '#e89a50', '#b8662a'),
                  near=('#e8683a', '#c8402a', '#8c2414'),
                  canopy=[('#ffb36b', '#ef4b23', '#9e1a10'), ('#ffd06b', '#f5a623', '#b05a10'),
                          ('#ff9d7a', '#d9352a', '#8c1414')],
                  trunk='#5e2b0d'),
}


def backdrop(season, seed):
    p = SEASONS[season]
    rng = random.Random(seed)
    W, H = BACKDROP_WIDTH, BACKDROP_HEIGHT
    svg = Svg(W, H)
    sky = svg.linear([(0, p['sky'][0]), (0.55, p['sky'][1]), (0.72, p['sky'][2]), (1, p['sky'][2])], 0, 0, 0, 1)
    svg.add(rect(0, 0, W, H, f'fill="{sky}"'))
    svg.add(_sun(svg, 330, 420, 34, *p['sun']))

    # clouds: large and soft up high, smaller towards the horizon
    for band, (y0, y1, s) in enumerate(((50, 130, 1.1), (170, 260, 0.95), (300, 380, 0.85),
                                          (420, 480, 0.75), (520, 580, 0.65))):
        x = (80 + band * 170 + rng.uniform(-50, 50)) % 420 + 30
        svg.add(_cloud(svg, x, rng.uniform(y0, y1), s * rng.uniform(0.9, 1.1), *p['cloud']))

    far = p['far']
    peaks = [(40, 150, 110), (160, 210, 130), (300, 170, 120), (430, 230, 140), (230, 110, 90)]
    if season == 'peach':
        peaks = [(60, 120, 120), (200, 180, 120), (340, 140, 110), (460, 200, 130)]
    svg.add(_mountains(svg, rng, 880, [(x, h + 80, w * 1.3) for x, h, w in peaks], far[0], far[1], far[2],
                       p['snow']))
    mist = svg.linear([(0, p['sky'][2], 0), (0.6, p['sky'][2], 0.55), (1, p['sky'][2], 0.7)], 0, 0, 0, 1)
    svg.add(rect(0, 700, W, 240, f'fill="{mist}"'))

    mid = p['mid']
    ridge = _ridge(rng, 850, 26, 3)
    svg.add(_layer(svg, ridge, H + 10, mid[0], mid[1], mid[2]))
    # trees along the middle ridge
    xs = list(range(-10, W + 20, 26))
    for i, x in enumerate(xs):
        jitter = rng.uniform(-8, 8)
        tx = x + jitter
        ty = _height_at(ridge, tx) + 6 + rng.uniform(0, 10)
        s = rng.uniform(0.5, 0.7)
        if season == 'bamboo' and i % 3 == 0:
            svg.add(_bamboo_clump(svg, rng, tx, ty + 10, rng.uniform(50, 80), 4.5,
                                  ('#d4f5a0', '#9ad46a', '#6aa844'), '#6aa844'))
        elif season == 'bamboo':
            svg.add(_round_tree(svg, tx, ty, s, rng.choice([('#d8f5a0', '#a8dc70', '#78b44c'),
                                                             ('#c8ee90', '#94cc5c', '#689e3c')]),
                                '#8a7a50', '#6aa844'))
        elif season == 'chestnut':
            if i % 3 == 0:
                svg.add(_pine(svg, tx, ty, s, ('#9fc8a0', '#6a9c78', '#4a7058'), '#7a8a80', p['snow']))
            else:
                svg.add(_round_tree(svg, tx, ty, s, rng.choice(p['canopy']), p['trunk'], '#9a7060',
                                    snow=p['snow']))
        else:
            svg.add(_round_tree(svg, tx, ty, s, rng.choice(p['canopy']), p['trunk'], mid[2],
                                blossoms='#ffffff' if season == 'peach' else None))
    if season == 'phong':
        svg.add(_pagoda(150, _height_at(ridge, 150) + 4, 0.9, '#f4e0c8', '#8c2414', '#6a2414'))
    if season == 'peach':
        svg.add(_pagoda(330, _height_at(ridge, 330) + 4, 0.8, '#fff0e8', '#c9487e', '#8a3a5a'))

    haze = svg.linear([(0, p['sky'][2], 0.0), (1, p['sky'][2], 0.45)], 0, 0, 0, 1)
    svg.add(rect(0, 840, W, 110, f'fill="{haze}"'))

    near = p['near']
    ridge2 = _ridge(rng, 975, 30, 3)
    svg.add(_layer(svg, ridge2, H + 10, near[0], near[1], near[2], 2))
    xs = list(range(-20, W + 30, 34))
    for i, x in enumerate(xs):
        tx = x + rng.uniform(-10, 10)
        ty = _height_at(ridge2, tx) + 10 + rng.uniform(0, 20)
        s = rng.uniform(0.85, 1.15)
        if season == 'bamboo' and i % 2 == 0:
            svg.add(_bamboo_clump(svg, rng, tx, ty + 30, rng.uniform(90, 140), 7,
                                  ('#c6f07a', '#74c23a', '#3f8a20'), '#2f6e15'))
        elif season == 'bamboo':
            svg.add(_round_tree(svg, tx, ty, s, rng.choice(p['canopy']), p['trunk'], near[2]))
        elif season == 'chestnut':
            if i % 3 == 1:
                svg.add(_pine(svg, tx, ty, s, ('#8ab890', '#4f8a60', '#2f5a3c'), '#4a3a30', p['snow']))
            else:
                svg.add(_round_tree(svg, tx, ty, s, rng.choice(p['canopy']), p['trunk'], '#6a4030',
                                    snow=p['snow']))
        else:
            svg.add(_round_tree(svg, tx, ty, s, rng.choice(p['canopy']), p['trunk'], near[2],
                                blossoms='#ffffff' if season == 'peach' else None))
    # a last band of ground with a few details, mostly hidden by the starting ground
    ridge3 = _ridge(rng, 1080, 14, 2)
    if season == 'chestnut':
        svg.add(_layer(svg, ridge3, H + 10, '#ffffff', '#dfe6f2', '#a8a0b0', 2))
        for _ in range(7):
            bx = rng.uniform(20, W - 20)
            by = _height_at(ridge3, bx) + rng.uniform(20, 50)
            svg.add(ellipse(bx, by, rng.uniform(18, 30), rng.uniform(6, 9),
                            'fill="#c8d4ea" fill-opacity="0.6"'))
    else:
        svg.add(_layer(svg, ridge3, H + 10, mix(near[1], near[2], 0.2), mix(near[2], '#000000', 0.1),
                       near[2], 2))
        for k in range(6):
            bx = 20 + k * 88 + rng.uniform(-20, 20)
            by = _height_at(ridge3, bx) + rng.uniform(6, 14)
            light, midc, dark = rng.choice(p['canopy'])
            grad = svg.radial([(0, light), (0.6, midc), (1, dark)], 0.4, 0.3, 0.7)
            blobs = ''.join(circle(bx + dx, by + dy, r, '') for dx, dy, r in
                            ((-14, 0, 12), (0, -6, 15), (14, 0, 11)))
            svg.add(f'<g fill="{grad}" stroke="{near[2]}" stroke-width="2">{blobs}</g>'
                    f'<g fill="{grad}">{blobs}</g>'
                    + ellipse(bx - 4, by - 14, 5, 3, 'fill="#ffffff" fill-opacity="0.4"'))
    if season == 'peach':
        for _ in range(8):
            svg.add(blossom(svg, rng.uniform(10, W - 10), rng.uniform(900, 1130), rng.uniform(3, 5),
                            rng.uniform(0, 72)))
    if season == 'phong':
        for _ in range(12):
            svg.add(maple_leaf(svg, rng.uniform(10, W - 10), rng.uniform(1000, 1140), rng.uniform(4, 6),
                               rng.uniform(0, 360), rng.choice(p['canopy'])))
    return svg.text()


def foreground():
    """The ground the stalks grow from; it slides away under the first frames of a run."""
    W, H = BACKDROP_WIDTH, FOREGROUND_HEIGHT
    svg = Svg(W, H)
    rng = random.Random(7)
    soil = svg.linear([(0, '#b87a40'), (0.45, '#8a5428'), (1, '#5a3214')], 0, 0, 0, 1)
    grass = svg.linear([(0, '#c8f07a'), (0.4, '#7cc63c'), (1, '#3f8a20')], 0, 0, 0, 1)
    # ground top (SVG y): low at the stalks so the panda is not hidden, a knoll in the middle
    top = [(-10, 96), (40, 98), (90, 100), (150, 88), (200, 74), (240, 70), (280, 74),
           (330, 88), (390, 100), (440, 98), (490, 96)]
    svg.add(path(_fill_below(top, H + 5), f'fill="{soil}" {stroke(3)}'))
    # layers in the soil
    for depth, opacity in ((38, 0.25), (58, 0.2)):
        layer = [(x, y + depth + 5 * math.sin(x / 37 + depth)) for x, y in top]
        svg.add(path(smooth_open(layer), f'fill="none" stroke="#4a2610" stroke-opacity="{opacity}" '
                                         'stroke-width="3" stroke-linecap="round"'))
    stone = svg.radial([(0, '#f2ece0'), (0.6, '#b8ac98'), (1, '#7a6a58')], 0.35, 0.3, 0.7)
    for x, y, r in ((70, 150, 7), (150, 134, 5), (228, 156, 8), (300, 128, 4.5), (352, 150, 6),
                    (420, 138, 5), (118, 160, 4), (270, 162, 4)):
        svg.add(ellipse(x, y, r * 1.35, r, f'fill="{stone}" {stroke(1.8)}'))
        svg.add(ellipse(x - r * 0.4, y - r * 0.35, r * 0.45, r * 0.25, 'fill="#ffffff" fill-opacity="0.6"'))
    # grass cap following the ground line, with a wavy lower edge
    cap = [(x, y - 2) for x, y in top]
    under = [(x, y + 20 + 5 * math.sin(x / 19)) for x, y in reversed(top)]
    d = smooth_open(cap) + 'L' + smooth_open(under)[1:] + 'Z'
    svg.add(path(d, f'fill="{grass}" {stroke(3)}'))
    blades = []
    for x in range(-2, W + 3, 6):
        y = _height_at(top, x) - 1
        h = rng.uniform(8, 16)
        lean = rng.uniform(-4, 4)
        blades.append(f'M{fmt(x - 3)} {fmt(y + 2)} Q{fmt(x + lean)} {fmt(y - h * 0.5)} {fmt(x + lean)} '
                      f'{fmt(y - h)} Q{fmt(x + 1)} {fmt(y - h * 0.4)} {fmt(x + 3)} {fmt(y + 2)} Z')
    svg.add(path(''.join(blades), f'fill="#7cc63c" {stroke(1.6)}'))
    svg.add(path(''.join(blades), 'fill="#9ad85a"'))
    svg.add(path(smooth_open([(x, y + 4) for x, y in top[1:-1]]),
                 'fill="none" stroke="#e6ffb0" stroke-width="2.6" stroke-opacity="0.75" stroke-linecap="round"'))
    # stalk bases: each stalk rises out of a grassy tuft, its roots reaching into the soil; the
    # body is as wide as the stalk segments'
    stalk = BODY_RIGHT
    body = svg.linear([(0, '#3a7a18'), (0.25, '#7cc63c'), (0.5, '#d4f58a'), (0.72, '#7cc63c'),
                       (1, '#3a7a18')], -14, 0, stalk, 0, user=True)
    for left in (True, False):
        g = []
        for rx, ry, ex, ey in ((28, 110, 16, 136), (40, 108, 60, 128), (10, 110, 0, 140)):
            d = f'M{rx} {ry} Q{(rx + ex) / 2 + 5} {(ry + ey) / 2 - 4} {ex} {ey}'
            g.append(path(d, f'fill="none" {stroke(6)}'))
            g.append(path(d, 'fill="none" stroke="#c9955a" stroke-width="3" stroke-linecap="round"'))
        g.append(path(f'M-4 0 H{stalk} V108 Q{stalk // 2 - 2} 114 -4 108 Z', f'fill="{body}"'))
        g.append(path(f'M{fmt(stalk - 1.25)} 0 V108', f'stroke="{OUTLINE}" stroke-width="2.5"'))
        g.append(path(f'M-4 56 H{stalk + 2} Q{stalk + 4} 60 {stalk + 2} 64 H-4 Z', f'fill="#4f9424" {stroke(2)}'))
        g.append(rect(11, 0, 6, 104, 'fill="#ffffff" fill-opacity="0.42"'))
        tuft = []
        for k, (x, h, lean) in enumerate(((-2, 16, -3), (6, 22, -5), (14, 18, 2), (22, 24, 4),
                                          (30, 19, 6), (38, 22, 5), (46, 15, 8), (52, 11, 6))):
            y = 112
            tuft.append(f'M{x - 4} {y} Q{x + lean * 0.4} {y - h * 0.6} {x + lean} {y - h} '
                        f'Q{x + 1 + lean * 0.3} {y - h * 0.4} {x + 4} {y} Z')
        g.append(path(''.join(tuft), f'fill="#7cc63c" {stroke(1.8)}'))
        g.append(path(''.join(tuft), 'fill="#9ad85a"'))
        t = None if left else f'translate({W} 0) scale(-1 1)'
        svg.add(group(g, t))
    # bamboo shoots and a flowering bush on the knoll
    for sx, sh, lean in ((186, 34, -6), (206, 24, 4), (296, 30, 6)):
        y = _height_at(top, sx) + 2
        shoot = svg.linear([(0, '#e6f5a0'), (0.5, '#a9c441'), (1, '#5f7d1c')], 0, 0, 1, 0)
        svg.add(path(f'M{sx - 8} {fmt(y)} Q{sx - 6 + lean * 0.3} {fmt(y - sh * 0.6)} {sx + lean} {fmt(y - sh)} '
                     f'Q{sx + 6 + lean * 0.3} {fmt(y - sh * 0.6)} {sx + 8} {fmt(y)} Z', f'fill="{shoot}" {stroke(2)}'))
        for k in range(1, 3):
            yy = y - sh * k / 3
            svg.add(path(f'M{fmt(sx - 7 + k * 2 + lean * k / 3)} {fmt(yy + 2)} Q{fmt(sx + lean * k / 3)} {fmt(yy - 3)} '
                         f'{fmt(sx + 7 - k * 2 + lean * k / 3)} {fmt(yy + 2)}', f'fill="none" {stroke(1.4)}'))
    bush = svg.radial([(0, '#c8f07a'), (0.6, '#63b531'), (1, '#2f6e15')], 0.4, 0.3, 0.7)
    blobs = ''.join(circle(x, y, r, '') for x, y, r in ((232, 64, 16), (252, 58, 18), (272, 66, 14), (246, 70, 14)))
    svg.add(f'<g fill="{bush}" {stroke(2.4)}>{blobs}</g><g fill="{bush}">{blobs}</g>')
    svg.add(ellipse(246, 50, 7, 4, 'fill="#ffffff" fill-opacity="0.45"'))
    for x, y in ((238, 60), (262, 54), (256, 70)):
        svg.add(blossom(svg, x, y, 4.5, 12, petal='#fff4f8', dark='#f08ab4'))
    for x in (120, 150, 340, 370):
        y = _height_at(top, x) - 4
        svg.add(path(f'M{x} {fmt(y + 6)} V{fmt(y - 4)}', f'{stroke(1.6)}'))
        svg.add(blossom(svg, x, y - 6, 5, rng.uniform(0, 72), petal='#fff6a0', dark='#f0b020', centre='#ff9b22'))
    mush_cap = svg.radial([(0, '#ff9a8a'), (0.6, '#ee4036'), (1, '#a81c1c')], 0.4, 0.3, 0.7)
    for x, s in ((316, 1.0), (328, 0.7)):
        y = _height_at(top, x) + 4
        svg.add(rect(x - 3 * s, y - 10 * s, 6 * s, 10 * s, f'fill="#fff4e0" {stroke(1.5)}', r=2 * s))
        svg.add(path(f'M{fmt(x - 9 * s)} {fmt(y - 9 * s)} Q{fmt(x)} {fmt(y - 24 * s)} {fmt(x + 9 * s)} '
                     f'{fmt(y - 9 * s)} Z', f'fill="{mush_cap}" {stroke(1.6)}'))
        svg.add(circle(x - 3 * s, y - 14 * s, 1.6 * s, 'fill="#ffffff"'))
        svg.add(circle(x + 3 * s, y - 12 * s, 1.2 * s, 'fill="#ffffff"'))
    return svg.text()


def images():
    return {
        'background.png': backdrop('bamboo', 11),
        'background1.png': backdrop('peach', 12),
        'background2.png': backdrop('chestnut', 13),
        'background3.png': backdrop('phong', 14),
        'foreground.png': foreground(),
    }
