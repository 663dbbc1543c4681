"""Lettering pictures: dialog headings, captions, help captions, credit lines and the thirty
mission plaques."""
import icons
from svgkit import (FONT_ATTRS, OUTLINE, SHADOW, Svg, fit_size, fmt, icon_paint, lettering, path,
                    rounded_rect, text_width)
from xml.sax.saxutils import escape

MISSION_SIZE = (300, 42)
MISSION_COUNT = 30

RIBBONS = {
    'blue': ('#8fd6ff', '#2f8fe0', '#1a4f9c'),
    'green': ('#b8f06a', '#4fae22', '#2a6a10'),
    'purple': ('#dca6ff', '#9448d8', '#58209a'),
    'red': ('#ff9a8a', '#e23a30', '#921616'),
}

CAPTION_FILL = [(0, '#ffe27a'), (0.55, '#ffa42a'), (1, '#e0620c')]
INK = '#5b3311'
HIGHLIGHT = '#d8560a'


# Headings may not grow past this: the boards are 420 and 440 wide. The options heading must
# also end left of the close button, 365 from the board's left edge.
HEADING_MAX_WIDTH = 380
OPTIONS_HEADING_MAX_WIDTH = 288
# The game-over rows put a caption and a six-figure number side by side in 188 units.
ROW_CAPTION_MAX_WIDTH = 92
# The tagline stays under the logo's own width.
TAGLINE_MAX_WIDTH = 250
COMPLETE_MAX_WIDTH = 440  # the mission banner plate is 470 wide


def heading(word, colour, max_width=HEADING_MAX_WIDTH):
    # The band is the text plus 56 and the tails add 50.
    size = fit_size(word, max_width - 106, 32, 20)
    tw = text_width(word, size)
    band_w = tw + 56
    tail = 30
    w, h = int(band_w + 2 * tail - 10), 58
    svg = Svg(w, h)
    light, mid, dark = RIBBONS[colour]
    x0 = (w - band_w) / 2
    tail_fill = svg.linear([(0, mid), (1, dark)])
    band = svg.linear([(0, light), (0.5, mid), (1, dark)])
    top, bottom = 4, 46
    for s in (1, -1):
        bx = x0 + 8 if s == 1 else x0 + band_w - 8
        ex = bx - s * (tail + 4)
        d = (f'M{fmt(bx)} {top + 10} L{fmt(ex)} {top + 10} L{fmt(ex + s * 12)} {(top + 10 + bottom + 8) / 2} '
             f'L{fmt(ex)} {bottom + 8} L{fmt(bx)} {bottom + 8} Z')
        svg.add(path(d, f'fill="{tail_fill}" stroke="{OUTLINE}" stroke-width="3.5" '
                        f'stroke-linejoin="round"'))
        # The fold where the tail goes behind the band.
        fx = x0 if s == 1 else x0 + band_w
        svg.add(path(f'M{fmt(fx)} {bottom} L{fmt(fx + s * 10)} {bottom + 8} L{fmt(fx + s * 10)} {bottom} Z',
                     f'fill="{dark}" stroke="{OUTLINE}" stroke-width="2.5" stroke-linejoin="round"'))
    d = (f'M{fmt(x0)} {top} Q{fmt(w / 2)} {top - 3} {fmt(x0 + band_w)} {top} '
         f'L{fmt(x0 + band_w)} {bottom} Q{fmt(w / 2)} {bottom - 3} {fmt(x0)} {bottom} Z')
    svg.add(path(d, f'fill="{SHADOW}" transform="translate(0,3)"'),
            path(d, f'fill="{band}" stroke="{OUTLINE}" stroke-width="3.5" stroke-linejoin="round"'),
            rounded_rect(x0 + 10, top + 5, band_w - 20, 8, 4, 'fill="#ffffff" fill-opacity="0.35"'),
            path(f'M{fmt(x0 + 6)} {bottom - 5} L{fmt(x0 + band_w - 6)} {bottom - 5}',
                 'stroke="#ffffff" stroke-opacity="0.35" stroke-width="2" stroke-dasharray="5 4"'))
    lettering(svg, w / 2, 37, word, size, outline_width=6.5, shadow_dy=2.5)
    return svg


