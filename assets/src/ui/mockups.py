#!/usr/bin/env python3
"""Mock screens that place the drawn pictures the way the game lays them out, to check by eye
that everything fits its board and nothing overlaps (not part of the build).

    python3 assets/src/ui/mockups.py WORK OUT.png [HEIGHT]

Positions use the game's coordinates (y up, anchors in [0,1]) and are turned into SVG here.
"""
import os
import struct
import subprocess
import sys

W = 480


def size(work, rel):
    with open(os.path.join(work, rel), 'rb') as f:
        head = f.read(24)
    return struct.unpack('>II', head[16:24])


class Screen:
    def __init__(self, work, height, ox, backdrop='images/poster.png', dim=0.4):
        self.work, self.h, self.ox = work, height, ox
        self.parts = []
        if backdrop:
            bw, bh = size(work, backdrop)
            self.parts.append(f'<image x="{ox + (W - bw) / 2}" y="{(height - bh) / 2}" '
                              f'width="{bw}" height="{bh}" href="{backdrop}"/>')
        if dim:
            self.parts.append(f'<rect x="{ox}" y="0" width="{W}" height="{height}" '
                              f'fill="#000" fill-opacity="{dim}"/>')

    def put(self, rel, x, y, ax=0.5, ay=0.5, scale=1.0, label=None):
        """Place a picture with its anchor (ax, ay) at game point (x, y); returns its box
        (left, bottom, right, top) in game units."""
        w, h = size(self.work, rel)
        w *= scale
        h *= scale
        left, bottom = x - ax * w, y - ay * h
        self.parts.append(f'<image x="{self.ox + left}" y="{self.h - bottom - h}" width="{w}" '
                          f'height="{h}" href="{rel}"/>')
        return (left, bottom, left + w, bottom + h)

    def number(self, text, x, y, ax=0.5, ay=0.5, scale=1.0):
        # Stand-in for the game's bitmap font: black digits about 56 units tall at scale 1.
        size_px = 56 * scale
        anchor = {0: 'start', 0.5: 'middle', 1: 'end'}[ax]
        base = self.h - (y - ay * size_px) - size_px * 0.15
        self.parts.append(f'<text x="{self.ox + x}" y="{base}" font-size="{size_px}" '
                          f'font-family="Comfortaa" font-weight="bold" text-anchor="{anchor}" '
                          f'fill="#000">{text}</text>')
        return size_px


def title(s):
    s.put('frames/ui/menu_left_hud.png', 0, 10, 0, 0)
    rw, _ = size(s.work, 'frames/ui/menu_right_hud.png')
    s.put('frames/ui/menu_right_hud.png', W - rw, 10, 0, 0)
    pw, _ = size(s.work, 'frames/ui/b_play.png')
    s.put('frames/ui/b_play.png', W - pw - 5, 35, 0, 0)
    s.put('frames/ui/b_record.png', 128, 25, 0, 0)
    s.put('frames/ui/b_options.png', 32, 27, 0, 0)


def board(s, name):
    w, h = size(s.work, f'frames/ui/{name}.png')
    box = s.put(f'frames/ui/{name}.png', W / 2, s.h / 2)
    return box


def options(s):
    L, B, R, T = board(s, 'dialog')
    s.put('frames/ui2/h_option.png', W / 2, T - 85, 0.5, 1)
    s.put('frames/ui2/t_music.png', L + 109, T - 220, 0, 1)
    s.put('frames/ui2/t_sound.png', L + 107, T - 175, 0, 1)
    s.put('frames/ui_words/b_credit.png', L + 95, T - 303, 0, 1)
    s.put('frames/ui_words/b_rate.png', L + 260, T - 303, 0, 1)
    s.put('frames/ui_words/b_likeus.png', W / 2, T - 359, 0.5, 1)
    s.put('frames/ui/b_close.png', L + 365, T - 50, 0, 1)
    s.put('frames/ui_words/b_on.png', L + 268, T - 169, 0, 1)
    s.put('frames/ui_words/b_off.png', L + 268, T - 214, 0, 1)


def pause(s, mission=6):
    M = (W / 2, s.h / 2)
    board(s, 'dialog')
    s.put('images/l_pause.png', M[0], M[1] + 110)
    s.put('frames/ui/b_resume.png', M[0], M[1] - 85)
    s.put('frames/ui/b_home.png', M[0] - 70, M[1] - 135)
    s.put('frames/ui/b_retry.png', M[0] + 70, M[1] - 135)
    cw, ch = size(s.work, 'frames/ui2/t_mission.png')
    label_w = 30 * 0.55
    total = cw + label_w + 10 + label_w / 2
    box = s.put('frames/ui2/t_mission.png', M[0] - (total - cw) / 2, M[1] + 30)
    s.number(str(mission + 1), box[2] + 10 + label_w / 2, box[1] + ch / 2 - 5, scale=0.55)
    mw, _ = size(s.work, f'frames/ui2/t_m{mission}.png')
    s.put(f'frames/ui2/t_m{mission}.png', M[0], M[1] - 5, scale=min(1, 300 / mw))
    s.number('300/500', M[0], M[1] - 40, scale=0.45)


