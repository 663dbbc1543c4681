"""The panda in all its forms, and the shield bubble.

Every body is drawn around the canvas centre (the game centres each body on the panda's
position). Unmirrored drawings face the way the game expects:
- climb: on the left stalk, the stalk to the panda's left, its inner edge 28 units left of
  the centre; the game mirrors it on the right stalk;
- jump and fall: moving / tumbling to the right;
- ghost and savage: facing left (the game mirrors them on the left stalk); the savage form
  grips a stalk on its right, 23 units right of the centre;
- storm: symmetric whirl, never mirrored.
"""
import math

from drawkit import (LINE, OUTLINE, THIN, Rng, Svg, lerp, mix, polar, poly, smooth_closed,
                     style, wave)
from geometry import PANDA_CANVAS

NORMAL = {
    'fur': ('#ffffff', '#f3f2f6', '#c8c8d6'),
    'black': ('#57525e', '#2a2630', '#141217'),
    'outline': OUTLINE,
    'iris': '#2a1c18',
    'blush': '#ff8fa3',
    'nose': '#1e1a20',
}

GHOST = {
    'fur': ('#f4fcff', '#d4f1ff', '#92d0f2'),
    'black': ('#9fcff2', '#5f9fdc', '#3d78bd'),
    'outline': '#2b5c97',
    'iris': '#1d4f8a',
    'blush': '#b9c8ff',
    'nose': '#3a6fae',
}

SAVAGE = {
    'fur': ('#fff7f0', '#ece0d6', '#b89c8c'),
    'black': ('#4c2a2e', '#24121a', '#0e070a'),
    'outline': '#2a0d08',
    'iris': '#ff2a12',
    'blush': '#ff5a4a',
    'nose': '#1a0b0c',
}

STORM = {
    'fur': ('#ffffff', '#fdf7d8', '#d9cf9a'),
    'black': ('#7fc8ff', '#2f7fe0', '#163f8c'),
    'outline': '#14285a',
    'iris': '#14285a',
    'blush': '#ffb37a',
    'nose': '#14285a',
}


def black_fill(s, pal):
    b = pal['black']
    return s.shade(b[0], b[1], b[2], cx=0.35, cy=0.28)


def fur_fill(s, pal):
    f = pal['fur']
    return s.shade(f[0], f[1], f[2], cx=0.4, cy=0.3)


def paw(s, x, y, r, pal, pads=False):
    s.circle(x, y, r, style(black_fill(s, pal), pal['outline'], THIN + 0.4))
    s.gloss(x - r * 0.3, y - r * 0.35, r * 0.4, r * 0.25, -30, 0.35)
    if pads:
        for dx in (-0.45, 0, 0.45):
            s.circle(x + dx * r, y - r * 0.25, r * 0.18, style('#6a6270', None))


