"""Reusable motifs: leaves, blossoms, maple leaves, snowflakes."""
import math

from kit import circle, fmt, group, path, polar, smooth_closed, stroke


def bamboo_leaf(svg, x, y, length, angle, colours=('#b8ec6a', '#5aa82a', '#2f6a14'),
                width=0.24, outline=1.4):
    """A lance-shaped leaf whose stalk end sits at (x, y), pointing along angle degrees."""
    w = length * width
    d = (f'M0 0 C{fmt(length * 0.25)} {fmt(-w)} {fmt(length * 0.7)} {fmt(-w * 0.8)} '
         f'{fmt(length)} 0 C{fmt(length * 0.7)} {fmt(w * 0.75)} {fmt(length * 0.25)} '
         f'{fmt(w * 0.9)} 0 0Z')
    grad = svg.linear([(0, colours[0]), (0.55, colours[1]), (1, colours[2])], 0, 0, 0, 1)
    vein = (f'M{fmt(length * 0.05)} 0 Q{fmt(length * 0.5)} {fmt(-w * 0.1)} '
            f'{fmt(length * 0.92)} 0')
    return group([
        path(d, f'fill="{grad}" {stroke(outline)}'),
        path(vein, f'fill="none" stroke="{colours[2]}" stroke-width="{fmt(max(0.6, length * 0.03))}" '
                   'stroke-linecap="round" stroke-opacity="0.7"'),
        path(f'M{fmt(length * 0.12)} {fmt(-w * 0.35)} Q{fmt(length * 0.4)} {fmt(-w * 0.7)} '
             f'{fmt(length * 0.7)} {fmt(-w * 0.45)}',
             f'fill="none" stroke="#ffffff" stroke-opacity="0.5" '
             f'stroke-width="{fmt(max(0.6, length * 0.035))}" stroke-linecap="round"'),
    ], f'translate({fmt(x)} {fmt(y)}) rotate({fmt(angle)})')


def blossom(svg, cx, cy, r, angle=0.0, petal='#ffc2da', dark='#e0528e', centre='#ffe066',
            outline=None):
    """A five-petal peach blossom."""
    ow = outline if outline is not None else max(0.8, r * 0.14)
    grad = svg.radial([(0, '#ffffff'), (0.45, petal), (1, dark)], 0.5, 0.5, 0.62)
    petals = []
    for i in range(5):
        a = angle + i * 72 - 90
        px, py = polar(0, 0, r * 0.52, a)
        petals.append(
            f'<ellipse cx="{fmt(px)}" cy="{fmt(py)}" rx="{fmt(r * 0.5)}" ry="{fmt(r * 0.4)}" '
            f'transform="rotate({fmt(a + 90)} {fmt(px)} {fmt(py)})"/>')
    notch = []
    for i in range(5):
        a = angle + i * 72 - 90
        x1, y1 = polar(0, 0, r * 0.62, a)
        x2, y2 = polar(0, 0, r * 0.84, a)
        notch.append(f'M{fmt(x1)} {fmt(y1)}L{fmt(x2)} {fmt(y2)}')
    stamens = ''.join(
        circle(*polar(0, 0, r * 0.32, angle + i * 72 - 54), r * 0.07, f'fill="{dark}"')
        for i in range(5))
    return group([
        f'<g fill="{grad}" {stroke(ow)}>{"".join(petals)}</g>',
        path(''.join(notch), f'stroke="{dark}" stroke-width="{fmt(ow * 0.7)}" stroke-linecap="round"'),
        circle(0, 0, r * 0.24, f'fill="{centre}" {stroke(ow * 0.8)}'),
        stamens,
    ], f'translate({fmt(cx)} {fmt(cy)})')


def maple_points(r):
    """Outline points of a maple leaf of radius r around the origin, stem pointing down."""
    # Five lobes: each lobe tip, with smaller teeth on both sides.
    pts = []
    lobes = [(-90, 1.0), (-28, 0.9), (28, 0.9), (-155, 0.62), (155, 0.62)]
    lobes = sorted(lobes, key=lambda l: l[0])
    angles = [l[0] for l in lobes]
    for i, (a, length) in enumerate(lobes):
        prev_a = angles[i - 1] if i > 0 else angles[-1] - 360
        next_a = angles[i + 1] if i + 1 < len(angles) else angles[0] + 360
        gap_in = (a - prev_a) / 2
        gap_out = (next_a - a) / 2
        gi, go = min(gap_in, 45), min(gap_out, 45)
        pts.append(polar(0, 0, r * length * 0.5, a - gi * 0.8))
        pts.append(polar(0, 0, r * length * 0.8, a - gi * 0.62))
        pts.append(polar(0, 0, r * length * 0.7, a - gi * 0.4))
        pts.append(polar(0, 0, r * length * 0.86, a - gi * 0.22))
        pts.append(polar(0, 0, r * length, a))
        pts.append(polar(0, 0, r * length * 0.86, a + go * 0.22))
        pts.append(polar(0, 0, r * length * 0.7, a + go * 0.4))
        pts.append(polar(0, 0, r * length * 0.8, a + go * 0.62))
        pts.append(polar(0, 0, r * length * 0.5, a + go * 0.8))
        # the sinus between this lobe and the next (shallow where the stem comes out)
        mid = a + gap_out
        depth = 0.2 if abs(((mid + 180) % 360) - 180) > 150 else 0.36
        pts.append(polar(0, 0, r * depth, mid))
    return pts


