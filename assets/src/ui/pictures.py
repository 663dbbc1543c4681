"""Separate images: the title poster, the panda that tops the pause and game-over boards, and
the four help drawings."""
import math

import critters
import deco
from svgkit import OUTLINE, SHADOW, Svg, circle, ellipse, fmt, lettering, path, rounded_rect

HELP_SIZE = (120, 92)


def _card(svg, sky=('#d9f3ff', '#9fd8f5')):
    w, h = svg.width, svg.height
    fill = svg.linear([(0, sky[0]), (1, sky[1])])
    svg.add(rounded_rect(2, 3, w - 4, h - 4, 12, f'fill="{SHADOW}"'),
            rounded_rect(2, 1.5, w - 4, h - 4, 12, f'fill="{fill}" stroke="{OUTLINE}" '
                                                   f'stroke-width="3"'))
    return svg.clip(rounded_rect(3.5, 3, w - 7, h - 7, 10.5))


def _no_badge(svg, cx, cy, r=8):
    svg.add(circle(cx, cy, r, f'fill="#e8323a" stroke="{OUTLINE}" stroke-width="2"'),
            path(f'M{fmt(cx - r * 0.42)} {fmt(cy - r * 0.42)} L{fmt(cx + r * 0.42)} '
                 f'{fmt(cy + r * 0.42)} M{fmt(cx + r * 0.42)} {fmt(cy - r * 0.42)} '
                 f'L{fmt(cx - r * 0.42)} {fmt(cy + r * 0.42)}',
                 f'stroke="#ffffff" stroke-width="{fmt(r * 0.3)}" stroke-linecap="round"'))


def _clipped(svg, clip, draw):
    start = len(svg.body)
    draw()
    inner = svg.body[start:]
    del svg.body[start:]
    svg.add(f'<g clip-path="{clip}">' + ''.join(inner) + '</g>')


def help1():
    svg = Svg(*HELP_SIZE)
    clip = _card(svg)

    def scene():
        critters.stalk(svg, 16, 0, 92, 13, 34, 10)
        critters.stalk(svg, 104, 0, 92, 13, 34, 26)
        svg.add(path('M34 44 Q60 0 88 36', 'fill="none" stroke="#ffffff" stroke-width="3.5" '
                     'stroke-dasharray="1 7" stroke-linecap="round"'),
                path('M93 43 L80.5 38.5 L90.5 30.8 Z', f'fill="#ffffff" stroke="{OUTLINE}" '
                     f'stroke-width="1.5" stroke-linejoin="round"'))
        critters.panda(svg, 30, 52, 0.3)
        # The tap: a fingertip with two ripples.
        for r, o in ((15, 0.35), (9, 0.6)):
            svg.add(ellipse(66, 76, r, r * 0.45, f'fill="none" stroke="#ffffff" '
                                                 f'stroke-opacity="{o}" stroke-width="2.5"'))
        svg.add(path('M62 78 L62 58 C62 54 70 54 70 58 L70 70 C76 68 82 70 82 76 L82 92 L62 92 Z',
                     f'fill="#ffe6c8" stroke="{OUTLINE}" stroke-width="2.2" stroke-linejoin="round"'))
    _clipped(svg, clip, scene)
    return svg


def help2():
    svg = Svg(*HELP_SIZE)
    clip = _card(svg)

    def scene():
        critters.stalk(svg, 10, 0, 92, 11, 34, 14)
        critters.stalk(svg, 110, 0, 92, 11, 34, 30)
        critters.burst(svg, 80, 34, 17)
        critters.bird(svg, 82, 34, 0.42)
        for i, yy in enumerate((38, 46, 54)):
            svg.add(path(f'M{20 + i * 2} {yy} L{34 + i * 2} {yy}', 'stroke="#ffffff" '
                         'stroke-width="2.5" stroke-linecap="round"'))
        critters.panda(svg, 52, 46, 0.3, pose='leap', rotate=15)
        critters.squirrel(svg, 30, 76, 0.3)
        critters.watermelon(svg, 90, 76, 0.32, rotate=-20)
        deco.sparkle(svg, 101, 62, 5, '#ffffff')
        deco.sparkle(svg, 45, 70, 4, '#ffffff')
    _clipped(svg, clip, scene)
    return svg


def help3():
    svg = Svg(*HELP_SIZE)
    clip = _card(svg, ('#ffe4d6', '#f7b8a0'))

    def scene():
        critters.monkey(svg, 32, 28, 0.5)
        critters.orangutan(svg, 88, 28, 0.45)
        critters.egg(svg, 32, 68, 0.5, rotate=-12)
        critters.snake(svg, 90, 70, 0.55)
        for x, y in ((48, 14), (104, 14), (46, 56), (106, 58)):
            _no_badge(svg, x, y)
    _clipped(svg, clip, scene)
    return svg