def head(s, cx, cy, R, pal=NORMAL, look=0.0, tilt=0.0, eyes='open', mouth='smile',
         ears=True, brows=None):
    """Round panda head. look shifts the face sideways (-1 left .. 1 right)."""
    o = pal['outline']
    s.open(transform=f'rotate({tilt:.2f} {cx:.2f} {cy:.2f})' if tilt else None)
    bf = black_fill(s, pal)
    if ears:
        for side in (-1, 1):
            ex = cx + side * R * 0.74 + look * R * 0.12
            ey = cy - R * 0.72
            s.circle(ex, ey, R * 0.36, style(bf, o, LINE))
            s.circle(ex + side * R * 0.02, ey + R * 0.04, R * 0.17,
                     style(mix(pal['black'][0], '#8a7f8e', 0.3), None, opacity=0.8))
    s.ellipse(cx, cy, R * 1.06, R * 0.94, style(fur_fill(s, pal), o, LINE))
    fx = cx + look * R * 0.26
    # Eye patches: tear drops leaning outwards, the far one narrower when the head turns.
    for side in (-1, 1):
        squeeze = 1.0 - 0.35 * max(0.0, -side * look)
        px = fx + side * R * 0.42 * (0.85 + 0.15 * squeeze)
        py = cy + R * 0.02
        s.ellipse(px, py, R * 0.25 * squeeze, R * 0.34, style(bf, None), side * -32)
        if eyes == 'open':
            ex, ey = px + side * -R * 0.02 + look * R * 0.05, py - R * 0.05
            s.circle(ex, ey, R * 0.15 * (0.8 + 0.2 * squeeze), style('#ffffff', None))
            s.circle(ex + look * R * 0.04, ey + R * 0.01, R * 0.1 * (0.8 + 0.2 * squeeze),
                     style(pal['iris'], None))
            s.circle(ex + look * R * 0.04 - R * 0.035, ey - R * 0.04, R * 0.04,
                     style('#ffffff', None))
        elif eyes == 'happy':
            s.line([(px - R * 0.12, py + R * 0.02), (px, py - R * 0.1),
                    (px + R * 0.12, py + R * 0.02)], '#ffffff', max(1.6, R * 0.08))
        elif eyes == 'shut':
            s.line([(px - R * 0.12, py - R * 0.02), (px, py + R * 0.06),
                    (px + R * 0.12, py - R * 0.02)], '#ffffff', max(1.6, R * 0.08))
        elif eyes == 'dizzy':
            pts = []
            for k in range(14):
                a = k * 0.9
                rr = R * 0.02 + R * 0.012 * k
                pts.append((px + rr * math.cos(a), py + rr * math.sin(a)))
            s.line(pts, '#ffffff', max(1.4, R * 0.06))
        elif eyes == 'rage':
            # Glowing red eyes under a hard brow.
            ex, ey = px + look * R * 0.05, py - R * 0.02
            s.ellipse(ex, ey, R * 0.22, R * 0.15, style('#ff2a12', None, opacity=0.5),
                      side * -18)
            s.ellipse(ex, ey, R * 0.15, R * 0.095, style('#ff1e0e', '#ffb0a0', 0.8),
                      side * -18)
            s.circle(ex - side * R * 0.03, ey - R * 0.02, R * 0.04, style('#fff2c0', None))
        elif eyes == 'spark':
            ex, ey = px, py - R * 0.04
            s.circle(ex, ey, R * 0.16, style('#ffffff', None))
            star = [polar(ex, ey, R * (0.13 if k % 2 == 0 else 0.05), -90 + 45 * k)
                    for k in range(8)]
            s.path(poly(star), style('#ffd21f', None))
    if brows:
        for side in (-1, 1):
            px = fx + side * R * 0.42
            s.line([(px - side * R * 0.02, cy - R * 0.2), (px + side * R * 0.32, cy - R * 0.4)],
                   pal['outline'], max(2.0, R * 0.1))
    # Muzzle, nose and mouth.
    s.ellipse(fx, cy + R * 0.42, R * 0.34, R * 0.24, style(pal['fur'][0], None, opacity=0.9))
    nose = [(fx - R * 0.13, cy + R * 0.26), (fx + R * 0.13, cy + R * 0.26),
            (fx, cy + R * 0.38)]
    s.path(smooth_closed(nose), style(pal['nose'], pal['nose'], 1.2))
    s.circle(fx - R * 0.04, cy + R * 0.28, R * 0.03, style('#ffffff', None, opacity=0.7))
    mc = pal['outline']
    if mouth == 'smile':
        s.line([(fx - R * 0.16, cy + R * 0.44), (fx - R * 0.08, cy + R * 0.52),
                (fx, cy + R * 0.43), (fx + R * 0.08, cy + R * 0.52),
                (fx + R * 0.16, cy + R * 0.44)], mc, max(1.4, R * 0.07))
    elif mouth == 'open':
        s.ellipse(fx, cy + R * 0.56, R * 0.12, R * 0.14, style('#c2374a', mc, THIN * 0.8))
        s.ellipse(fx, cy + R * 0.62, R * 0.07, R * 0.05, style('#ff8aa0', None))
    elif mouth == 'o':
        s.ellipse(fx, cy + R * 0.56, R * 0.09, R * 0.12, style(mix(pal['black'][1], '#000000', 0.3),
                                                               mc, THIN * 0.7))
    elif mouth == 'wobble':
        s.line([(fx - R * 0.2, cy + R * 0.55), (fx - R * 0.1, cy + R * 0.48),
                (fx, cy + R * 0.56), (fx + R * 0.1, cy + R * 0.48),
                (fx + R * 0.2, cy + R * 0.55)], mc, max(1.4, R * 0.07))
    elif mouth.startswith('roar'):
        wide = float(mouth[4:] or '1')
        h = R * (0.14 + 0.22 * wide)
        mouth_pts = [(fx - R * 0.3, cy + R * 0.46), (fx + R * 0.3, cy + R * 0.46),
                     (fx + R * 0.18, cy + R * 0.46 + h), (fx - R * 0.18, cy + R * 0.46 + h)]
        s.path(smooth_closed(mouth_pts), style('#7a0f18', mc, THIN))
        s.ellipse(fx, cy + R * 0.46 + h * 0.75, R * 0.14, h * 0.25, style('#e0485a', None))
        for side in (-1, 1):
            tx = fx + side * R * 0.17
            s.path(poly([(tx - R * 0.06, cy + R * 0.47), (tx + R * 0.06, cy + R * 0.47),
                         (tx, cy + R * 0.47 + R * 0.17)]), style('#ffffff', mc, 1.2))
    s.ellipse(fx - R * 0.66, cy + R * 0.36, R * 0.16, R * 0.1,
              style(pal['blush'], None, opacity=0.55))
    s.ellipse(fx + R * 0.66, cy + R * 0.36, R * 0.16, R * 0.1,
              style(pal['blush'], None, opacity=0.55))
    s.gloss(cx - R * 0.42, cy - R * 0.52, R * 0.34, R * 0.16, -24, 0.7)
    s.close()


