"""Boards and panels: the two dialog boards, the score panel, the mission banner plate, the
title screen's bottom strips, the double/triple kill pop-ups and the high-score banners."""
from xml.sax.saxutils import escape

import deco
from svgkit import (OUTLINE, SEASONS, SHADOW, Svg, circle, fit_size, fmt, lettering, path, rounded_rect,
                    text_width)

CREAM = ('#fffaf0', '#f7e6bd')


def cream_panel(svg, x, y, w, h, r, shadow=True):
    fill = svg.linear([(0, CREAM[0]), (1, CREAM[1])])
    clip = svg.clip(rounded_rect(x, y, w, h, r))
    svg.add(rounded_rect(x, y, w, h, r, f'fill="{fill}" stroke="{OUTLINE}" stroke-width="3"'))
    if shadow:
        svg.add(f'<g clip-path="{clip}">'
                + rounded_rect(x - 2, y - 2, w + 4, h + 4, r + 2,
                               f'fill="none" stroke="#8a5a22" stroke-opacity="0.35" '
                               f'stroke-width="14" filter="{svg.blur(5)}"')
                + '</g>')


def stitches(svg, x, y, w, h, r):
    svg.add(rounded_rect(x, y, w, h, r, 'fill="none" stroke="#c9a66a" stroke-opacity="0.7" '
                                        'stroke-width="2" stroke-dasharray="7 5"'))


def bamboo_board(svg, w, h, pole=22, knot_every=90, corner_leaves=True):
    """A cream board in a lashed bamboo frame filling a w x h canvas."""
    over = 6
    inset = pole / 2
    cream_x, cream_y = over + inset, 2 + inset
    cream_w, cream_h = w - 2 * cream_x, h - 2 * cream_y
    cream_panel(svg, cream_x, cream_y, cream_w, cream_h, 10)
    stitches(svg, cream_x + pole / 2 + 8, cream_y + pole / 2 + 8, cream_w - pole - 16,
             cream_h - pole - 16, 8)
    if corner_leaves:
        # Faint leaf prints in two corners; kept pale so black numbers stay readable anywhere.
        pale = ('#f2e2b6', '#eedcaa', '#e6cf98')
        deco.leaf(svg, cream_x + pole / 2 + 14, cream_y + cream_h - pole / 2 - 16, 60, -40, pale,
                  outline=False)
        deco.leaf(svg, cream_x + pole / 2 + 14, cream_y + cream_h - pole / 2 - 16, 44, -80, pale,
                  outline=False)
        deco.leaf(svg, cream_x + cream_w - pole / 2 - 14, cream_y + pole / 2 + 16, 60, 140,
                  pale, outline=False)
        deco.leaf(svg, cream_x + cream_w - pole / 2 - 14, cream_y + pole / 2 + 16, 44, 100,
                  pale, outline=False)
    svg.add(rounded_rect(over, 4, pole, h - 8, pole * 0.3, f'fill="{SHADOW}"'))
    deco.bamboo_pole(svg, over, 2, h - 6, pole, horizontal=False, knot_every=knot_every, seed=1)
    deco.bamboo_pole(svg, w - over - pole, 2, h - 6, pole, horizontal=False,
                     knot_every=knot_every, seed=2)
    deco.bamboo_pole(svg, 0, 2, w, pole, knot_every=knot_every, seed=3)
    deco.bamboo_pole(svg, 0, h - pole - 4, w, pole, knot_every=knot_every, seed=4)
    for cx in (over + pole / 2, w - over - pole / 2):
        for cy in (2 + pole / 2, h - 4 - pole / 2):
            deco.rope_lashing(svg, cx, cy, pole * 1.15)


def dialog(w, h):
    svg = Svg(w, h)
    bamboo_board(svg, w, h)
    return svg


