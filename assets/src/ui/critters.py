"""Small cartoon figures for the help pages and the poster: the panda, the creatures that come
down the stalks, the shield pack and bamboo stalks. Each draws around (0, 0) at scale 1 in
roughly a 100-unit box; callers place it with a transform."""
import math

from svgkit import OUTLINE, SHADOW, circle, ellipse, fmt, path, rounded_rect

BLACK = '#2b2622'


def _g(svg, x, y, scale, parts, flip=False, rotate=0):
    sx = -scale if flip else scale
    svg.add(f'<g transform="translate({fmt(x)},{fmt(y)}) rotate({fmt(rotate)}) '
            f'scale({fmt(sx)},{fmt(scale)})">' + ''.join(parts) + '</g>')


def _o(width=3):
    return f'stroke="{OUTLINE}" stroke-width="{fmt(width)}" stroke-linejoin="round"'


def panda(svg, x, y, scale=1.0, pose='cling', flip=False, rotate=0, mood='happy'):
    """Panda facing the viewer. pose: 'cling' (arms reach to the left, as on a left stalk),
    'leap' (arms and legs spread), 'sit', 'head' (the head alone)."""
    white = svg.radial([(0, '#ffffff'), (0.7, '#f4f1ea'), (1, '#d9d3c6')], cx=0.45, cy=0.35, r=0.7)
    fur = svg.radial([(0, '#5a524b'), (1, BLACK)], cx=0.4, cy=0.3, r=0.8)
    p = []
    if pose == 'cling':
        arms = [rounded_rect(-54, -4, 50, 18, 9, f'fill="{fur}" {_o()} transform="rotate(18 -8 5)"'),
                rounded_rect(-50, 26, 44, 18, 9, f'fill="{fur}" {_o()} transform="rotate(-8 -8 35)"'),
                circle(-41, -5.5, 4, 'fill="#6e655e"'), circle(-38.5, 39.3, 4, 'fill="#6e655e"')]
        legs = [ellipse(-18, 58, 16, 12, f'fill="{fur}" {_o()}'),
                ellipse(18, 60, 14, 12, f'fill="{fur}" {_o()}')]
    elif pose == 'leap':
        arms = [rounded_rect(-58, -22, 44, 17, 8.5, f'fill="{fur}" {_o()} transform="rotate(-25 -14 -14)"'),
                rounded_rect(14, -22, 44, 17, 8.5, f'fill="{fur}" {_o()} transform="rotate(25 14 -14)"')]
        legs = [rounded_rect(-34, 44, 20, 30, 10, f'fill="{fur}" {_o()} transform="rotate(30 -24 48)"'),
                rounded_rect(14, 44, 20, 30, 10, f'fill="{fur}" {_o()} transform="rotate(-30 24 48)"')]
    else:
        arms = [ellipse(-28, 20, 12, 18, f'fill="{fur}" {_o()} transform="rotate(20 -28 20)"'),
                ellipse(28, 20, 12, 18, f'fill="{fur}" {_o()} transform="rotate(-20 28 20)"')]
        legs = [ellipse(-20, 56, 17, 13, f'fill="{fur}" {_o()}'),
                ellipse(20, 56, 17, 13, f'fill="{fur}" {_o()}')]
    if pose != 'head':
        p.extend(legs)
        p.append(ellipse(0, 28, 30, 33, f'fill="{white}" {_o()}'))
        p.append(ellipse(0, 34, 17, 19, 'fill="#ffffff" fill-opacity="0.7"'))
        # Shoulder band.
        p.append(path('M-28 14 Q0 30 28 14 L27 4 Q0 18 -27 4 Z', f'fill="{fur}"'))
        p.extend(arms)
    # Head.
    p.append(circle(-25, -48, 12, f'fill="{fur}" {_o()}'))
    p.append(circle(25, -48, 12, f'fill="{fur}" {_o()}'))
    p.append(ellipse(0, -26, 36, 31, f'fill="{white}" {_o()}'))
    p.append(ellipse(-14, -27, 9, 12, f'fill="{BLACK}" transform="rotate(25 -14 -27)"'))
    p.append(ellipse(14, -27, 9, 12, f'fill="{BLACK}" transform="rotate(-25 14 -27)"'))
    if mood == 'happy':
        p.append(circle(-12, -29, 4, 'fill="#ffffff"'))
        p.append(circle(12, -29, 4, 'fill="#ffffff"'))
        p.append(circle(-11, -30, 2.2, f'fill="{BLACK}"'))
        p.append(circle(13, -30, 2.2, f'fill="{BLACK}"'))
        p.append(circle(-10.5, -31, 0.9, 'fill="#ffffff"'))
        p.append(circle(13.5, -31, 0.9, 'fill="#ffffff"'))
    else:
        p.append(path('M-17 -28 Q-12 -33 -7 -28', 'fill="none" stroke="#ffffff" stroke-width="2.5" '
                      'stroke-linecap="round"'))
        p.append(path('M7 -28 Q12 -33 17 -28', 'fill="none" stroke="#ffffff" stroke-width="2.5" '
                      'stroke-linecap="round"'))
    p.append(ellipse(0, -15, 5, 3.5, f'fill="{BLACK}"'))
    p.append(path('M-5 -9 Q0 -5 0 -10 Q0 -5 5 -9', f'fill="none" stroke="{BLACK}" '
                  f'stroke-width="1.8" stroke-linecap="round"'))
    p.append(ellipse(-23, -14, 5, 3, 'fill="#ff9fb0" fill-opacity="0.7"'))
    p.append(ellipse(23, -14, 5, 3, 'fill="#ff9fb0" fill-opacity="0.7"'))
    _g(svg, x, y, scale, p, flip, rotate)


