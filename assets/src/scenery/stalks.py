"""The stalk segments and the knots that scroll over them.

A segment is 200 tall and the stalk stacks them 195 apart, so a segment's top 5 rows lie over
the bottom 5 rows of the one above. Everything in a segment is therefore drawn with a vertical
period of 195 (each motif three times, at -195, 0 and +195) and both ends match exactly.

The stalk's round body shows from the screen edge to x = 38, about where every climber's hands
are drawn on; a knot (40 wide) is a ring that bulges past it. The panda hangs at x = 72, so a
segment's side shoots stay short and end inside the 64-wide picture.
"""
from kit import OUTLINE, Svg, circle, ellipse, fmt, group, path, rect, stroke
from shapes import blossom, bamboo_leaf, maple_leaf, oval_leaf

SEGMENT_WIDTH = 64
SEGMENT_HEIGHT = 200
PERIOD = 195
BODY_RIGHT = 38
# A side shoot is drawn at full size and then shrunk and turned up about its root, so that on
# the wide stalk it still ends inside the picture.
SPRIG_SCALE = 0.72
SPRIG_TURN = -18
KNOT_WIDTH = 40
KNOT_HEIGHT = 44

# Stalk body colours per season: (light, mid, dark, ring).
BODY = {
    'bamboo': ('#d4f58a', '#7cc63c', '#3a7a18', '#4f9424'),
    'peach': ('#e9f5b8', '#a9cf6a', '#5f8a2c', '#6f9a34'),
    'chestnut': ('#ffd98c', '#d99440', '#8a4a18', '#a5591c'),
    'phong': ('#ffb08a', '#c9573a', '#6e2010', '#8e3018'),
}

LEAF = {
    'bamboo': ('#c8f07a', '#5aa82a', '#2f6a14'),
    'peach': ('#d8f08a', '#7cba3a', '#3a6e18'),
    'chestnut': ('#ffd36a', '#e08a24', '#8a4310'),
    'phong': ('#ffb36b', '#ef4b23', '#9e1a10'),
}


def _body(svg, season):
    light, mid, dark, ring = BODY[season]
    grad = svg.linear([(0, dark), (0.25, mid), (0.5, light), (0.72, mid), (1, dark)],
                      -14, 0, BODY_RIGHT, 0, user=True)
    parts = [
        rect(-4, -2, BODY_RIGHT + 4, SEGMENT_HEIGHT + 4, f'fill="{grad}"'),
        # fibres and the long gloss stripe run the whole height, so they tile by themselves
        rect(11, -2, 6, SEGMENT_HEIGHT + 4, 'fill="#ffffff" fill-opacity="0.42"'),
        rect(19.5, -2, 1.6, SEGMENT_HEIGHT + 4, 'fill="#ffffff" fill-opacity="0.25"'),
        rect(33, -2, 1.3, SEGMENT_HEIGHT + 4, f'fill="{dark}" fill-opacity="0.35"'),
        rect(3.5, -2, 1.3, SEGMENT_HEIGHT + 4, f'fill="{dark}" fill-opacity="0.25"'),
        path(f'M{fmt(BODY_RIGHT - 1.25)} -2V{SEGMENT_HEIGHT + 2}',
             f'stroke="{OUTLINE}" stroke-width="2.5" fill="none"'),
    ]
    return parts


def _node(svg, season, y):
    """The ring between two internodes, centred on y."""
    light, mid, dark, ring = BODY[season]
    shade = svg.linear([(0, dark, 0.0), (1, dark, 0.45)], 0, 0, 0, 1)
    glow = svg.linear([(0, light, 0.6), (1, light, 0.0)], 0, 0, 0, 1)
    band = svg.linear([(0, light), (0.35, ring), (1, dark)], 0, 0, 0, 1)
    r = BODY_RIGHT + 2
    d = (f'M-4 {fmt(y - 4)}H{fmt(r - 3)}Q{fmt(r)} {fmt(y - 4)} {fmt(r)} {fmt(y)}'
         f'Q{fmt(r)} {fmt(y + 4)} {fmt(r - 3)} {fmt(y + 4)}H-4Z')
    return [
        rect(-4, y - 18, BODY_RIGHT + 2.8, 14, f'fill="{shade}"'),
        rect(-4, y + 4, BODY_RIGHT + 2.8, 12, f'fill="{glow}"'),
        path(d, f'fill="{band}" {stroke(2)}'),
        path(f'M0 {fmt(y - 1.5)}H{fmt(r - 4)}', 'stroke="#ffffff" stroke-opacity="0.55" '
                                                'stroke-width="1.4" stroke-linecap="round"'),
    ]