def hud_score():
    w, h = 150, 80
    svg = Svg(w, h)
    wood = svg.linear([(0, '#c98a4b'), (1, '#8a5224')])
    svg.add(rounded_rect(3, 22, w - 6, h - 24, 12, f'fill="{SHADOW}"'),
            rounded_rect(3, 20, w - 6, h - 23, 12, f'fill="{wood}" stroke="{OUTLINE}" '
                                                    f'stroke-width="3"'),
            rounded_rect(8, 25, w - 16, 5, 2.5, 'fill="#ffffff" fill-opacity="0.25"'))
    for nx in (14, w - 14):
        svg.add(circle(nx, 48, 3, f'fill="#5a3010" stroke="{OUTLINE}" stroke-width="1"'),
                circle(nx - 0.8, 47.2, 1, 'fill="#ffffff" fill-opacity="0.5"'))
    # Light inset centred where the score sits (25 units above the panel's bottom).
    cream_panel(svg, 22, 35, w - 44, 40, 10)
    deco.leaf_spray(svg, 20, 22, 20, -105, count=3, spread=30)
    deco.leaf_spray(svg, w - 20, 22, 20, -75, count=3, spread=30)
    deco.bamboo_pole(svg, 2, 12, w - 4, 14, knot_every=50, seed=5)
    return svg


def bg_mission():
    w, h = 470, 120
    svg = Svg(w, h)
    bamboo_board(svg, w, h, pole=16, knot_every=80, corner_leaves=False)
    for x, s in ((42, 1), (w - 42, -1)):
        deco.star_shape(svg, x, 52, 17, angle=10 * s)
        deco.star_shape(svg, x + 18 * s, 82, 10, angle=-12 * s)
        deco.sparkle(svg, x - 12 * s, 84, 6, '#ffd84a')
    return svg


def kill_banner(word, colours, stars):
    # At most 400 wide, so that the pop-up stays on the 480-wide screen.
    size = fit_size(word, 400 - 84, 30, 18)
    tw = text_width(word, size)
    # Both pop-ups share one width so they read as a pair.
    w, h = max(260, int(tw + 84)), 60
    svg = Svg(w, h)
    light, mid, dark = colours
    fill = svg.linear([(0, light), (0.55, mid), (1, dark)])
    for i in range(stars):
        x = 20 if i == 0 else w - 20
        deco.star_shape(svg, x, 30, 15, angle=-12 if i == 0 else 12)
    lettering(svg, w / 2, 41, word, size, fill=fill, outline_width=7, shadow_dy=3)
    svg.add(f'<text x="{fmt(w / 2)}" y="41" font-size="{size}" font-family="Comfortaa" '
            f'font-weight="bold" text-anchor="middle" fill="none" stroke="#ffffff" '
            f'stroke-opacity="0.5" stroke-width="1" transform="translate(0,-1)">{escape(word)}</text>')
    return svg


def menu_strip(right):
    w, h = 240, 70
    svg = Svg(w, h)
    body = f'<g transform="translate({w},0) scale(-1,1)">' if right else '<g>'
    inner = Svg(w, h)
    inner.defs = svg.defs
    inner.next_id = 100
    # Grass mound under a lying bamboo pole, leaves sprouting at its cut end.
    grass = inner.linear([(0, '#9ad84a'), (1, '#3f8a1c')])
    mound = (f'M-10 {h} L-10 34 C40 22 120 24 170 30 C200 34 222 40 236 54 L236 {h} Z')
    inner.add(path(mound, f'fill="{grass}" stroke="{OUTLINE}" stroke-width="3"'))
    for gx in range(6, 230, 18):
        gy = 32 + (gx % 5)
        inner.add(path(f'M{gx} {gy + 8} q3 -12 7 -16 q-1 9 2 16 Z',
                       'fill="#7cc43a" stroke="#2f6a14" stroke-width="1.2"'))
    deco.leaf_spray(inner, 212, 42, 34, -70, count=3, spread=30)
    deco.bamboo_pole(inner, -20, 40, 238, 20, knot_every=70, seed=7)
    inner.add(circle(212, 50, 8, f'fill="#f3e3a8" stroke="{OUTLINE}" stroke-width="2"'),
              circle(212, 50, 4.5, 'fill="none" stroke="#c9b26a" stroke-width="1.5"'))
    deco.leaf_spray(inner, 30, 40, 26, -95, count=2, spread=40)
    svg.add(body + ''.join(inner.body) + '</g>')
    return svg