def help4():
    svg = Svg(*HELP_SIZE)
    clip = _card(svg, ('#f1e4ff', '#cdb0f5'))

    def scene():
        critters.shield_pack(svg, 26, 28, 0.56)
        deco.sparkle(svg, 46, 12, 5, '#ffffff')
        for i in range(3):
            critters.bird(svg, 14 + i * 17, 72, 0.2)
        svg.add(path('M64 74 L74 74 M70 69 L75 74 L70 79', 'fill="none" stroke="#ffffff" '
                     'stroke-width="3" stroke-linecap="round" stroke-linejoin="round"'))
        aura = svg.radial([(0, '#fff7a0', 0.95), (0.6, '#ffd84a', 0.55), (1, '#ffd84a', 0)])
        svg.add(circle(92, 52, 30, f'fill="{aura}"'))
        critters.panda(svg, 92, 52, 0.3, pose='leap')
        deco.sparkle(svg, 110, 28, 6)
        deco.sparkle(svg, 74, 30, 4)
        deco.sparkle(svg, 112, 78, 4)
    _clipped(svg, clip, scene)
    return svg


def l_pause():
    w, h = 220, 112
    svg = Svg(w, h)
    for s in (1, -1):
        deco.leaf_spray(svg, w / 2 - s * 84, 92, 36, -90 - s * 42, count=3, spread=28)
    # A panda peeking over a bamboo bar, paws gripping the bar.
    critters.panda(svg, w / 2, 86, 1.3, pose='head', mood='calm')
    deco.bamboo_pole(svg, 4, 84, w - 8, 22, knot_every=70, seed=11)
    fur = svg.radial([(0, '#5a524b'), (1, critters.BLACK)], cx=0.4, cy=0.3, r=0.8)
    for px in (w / 2 - 38, w / 2 + 38):
        svg.add(ellipse(px, 88, 21, 13, f'fill="{fur}" stroke="{OUTLINE}" stroke-width="3"'))
        for dx in (-8, 0, 8):
            svg.add(path(f'M{fmt(px + dx)} 99 l0 -6', 'stroke="#7a7068" stroke-width="2.2" '
                         'stroke-linecap="round"'))
        svg.add(ellipse(px - 5, 82, 8, 4, 'fill="#ffffff" fill-opacity="0.2"'))
    return svg


# The title poster is centred on the screen, so it must cover the tallest screen the game fits:
# 480 x 1067 on 20:9 (1068, so that it lies on whole pixels). The picture is laid out on the
# 854 rows a 16:9 screen shows; the sky goes on above and the ground below them.
POSTER_HEIGHT = 1068
POSTER_LAYOUT_HEIGHT = 854