def bird(svg, x, y, scale=1.0, flip=False, colour=('#9be3ff', '#2f9de8', '#1a5fb4')):
    light, mid, dark = colour
    body = svg.radial([(0, light), (0.6, mid), (1, dark)], cx=0.4, cy=0.35, r=0.7)
    p = [path('M26 -4 L44 -12 L40 2 L46 10 L26 6 Z', f'fill="{dark}" {_o(2.5)}'),
         ellipse(0, 0, 30, 24, f'fill="{body}" {_o()}'),
         ellipse(-2, 10, 16, 10, 'fill="#ffffff" fill-opacity="0.6"'),
         path('M4 -6 Q20 -30 30 -12 Q20 -4 4 -6 Z', f'fill="{mid}" {_o(2.5)}'),
         path('M-28 -2 L-44 4 L-28 10 Z', f'fill="#ffb31e" {_o(2.5)}'),
         circle(-14, -6, 6, f'fill="#ffffff" {_o(1.5)}'),
         circle(-15, -6, 3, f'fill="{BLACK}"')]
    _g(svg, x, y, scale, p, flip)


def squirrel(svg, x, y, scale=1.0, flip=False):
    fur = svg.radial([(0, '#ffc27a'), (0.6, '#e8802a'), (1, '#a8500f')], cx=0.4, cy=0.35, r=0.7)
    p = [path('M14 20 C50 30 56 -10 40 -30 C30 -42 14 -36 22 -22 C32 -8 24 8 10 10 Z',
              f'fill="{fur}" {_o()}'),
         path('M28 -24 C36 -14 34 4 24 12', 'fill="none" stroke="#ffe0b0" stroke-width="4" '
              'stroke-linecap="round"'),
         ellipse(-2, 10, 20, 22, f'fill="{fur}" {_o()}'),
         ellipse(-4, 14, 11, 14, 'fill="#ffe6c4"'),
         path('M-22 -26 L-20 -40 L-10 -30 Z', f'fill="{fur}" {_o(2.5)}'),
         path('M-2 -28 L2 -40 L8 -26 Z', f'fill="{fur}" {_o(2.5)}'),
         circle(-8, -16, 17, f'fill="{fur}" {_o()}'),
         ellipse(-16, -10, 8, 6, 'fill="#ffe6c4"'),
         circle(-12, -20, 3.2, f'fill="{BLACK}"'), circle(-2, -20, 3.2, f'fill="{BLACK}"'),
         circle(-11.3, -21, 1, 'fill="#ffffff"'), circle(-1.3, -21, 1, 'fill="#ffffff"'),
         ellipse(-22, -10, 3.5, 2.5, f'fill="{BLACK}"')]
    _g(svg, x, y, scale, p, flip)


