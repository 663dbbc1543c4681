"""The moving enemies: bird, fox (squirrel art), monkey with its watermelon, orangutan and kong.

Enemies are placed by their top-left corner. Unmirrored drawings are the ones the game shows
on the left stalk: the bird and the fox face right (into the gap), the monkey grips the stalk
on its left and throws to the right, the orangutan and the kong climb down a stalk on their
left. The game flips them for the other side.
"""
import math

from drawkit import (LINE, OUTLINE, THIN, Svg, mix, polar, poly, rotate,
                     smooth_closed, smooth_open, style, wave)
from geometry import ENEMY_CANVAS, MONKEY_RELEASE


def eye(s, x, y, r, look=(1.0, 0.0), brow=None, iris='#241812'):
    """Big cartoon eye; brow is the brow angle (degrees, + = angry towards +x)."""
    s.ellipse(x, y, r, r * 1.12, style('#ffffff', OUTLINE, THIN * 0.8))
    px, py = x + look[0] * r * 0.3, y + look[1] * r * 0.3
    s.circle(px, py, r * 0.55, style(iris, None))
    s.circle(px - r * 0.18, py - r * 0.22, r * 0.2, style('#ffffff', None))
    if brow is not None:
        a = math.radians(brow)
        dx, dy = math.cos(a) * r * 1.1, math.sin(a) * r * 1.1
        s.line([(x - dx, y - r * 1.25 - dy), (x + dx, y - r * 1.25 + dy)], OUTLINE,
               max(2.0, r * 0.45))


# --- bird ---------------------------------------------------------------------------------

BIRD_BODY = ('#8fdcff', '#2f93e6', '#1b56a6')


def _wing(s, shoulder, angle, length, fill, outline=OUTLINE):
    L = length
    local = [(0, -6), (L * 0.45, -10), (L * 0.9, -7), (L, -1), (L * 0.86, 4), (L * 0.8, 8),
             (L * 0.64, 5), (L * 0.58, 10), (L * 0.42, 7), (L * 0.35, 11), (L * 0.18, 7),
             (0, 6)]
    pts = [rotate(p, angle) for p in local]
    pts = [(shoulder[0] + x, shoulder[1] + y) for x, y in pts]
    s.path(smooth_closed(pts), style(fill, outline, THIN + 0.4))
    tip = rotate((L * 0.55, -2), angle)
    s.line([(shoulder[0] + rotate((L * 0.12, -2), angle)[0],
             shoulder[1] + rotate((L * 0.12, -2), angle)[1]),
            (shoulder[0] + tip[0], shoulder[1] + tip[1])], '#ffffff', 2.0, 0.45)