def _sprig(svg, season, y):
    """Side shoot at a node: a short twig with the season's leaves or flowers."""
    leaf = LEAF[season]
    mid = BODY[season][1]
    x0 = BODY_RIGHT - 2
    tip = (x0 + 12, y - 20)
    d = f'M{x0} {fmt(y - 2)} Q{x0 + 9} {fmt(y - 6)} {fmt(tip[0])} {fmt(tip[1])}'
    out = [path(d, f'fill="none" {stroke(3.6)}'),
           path(d, f'fill="none" stroke="{mid}" stroke-width="1.6" stroke-linecap="round"')]
    tx, ty = tip
    if season == 'bamboo':
        out += [bamboo_leaf(svg, tx, ty, 22, -100, leaf),
                bamboo_leaf(svg, tx, ty, 24, -45, leaf),
                bamboo_leaf(svg, tx, ty, 21, 5, leaf),
                bamboo_leaf(svg, tx - 5, ty + 8, 19, 45, leaf),
                bamboo_leaf(svg, tx - 6, ty + 8, 17, 85, ('#b0e060', '#4e9a24', '#2a6010'))]
    elif season == 'peach':
        out += [bamboo_leaf(svg, tx, ty, 15, -95, leaf, width=0.32),
                bamboo_leaf(svg, tx - 4, ty + 9, 14, 70, leaf, width=0.32),
                blossom(svg, tx + 6, ty + 7, 7, 40),
                blossom(svg, tx - 3, ty + 14, 5.5, 20),
                blossom(svg, tx + 2, ty - 6, 8.5, 10),
                circle(tx + 13, ty - 12, 2.6, f'fill="#ff8fb8" {stroke(1)}'),
                circle(tx + 14, ty + 15, 2.2, f'fill="#ff8fb8" {stroke(1)}')]
    elif season == 'chestnut':
        out += [oval_leaf(svg, tx, ty, 20, -95, leaf),
                oval_leaf(svg, tx, ty, 21, -40, leaf),
                oval_leaf(svg, tx, ty, 18, 10, ('#ffe08a', '#c9862e', '#7a3f10')),
                oval_leaf(svg, tx - 5, ty + 9, 16, 60, leaf)]
    else:
        out += [maple_leaf(svg, tx + 2, ty - 8, 9, -20, leaf),
                maple_leaf(svg, tx + 8, ty + 6, 8, 70, ('#ffd06b', '#f07a1e', '#9e3a10')),
                maple_leaf(svg, tx - 5, ty + 14, 6.5, 120, leaf)]
    root = f'{fmt(x0)} {fmt(y - 2)}'
    return [group(out, f'translate({root}) rotate({SPRIG_TURN}) scale({SPRIG_SCALE}) '
                       f'translate({fmt(-x0)} {fmt(2 - y)})')]


def segment(season, mirrored):
    svg = Svg(SEGMENT_WIDTH, SEGMENT_HEIGHT)
    parts = _body(svg, season)
    node_y = 150
    sprig_parts = []
    for offset in (-PERIOD, 0, PERIOD):
        parts += _node(svg, season, node_y + offset)
        sprig_parts += _sprig(svg, season, node_y + offset)
    art = parts + sprig_parts
    if mirrored:
        svg.add(group(art, f'translate({SEGMENT_WIDTH} 0) scale(-1 1)'))
    else:
        svg.add(group(art))
    return svg.text()