def high_score_banner(season, new, high_score):
    w, h = 480, 160
    svg = Svg(w, h)
    light, mid, dark = SEASONS[season]
    rope = svg.linear([(0, '#f3d29a'), (1, '#a86f34')])
    # Ropes from the two stalks (x 72 and 408) down to the banner's corners.
    for sx, bx in ((72, 112), (408, 368)):
        svg.add(path(f'M{sx} 14 Q{(sx + bx) / 2} 30 {bx} 44', f'fill="none" stroke="{OUTLINE}" '
                     f'stroke-width="7" stroke-linecap="round"'),
                path(f'M{sx} 14 Q{(sx + bx) / 2} 30 {bx} 44', f'fill="none" stroke="{rope}" '
                     f'stroke-width="4" stroke-linecap="round"'))
        svg.add(rounded_rect(sx - 18, 6, 36, 14, 6, f'fill="{rope}" stroke="{OUTLINE}" '
                                                   f'stroke-width="2.5"'),
                path(f'M{sx - 8} 7 l0 12 M{sx} 7 l0 12 M{sx + 8} 7 l0 12',
                     f'stroke="{OUTLINE}" stroke-opacity="0.5" stroke-width="1.5"'))
    cloth = svg.linear([(0, light), (0.5, mid), (1, dark)])
    tail = svg.linear([(0, mid), (1, dark)])
    # Swallow-tail ends behind the main cloth.
    for s in (1, -1):
        x0 = 240 - s * 130
        d = (f'M{x0} 64 L{x0 - s * 50} 64 L{x0 - s * 34} 92 L{x0 - s * 50} 122 L{x0} 122 Z')
        svg.add(path(d, f'fill="{tail}" stroke="{OUTLINE}" stroke-width="3.5" '
                        f'stroke-linejoin="round"'))
    d = ('M108 40 Q240 58 372 40 L372 130 Q240 148 108 130 Z')
    svg.add(path(d, f'fill="{SHADOW}" transform="translate(0,4)"'),
            path(d, f'fill="{cloth}" stroke="{OUTLINE}" stroke-width="4" stroke-linejoin="round"'),
            path('M118 50 Q240 66 362 50', 'fill="none" stroke="#ffffff" stroke-opacity="0.45" '
                 'stroke-width="3" stroke-dasharray="6 5"'),
            path('M118 121 Q240 137 362 121', 'fill="none" stroke="#ffffff" '
                 'stroke-opacity="0.45" stroke-width="3" stroke-dasharray="6 5"'))
    gold = svg.linear([(0, '#fffbd0'), (0.5, '#ffd84a'), (1, '#f08c00')])
    # Both lines stay on the cloth, between its ornaments (x 108..372).
    lettering(svg, 240, 80, new, fit_size(new, 150, 22, 14), fill=gold, outline_width=5,
              spacing=3)
    lettering(svg, 240, 116, high_score, fit_size(high_score, 240, 32, 18), fill='#ffffff',
              outline_width=7, shadow_dy=3)
    for x, a in ((132, -20), (348, 20)):
        deco.season_ornament(svg, season, x, 62, 30, a)
    deco.sparkle(svg, 166, 70, 7)
    deco.sparkle(svg, 318, 72, 6)
    deco.star_shape(svg, 128, 106, 9, angle=-15)
    deco.star_shape(svg, 352, 106, 9, angle=15)
    return svg


def frames():
    return {
        'dialog': dialog(440, 430),
        'dialog_big': dialog(420, 600),
        'hud_score': hud_score(),
        'bg_mission': bg_mission(),
        'menu_left_hud': menu_strip(False),
        'menu_right_hud': menu_strip(True),
    }


def banner_frames(t):
    """The pictures with words in the language of table t: the high-score banners of the four
    seasons and the double and triple kill pop-ups."""
    out = {f'new_high_score{i}': high_score_banner(i, t['banner.new'], t['banner.highscore'])
           for i in range(4)}
    out['double_kills'] = kill_banner(t['banner.double'], ('#fff6a0', '#ffb81e', '#e86a00'), 2)
    out['triple_kills'] = kill_banner(t['banner.triple'], ('#ffd0f0', '#ff4f8a', '#b0124a'), 2)
    return out
