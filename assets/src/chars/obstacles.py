"""The sitting hazards: nests of eggs and the long creatures lying along a twig.

Both grow out of the stalk: the picture's left edge is the screen edge (the game flips them
for the right stalk) and they reach across the panda's path. Each has one picture per season:
- eggs: "bacony.png" (bamboo), "bacony1.png" (peach), "bacony2.png" (chestnut),
  "bacony3.png" (maple);
- the long creature: a snake "snake_1..3" (bamboo), a caterpillar "luoi_0..4" (peach) and
  "luoi_10..14" (chestnut), a gecko "tacke_0..3" (maple).
The hit band of every picture lies on the creature's body or the nest.
"""
import math

from drawkit import (LINE, OUTLINE, THIN, Rng, Svg, lerp, polar, poly, rotate,
                     smooth_closed, smooth_open, style, wave)
from enemies import eye
from geometry import ENEMY_BOXES, ENEMY_CANVAS

BARK = ('#c98f55', '#8a5528', '#4f2c10')
BAMBOO = ('#e4f59a', '#8fcf3a', '#4f8a1a')
LEAF = {
    0: ('#c6f07a', '#63b531', '#2f6e15'),
    1: ('#ffe0ee', '#f47aab', '#b33a6e'),
    2: ('#ffd08a', '#d9792c', '#8a4316'),
    3: ('#ffa07a', '#d9352a', '#8c1414'),
}


# --- foliage ------------------------------------------------------------------------------

def leaf(s, base, angle, length, width, colours, vein=True):
    pts = [(0, 0), (length * 0.3, -width * 0.5), (length * 0.75, -width * 0.35), (length, 0),
           (length * 0.75, width * 0.35), (length * 0.3, width * 0.5)]
    pts = [rotate(p, angle) for p in pts]
    pts = [(base[0] + x, base[1] + y) for x, y in pts]
    s.path(smooth_closed(pts), style(s.shade(*colours), OUTLINE, THIN))
    if vein:
        tip = rotate((length * 0.85, 0), angle)
        s.line([base, (base[0] + tip[0], base[1] + tip[1])], colours[2], 1.2, 0.8)


def blossom(s, x, y, r, rot=0.0):
    for k in range(5):
        px, py = polar(x, y, r * 0.55, rot + 72 * k - 90)
        s.circle(px, py, r * 0.52, style(s.shade('#fff2f8', '#ffb3d2', '#e0649a'), OUTLINE,
                                         1.4))
    s.circle(x, y, r * 0.32, style('#ffd84a', OUTLINE, 1.2))
    for k in range(5):
        px, py = polar(x, y, r * 0.3, rot + 72 * k - 54)
        s.circle(px, py, 0.9, style('#c0402a', None))


def maple_leaf(s, x, y, r, rot, colours):
    pts = []
    # Five pointed lobes with notches between them.
    for k in range(10):
        a = rot - 90 + 36 * k
        rr = r if k % 2 == 0 else r * 0.45
        if k in (4, 6):
            rr *= 0.8
        pts.append(polar(x, y, rr, a))
    s.path(poly(pts), style(s.shade(*colours), OUTLINE, THIN * 0.9))
    for k in (0, 2, 8):
        s.line([(x, y), polar(x, y, r * 0.75, rot - 90 + 36 * k)], colours[2], 1.1, 0.8)
    s.line([(x, y), polar(x, y, r * 0.7, rot + 90)], BARK[2], 1.6)


def burr(s, x, y, r):
    """A spiky chestnut husk, split to show the nut."""
    for k in range(16):
        a = 22.5 * k
        s.line([polar(x, y, r * 0.8, a), polar(x, y, r * 1.3, a + 8)], '#6f8a1a', 1.6)
    s.circle(x, y, r, style(s.shade('#e9f07a', '#a8c23a', '#5f7a12'), OUTLINE, THIN))
    s.ellipse(x + r * 0.1, y + r * 0.2, r * 0.55, r * 0.45,
              style(s.shade('#e9a565', '#9a5526', '#5a2c0c'), OUTLINE, 1.4))
    s.gloss(x - r * 0.1, y, r * 0.2, r * 0.1, -20, 0.6)