def complete_heading(word):
    size = fit_size(word, COMPLETE_MAX_WIDTH - 24, 28, 18)
    w, h = int(text_width(word, size) + 24), 40
    svg = Svg(w, h)
    fill = svg.linear([(0, '#fffbd0'), (0.5, '#ffd84a'), (1, '#f08c00')])
    lettering(svg, w / 2, 29, word, size, fill=fill, outline_width=6.5, shadow_dy=2.5)
    return svg


def caption(word, size=24, icon=None, max_width=None):
    pad = 8
    # A shrunk word keeps the canvas height of the full size: the game places captions by it.
    h = int(size * 1.4)
    if max_width is not None:
        size = fit_size(word, max_width - 2 * pad - 2, size, 14)
    icon_w = size * 1.35 if icon else 0
    w = int(text_width(word, size) + icon_w + 2 * pad + 2)
    svg = Svg(w, h)
    if icon:
        k = size * 1.15 / 100
        icon_paint(svg, icon(), f'translate({fmt(pad - 2)},{fmt(h / 2 - 50 * k)}) scale({fmt(k)})',
                   2.2 / k, fill='#ffb52e')
    fill = svg.linear(CAPTION_FILL)
    lettering(svg, pad + icon_w, h / 2 + size * 0.37, word, size, fill=fill, anchor='start',
              outline_width=size * 0.22)
    return svg


def _words(text):
    """Split text into words, each a list of (piece, highlighted); *marked* stretches are
    highlighted, and punctuation right after a mark stays with its word."""
    words = []
    glue = False
    for i, chunk in enumerate(text.split('*')):
        marked = i % 2 == 1
        for j, word in enumerate(chunk.split(' ')):
            if word == '':
                glue = False
                continue
            if j == 0 and glue and words:
                words[-1].append((word, marked))
            else:
                words.append([(word, marked)])
            glue = True
        glue = not chunk.endswith(' ')
    return words


def _plain(words):
    return ' '.join(''.join(p for p, _ in w) for w in words)


def _line_width(words, size):
    return text_width(_plain(words), size)


def _rich(svg, x, y, words, size, anchor='start'):
    """A line of ink text in which highlighted pieces are set in the highlight colour."""
    spans = []
    for i, word in enumerate(words):
        for j, (piece, marked) in enumerate(word):
            colour = HIGHLIGHT if marked else INK
            sep = ' ' if i and j == 0 else ''
            spans.append(f'<tspan fill="{colour}">{sep}{escape(piece)}</tspan>')
    body = ''.join(spans)
    plain = escape(_plain(words))
    common = (f'x="{fmt(x)}" y="{fmt(y)}" font-size="{fmt(size)}" {FONT_ATTRS} '
              f'text-anchor="{anchor}" xml:space="preserve"')
    svg.add(f'<text {common} fill="#ffffff" stroke="#ffffff" stroke-width="3.5" '
            f'stroke-linejoin="round">{plain}</text>',
            f'<text {common}>{body}</text>')


def _wrap_words(words, size, max_width):
    lines, line = [], []
    for word in words:
        if line and _line_width(line + [word], size) > max_width:
            lines.append(line)
            line = []
        line.append(word)
    if line:
        lines.append(line)
    return lines


def help_caption(text):
    # The caption starts 130 units right of its drawing and must end before the board's frame.
    w, h = 156, 92
    size = 17.0
    words = _words(text)
    while True:
        lines = _wrap_words(words, size, w - 6)
        fits = all(_line_width(ln, size) <= w - 6 for ln in lines)
        if (fits and (len(lines) - 1) * size * 1.3 + size * 1.25 <= h - 4) or size <= 12:
            break
        size -= 0.5
    svg = Svg(w, h)
    for i, line in enumerate(lines):
        _rich(svg, 3, 2 + size * (1.0 + 1.3 * i), line, size)
    return svg