# --- climb --------------------------------------------------------------------------------

def climb(t):
    """Clinging to the stalk on its left; t in [0, 1) is one full climbing cycle."""
    s = Svg(*PANDA_CANVAS['panclimb'])
    pal = NORMAL
    o = pal['outline']
    a = wave(t)                     # near arm up when a > 0
    push = 0.5 - 0.5 * math.cos(4 * math.pi * t)
    s.open(transform=f'translate(50 {50 - push * 2.0:.2f})')
    bf = black_fill(s, pal)
    # Far limbs, behind the body.
    far_hand = (-31, -12 + 12 * a)
    s.limb([(-2, -6), (-18, -8 + 5 * a), far_hand], 11, pal['black'][2], o)
    paw(s, far_hand[0], far_hand[1], 6.5, pal)
    far_foot = (-28, 32 - 7 * a)
    s.limb([(6, 24), (-8, 18 - 4 * a), far_foot], 11, pal['black'][2], o)
    paw(s, far_foot[0] - 1, far_foot[1], 6.5, pal)
    # Body: seen from the side, belly to the stalk, back to the gap.
    body = [(-16, 8), (-12, -6), (2, -12), (16, -6), (23, 10), (20, 28), (6, 37), (-10, 33),
            (-18, 22)]
    s.path(smooth_closed(body), style(fur_fill(s, pal), o, LINE))
    clip = s.clip(f'<path d="{smooth_closed(body)}"/>')
    s.open(clip=clip)
    s.ellipse(-4, -4, 20, 12, style(bf, None), 12)
    s.close()
    s.circle(21, 28, 5, style(pal['fur'][1], o, THIN))          # tail
    # Near leg: a round black thigh, the foot pressed on the stalk.
    near_foot = (-29, 33 + 7 * a)
    s.limb([(8, 26), (-9, 22 + 5 * a), near_foot], 13, pal['black'][1], o,
           shine=pal['black'][0])
    s.ellipse(8, 26, 12, 11, style(bf, o, LINE))
    s.gloss(4, 21, 5, 3, -30, 0.3)
    paw(s, near_foot[0], near_foot[1], 7, pal, pads=True)
    # Head looks up and out towards the gap.
    head(s, 5, -22, 20, pal, look=0.35, tilt=-6)
    # Near arm in front, reaching over to the stalk.
    near_hand = (-33, -16 - 12 * a)
    s.limb([(-4, 2), (-20, -2 - 7 * a), near_hand], 12, pal['black'][1], o,
           shine=pal['black'][0])
    paw(s, near_hand[0], near_hand[1], 7.5, pal, pads=True)
    s.close()
    return s.text()