def branch(s, y, x1, thick, season, rng, knots=()):
    """A twig growing out of the stalk at the left edge, across to x1."""
    if season == 0:
        # A bamboo sprig: smooth green cane with rings.
        s.path(smooth_closed([(-4, y - thick / 2), (x1 * 0.5, y - thick * 0.45),
                              (x1 - 10, y - thick * 0.36), (x1, y), (x1 - 10, y + thick * 0.36),
                              (x1 * 0.5, y + thick * 0.45), (-4, y + thick / 2)]),
               style(s.linear([(0, BAMBOO[0]), (0.5, BAMBOO[1]), (1, BAMBOO[2])]), OUTLINE,
                     THIN + 0.4))
        for kx in knots:
            s.line([(kx, y - thick * 0.45), (kx, y + thick * 0.45)], BAMBOO[2], 2.2)
        s.line([(2, y - thick * 0.2), (x1 - 10, y - thick * 0.15)], '#ffffff', 1.4, 0.5)
        return
    pts = [(-4, y - thick / 2)]
    n = 6
    for k in range(1, n):
        x = lerp(-4, x1, k / n)
        pts.append((x, y - thick / 2 * (1 - 0.4 * k / n) + rng.range(-0.6, 0.6)))
    pts.append((x1, y))
    for k in range(n - 1, 0, -1):
        x = lerp(-4, x1, k / n)
        pts.append((x, y + thick / 2 * (1 - 0.4 * k / n) + rng.range(-0.6, 0.6)))
    pts.append((-4, y + thick / 2))
    s.path(smooth_closed(pts), style(s.linear([(0, BARK[0]), (0.5, BARK[1]), (1, BARK[2])]),
                                      OUTLINE, THIN + 0.4))
    s.line([(0, y - thick * 0.18), (x1 - 12, y - thick * 0.1)], '#f4d2a0', 1.3, 0.55)


# --- eggs ---------------------------------------------------------------------------------

EGG_COLOURS = {
    0: (('#f4fff0', '#cdeecf', '#8fc29a'), '#6a4a2a'),
    1: (('#fffafc', '#ffe1ec', '#e9a9c2'), '#c94c7c'),
    2: (('#fffaf0', '#f9e6c6', '#d2b07c'), '#7a4214'),
    3: (('#ffffff', '#f3ecea', '#cbb6b0'), '#c0281e'),
}


def egg(s, x, y, rx, ry, season, rng, crack=False, tilt=0.0):
    colours, dots = EGG_COLOURS[season]
    s.open(transform=f'rotate({tilt:.1f} {x:.2f} {y:.2f})')
    s.ellipse(x, y, rx, ry, style(s.shade(*colours), OUTLINE, THIN + 0.4))
    for _ in range(6):
        a = rng.range(0, 360)
        d = rng.range(0.2, 0.75)
        px, py = x + rx * d * math.cos(math.radians(a)), y + ry * d * math.sin(math.radians(a))
        s.circle(px, py, rng.range(0.8, 1.7), style(dots, None, opacity=0.75))
    if crack:
        s.path(poly([(x - rx * 0.8, y - ry * 0.1), (x - rx * 0.4, y - ry * 0.35),
                     (x - rx * 0.05, y - ry * 0.05), (x + rx * 0.3, y - ry * 0.4),
                     (x + rx * 0.8, y - ry * 0.15)], closed=False),
               'fill="none" stroke="#3b2210" stroke-width="1.6" stroke-linejoin="round"')
        # Something inside is glaring out through the crack.
        s.ellipse(x + rx * 0.05, y - ry * 0.55, rx * 0.32, ry * 0.18, style('#241812', None))
        s.circle(x - rx * 0.05, y - ry * 0.58, rx * 0.08, style('#ffea7a', None))
        s.circle(x + rx * 0.22, y - ry * 0.58, rx * 0.08, style('#ffea7a', None))
    s.gloss(x - rx * 0.35, y - ry * 0.45, rx * 0.25, ry * 0.16, -25, 0.8)
    s.close()