def bird(i):
    """Angry little bird flying right; six frames are one wing beat."""
    w, h = ENEMY_CANVAS['bird']
    s = Svg(w, h)
    t = i / 6.0
    ang = 180 + 82 * math.cos(2 * math.pi * t)     # wing: up (t=0) .. down (t=0.5)
    bob = 2.5 * math.sin(2 * math.pi * t)          # the body rises on the down stroke
    s.open(transform=f'translate(0 {bob:.2f})')
    dark = s.shade(mix(BIRD_BODY[1], '#1b56a6', 0.3), BIRD_BODY[2], '#0f3470')
    _wing(s, (44, 40), ang + 14, 34, dark)
    # Tail feathers.
    for k, (dy, ln) in enumerate(((-6, 17), (0, 20), (6, 16))):
        tip = (17 - ln * 0.6, 44 + dy * 1.6)
        s.path(smooth_closed([(20, 42 + dy * 0.4), (tip[0] + 2, tip[1] - 4), tip,
                              (tip[0] + 4, tip[1] + 3), (22, 48 + dy * 0.4)]),
               style(s.shade(*BIRD_BODY), OUTLINE, THIN + 0.4))
    body = s.shade(*BIRD_BODY)
    s.ellipse(44, 47, 28, 15, style(body, OUTLINE, LINE))
    s.ellipse(48, 53, 19, 8, style(s.shade('#ffffff', '#fff3d8', '#f0cf98'), None))
    s.gloss(36, 38, 10, 4, -10, 0.5)
    # Head with a crest, a glaring eye and an orange beak.
    for k, a in enumerate((-120, -95, -70)):
        tip = polar(66, 30, 12 + 2 * (k == 1), a)
        s.path(smooth_closed([polar(66, 30, 3, a - 60), tip, polar(66, 30, 3, a + 60)]),
               style(BIRD_BODY[1], OUTLINE, THIN))
    s.circle(67, 40, 14.5, style(s.shade(*BIRD_BODY), OUTLINE, LINE))
    s.gloss(62, 32, 6, 3, -20, 0.55)
    beak_top = [(76, 36), (87.5, 42), (77, 44)]
    beak_bot = [(77, 44), (85, 45), (76, 49)]
    s.path(poly(beak_bot), style('#ff8a1e', OUTLINE, THIN))
    s.path(poly(beak_top), style(s.linear([(0, '#ffd25a'), (1, '#ff9a1e')]), OUTLINE, THIN))
    eye(s, 70, 38, 5.2, look=(1, 0.2), brow=24)
    s.ellipse(64, 47, 3.5, 2.2, style('#ff8fb0', None, opacity=0.6))
    # Near wing over the body.
    _wing(s, (40, 41), ang, 36, s.shade('#b5e8ff', BIRD_BODY[1], BIRD_BODY[2]))
    # Tucked feet.
    for x in (40, 50):
        s.line([(x, 61), (x - 3, 66), (x + 1, 67)], '#ff9a1e', 2.6)
    s.close()
    return s.text()


# --- fox (squirrel art) -------------------------------------------------------------------

FUR = ('#ffc37a', '#ec7f2e', '#a8470f')
CREAM = ('#ffffff', '#fff1d6', '#f1cf9a')
SQUIRREL_PHASE = (0 / 6, 1 / 6, 2 / 6, 2.5 / 6, 3 / 6, 4 / 6, 5 / 6)