# --- jump ---------------------------------------------------------------------------------

def _ball(s, pal, face_eyes='happy', mouth='smile'):
    """The panda curled into a ball around the origin, face towards +x."""
    o = pal['outline']
    bf = black_fill(s, pal)
    s.circle(-4, 3, 25, style(fur_fill(s, pal), o, LINE))
    clip = s.clip('<circle cx="-4" cy="3" r="25"/>')
    s.open(clip=clip)
    s.ellipse(-18, -4, 14, 24, style(bf, None), 20)
    s.close()
    s.circle(-26, 10, 5, style(pal['fur'][1], o, THIN))
    # Tucked legs and arms.
    s.ellipse(2, 20, 13, 10, style(bf, o, LINE), -15)
    paw(s, 14, 21, 7, pal, pads=True)
    head(s, 9, -6, 18, pal, look=0.45, tilt=10, eyes=face_eyes, mouth=mouth)
    s.limb([(-10, 6), (2, 14), (14, 10)], 10, pal['black'][1], o, shine=pal['black'][0])
    paw(s, 16, 9, 6.5, pal)


def jump(i):
    """Rolling leap to the right: frame i of 8, a quarter turn every two frames."""
    s = Svg(*PANDA_CANVAS['panjump'])
    s.open(transform='translate(50 50)')
    # Speed arcs behind the ball (they do not turn with it).
    for k, (r, w, op) in enumerate(((38, 4.5, 0.75), (44, 3.2, 0.5), (33, 2.4, 0.45))):
        start, end = 128 + 6 * k + 4 * (i % 2), 222 - 5 * k
        pts = [polar(0, 0, r, lerp(start, end, j / 8)) for j in range(9)]
        s.line(pts, '#ffffff', w + 2.5, 0.35 * op)
        s.line(pts, '#e8f6ff', w, op)
    s.open(transform=f'rotate({45 * i})')
    _ball(s, NORMAL)
    s.close()
    s.close()
    return s.text()


# --- fall ---------------------------------------------------------------------------------

def fall(i):
    """Knocked off the stalk, tumbling dizzily; frames 0, 1, 2 swing through one wobble."""
    s = Svg(*PANDA_CANVAS['panfall'])
    pal = NORMAL
    o = pal['outline']
    k = (-1.0, 0.0, 1.0)[i]
    s.open(transform=f'translate(60 56) rotate({k * 14:.1f})')
    bf = black_fill(s, pal)
    # Flailing limbs, spread out.
    arms = [((-10, -4), (-30, -20 + 8 * k), (-40, -34 + 10 * k)),
            ((10, -4), (30, -22 - 8 * k), (40, -34 - 10 * k))]
    for sh, el, hand in arms:
        s.limb([sh, el, hand], 11, pal['black'][1], o, shine=pal['black'][0])
        paw(s, hand[0], hand[1], 7, pal, pads=True)
    legs = [((-8, 26), (-21, 35 - 5 * k), (-29, 43 - 4 * k)),
            ((8, 26), (21, 35 + 5 * k), (30, 42 + 4 * k))]
    for hip, kn, foot in legs:
        s.limb([hip, kn, foot], 12, pal['black'][1], o, shine=pal['black'][0])
        paw(s, foot[0], foot[1], 7.5, pal, pads=True)
    s.ellipse(0, 16, 19, 20, style(fur_fill(s, pal), o, LINE))
    clip = s.clip('<ellipse cx="0" cy="16" rx="19" ry="20"/>')
    s.open(clip=clip)
    s.ellipse(0, 0, 24, 9, style(bf, None))
    s.close()
    head(s, 0, -18, 21, pal, look=0.1 * k, tilt=-8 * k, eyes='dizzy', mouth='wobble')
    s.close()
    # Little stars circling over the head.
    for j in range(3):
        ang = -90 + 120 * j + 40 * i
        x = 60 + 26 * math.cos(math.radians(ang))
        y = 22 + 7 * math.sin(math.radians(ang))
        _star(s, x, y, 6.5, '#ffe45c')
    return s.text()