def nest_picture(name, season):
    w, h = ENEMY_CANVAS[name]
    _, top, bw, bh = ENEMY_BOXES[name]
    s = Svg(w, h)
    rng = Rng(31 + season)
    x1 = min(bw + 2, w - 8)
    bottom = top + bh
    # Season dressing above and behind the nest.
    if season == 1:
        s.line([(-2, top - 16), (28, top - 20), (56, top - 15), (80, top - 20)], BARK[2], 5)
        s.line([(-2, top - 16), (28, top - 20), (56, top - 15), (80, top - 20)], BARK[1], 2.6)
        for (x, y, r, rot) in ((18, top - 19, 7.5, 10), (42, top - 18, 8, -8),
                               (66, top - 17, 7.5, 25), (86, top - 21, 6, 0)):
            blossom(s, x, y, r, rot)
        leaf(s, (56, top - 15), 40, 12, 6, LEAF[0])
    elif season == 2:
        s.line([(-2, top - 18), (34, top - 21), (72, top - 16)], BARK[2], 5)
        s.line([(-2, top - 18), (34, top - 21), (72, top - 16)], BARK[1], 2.6)
        leaf(s, (30, top - 21), -162, 21, 9, LEAF[2])
        leaf(s, (40, top - 21), -18, 24, 10, LEAF[2])
        leaf(s, (66, top - 17), 12, 22, 9, ('#ffe2a0', '#e8a23a', '#9a5a12'))
        burr(s, 52, top - 15, 8.5)
        burr(s, 20, top - 13, 7)
    elif season == 3:
        s.line([(-2, top - 11), (40, top - 14), (78, top - 10)], BARK[2], 5)
        s.line([(-2, top - 11), (40, top - 14), (78, top - 10)], BARK[1], 2.6)
        for (x, y, r, rot, c) in ((22, top - 12, 9.5, -20, LEAF[3]),
                                  (52, top - 12, 10, 15, ('#ffc47a', '#ee6a22', '#9a2a0c')),
                                  (80, top - 12, 9, 35, LEAF[3])):
            maple_leaf(s, x, y, r, rot, c)
    # The twig the nest sits in.
    branch(s, bottom + 3, x1 + 1, 8, season, rng, knots=(30, 62))
    if season == 0:
        leaf(s, (x1 - 10, bottom + 4), 28, 11, 5.5, LEAF[0])
        leaf(s, (x1 - 22, bottom + 4), 150, 11, 5, LEAF[0])
    # Back of the nest, eggs, front rim.
    nx0, nx1 = 4, x1 - 2
    cx = (nx0 + nx1) / 2
    straw = ('#f2c67a', '#c48a3e', '#7a4a18')
    s.ellipse(cx, top + 4, (nx1 - nx0) / 2 - 2, 6, style('#6e4418', OUTLINE, THIN))
    ew = (nx1 - nx0) / 3.6
    for k, dx in enumerate((-1.05, 0.0, 1.05)):
        egg(s, cx + dx * ew, top + 4 - (1.5 if k == 1 else 0), ew * 0.48, ew * 0.6, season, rng,
            crack=(k == 1), tilt=(-12, 0, 14)[k])
    bowl = [(nx0, top + 3), (cx, top + 8), (nx1, top + 3), (nx1 - 4, bottom - 4),
            (cx, bottom + 1), (nx0 + 4, bottom - 4)]
    s.path(smooth_closed(bowl), style(s.shade(*straw), OUTLINE, LINE))
    clip = s.clip(f'<path d="{smooth_closed(bowl)}"/>')
    s.open(clip=clip)
    for _ in range(16):
        x = rng.range(nx0, nx1)
        y = rng.range(top + 3, bottom)
        ln = rng.range(8, 16)
        a = rng.range(-25, 25)
        p1 = polar(x, y, ln, a)
        mid = ((x + p1[0]) / 2, (y + p1[1]) / 2 + rng.range(-2, 2))
        s.line([(x, y), mid, p1], straw[2] if rng.next() < 0.5 else straw[0], 1.4, 0.8)
    s.close()
    # Straws poking out of the rim.
    for k in range(5):
        x = lerp(nx0 + 4, nx1 - 4, k / 4)
        a = -150 + 30 * k + rng.range(-10, 10)
        s.line([(x, top + 5), polar(x, top + 5, 7, a)], straw[1], 1.6)
    s.gloss(cx - 12, top + 9, 12, 2.5, 0, 0.35)
    return s.text()