def gameover(s):
    board(s, 'dialog')
    deco = s.put('images/l_pause.png', W / 2, s.h / 2 + 130)
    _, hh = size(s.work, 'frames/ui2/h_gameover.png')
    head = s.put('frames/ui2/h_gameover.png', W / 2, deco[1] - hh / 2)
    home = s.put('frames/ui/b_home.png', W / 2 - 70, s.h / 2 - 135)
    retry = s.put('frames/ui/b_retry.png', W / 2 + 70, s.h / 2 - 135)
    ys = (head[1] + home[3]) / 2
    for name, y, value in (('t_score', ys, '12345'), ('t_best', ys - 40, '23456'),
                           ('t_kill', ys + 40, '42')):
        s.put(f'frames/ui2/{name}.png', home[0] + 10, y, 0, 0.5)
        s.number(value, retry[2] - 10, y + 7, 1, 0.5, 0.45)


def help_page(s):
    L, B, R, T = board(s, 'dialog_big')
    s.put('frames/ui2/h_help.png', W / 2, T - 85, 0.5, 1)
    for k in range(4):
        s.put(f'images/help{k + 1}.png', L + 95, T - 165 - 100 * k, 0, 1)
        s.put(f'frames/ui2/t_help{k + 1}.png', L + 225, T - 170 - 100 * k, 0, 1)


def credits(s):
    L, B, R, T = board(s, 'dialog_big')
    s.put('frames/ui/b_close.png', L + 340, T - 5, 0, 1)
    for name, y in (('t_game', 520), ('t_art', 385), ('t_programer', 320), ('t_concept', 250),
                    ('t_power', 120)):
        s.put(f'frames/ui2/{name}.png', W / 2, B + y)


def records(s, mission=21):
    L, B, R, T = board(s, 'dialog_big')
    s.put('frames/ui2/h_record.png', W / 2, T - 85, 0.5, 1)
    s.number('23456', W / 2, T - 160, 0.5, 1)
    cw, ch = size(s.work, 'frames/ui2/t_multiplier.png')
    block = cw + 10 + 20 * 0.5
    box = s.put('frames/ui2/t_multiplier.png', W / 2 - block / 2, T - 255, 0, 1)
    s.number('21', box[2] + 10, box[1] + ch / 2 - 5, 0, 0.5, 0.5)
    cw, ch = size(s.work, 'frames/ui2/t_mission.png')
    block = cw + 10 + 30 * 0.5
    box = s.put('frames/ui2/t_mission.png', W / 2 - block / 2 + 10, T - 330, 0, 1)
    s.number(str(mission + 1), box[2] + 10, box[1] + ch / 2 - 5, 0, 0.5, 0.5)
    mw, _ = size(s.work, f'frames/ui2/t_m{mission}.png')
    s.put(f'frames/ui2/t_m{mission}.png', W / 2, box[1] - 15, 0.5, 1, scale=min(1, 260 / mw))
    s.put('frames/ui/b_close.png', L + 340, T - 5, 0, 1)
    s.put('frames/ui_words/b_achievement.png', W / 2, T - 450, 0.5, 1)
    s.put('frames/ui_words/b_leaderboard.png', W / 2, T - 510, 0.5, 1)


def hud(s):
    pw, ph = size(s.work, 'frames/ui/hud_score.png')
    s.put('frames/ui/hud_score.png', W - pw, ph, 0, 1)
    left = s.put('frames/ui/hud_score.png', 0, ph, 0, 1)
    s.number('1234', 75, 25, 0.5, 0.5, 0.5)
    s.put('frames/ui/b_pause.png', W - pw + pw / 2, ph / 2 - 18)
    bw, bh = size(s.work, 'frames/ui/bg_mission.png')
    box = s.put('frames/ui/bg_mission.png', 5, s.h - 70 - bh / 2, 0, 1)
    cx, cy = (box[0] + box[2]) / 2, (box[1] + box[3]) / 2
    s.put('frames/ui2/h_complete.png', cx, cy + 20)
    s.put('frames/ui2/t_m6.png', cx, cy - 18)
    _, hh = size(s.work, 'frames/ui2/new_high_score2.png')
    s.put('frames/ui2/new_high_score2.png', 0, s.h - 260, 0, 1)
    dw, dh = size(s.work, 'frames/ui_words/double_kills.png')
    s.put('frames/ui_words/double_kills.png', 300, 300)
    s.number('+250', 300, 300 - dh / 2, 0.5, 0.5, 1.0)
    s.put('frames/ui_words/triple_kills.png', 180, 420)


def main():
    work, out_dir = sys.argv[1], sys.argv[2]
    height = int(sys.argv[3]) if len(sys.argv) > 3 else 800
    screens = [('title', title, 0), ('options', options, 0.66), ('pause', pause, 0.4),
               ('gameover', gameover, 0.4), ('help', help_page, 0.66),
               ('credits', credits, 0.66), ('records', records, 0.66), ('hud', hud, 0)]
    os.makedirs(out_dir, exist_ok=True)
    for name, fn, dim in screens:
        s = Screen(work, height, 0, dim=dim)
        fn(s)
        svg = (f'<svg xmlns="http://www.w3.org/2000/svg" width="{W}" height="{height}">'
               f'{"".join(s.parts)}</svg>')
        path = os.path.join(work, f'_mock_{name}.svg')
        with open(path, 'w') as f:
            f.write(svg)
        subprocess.run(['rsvg-convert', '-o', os.path.join(out_dir, f'{name}.png'), path],
                       check=True)


if __name__ == '__main__':
    main()