def maple_leaf(svg, cx, cy, r, angle=0.0, colours=('#ffb36b', '#ef4b23', '#9e1a10'), outline=None):
    ow = outline if outline is not None else max(0.9, r * 0.09)
    points = maple_points(r)
    d = 'M' + ' L'.join(f'{fmt(x)} {fmt(y)}' for x, y in points) + 'Z'
    grad = svg.radial([(0, colours[0]), (0.55, colours[1]), (1, colours[2])], 0.45, 0.35, 0.7)
    veins = ''.join(
        f'M0 {fmt(r * 0.1)}L{fmt(polar(0, 0, r * l * 0.8, a)[0])} {fmt(polar(0, 0, r * l * 0.8, a)[1])}'
        for a, l in [(-90, 1.0), (-28, 0.9), (28, 0.9), (-155, 0.62), (155, 0.62)])
    return group([
        path(f'M0 {fmt(r * 0.1)} L{fmt(r * 0.08)} {fmt(r * 0.85)}', f'fill="none" {stroke(ow * 1.3)}'),
        path(d, f'fill="{grad}" {stroke(ow)}'),
        path(veins, f'fill="none" stroke="{colours[2]}" stroke-width="{fmt(ow * 0.6)}" '
                    'stroke-linecap="round" stroke-opacity="0.75"'),
        path(f'M{fmt(-r * 0.15)} {fmt(-r * 0.55)} Q{fmt(-r * 0.35)} {fmt(-r * 0.25)} '
             f'{fmt(-r * 0.55)} {fmt(-r * 0.2)}',
             f'fill="none" stroke="#ffffff" stroke-opacity="0.55" stroke-width="{fmt(ow * 0.9)}" '
             'stroke-linecap="round"'),
    ], f'translate({fmt(cx)} {fmt(cy)}) rotate({fmt(angle)})')


def oval_leaf(svg, x, y, length, angle, colours, outline=1.2, teeth=True):
    """A chestnut-style leaf: long oval with a serrated edge, stalk end at (x, y)."""
    w = length * 0.3
    top, bottom = [], []
    n = 8
    for i in range(n + 1):
        t = i / n
        half = w * math.sin(math.pi * t) ** 0.8
        tooth = (1.0 + (0.12 if teeth and i % 2 else 0.0)) if 0 < i < n else 1.0
        top.append((length * t, -half * tooth))
        bottom.append((length * t, half * tooth))
    outline_pts = top + list(reversed(bottom))[1:-1]
    d = smooth_closed(outline_pts)
    grad = svg.linear([(0, colours[0]), (0.5, colours[1]), (1, colours[2])], 0, 0, 0, 1)
    veins = [f'M{fmt(length * 0.04)} 0L{fmt(length * 0.96)} 0']
    for i in range(1, 6):
        vx = length * i / 6.5
        veins.append(f'M{fmt(vx)} 0L{fmt(vx + length * 0.1)} {fmt(-w * 0.6)}')
        veins.append(f'M{fmt(vx)} 0L{fmt(vx + length * 0.1)} {fmt(w * 0.6)}')
    return group([
        path(d, f'fill="{grad}" {stroke(outline)}'),
        path(''.join(veins), f'fill="none" stroke="{colours[2]}" stroke-width="{fmt(outline * 0.5)}" '
                             'stroke-linecap="round" stroke-opacity="0.7"'),
    ], f'translate({fmt(x)} {fmt(y)}) rotate({fmt(angle)})')


def snowflake(svg, cx, cy, r, angle=0.0):
    """A soft six-armed snow crystal with a glow."""
    arms = []
    for i in range(6):
        a = angle + i * 60
        ex, ey = polar(0, 0, r * 0.82, a)
        arms.append(f'M0 0L{fmt(ex)} {fmt(ey)}')
        for f, side in ((0.45, 0.3), (0.68, 0.2)):
            bx, by = polar(0, 0, r * 0.82 * f, a)
            for s in (-1, 1):
                tx, ty = polar(bx, by, r * side, a + s * 50)
                arms.append(f'M{fmt(bx)} {fmt(by)}L{fmt(tx)} {fmt(ty)}')
    arm_path = ''.join(arms)
    glow = svg.radial([(0, '#ffffff', 0.9), (0.55, '#e8f6ff', 0.5), (1, '#e8f6ff', 0.0)])
    return group([
        circle(0, 0, r, f'fill="{glow}"'),
        path(arm_path, f'fill="none" stroke="#5d8fb8" stroke-width="{fmt(r * 0.2)}" '
                       'stroke-linecap="round" stroke-linejoin="round"'),
        path(arm_path, f'fill="none" stroke="#ffffff" stroke-width="{fmt(r * 0.1)}" '
                       'stroke-linecap="round" stroke-linejoin="round"'),
        circle(0, 0, r * 0.16, f'fill="#ffffff" stroke="#5d8fb8" stroke-width="{fmt(r * 0.06)}"'),
    ], f'translate({fmt(cx)} {fmt(cy)})')