# --- snake (bamboo) -----------------------------------------------------------------------

SNAKE = ('#fff08a', '#f2b824', '#a86c0c')


def snake(i):
    w, h = ENEMY_CANVAS['snake']
    _, top, _, bh = ENEMY_BOXES['snake']
    s = Svg(w, h)
    rng = Rng(3)
    ph = i / 3.0
    branch(s, top + bh + 5, w - 8, 8, 0, rng, knots=(40, 96))
    leaf(s, (w - 24, top + bh + 6), 25, 13, 5.5, LEAF[0])
    cy = top + bh / 2 + 1
    pts = []
    for k in range(15):
        x = lerp(-6, 114, k / 14)
        amp = 3.2 * min(1.0, (x + 6) / 30)
        pts.append((x, cy + amp * math.sin(2 * math.pi * (x / 48.0 - ph))))
    neck = [(120, cy - 3), (126, cy - 9)]
    body = pts + neck
    s.limb(body, 13, SNAKE[1], OUTLINE, LINE)
    s.line(body, SNAKE[0], 4, 0.8)
    s.add(f'<path d="{smooth_open(body)}" fill="none" stroke="#6b3a10" stroke-width="6" '
          f'stroke-dasharray="4 8" stroke-dashoffset="{-12 * ph:.2f}" stroke-linecap="round" '
          f'opacity="0.8"/>')
    s.line([(x, y + 4.2) for x, y in pts], '#fff7cc', 2.2, 0.7)
    hx, hy = 131, cy - 11
    flick = (0.0, 1.0, 0.55)[i]
    if flick > 0:
        tip = (hx + 11 + 4 * flick, hy + 5)
        s.line([(hx + 11, hy + 3), tip], '#e0243a', 2)
        s.line([tip, (tip[0] + 3, tip[1] - 2.5)], '#e0243a', 1.6)
        s.line([tip, (tip[0] + 3, tip[1] + 2.5)], '#e0243a', 1.6)
    s.ellipse(hx, hy, 13, 9.5, style(s.shade(*SNAKE), OUTLINE, LINE), 8)
    s.gloss(hx - 4, hy - 5, 5, 2, -5, 0.6)
    s.circle(hx + 9, hy + 1, 1.1, style(OUTLINE, None))
    s.ellipse(hx + 2, hy - 2, 3.6, 4, style('#ffe85a', OUTLINE, 1.4))
    s.ellipse(hx + 2.8, hy - 2, 1.1, 3, style('#1a1208', None))
    s.line([(hx - 3, hy - 7.5), (hx + 6, hy - 5)], OUTLINE, 2.4)
    s.line([(hx + 2, hy + 5), (hx + 10, hy + 4)], OUTLINE, 1.4)
    return s.text()


# --- caterpillars (peach and chestnut) ----------------------------------------------------