def squirrel(i):
    """Bushy-tailed runner facing right; the feet stand on the line 48 units down."""
    w, h = ENEMY_CANVAS['squirrel']
    s = Svg(w, h)
    t = SQUIRREL_PHASE[i]
    c = math.cos(2 * math.pi * t)      # 1: legs stretched, -1: gathered
    lift = 2.2 * max(0.0, -math.sin(2 * math.pi * t))
    ground = 48.5
    fur = s.shade(*FUR)
    s.open(transform=f'translate(0 {-lift:.2f})')
    # Big tail, curling up behind; it sways with the stride.
    sway = 3 * math.sin(2 * math.pi * t)
    tail = [(44, 36), (30, 38), (16, 32 + sway * 0.4), (8, 21 + sway * 0.6),
            (10, 10 + sway * 0.6), (22, 7 + sway * 0.6), (34, 9 + sway * 0.6),
            (36, 15 + sway * 0.5),
            (28, 12 + sway * 0.6), (24, 18 + sway * 0.4), (30, 26), (44, 26)]
    s.path(smooth_closed(tail), style(s.shade('#ffd39a', FUR[1], FUR[2]), OUTLINE, LINE))
    s.line([(40, 31), (24, 30), (15, 21 + sway * 0.5), (17, 12 + sway * 0.7),
            (26, 9 + sway * 0.7)],
           '#ffe2b8', 4, 0.9)
    # Far legs (darker), then the body, then the near legs.
    far_hind = (34 - 10 * c, ground - 1)
    far_front = (88 + 12 * c, ground - 1)
    s.limb([(50, 38), (44 - 6 * c, 44), far_hind], 6, FUR[2])
    s.limb([(78, 38), (82 + 8 * c, 44), far_front], 5.5, FUR[2])
    body = [(40, 34), (50, 24), (66, 21), (80, 26), (84, 36), (76, 44), (56, 45), (44, 42)]
    s.path(smooth_closed(body), style(fur, OUTLINE, LINE))
    s.path(smooth_closed([(56, 43), (66, 36), (80, 36), (78, 43), (66, 45)]),
           style(s.shade(*CREAM), None))
    s.gloss(60, 26, 9, 3, -8, 0.5)
    hind = (38 - 12 * c, ground)
    s.ellipse(50, 38, 9, 8, style(fur, OUTLINE, THIN + 0.4))
    s.limb([(50, 40), (46 - 4 * c, 46), hind], 6.5, FUR[1])
    s.ellipse(hind[0] - 2, hind[1], 5, 2.5, style(FUR[2], OUTLINE, THIN * 0.8))
    front = (86 + 14 * c, ground)
    s.limb([(76, 40), (80 + 10 * c, 45), front], 6, FUR[1])
    s.ellipse(front[0] + 1, front[1], 4, 2.3, style(FUR[2], OUTLINE, THIN * 0.8))
    # Head: pointed ears with tufts, cheeky grin.
    hx, hy = 92, 25 + 1.2 * c
    for ex, lean in ((-4, -8), (5, 6)):
        base = (hx + ex, hy - 9)
        tip = (base[0] + lean * 0.4, base[1] - 10)
        s.path(smooth_closed([(base[0] - 5, base[1] + 2), tip, (base[0] + 5, base[1] + 2)]),
               style(fur, OUTLINE, THIN + 0.4))
        s.line([tip, (tip[0] - 1.5, tip[1] - 2)], FUR[2], 2)
    s.ellipse(hx, hy, 13.5, 12, style(fur, OUTLINE, LINE))
    s.path(smooth_closed([(hx + 2, hy + 2), (hx + 12, hy - 1), (hx + 17, hy + 3),
                          (hx + 12, hy + 9), (hx + 2, hy + 10)]), style(s.shade(*CREAM),
                                                                         OUTLINE, THIN))
    s.circle(hx + 17, hy + 2.5, 2.6, style('#3a1d12', None))
    s.gloss(hx - 4, hy - 6, 5, 2.5, -20, 0.55)
    eye(s, hx + 5, hy - 3, 4.2, look=(1, 0), brow=18)
    s.line([(hx + 8, hy + 8), (hx + 12, hy + 9), (hx + 15, hy + 7)], OUTLINE, 1.6)
    s.path(poly([(hx + 10, hy + 8.6), (hx + 12.5, hy + 9), (hx + 11.5, hy + 12)]),
           style('#ffffff', OUTLINE, 1.0))
    s.ellipse(hx - 2, hy + 5, 3, 2, style('#ff8f8f', None, opacity=0.55))
    s.close()
    return s.text()


# --- watermelon ---------------------------------------------------------------------------

def melon(s, cx, cy, r, stem=True):
    """A striped watermelon ball (also drawn in the monkey's hand)."""
    s.circle(cx, cy, r, style(s.shade('#8fe06a', '#2f9b2f', '#125e1c', cx=0.35, cy=0.3),
                              OUTLINE, LINE if r > 10 else THIN))
    clip = s.clip(f'<circle cx="{cx:.2f}" cy="{cy:.2f}" r="{r:.2f}"/>')
    s.open(clip=clip)
    for k in range(-2, 3):
        pts = []
        for j in range(9):
            u = j / 8
            y = cy - r + 2 * r * u
            x = cx + k * r * 0.45 + (r * 0.09 if j % 2 else -r * 0.09) + k * r * 0.25 * math.sin(
                math.pi * u)
            pts.append((x, y))
        s.line(pts, '#0f4a18', max(1.6, r * 0.16), 0.85)
    s.close()
    s.gloss(cx - r * 0.38, cy - r * 0.42, r * 0.35, r * 0.2, -35, 0.65)
    if not stem:
        return
    s.path(smooth_open([(cx + r * 0.05, cy - r * 0.95), (cx + r * 0.15, cy - r * 1.12),
                        (cx + r * 0.36, cy - r * 1.16)]),
           'fill="none" stroke="#6b4a1a" stroke-width="2" stroke-linecap="round"')