def knot(season, variant):
    """A bulging ring. The game shows the first variant as drawn on the left stalk and the
    second as drawn on the right one (each mirrored on the other stalk), so the second is
    drawn for the right stalk: its ring runs in from the right edge."""
    svg = Svg(KNOT_WIDTH, KNOT_HEIGHT)
    light, mid, dark, ring = BODY[season]
    leaf = LEAF[season]
    y = 32
    r = KNOT_WIDTH - 1.5
    band = svg.linear([(0, light), (0.3, mid), (0.7, ring), (1, dark)], 0, 0, 0, 1)
    shadow = svg.linear([(0, dark, 0.0), (1, dark, 0.5)], 0, 0, 0, 1)
    parts = [rect(0, y - 16, BODY_RIGHT - 2, 10, f'fill="{shadow}"')]
    d = (f'M-4 {fmt(y - 8)}H{fmt(r - 6)}Q{fmt(r)} {fmt(y - 8)} {fmt(r)} {fmt(y)}'
         f'Q{fmt(r)} {fmt(y + 8)} {fmt(r - 6)} {fmt(y + 8)}H-4Z')
    parts.append(path(d, f'fill="{band}" {stroke(2.2)}'))
    parts.append(path(f'M0 {fmt(y - 3.5)}H{fmt(r - 6)}', 'stroke="#ffffff" stroke-opacity="0.6" '
                                                        'stroke-width="2" stroke-linecap="round"'))
    parts.append(path(f'M0 {fmt(y + 3.5)}H{fmt(r - 5)}', f'stroke="{dark}" stroke-opacity="0.5" '
                                                        'stroke-width="1.4" stroke-linecap="round"'))
    first_deco = len(parts)
    if variant == 1:
        # a cut side branch: a stub with its pale cross-section
        parts.append(path(f'M20 {fmt(y - 5)} L26 {fmt(y - 20)} L33 {fmt(y - 17)} L30 {fmt(y - 5)}Z',
                          f'fill="{mid}" {stroke(1.8)}'))
        parts.append(ellipse(29.5, y - 18.5, 4.2, 2.4, f'fill="{light}" {stroke(1.6)}'
                             ' transform="rotate(20 29.5 ' + fmt(y - 18.5) + ')"'))
        parts.append(circle(29.5, y - 18.5, 1.1, f'fill="{ring}"'))
    else:
        # a budding shoot with the season's leaf or flower
        shoot = f'M22 {fmt(y - 6)} Q23 {fmt(y - 13)} 26 {fmt(y - 18)}'
        parts.append(path(shoot, f'fill="none" {stroke(3.2)}'))
        parts.append(path(shoot, f'fill="none" stroke="{mid}" stroke-width="1.4" stroke-linecap="round"'))
        tx, ty = 26, y - 18
        if season == 'bamboo':
            parts.append(bamboo_leaf(svg, tx, ty, 14, -55, leaf))
            parts.append(bamboo_leaf(svg, tx, ty, 12, -125, leaf))
        elif season == 'peach':
            parts.append(blossom(svg, tx + 1, ty - 5, 7.5, 15))
        elif season == 'chestnut':
            parts.append(oval_leaf(svg, tx, ty, 14, -60, leaf))
            parts.append(oval_leaf(svg, tx, ty, 11, -130, ('#ffe08a', '#c9862e', '#7a3f10')))
        else:
            parts.append(maple_leaf(svg, tx + 1, ty - 7, 7.5, 15, leaf))
    # the branch stub and the shoot sit near the ring's inner end, as on the narrower stalk
    parts[first_deco:] = [group(parts[first_deco:], f'translate({fmt(BODY_RIGHT - 36)} 0)')]
    svg.add(group(parts, f'translate({KNOT_WIDTH} 0) scale(-1 1)' if variant == 2 else None))
    return svg.text()


SEASON_FRAMES = [('bamboo', 0), ('peach', 1), ('chestnut', 2), ('phong', 3)]


def frames():
    out = {}
    for season, number in SEASON_FRAMES:
        out[f'{season}_left.png'] = segment(season, False)
        out[f'{season}_right.png'] = segment(season, True)
        out[f'knot_{number}1.png'] = knot(season, 1)
        out[f'knot_{number}2.png'] = knot(season, 2)
    return out