def caterpillar(k, season):
    """Frame k of 5: the body arches up like an inchworm (played forth and back)."""
    w, h = ENEMY_CANVAS['luoi']
    _, top, _, bh = ENEMY_BOXES['luoi']
    s = Svg(w, h)
    rng = Rng(9 + season)
    arch = k / 4.0
    branch(s, top + bh + 6, w - 8, 8, season, rng)
    if season == 1:
        blossom(s, 30, top + bh + 9, 6, 20)
        blossom(s, 104, top + bh + 8, 7, -10)
        body_c = ('#dcff9a', '#7fcc3a', '#3a8014')
        spot = '#ff7fb0'
    else:
        leaf(s, (60, top + bh + 6), 30, 14, 7, LEAF[2])
        leaf(s, (126, top + bh + 6), 18, 15, 6.5, ('#ffe2a0', '#e8a23a', '#9a5a12'))
        body_c = ('#ffe27a', '#f29a1e', '#a8520c')
        spot = '#4a2410'
    base = top + bh / 2 + 1
    n = 9
    segs = []
    for j in range(n):
        x = lerp(8, 116, j / (n - 1))
        hump = math.sin(math.pi * (x - 8) / 108) ** 2 * 9 * arch
        segs.append((x - 4 * arch * math.sin(math.pi * j / (n - 1)), base - hump))
    fill = s.shade(*body_c)
    for j, (x, y) in enumerate(segs):
        s.line([(x - 2, y + 8), (x - 3, y + 11)], OUTLINE, 3.4)
        s.line([(x - 2, y + 8), (x - 3, y + 11)], body_c[2], 1.6)
    for j, (x, y) in enumerate(segs):
        r = 9.5 - 0.8 * abs(j - n / 2) / (n / 2)
        s.circle(x, y, r, style(fill, OUTLINE, THIN + 0.4))
        if season == 1:
            s.circle(x + 1, y - 3, 2.2, style(spot, None, opacity=0.9))
        else:
            s.line([(x - 3, y - r + 1), (x - 4, y - r - 4)], '#4a2410', 1.4)
            s.line([(x + 2, y - r + 1), (x + 3, y - r - 5)], '#4a2410', 1.4)
            s.path(f'M{x - r * 0.5:.2f} {y - r * 0.7:.2f}Q{x:.2f} {y - r * 0.2:.2f} '
                   f'{x + r * 0.5:.2f} {y - r * 0.7:.2f}', 'fill="none" stroke="#4a2410" '
                   'stroke-width="1.8" opacity="0.8"')
        s.gloss(x - 3, y - 4, 3, 1.6, -20, 0.55)
    hx, hy = 132, base - 5
    for d in (-1, 1):
        tip = (hx + 4 * d + 2, hy - 16 - 2 * arch)
        s.line([(hx + 2 * d, hy - 8), tip], OUTLINE, 1.8)
        s.circle(tip[0], tip[1], 2.4, style(spot if season == 1 else '#ffd24a', OUTLINE, 1.2))
    s.circle(hx, hy, 12, style(s.shade(body_c[0], body_c[1], body_c[2]), OUTLINE, LINE))
    s.gloss(hx - 4, hy - 6, 4.5, 2.2, -20, 0.6)
    eye(s, hx + 3, hy - 2, 3.6, look=(1, 0.2), brow=20)
    eye(s, hx + 9, hy - 1, 3.0, look=(1, 0.2), brow=-10)
    s.path(f'M{hx + 2} {hy + 6}Q{hx + 7} {hy + 9} {hx + 11} {hy + 5}',
           'fill="none" stroke="#3b2210" stroke-width="1.6" stroke-linecap="round"')
    s.ellipse(hx - 3, hy + 4, 2.6, 1.6, style('#ff7f9a', None, opacity=0.6))
    return s.text()


# --- gecko (maple) ------------------------------------------------------------------------

GECKO = ('#b4ffd9', '#2fbf8e', '#146b4e')