def _star(s, x, y, r, colour, outline=OUTLINE):
    pts = [polar(x, y, r if q % 2 == 0 else r * 0.45, -90 + 36 * q) for q in range(10)]
    s.path(poly(pts), style(colour, outline, 1.6))
    s.circle(x - r * 0.2, y - r * 0.25, r * 0.18, style('#ffffff', None, opacity=0.8))


# --- ghost --------------------------------------------------------------------------------

def ghost(i):
    """Translucent spirit panda facing left; its tail streams behind (to the right)."""
    s = Svg(*PANDA_CANVAS['panghost'])
    pal = GHOST
    o = pal['outline']
    ph = i / 3.0
    w1, w2 = wave(ph), wave(ph, 0.33)
    s.open(transform='translate(60 60)')
    glow = s.blur(6)
    s.ellipse(-6, -2, 40, 42, style('#d2f0ff', None, opacity=0.7) + f' filter="{glow}"')
    s.open(opacity=0.88)
    fill = s.radial([(0, '#ffffff'), (0.55, pal['fur'][1]), (1, pal['fur'][2])],
                    cx=0.3, cy=0.22, r=0.9)
    # A sheet-like body under the head that thins into a tail curling up behind.
    body = [(-30, -8), (-31, 10), (-24, 26), (-10, 33 + w1), (6, 31), (20, 33 + 2 * w2),
            (34, 30 + 3 * w1), (45, 20 + 3 * w2), (48, 8 + 2 * w1), (42, 2), (38, 12 + w2),
            (28, 16), (16, 12), (8, 0), (4, -14), (-12, -20)]
    s.path(smooth_closed(body), style(fill, o, LINE))
    # Wispy scallops along the hem.
    for j, x in enumerate((-20, -6, 8, 22)):
        y = 28 + 2 * wave(ph, j * 0.25)
        s.line([(x - 5, y - 6), (x, y - 2), (x + 5, y - 6)], '#ffffff', 2.2, 0.8)
    s.line([(40, 8 + w2), (44, 14), (38, 22)], '#ffffff', 2.2, 0.7)
    # Short sleeve-like arms held out in front: the spooky pose.
    reach = (0.0, 2.5, 1.2)[i]
    for k, dy in enumerate((-2, 8)):
        hand = (-40 - reach - 2 * k, dy + 1.5 * w2)
        s.limb([(-20, dy - 3), (-30, dy - 1), hand], 9, pal['fur'][1], o)
        s.circle(hand[0], hand[1], 5.5, style(black_fill(s, pal), o, THIN))
    head(s, -10, -17, 22, pal, look=-0.45, tilt=-5, eyes='open', mouth='o')
    s.close()
    for j in range(3):
        x = (-40, 22, 50)[j] + 3 * wave(ph, j * 0.3)
        y = (-40, -34, -8)[j] + 3 * wave(ph, 0.2 + j * 0.3)
        _sparkle(s, x, y, (5.5, 4.5, 4)[(i + j) % 3], '#ffffff')
    s.close()
    return s.text()