def watermelon():
    w, h = ENEMY_CANVAS['watermelon']
    s = Svg(w, h)
    melon(s, w / 2, h / 2 + 1, 14)
    return s.text()


# --- monkey -------------------------------------------------------------------------------

MONKEY_FUR = ('#d9995a', '#9a5a28', '#5c3114')
MONKEY_FACE = ('#fff0dc', '#ffd7a8', '#dba673')

# Throwing hand per frame (frame 5 lets go: the melon flies off from MONKEY_RELEASE).
MONKEY_HAND = [
    ((50, 58), 'behind'),     # 1: reaches behind its back for a melon
    ((58, 44), 'hold'),       # 2: brings it round
    ((50, 28), 'hold'),       # 3: up to the shoulder
    ((27, 21), 'hold'),       # 4: wound up behind the head
    ((42, 19.5), 'hold'),     # 5: swinging over
    (MONKEY_RELEASE, 'open'),  # 6: let go
    ((64, 36), 'open'),       # 7: follow through
    ((46, 50), 'rest'),       # 8: resting pose, before and after the throw
]


def _monkey_arm(s, hand, mode, face):
    """The throwing arm, with the melon while it is held."""
    shoulder = (44, 40)
    elbow_out = {'behind': (52, 50), 'hold': None, 'open': None, 'rest': (50, 46)}[mode]
    if elbow_out is None:
        mid = ((shoulder[0] + hand[0]) / 2 + 6, (shoulder[1] + hand[1]) / 2 + 4)
    else:
        mid = elbow_out
    if mode != 'behind':
        s.limb([shoulder, mid, hand], 6.5, MONKEY_FUR[1])
    else:
        s.limb([shoulder, mid, (hand[0] - 4, hand[1] - 6)], 6.5, MONKEY_FUR[1])
    if mode == 'hold':
        melon(s, hand[0], hand[1] - 1, 15.5, stem=False)
        s.circle(hand[0] - 4, hand[1] + 8, 4.2, style(face, OUTLINE, THIN))
    elif mode == 'open':
        s.ellipse(hand[0], hand[1], 4.8, 4, style(face, OUTLINE, THIN))
        for k in range(3):
            a = (-70 if hand == MONKEY_RELEASE else 0) + 30 * k
            s.line([hand, polar(hand[0], hand[1], 7, a)], OUTLINE, 3.6)
            s.line([hand, polar(hand[0], hand[1], 7, a)], MONKEY_FACE[1], 1.6)
    elif mode == 'rest':
        s.circle(hand[0], hand[1], 4.3, style(face, OUTLINE, THIN))