def gecko(k):
    """Frame k of 4: a walking step with a flick of the tail."""
    w, h = ENEMY_CANVAS['tacke']
    _, top, _, bh = ENEMY_BOXES['tacke']
    s = Svg(w, h)
    rng = Rng(17)
    ph = k / 4.0
    by = top + bh + 5
    branch(s, by, w - 8, 8, 3, rng)
    maple_leaf(s, 34, by + 2, 5.5, 170, LEAF[3])
    maple_leaf(s, 136, by + 1, 6, 120, ('#ffc47a', '#ee6a22', '#9a2a0c'))
    cy = top + bh / 2 - 1
    sway = 4 * wave(ph)
    fill = s.shade(*GECKO)
    step = wave(ph)
    legs = []
    # (hip x, front leg?, near side?); the diagonal pairs step together.
    for x, front, near in ((108, True, False), (62, False, False), (102, True, True),
                           (56, False, True)):
        fwd = step * 5 * (1 if (front == near) else -1)
        d = 1 if front else -1
        hip = (x, cy + 3)
        knee = (x + d * 9 + fwd * 0.4, cy + 7)
        foot = (x + d * 12 + fwd, by - 4)
        legs.append((near, hip, knee, foot))

    def draw_leg(hip, knee, foot, colour):
        s.limb([hip, knee, foot], 4.2, colour)
        for t in (-50, -5, 40):
            tip = polar(foot[0], foot[1], 4.2, t - 90 + 90)
            s.line([foot, tip], OUTLINE, 3.4)
            s.line([foot, tip], GECKO[0], 1.5)

    for near, hip, knee, foot in legs:
        if not near:
            draw_leg(hip, knee, foot, GECKO[2])
    tail = [(-6, cy + 2 + sway * 0.3), (12, cy + 3 + sway * 0.6), (30, cy + 1 + sway * 0.2),
            (48, cy)]
    s.limb(tail, 7, GECKO[1])
    body = [(44, cy - 1), (60, cy - 7), (90, cy - 8), (112, cy - 5), (118, cy + 1),
            (104, cy + 6), (70, cy + 7), (48, cy + 4)]
    s.path(smooth_closed(body), style(fill, OUTLINE, LINE))
    for x in (58, 70, 82, 94, 106, 22, 36):
        yy = cy - 1 if x > 40 else cy + 2 + sway * 0.4 * (0.5 if x < 30 else 1)
        s.circle(x, yy, 2.6 if x > 40 else 1.8, style('#ffb03a', None))
    s.gloss(80, cy - 5, 14, 2, 0, 0.5)
    for near, hip, knee, foot in legs:
        if near:
            draw_leg(hip, knee, foot, GECKO[1])
    hx, hy = 128, cy - 2
    lick = k == 2
    if lick:
        s.line([(hx + 14, hy + 3), (hx + 18, hy + 2), (hx + 19, hy - 1)], '#ff5a7a', 2.4)
    s.path(smooth_closed([(hx - 12, hy - 5), (hx, hy - 9), (hx + 14, hy - 4), (hx + 16, hy + 2),
                          (hx + 4, hy + 6), (hx - 12, hy + 5)]), style(fill, OUTLINE, LINE))
    s.gloss(hx - 2, hy - 5, 5, 2, -5, 0.6)
    blink = k == 3
    if blink:
        s.line([(hx - 1, hy - 5), (hx + 3, hy - 4), (hx + 7, hy - 5)], OUTLINE, 1.8)
    else:
        s.circle(hx + 3, hy - 5, 4.6, style('#ffe85a', OUTLINE, 1.5))
        s.ellipse(hx + 3.8, hy - 5, 1.1, 3.3, style('#1a1208', None))
    s.line([(hx - 2, hy - 10), (hx + 7, hy - 9)], OUTLINE, 2.2)
    s.line([(hx + 6, hy + 3), (hx + 14, hy + 1)], OUTLINE, 1.4)
    return s.text()


def frames():
    out = []
    for name, season in (('bacony', 0), ('bacony1', 1), ('bacony2', 2), ('bacony3', 3)):
        out.append((f'{name}.png', nest_picture(name, season)))
    out += [(f'snake_{n}.png', snake(n - 1)) for n in range(1, 4)]
    out += [(f'luoi_{k}.png', caterpillar(k, 1)) for k in range(5)]
    out += [(f'luoi_{10 + k}.png', caterpillar(k, 2)) for k in range(5)]
    out += [(f'tacke_{k}.png', gecko(k)) for k in range(4)]
    return out