def _sparkle(s, x, y, r, colour, opacity=0.9):
    pts = []
    for q in range(8):
        pts.append(polar(x, y, r if q % 2 == 0 else r * 0.28, -90 + 45 * q))
    s.path(smooth_closed(pts), style(colour, None, opacity=opacity))


# --- storm --------------------------------------------------------------------------------

def storm(i):
    """Spinning ball inside an electric whirlwind; six frames make one loop."""
    s = Svg(*PANDA_CANVAS['panstorm'])
    cx, cy = 62, 70           # the whirl's centre sits where the game's box is
    s.open(transform=f'translate({cx} {cy})')
    glow = s.blur(6)
    s.circle(0, 0, 46, style('#9fe6ff', None, opacity=0.45) + f' filter="{glow}"')
    # Wind bands: three swirls of three strokes; 20 degrees a frame closes the loop.
    base = 20 * i
    for arm in range(3):
        for k, (r0, r1, w, col, op) in enumerate((
                (16, 50, 7, '#e9fbff', 0.85), (20, 44, 4, '#7fd8ff', 0.9),
                (26, 54, 2.5, '#ffffff', 0.8))):
            pts = []
            for j in range(12):
                u = j / 11
                ang = base + 120 * arm + 25 * k + 200 * u
                rr = lerp(r0, r1, u)
                pts.append((rr * math.cos(math.radians(ang)),
                            rr * 0.86 * math.sin(math.radians(ang))))
            s.line(pts, '#2a6fa8', w + 3, 0.35 * op)
            s.line(pts, col, w, op)
    # The panda ball, turning faster than the wind.
    s.open(transform=f'rotate({60 * i}) scale(0.82)')
    _ball(s, STORM, face_eyes='spark', mouth='open')
    s.close()
    # Lightning bolts flickering out of the whirl.
    rng = Rng(77 + i * 13)
    for b in range(2):
        ang = base * 3 + 150 * b + rng.range(-30, 30)
        pts = []
        r = 28
        for j in range(5):
            jitter = rng.range(-14, 14)
            pts.append(polar(0, 0, r, ang + jitter))
            r += rng.range(6, 7.5)
        s.path(poly(pts, closed=False),
               'fill="none" stroke="#fff6a8" stroke-width="7" stroke-linejoin="round" '
               'stroke-linecap="round" opacity="0.5"')
        s.path(poly(pts, closed=False),
               'fill="none" stroke="#ffd21f" stroke-width="3.4" stroke-linejoin="round" '
               'stroke-linecap="round"')
        s.path(poly(pts, closed=False),
               'fill="none" stroke="#ffffff" stroke-width="1.4" stroke-linejoin="round" '
               'stroke-linecap="round"')
    for j in range(4):
        x, y = polar(0, 0, 52 + 4 * wave(i / 6, j * 0.25), base * 2 + 90 * j + 30)
        _sparkle(s, x, y, 4.5, '#fff6a8')
    s.close()
    return s.text()


# --- savage -------------------------------------------------------------------------------

SAVAGE_PHASES = (0.0, 0.12, 0.26, 0.38, 0.47, 0.55, 0.66, 0.8, 0.91)