def monkey(i):
    """Mischievous monkey on the stalk at its left, throwing to the right."""
    w, h = ENEMY_CANVAS['monkey']
    s = Svg(w, h)
    hand, mode = MONKEY_HAND[i]
    fur = s.shade(*MONKEY_FUR)
    face = s.shade(*MONKEY_FACE)
    lean = (-2, 0, 0, -4, -1, 0, 2, 0)[i]
    s.open(transform=f'rotate({lean} 36 60)')
    # Tail curling down from its seat.
    s.line([(40, 62), (50, 71), (60, 69), (62, 61), (56, 57)], OUTLINE, 8.5)
    s.line([(40, 62), (50, 71), (60, 69), (62, 61), (56, 57)], MONKEY_FUR[1], 4)
    if mode == 'behind':
        melon(s, hand[0] + 2, hand[1] - 2, 14)
    # Grip on the stalk: upper hand and foot on the left.
    s.limb([(28, 40), (18, 36), (13, 30)], 6.5, MONKEY_FUR[2])
    s.circle(13, 30, 4.5, style(face, OUTLINE, THIN))
    # Body and legs.
    s.ellipse(36, 49, 14, 17, style(fur, OUTLINE, LINE))
    s.ellipse(38, 52, 8.5, 11, style(face, None, opacity=0.95))
    s.limb([(30, 60), (22, 66), (16, 70)], 7, MONKEY_FUR[1])
    s.ellipse(15, 70, 5, 3.8, style(face, OUTLINE, THIN))
    s.limb([(42, 62), (48, 69), (40, 72)], 7, MONKEY_FUR[1])
    s.ellipse(38, 72, 5.5, 3.5, style(face, OUTLINE, THIN))
    # Lower hand also on the stalk.
    s.limb([(28, 48), (20, 52), (14, 50)], 6, MONKEY_FUR[1])
    s.circle(14, 50, 4.2, style(face, OUTLINE, THIN))
    if i == 3:
        _monkey_arm(s, hand, mode, face)
    # Head: big ears, face mask, cheeky expression.
    hx, hy = 38, 27
    for ex in (-15, 15):
        s.circle(hx + ex, hy + 1, 6.5, style(fur, OUTLINE, THIN + 0.4))
        s.circle(hx + ex, hy + 1, 3.5, style(MONKEY_FACE[2], None))
    s.circle(hx, hy, 14, style(fur, OUTLINE, LINE))
    s.path(smooth_closed([(hx - 10, hy - 2), (hx - 5, hy - 8), (hx, hy - 4), (hx + 5, hy - 8),
                          (hx + 10, hy - 2), (hx + 10, hy + 6), (hx, hy + 12),
                          (hx - 10, hy + 6)]), style(face, OUTLINE, THIN))
    s.gloss(hx - 6, hy - 9, 4, 2, -25, 0.5)
    look = (0.8, -0.6) if mode in ('hold', 'open') and i < 6 else (1, 0.3)
    eye(s, hx - 4, hy - 1, 3.4, look=look, brow=14)
    eye(s, hx + 5, hy - 1, 3.4, look=look, brow=-14)
    if i == 5:
        s.ellipse(hx + 1, hy + 7, 4, 3.2, style('#8a1f24', OUTLINE, 1.4))
    else:
        s.path(f'M{hx - 5} {hy + 5}Q{hx + 1} {hy + 11} {hx + 7} {hy + 4}',
               'fill="#ffffff" stroke="#3b2210" stroke-width="1.6" stroke-linejoin="round"')
    s.ellipse(hx - 7, hy + 4, 2.5, 1.6, style('#ff8f8f', None, opacity=0.6))
    if i != 3:
        _monkey_arm(s, hand, mode, face)
    s.close()
    return s.text()


# --- orangutan and kong -------------------------------------------------------------------

ORANG = ('#ffb36a', '#e0661c', '#93380a')
ORANG_FACE = ('#ffe7cc', '#f2b98a', '#c78452')
KONG = ('#8a8796', '#45414d', '#1f1c24')
KONG_CHEST = ('#a7a3b3', '#6e6a79', '#46424f')
KONG_FACE = ('#7f7889', '#4e4858', '#2c2733')


def shaggy(cx, cy, rx, ry, n, rough, phase=0.0):
    pts = []
    for k in range(n):
        a = 2 * math.pi * k / n
        rr = 1.0 + (rough if k % 2 == 0 else -rough * 0.4) * (0.8 + 0.2 * math.sin(k * 1.7 + phase))
        pts.append((cx + rx * rr * math.cos(a), cy + ry * rr * math.sin(a)))
    return pts


