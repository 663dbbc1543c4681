#!/usr/bin/env python3
"""Compares two screenshots of the same screen, pixel by pixel (RGB).
   compare_pictures.py A.png B.png [MAX_CHANNEL_DIFFERENCE [MAX_SHARE_OF_PIXELS]]
Passes when both are the same size and at most MAX_SHARE_OF_PIXELS (default 0.001) of the
pixels differ in some channel by more than MAX_CHANNEL_DIFFERENCE (default 2): another build's
libraries may round a blend or a scaled edge one step apart, nothing more."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'desktop'))
from picture_check import load  # noqa: E402


def main():
    if len(sys.argv) not in (3, 4, 5):
        sys.exit(__doc__)
    limit = int(sys.argv[3]) if len(sys.argv) > 3 else 2
    share = float(sys.argv[4]) if len(sys.argv) > 4 else 0.001
    (wa, ha, pixel_a), (wb, hb, pixel_b) = load(sys.argv[1]), load(sys.argv[2])
    if (wa, ha) != (wb, hb):
        sys.exit(f'{sys.argv[1]} is {wa}x{ha}, {sys.argv[2]} {wb}x{hb}')
    differing, largest, first = 0, 0, None
    for y in range(ha):
        for x in range(wa):
            a, b = pixel_a(x, y), pixel_b(x, y)
            d = max(abs(a[0] - b[0]), abs(a[1] - b[1]), abs(a[2] - b[2]))
            if d > limit:
                differing += 1
                if first is None:
                    first = (x, y)
            largest = max(largest, d)
    print(f'{differing} of {wa * ha} pixels differ by more than {limit} (largest difference {largest}'
          + (f', first at {first[0]},{first[1]}' if first else '') + ')')
    if differing > share * wa * ha:
        sys.exit(f'{sys.argv[1]} and {sys.argv[2]} differ beyond the tolerance')


if __name__ == '__main__':
    main()