def savage(i):
    """Huge furious panda gripping a stalk on its right, roaring to the left."""
    s = Svg(*PANDA_CANVAS['pansavage'])
    pal = SAVAGE
    o = pal['outline']
    t = SAVAGE_PHASES[i]
    roar = max(0.0, wave(t, -0.1))           # the mouth opens and shuts once per loop
    swipe = wave(t, 0.15)
    heave = 0.5 + 0.5 * wave(t, 0.3)
    s.open(transform='translate(80 110)')
    # Burning aura: tongues of fire rising around the body.
    glow = s.blur(7)
    s.ellipse(-10, -22, 54, 70, style('#ff3b1a', None, opacity=0.3 + 0.12 * heave)
              + f' filter="{glow}"')
    fire = s.linear([(0, '#fff1a0'), (0.35, '#ffb02e'), (0.75, '#ff4a1c'), (1, '#d01a10')],
                    x1=0, y1=1, x2=0, y2=0)
    rng = Rng(5)
    tongues = []
    for k in range(15):
        ang = 200 + 140 * k / 14 + rng.range(-4, 4)
        bx = -10 + 50 * math.cos(math.radians(ang))
        by = -20 + 70 * math.sin(math.radians(ang)) + 26
        h = (26 + 16 * rng.next()) * (0.8 + 0.25 * wave(t * 2, k * 0.29))
        h = min(h, by + 98)
        w = 9 + 4 * rng.next()
        lean = 6 * wave(t, k * 0.17)
        tongues.append((by, bx, w, h, lean))
    for by, bx, w, h, lean in sorted(tongues):
        tx, ty = bx + lean, by - h
        d = (f'M{bx - w:.2f} {by:.2f}Q{bx - w:.2f} {by - h * 0.55:.2f} {tx:.2f} {ty:.2f}'
             f'Q{bx + w:.2f} {by - h * 0.55:.2f} {bx + w:.2f} {by:.2f}'
             f'A{w:.2f} {w:.2f} 0 0 1 {bx - w:.2f} {by:.2f}Z')
        s.path(d, style(fire, '#b3160c', 1.6, opacity=0.85))
    bf = black_fill(s, pal)
    # Legs gripping the stalk lower down.
    for fy, w in ((52, 17), (66, 18)):
        foot = (28, fy + 3 * heave)
        s.limb([(-12, fy - 34), (-4, fy - 6), foot], w, pal['black'][2] if fy == 52
               else pal['black'][1], o, shine=pal['black'][0])
        _claw_paw(s, foot[0], foot[1], 10, pal, right=True)
    # Back arm gripping the stalk above.
    grip = (27, -58 + 2 * heave)
    s.limb([(-2, -30), (16, -52), grip], 17, pal['black'][2], o)
    _claw_paw(s, grip[0], grip[1], 10, pal, right=True)
    # Bulky body, breathing.
    body = [(-46, -20), (-38, -46), (-12, -56), (12, -48), (22, -24), (20, 10), (8, 34),
            (-16, 42), (-40, 30), (-50, 6)]
    body = [(x * (1 + 0.03 * heave), y) for x, y in body]
    s.path(smooth_closed(body), style(fur_fill(s, pal), o, LINE + 0.5))
    clip = s.clip(f'<path d="{smooth_closed(body)}"/>')
    s.open(clip=clip)
    s.ellipse(-14, -44, 40, 17, style(bf, None), 6)
    # Scars of fury on the belly.
    for k in range(3):
        s.line([(-34 + 8 * k, 0), (-24 + 8 * k, 18)], '#c9a493', 3, 0.8)
    s.close()
    # Big thigh.
    s.ellipse(-6, 26, 20, 18, style(bf, o, LINE), -20)
    s.gloss(-12, 18, 8, 4, -30, 0.25)
    # Bristling fur on the crown and cheeks.
    for ang in (-168, -108, -90, -72, -12, 160, 20):
        base = polar(-16, -72, 26, ang)
        tip = polar(-16, -72, 33, ang + 6)
        a0, a1 = polar(base[0], base[1], 6, ang - 90), polar(base[0], base[1], 6, ang + 90)
        s.path(poly([a0, tip, a1]), style(pal['fur'][2], o, THIN + 0.4))
    # Head with rage eyes, roaring.
    head(s, -16, -72, 29, pal, look=-0.5, tilt=-8 + 4 * roar, eyes='rage',
         mouth=f'roar{roar:.2f}', brows=True)
    # Steam puffs from the nose while roaring.
    for k in range(2):
        d = 1 + k
        op = 0.55 * (1 - roar * 0.5) * (0.6 + 0.4 * wave(t, k * 0.5))
        s.circle(-46 - 7 * d - 6 * t, -60 - 5 * d, 4 + 2 * d, style('#ffffff', None,
                                                                     opacity=op))
    # Front arm swiping with bared claws.
    hand = (-52 - 6 * swipe, -20 - 18 * swipe)
    s.limb([(-22, -34), (-44, -36 - 6 * swipe), hand], 18, pal['black'][1], o,
           shine=pal['black'][0])
    _claw_paw(s, hand[0], hand[1], 11, pal, right=False)
    # Claw slash marks in the air on the strongest swipe.
    if swipe > 0.6:
        for k in range(3):
            x0 = -62 + 6 * k
            s.line([(x0, -62 + 4 * k), (x0 - 10, -40 + 4 * k)], '#fff3c4', 3.2, 0.85)
    s.close()
    return s.text()