def turtle(i):
    """The orangutan (kept under its turtle frame names) climbing down a stalk on its left."""
    w, h = ENEMY_CANVAS['turtle']
    s = Svg(w, h)
    t = i / 12.0
    a = wave(t)
    fur = s.shade(*ORANG)
    face = s.shade(*ORANG_FACE)
    dip = 1.5 * math.cos(4 * math.pi * t)
    s.open(transform=f'translate(0 {dip:.2f})')
    # Far arm and leg behind the body: long arms bend at the elbow.
    far_hand = (11, 26 + 15 * a)
    s.limb([(40, 26), (26, 17 + 6 * a), far_hand], 7, ORANG[2])
    s.circle(far_hand[0], far_hand[1], 4.5, style(face, OUTLINE, THIN))
    far_foot = (15, 45 - 3 * a)
    s.limb([(52, 41), (38, 49), far_foot], 8, ORANG[2])
    s.ellipse(far_foot[0], far_foot[1], 5, 4, style(face, OUTLINE, THIN))
    # Shaggy hunched body.
    body = shaggy(48, 34, 19, 14, 24, 0.08, phase=i)
    s.path(smooth_closed(body), style(fur, OUTLINE, LINE))
    s.ellipse(50, 38, 10, 7, style(ORANG[0], None, opacity=0.5))
    near_foot = (16, 46 + 3 * a)
    s.limb([(54, 43), (40, 49), near_foot], 8.5, ORANG[1])
    s.ellipse(near_foot[0], near_foot[1], 5.5, 4, style(face, OUTLINE, THIN))
    # Near arm in front, reaching to the stalk.
    near_hand = (11, 26 - 15 * a)
    s.limb([(38, 32), (26, 38 - 12 * a), near_hand], 7.5, ORANG[1], shine=ORANG[0])
    s.circle(near_hand[0], near_hand[1], 5, style(face, OUTLINE, THIN))
    # Head: a big round face with cheek pads; it peers down at the panda.
    hx, hy = 42, 21
    s.path(smooth_closed(shaggy(hx, hy - 3, 14, 12, 20, 0.1, phase=2)),
           style(fur, OUTLINE, LINE))
    s.ellipse(hx, hy + 3, 14.5, 10.5, style(face, OUTLINE, THIN + 0.4))
    s.ellipse(hx, hy + 7, 7.5, 4.6, style(ORANG_FACE[0], None, opacity=0.85))
    s.gloss(hx - 7, hy - 2, 4, 2, -20, 0.5)
    for side in (-1, 1):
        ex = hx + side * 5
        s.ellipse(ex, hy + 1, 2.6, 2.9, style('#ffffff', OUTLINE, 1.2))
        s.circle(ex - 0.4, hy + 2, 1.6, style('#241812', None))
        s.circle(ex - 1, hy + 1.2, 0.6, style('#ffffff', None))
        s.line([(ex - side * 1.5, hy - 2.5), (ex + side * 3.5, hy - 4.5)], OUTLINE, 2)
    s.circle(hx - 1.3, hy + 5.5, 0.9, style(OUTLINE, None))
    s.circle(hx + 1.3, hy + 5.5, 0.9, style(OUTLINE, None))
    s.path(f'M{hx - 6} {hy + 9.5}Q{hx} {hy + 7.5} {hx + 6} {hy + 9.5}',
           'fill="none" stroke="#3b2210" stroke-width="1.8" stroke-linecap="round"')
    s.ellipse(hx - 9, hy + 6, 2.6, 1.6, style('#ff8f6a', None, opacity=0.55))
    s.ellipse(hx + 9, hy + 6, 2.6, 1.6, style('#ff8f6a', None, opacity=0.55))
    s.close()
    return s.text()


KONG_DURATIONS = (0.06, 0.07, 0.08, 0.1, 0.12, 0.1, 0.08, 0.07)