def credit(role, name, name_size=26):
    role_size = 18
    w = int(max(text_width(role, role_size), text_width(name, name_size)) + 30)
    h = int(role_size * 1.3 + name_size * 1.4 + 6)
    svg = Svg(w, h)
    fill = svg.linear(CAPTION_FILL)
    lettering(svg, w / 2, role_size + 2, role, role_size, fill=fill, outline_width=4.5,
              shadow_dy=1.5)
    _rich(svg, w / 2, role_size * 1.3 + name_size + 4, _words(name), name_size,
          anchor='middle')
    return svg


def title_logo(tagline):
    w, h = 300, 104
    svg = Svg(w, h)
    green = svg.linear([(0, '#e8ff9a'), (0.5, '#7ed23a'), (1, '#2f8a14')])
    lettering(svg, w / 2, 56, 'Twin Stalks', 44, fill=green, outline_width=9, shadow_dy=4)
    size = 17.0
    while _line_width(_words(tagline), size) > TAGLINE_MAX_WIDTH and size > 11:
        size -= 0.5
    _rich(svg, w / 2, 90, _words(tagline), size, anchor='middle')
    return svg


def mission_plaque(text):
    w, h = MISSION_SIZE
    svg = Svg(w, h)
    wood = svg.linear([(0, '#d29250'), (0.5, '#a9662c'), (1, '#7a431a')])
    svg.add(rounded_rect(2, 3, w - 4, h - 5, 12, f'fill="{SHADOW}"'),
            rounded_rect(2, 1, w - 4, h - 5, 12, f'fill="{wood}" stroke="{OUTLINE}" '
                                                 f'stroke-width="3"'),
            rounded_rect(9, 5, w - 18, 6, 3, 'fill="#ffffff" fill-opacity="0.22"'),
            path(f'M14 {h - 9} L{w - 14} {h - 9}', 'stroke="#4a250c" stroke-opacity="0.25" '
                                                   'stroke-width="1.5"'))
    for nx in (13, w - 13):
        svg.add(f'<circle cx="{nx}" cy="{(h - 4) / 2 + 1}" r="3.2" fill="#f2d48a" '
                f'stroke="{OUTLINE}" stroke-width="1.2"/>')
    size = fit_size(text, w - 52, 20, 13)
    lettering(svg, w / 2, (h - 4) / 2 + 1 + size * 0.36, text, size, fill='#fff6dc',
              outline_width=3.6, shadow_dy=1.5)
    return svg


def frames(t):
    """The lettering pictures in the language of table t."""
    out = {
        'h_option': heading(t['heading.options'], 'blue', OPTIONS_HEADING_MAX_WIDTH),
        'h_help': heading(t['heading.help'], 'green'),
        'h_record': heading(t['heading.records'], 'purple'),
        'h_gameover': heading(t['heading.gameover'], 'red'),
        'h_stats': heading(t['heading.stats'], 'blue'),
        'h_complete': complete_heading(t['banner.complete']),
        't_score': caption(t['caption.score'], max_width=ROW_CAPTION_MAX_WIDTH),
        't_best': caption(t['caption.best'], max_width=ROW_CAPTION_MAX_WIDTH),
        't_kill': caption(t['caption.kills'], max_width=ROW_CAPTION_MAX_WIDTH),
        't_mission': caption(t['caption.mission']),
        't_multiplier': caption(t['caption.multiplier']),
        't_music': caption(t['caption.music'], icon=icons.note),
        't_sound': caption(t['caption.sound'], icon=icons.speaker),
        't_game': title_logo(t['tagline']),
        't_art': credit(t['credit.art'], 'Mei Ling Chow'),
        't_programer': credit(t['credit.programming'], 'Daniel Okafor'),
        't_concept': credit(t['credit.concept'], 'Sofia Marchetti'),
        't_power': credit(t['credit.powered'], 'SDL2 \u00b7 FreeType \u00b7 libpng', 22),
    }
    for i in range(4):
        out[f't_help{i + 1}'] = help_caption(t[f'help.{i + 1}'])
    for i in range(MISSION_COUNT):
        out[f't_m{i}'] = mission_plaque(t[f'mission.{i}'])
    return out