def watermelon(svg, x, y, scale=1.0, rotate=0):
    rind = svg.radial([(0, '#8fe05a'), (0.6, '#3f9e22'), (1, '#1f5e10')], cx=0.4, cy=0.35, r=0.7)
    p = [ellipse(0, 0, 30, 24, f'fill="{rind}" {_o()}')]
    for dx in (-16, -5, 6, 17):
        p.append(path(f'M{dx} -23 Q{dx - 6} 0 {dx} 23', 'fill="none" stroke="#1b4d0c" '
                      'stroke-width="3.5" stroke-linecap="round"'))
    p.append(ellipse(-10, -10, 9, 5, 'fill="#ffffff" fill-opacity="0.45" transform="rotate(-25 -10 -10)"'))
    _g(svg, x, y, scale, p, rotate=rotate)


def monkey(svg, x, y, scale=1.0, flip=False):
    fur = svg.radial([(0, '#b97a45'), (0.6, '#8a5226'), (1, '#5a3012')], cx=0.4, cy=0.35, r=0.7)
    face = '#f3cf9e'
    p = [circle(-30, -4, 11, f'fill="{fur}" {_o()}'), circle(30, -4, 11, f'fill="{fur}" {_o()}'),
         circle(-30, -4, 5.5, f'fill="{face}"'), circle(30, -4, 5.5, f'fill="{face}"'),
         circle(0, -2, 29, f'fill="{fur}" {_o()}'),
         path('M-20 -6 C-20 -24 -2 -22 0 -12 C2 -22 20 -24 20 -6 C24 12 12 22 0 22 '
              'C-12 22 -24 12 -20 -6 Z', f'fill="{face}" {_o(2)}'),
         circle(-8, -8, 3.5, f'fill="{BLACK}"'), circle(8, -8, 3.5, f'fill="{BLACK}"'),
         circle(-7.2, -9, 1.1, 'fill="#ffffff"'), circle(8.8, -9, 1.1, 'fill="#ffffff"'),
         path('M-8 10 Q0 16 8 10', f'fill="none" stroke="{OUTLINE}" stroke-width="2.2" '
              f'stroke-linecap="round"'),
         ellipse(-3, 3, 1.6, 1.2, f'fill="{OUTLINE}"'), ellipse(3, 3, 1.6, 1.2, f'fill="{OUTLINE}"')]
    _g(svg, x, y, scale, p, flip)


def orangutan(svg, x, y, scale=1.0):
    fur = svg.radial([(0, '#ff9a4a'), (0.6, '#d05a18'), (1, '#8a2e08')], cx=0.4, cy=0.35, r=0.7)
    face = '#9a6a4a'
    p = []
    for i in range(9):
        a = math.radians(i * 40)
        p.append(circle(30 * math.cos(a), 30 * math.sin(a) - 2, 11, f'fill="{fur}" {_o()}'))
    p += [circle(0, -2, 32, f'fill="{fur}"'),
          ellipse(0, 2, 24, 21, f'fill="{face}" {_o(2.5)}'),
          ellipse(0, 10, 15, 9, 'fill="#c99a74"'),
          circle(-8, -4, 4, 'fill="#ffffff"'), circle(8, -4, 4, 'fill="#ffffff"'),
          circle(-8, -4, 2.2, f'fill="{BLACK}"'), circle(8, -4, 2.2, f'fill="{BLACK}"'),
          path('M-14 -12 L-3 -8 M14 -12 L3 -8', f'stroke="{OUTLINE}" stroke-width="2.5" '
               f'stroke-linecap="round"'),
          path('M-7 13 Q0 9 7 13', f'fill="none" stroke="{OUTLINE}" stroke-width="2.2" '
               f'stroke-linecap="round"')]
    _g(svg, x, y, scale, p)


def egg(svg, x, y, scale=1.0, rotate=0):
    shell = svg.radial([(0, '#ffffff'), (0.7, '#f6ecd4'), (1, '#d6c49a')], cx=0.4, cy=0.35, r=0.7)
    p = [path('M0 -30 C18 -30 26 0 24 10 C22 26 10 32 0 32 C-10 32 -22 26 -24 10 '
              'C-26 0 -18 -30 0 -30 Z', f'fill="{shell}" {_o()}'),
         circle(-8, 6, 4, 'fill="#a9c46a"'), circle(9, -8, 3, 'fill="#a9c46a"'),
         circle(6, 16, 3.5, 'fill="#a9c46a"'),
         ellipse(-9, -14, 5, 8, 'fill="#ffffff" fill-opacity="0.8" transform="rotate(20 -9 -14)"')]
    _g(svg, x, y, scale, p, rotate=rotate)