def kong(i):
    """The big, fierce variant: a dark gorilla rushing down a stalk on its left."""
    w, h = ENEMY_CANVAS['kong']
    s = Svg(w, h)
    # Even motion over the uneven frame times: phase = time so far / whole loop.
    t = sum(KONG_DURATIONS[:i]) / sum(KONG_DURATIONS)
    a = wave(t)
    fur = s.shade(*KONG)
    chest = s.shade(*KONG_CHEST)
    face = s.shade(*KONG_FACE)
    s.open(transform=f'translate(0 {1.5 * math.cos(4 * math.pi * t):.2f})')
    far_hand = (12, 40 + 22 * a)
    s.limb([(40, 38), (22, 28 + 10 * a), far_hand], 12, KONG[2])
    s.circle(far_hand[0], far_hand[1], 7, style(face, OUTLINE, THIN + 0.4))
    far_foot = (16, 79 - 3 * a)
    s.limb([(50, 68), (34, 77), far_foot], 11, KONG[2])
    s.ellipse(far_foot[0], far_foot[1], 7, 5, style(face, OUTLINE, THIN + 0.4))
    # Massive body with a silver back.
    body = shaggy(47, 52, 26, 25, 20, 0.1, phase=i * 0.7)
    s.path(smooth_closed(body), style(fur, OUTLINE, LINE + 0.5))
    s.path(smooth_closed([(58, 34), (70, 44), (72, 60), (64, 70), (62, 52)]),
           style('#c9c6d6', None, opacity=0.45))
    s.ellipse(44, 56, 14, 15, style(chest, OUTLINE, THIN))
    s.line([(36, 52), (44, 55), (52, 52)], KONG[2], 1.8, 0.6)
    s.line([(38, 62), (44, 64), (50, 62)], KONG[2], 1.8, 0.5)
    near_foot = (18, 79 + 3 * a)
    s.limb([(52, 70), (38, 80), near_foot], 12, KONG[1], shine=KONG[0])
    s.ellipse(near_foot[0], near_foot[1], 7.5, 5, style(face, OUTLINE, THIN + 0.4))
    # Head: heavy brow, glowing red eyes, bared teeth.
    hx, hy = 44, 24
    s.path(smooth_closed(shaggy(hx + 2, hy - 3, 15, 14, 14, 0.1, phase=1)),
           style(fur, OUTLINE, LINE))
    s.ellipse(hx, hy + 4, 12, 10, style(face, OUTLINE, THIN + 0.4))
    s.path(smooth_closed([(hx - 13, hy - 3), (hx, hy - 1), (hx + 13, hy - 3), (hx + 11, hy - 8),
                          (hx, hy - 6), (hx - 11, hy - 8)]), style(KONG[2], OUTLINE, THIN))
    s.ellipse(hx, hy + 8, 9, 6, style(s.shade('#a49eb0', '#7a7488', '#4e4858'), None))
    for ex in (-5, 5):
        s.ellipse(hx + ex, hy + 1, 4.2, 2.9, style('#ff2a12', None, opacity=0.55))
        s.ellipse(hx + ex, hy + 1, 2.8, 1.9, style('#ff3a1a', '#ffd0a0', 0.8))
        s.circle(hx + ex - 0.6, hy + 0.6, 0.8, style('#fff2c0', None))
    s.ellipse(hx, hy + 5, 4.5, 2.4, style(KONG[2], None))
    mouth = [(hx - 7, hy + 9), (hx + 7, hy + 9), (hx + 5, hy + 13), (hx - 5, hy + 13)]
    s.path(smooth_closed(mouth), style('#5a0f14', OUTLINE, 1.6))
    s.path(poly([(hx - 5, hy + 9.5), (hx + 5, hy + 9.5), (hx + 4, hy + 11), (hx - 4, hy + 11)]),
           style('#ffffff', None))
    s.gloss(hx - 5, hy - 12, 6, 2.5, -15, 0.35)
    near_hand = (12, 40 - 22 * a)
    s.limb([(36, 44), (22, 44 - 10 * a), near_hand], 12.5, KONG[1], shine=KONG[0])
    s.circle(near_hand[0], near_hand[1], 7.5, style(face, OUTLINE, THIN + 0.4))
    s.close()
    return s.text()


def frames():
    out = []
    out += [(f'bird_{n}.png', bird(n - 1)) for n in range(1, 7)]
    out += [(f'squirrel_{n}.png', squirrel(n - 1)) for n in range(1, 8)]
    out += [(f'monkey_{n}.png', monkey(n - 1)) for n in range(1, 9)]
    out += [(f'turtle_{n}.png', turtle(n - 1)) for n in range(1, 13)]
    out += [(f'kong_{n}.png', kong(n - 1)) for n in range(1, 9)]
    out.append(('watermelon.png', watermelon()))
    return out
