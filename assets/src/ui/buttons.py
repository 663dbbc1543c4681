"""Buttons: round glossy buttons with white pictograms, glossy capsules with a pictogram and a
word, and the two pictures of the on/off switch."""
import icons
from svgkit import (COLOURS, OUTLINE, SHADOW, Svg, circle, fmt, glossy_capsule, glossy_disc,
                    fit_size, icon_paint, lettering, rounded_rect, text_width)

# name: (diameter, colour, icon, icon scale)
ROUND = {
    'b_play': (136, 'green', icons.play, 1.0),
    'b_pause': (44, 'orange', icons.pause, 0.95),
    'b_resume': (68, 'green', icons.play, 0.95),
    'b_home': (68, 'blue', icons.home, 0.9),
    'b_retry': (68, 'orange', icons.retry, 0.95),
    'b_close': (54, 'red', icons.close, 0.9),
    'b_record': (86, 'gold', icons.trophy, 0.95),
    'b_options': (86, 'purple', icons.gear, 0.95),
    'b_stats': (54, 'teal', icons.chart, 0.9),
}

# name: (width, height, colour, icon, key of the word in the text tables)
CAPSULE = {
    'b_credit': (150, 48, 'teal', icons.people, 'button.credits'),
    'b_rate': (130, 48, 'gold', icons.star, 'button.rate'),
    'b_likeus': (150, 48, 'blue', icons.thumbs_up, 'button.likeus'),
    'b_achievement': (210, 48, 'orange', icons.medal, 'button.achievements'),
    'b_leaderboard': (210, 48, 'purple', icons.podium, 'button.leaderboard'),
    # The language choice shows the language's own name.
    'b_language': (130, 48, 'green', icons.globe, 'language'),
}


def round_button(d, colour, icon, scale):
    svg = Svg(d, d)
    r = d / 2 - max(1.5, d * 0.035)
    cx, cy = d / 2, d / 2 - d * 0.02
    glossy_disc(svg, cx, cy, r, colour)
    size = 2 * r * 0.62 * scale
    k = size / 100
    transform = f'translate({fmt(cx - size / 2)},{fmt(cy - size / 2)}) scale({fmt(k)})'
    icon_paint(svg, icon(), transform, max(2.0, d * 0.045) / k)
    return svg


def capsule_button(w, h, colour, icon, word):
    svg = Svg(w, h)
    bh = h - 3
    glossy_capsule(svg, 1, 0.5, w - 2, bh - 0.5, colour)
    # Pictogram on a darker disc at the left end, the word in the remaining space.
    dark = COLOURS[colour][2]
    disc_r = bh / 2 - 6
    dcx, dcy = 6 + disc_r + 1, bh / 2
    svg.add(circle(dcx, dcy, disc_r, f'fill="{dark}" fill-opacity="0.55"'))
    size = disc_r * 2 * 0.85
    k = size / 100
    transform = f'translate({fmt(dcx - size / 2)},{fmt(dcy - size / 2)}) scale({fmt(k)})'
    icon_paint(svg, icon(), transform, 1.6 / k)
    left = dcx + disc_r + 4
    right = w - bh / 2 + 2
    font = 19.0
    while text_width(word, font) > right - left and font > 12:
        font -= 0.5
    lettering(svg, (left + right) / 2, bh / 2 + font * 0.36, word, font, outline_width=4.2,
              shadow_dy=1.5)
    return svg


def switch(on, word):
    w, h = 88, 40
    svg = Svg(w, h)
    bh = h - 2
    colour = 'green' if on else 'grey'
    light, mid, dark = COLOURS[colour]
    track = svg.linear([(0, dark), (0.45, mid), (1, light)])
    svg.add(rounded_rect(1, 2, w - 2, bh - 1, bh / 2, f'fill="{SHADOW}"'),
            rounded_rect(1, 0.5, w - 2, bh - 1, (bh - 1) / 2, f'fill="{OUTLINE}"'),
            rounded_rect(4, 3.5, w - 8, bh - 7, (bh - 7) / 2, f'fill="{track}"'))
    knob_r = (bh - 7) / 2 - 1
    kx = w - 4 - knob_r - 1 if on else 4 + knob_r + 1
    ky = 0.5 + (bh - 1) / 2
    knob = svg.radial([(0, '#ffffff'), (0.7, '#f1ead8'), (1, '#c9bfa6')], cx=0.45, cy=0.35,
                      r=0.7)
    # The word sits beside the knob, in what the knob leaves of the track.
    size = fit_size(word, w - 8 - 2 * knob_r - 10, 15, 9)
    tx = (4 + (kx - knob_r)) / 2 + 1 if on else ((kx + knob_r) + w - 4) / 2 - 1
    lettering(svg, tx, ky + 5.5 * size / 15, word, size, outline_width=3.5 * size / 15, shadow_dy=1)
    svg.add(circle(kx, ky + 1.5, knob_r, f'fill="{SHADOW}"'),
            circle(kx, ky, knob_r, f'fill="{OUTLINE}"'),
            circle(kx, ky, knob_r - 2.2, f'fill="{knob}"'),
            circle(kx - 3, ky - 4, knob_r * 0.35, 'fill="#ffffff" fill-opacity="0.8"'))
    return svg


def frames():
    """The buttons without words."""
    return {name: round_button(d, colour, icon, scale)
            for name, (d, colour, icon, scale) in ROUND.items()}


def word_frames(t):
    """The buttons with words, in the language of table t."""
    out = {}
    for name, (w, h, colour, icon, key) in CAPSULE.items():
        out[name] = capsule_button(w, h, colour, icon, t[key])
    out['b_on'] = switch(True, t['switch.on'])
    out['b_off'] = switch(False, t['switch.off'])
    return out