def _claw_paw(s, x, y, r, pal, right):
    s.circle(x, y, r, style(black_fill(s, pal), pal['outline'], THIN + 0.6))
    s.gloss(x - r * 0.3, y - r * 0.35, r * 0.4, r * 0.22, -30, 0.3)
    d = 1 if right else -1
    for k in (-1, 0, 1):
        bx, by = x + d * r * 0.8, y + k * r * 0.45
        tip = (bx + d * r * 0.6, by + k * r * 0.15 + r * 0.1)
        s.path(poly([(bx, by - r * 0.18), tip, (bx, by + r * 0.18)]),
               style('#fff4e0', pal['outline'], 1.3))


# --- shield -------------------------------------------------------------------------------

def shield():
    """Bubble of light drawn over the body; the game spins and pulses it."""
    s = Svg(*PANDA_CANVAS['shield'])
    c, r = 80, 74
    glow = s.blur(3)
    s.circle(c, c, r, style(s.radial([(0, '#bff3ff', 0.05), (0.72, '#7fdcff', 0.14),
                                      (0.93, '#53c2ff', 0.5), (1, '#e6fbff', 0.85)]),
                            None))
    s.circle(c, c, r - 1, 'fill="none" stroke="#e9fdff" stroke-width="3" opacity="0.9"')
    s.circle(c, c, r + 1.5, 'fill="none" stroke="#2b8fd6" stroke-width="2" opacity="0.55"')
    # Hexagonal glints on the rim, uneven so the spin shows.
    for k in range(12):
        ang = 30 * k + (8 if k % 3 == 0 else 0)
        x, y = polar(c, c, r - 9, ang)
        size = 5 if k % 3 == 0 else 3.2
        hexagon = [polar(x, y, size, 60 * q + ang) for q in range(6)]
        s.path(poly(hexagon), style('#e6fbff', '#7fd8ff', 1.2, opacity=0.55))
    # Big highlight arcs.
    for (a0, a1, rr, w, op) in ((200, 250, r - 12, 7, 0.75), (262, 272, r - 12, 7, 0.7),
                                (20, 70, r - 10, 4, 0.45)):
        pts = [polar(c, c, rr, lerp(a0, a1, j / 8)) for j in range(9)]
        s.add(f'<g filter="{glow}">')
        s.line(pts, '#ffffff', w + 3, op * 0.5)
        s.close()
        s.line(pts, '#ffffff', w, op)
    for (x, y, rr) in ((c - 40, c - 44, 6), (c + 46, c + 30, 4), (c + 30, c - 52, 3)):
        _sparkle(s, x, y, rr, '#ffffff')
    return s.text()


def frames():
    """(frame name, SVG text) of every panda frame and the shield."""
    out = []
    out += [(f'panclimb_{n}.png', climb((n - 1) / 8)) for n in range(1, 9)]
    out += [(f'panjump_{n}.png', jump(n - 1)) for n in range(1, 9)]
    out += [(f'panfall_{n}.png', fall(n - 1)) for n in range(1, 4)]
    out += [(f'panghost_{n}.png', ghost(n - 1)) for n in range(1, 4)]
    out += [(f'panstorm_{n}.png', storm(n - 1)) for n in range(1, 7)]
    out += [(f'pansavage_{n}.png', savage(n - 1)) for n in range(1, 10)]
    out.append(('shield.png', shield()))
    return out