def poster():
    w, h = 480, POSTER_LAYOUT_HEIGHT
    margin = (POSTER_HEIGHT - h) // 2
    svg = Svg(w, POSTER_HEIGHT)
    svg.add(f'<g transform="translate(0,{margin})">')
    sky_top, bottom = -margin, h + margin
    # The 16:9 sky's stops, where they were on its 854 rows; the top colour (the splash colour
    # of the Android window) goes on above them.
    def row(y):
        return (y - sky_top) / (bottom - sky_top)
    sky = svg.linear([(0, '#7fcdf2'), (row(0), '#7fcdf2'), (row(0.45 * h), '#bfe8f6'),
                      (row(0.75 * h), '#fff1cf'), (row(h), '#ffe2a8'), (1, '#ffe2a8')])
    svg.add(f'<rect y="{sky_top}" width="{w}" height="{bottom - sky_top}" fill="{sky}"/>')
    for cx, cy, s in ((400, -60, 0.9), (110, -40, 0.7)):
        _cloud(svg, cx, cy, s)
    sun = svg.radial([(0, '#fffbe0', 1), (0.35, '#fff3b0', 0.8), (1, '#fff3b0', 0)])
    svg.add(circle(300, 420, 170, f'fill="{sun}"'))
    for cx, cy, s in ((90, 120, 1.0), (360, 80, 0.8), (420, 330, 0.7), (120, 380, 0.6)):
        _cloud(svg, cx, cy, s)
    # Far hills and misty bamboo groves.
    hills = [('#a9d9b8', 560, 0.6), ('#84c49a', 610, 0.8), ('#5fae74', 670, 1.0)]
    for colour, base, amp in hills:
        d = f'M0 {bottom} L0 {base}'
        for x in range(0, w + 40, 40):
            d += f' Q{x + 20} {base - 40 * amp * (1 + math.sin(x * 0.013 + base))} {x + 40} {base}'
        d += f' L{w} {bottom} Z'
        svg.add(path(d, f'fill="{colour}"'))
    for i, x in enumerate(range(20, 480, 34)):
        top = 420 + (i * 37) % 90
        svg.add(f'<rect x="{x}" y="{top}" width="9" height="{h - top}" fill="#4f9c5e" '
                f'fill-opacity="0.35"/>')
        for ky in range(top + 30, h, 52):
            svg.add(f'<rect x="{x - 1}" y="{ky}" width="11" height="3" fill="#3b7a48" '
                    f'fill-opacity="0.35"/>')
    # The twin stalks, where the game has them, rooted behind the ground.
    for x, off in ((72, 20), (408, 55)):
        critters.stalk(svg, x, sky_top - 10, 780, 46, 118, off + (118 - margin % 118))
    ground = svg.linear([(0, '#8ed24a'), (1, '#3f8a1c')])
    svg.add(path(f'M0 {bottom} L0 730 Q120 700 240 720 Q360 740 480 712 L480 {bottom} Z',
                 f'fill="{ground}" stroke="{OUTLINE}" stroke-width="3"'))
    for x, y, r in ((60, 900, 26), (190, 930, 18), (330, 890, 22), (440, 940, 16)):
        svg.add(ellipse(x, y, r * 1.6, r, 'fill="#357716" fill-opacity="0.35"'))
    for x, y, a in ((72, 150, -30), (72, 520, -150), (408, 260, -40), (408, 620, -140),
                    (72, 700, -25), (408, 120, -150)):
        deco.leaf_spray(svg, x + (18 if a > -90 else -18), y, 56, a, count=3, spread=24)
    # The panda hugging the left stalk, and friends around.
    critters.panda(svg, 112, 470, 1.35, pose='cling')
    critters.bird(svg, 330, 360, 0.8, flip=True)
    critters.squirrel(svg, 372, 520, 0.7, flip=True)
    critters.watermelon(svg, 290, 520, 0.55, rotate=-25)
    for x, y, s, a in ((200, 420, 14, 20), (260, 600, 12, -30), (430, 430, 12, 60),
                       (30, 330, 10, -50)):
        deco.leaf(svg, x, y, s * 2, a)
    _logo(svg, 240, 200)
    deco.sparkle(svg, 84, 148, 10)
    deco.sparkle(svg, 404, 262, 8)
    svg.add('</g>')
    return svg


def _cloud(svg, cx, cy, s):
    fill = svg.linear([(0, '#ffffff'), (1, '#e4f4fb')])
    parts = [ellipse(cx, cy, 60 * s, 22 * s), circle(cx - 25 * s, cy - 12 * s, 24 * s),
             circle(cx + 12 * s, cy - 20 * s, 30 * s), circle(cx + 40 * s, cy - 6 * s, 20 * s)]
    svg.add(f'<g fill="{fill}" opacity="0.95">' + ''.join(parts) + '</g>')


def _logo(svg, cx, cy):
    plate = svg.linear([(0, '#fff8e6'), (1, '#f3dfae')])
    svg.add(rounded_rect(cx - 170, cy - 86, 340, 180, 36, f'fill="{SHADOW}" transform="translate(0,6)"'),
            rounded_rect(cx - 170, cy - 86, 340, 180, 36, f'fill="{plate}" stroke="{OUTLINE}" '
                                                         f'stroke-width="5"'))
    deco.bamboo_pole(svg, cx - 190, cy - 104, 380, 26, knot_every=80, seed=9)
    for s in (1, -1):
        deco.leaf_spray(svg, cx - s * 176, cy - 92, 50, -90 - s * 60, count=3, spread=28)
    green = svg.linear([(0, '#e8ff9a'), (0.5, '#7ed23a'), (1, '#2f8a14')])
    orange = svg.linear([(0, '#fff0a0'), (0.5, '#ffb52e'), (1, '#e0620c')])
    lettering(svg, cx, cy - 4, 'Twin', 64, fill=orange, outline_width=11, shadow_dy=5)
    lettering(svg, cx, cy + 68, 'Stalks', 72, fill=green, outline_width=12, shadow_dy=5)


def images():
    return {
        'poster': poster(),
        'l_pause': l_pause(),
        'help1': help1(),
        'help2': help2(),
        'help3': help3(),
        'help4': help4(),
    }