def snake(svg, x, y, scale=1.0, flip=False):
    body = svg.linear([(0, '#c8f06a'), (1, '#3e9a1e')])
    d = 'M-34 26 C-40 8 -10 6 -6 18 C-2 30 26 30 24 10 C22 -6 4 -8 8 -22'
    p = [path(d, f'fill="none" stroke="{OUTLINE}" stroke-width="17" stroke-linecap="round"'),
         path(d, f'fill="none" stroke="{body}" stroke-width="11" stroke-linecap="round"'),
         path(d, 'fill="none" stroke="#f2e36a" stroke-width="3" stroke-dasharray="3 7" '
                 'stroke-linecap="round"'),
         ellipse(10, -26, 13, 10, f'fill="#6cc43a" {_o()}'),
         circle(6, -30, 3.5, 'fill="#ffffff"'), circle(15, -30, 3.5, 'fill="#ffffff"'),
         circle(6.5, -30, 1.8, f'fill="{BLACK}"'), circle(15.5, -30, 1.8, f'fill="{BLACK}"'),
         path('M10 -16 L10 -10 L7 -7 M10 -10 L13 -7', 'fill="none" stroke="#e8323a" '
              'stroke-width="1.8" stroke-linecap="round"')]
    _g(svg, x, y, scale, p, flip)


def shield_pack(svg, x, y, scale=1.0):
    bubble = svg.radial([(0, '#ffffff', 0.9), (0.5, '#9fe6ff', 0.75), (1, '#2f9de8', 0.85)],
                        cx=0.4, cy=0.35, r=0.7)
    shield = svg.linear([(0, '#fff49a'), (1, '#e89a00')])
    p = [circle(0, 0, 30, f'fill="{bubble}" {_o()}'),
         path('M0 -18 L16 -12 C16 4 10 14 0 20 C-10 14 -16 4 -16 -12 Z',
              f'fill="{shield}" {_o(2.5)}'),
         path('M0 -12 L0 14', 'stroke="#ffffff" stroke-opacity="0.7" stroke-width="3"'),
         ellipse(-12, -14, 8, 5, 'fill="#ffffff" fill-opacity="0.85" transform="rotate(-35 -12 -14)"')]
    _g(svg, x, y, scale, p)


def stalk(svg, x, y_top, y_bottom, width, knot_every=60, offset=0,
          colours=('#d6f07a', '#7cbf35', '#3d7a18')):
    """A vertical bamboo stalk centred on x."""
    light, mid, dark = colours
    grad = svg.linear([(0, dark), (0.25, light), (0.5, mid), (1, dark)], 0, 0, 1, 0)
    x0 = x - width / 2
    h = y_bottom - y_top
    ow = max(1.5, width * 0.08)
    svg.add(f'<rect x="{fmt(x0)}" y="{fmt(y_top)}" width="{fmt(width)}" height="{fmt(h)}" '
            f'fill="{OUTLINE}"/>',
            f'<rect x="{fmt(x0 + ow)}" y="{fmt(y_top)}" width="{fmt(width - 2 * ow)}" '
            f'height="{fmt(h)}" fill="{grad}"/>',
            f'<rect x="{fmt(x0 + width * 0.28)}" y="{fmt(y_top)}" width="{fmt(width * 0.12)}" '
            f'height="{fmt(h)}" fill="#ffffff" fill-opacity="0.35"/>')
    ky = y_top + offset
    while ky < y_bottom:
        if ky > y_top + 2:
            svg.add(rounded_rect(x0 - width * 0.06, ky - width * 0.07, width * 1.12, width * 0.14,
                                 width * 0.07, f'fill="{mid}" stroke="{OUTLINE}" '
                                               f'stroke-width="{fmt(ow * 0.8)}"'))
        ky += knot_every


def burst(svg, cx, cy, r, colour='#fff27a', points=10):
    pts = []
    for i in range(points * 2):
        a = math.pi * i / points
        k = r if i % 2 == 0 else r * 0.55
        pts.append((cx + k * math.cos(a), cy + k * math.sin(a)))
    d = 'M' + ' L'.join(f'{fmt(px)} {fmt(py)}' for px, py in pts) + ' Z'
    svg.add(path(d, f'fill="{colour}" stroke="{OUTLINE}" stroke-width="2.5" stroke-linejoin="round"'))


def ground_shadow(svg, cx, cy, rx):
    svg.add(ellipse(cx, cy, rx, rx * 0.22, f'fill="{SHADOW}"'))
