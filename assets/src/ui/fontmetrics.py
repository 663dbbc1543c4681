"""Advance widths and pair kerning read straight from a TrueType file.

The pictures are sized around their lettering, so the generator needs to know how wide a
string will be before rsvg-convert draws it. Only what that needs is parsed: cmap (format 4),
hmtx, head, hhea, OS/2 and the pair-adjustment lookups of GPOS.
"""
import struct


class FontMetrics:
    def __init__(self, path):
        try:
            with open(path, 'rb') as f:
                self._d = f.read()
        except OSError as e:
            raise RuntimeError(f'cannot read font {path}: {e.strerror}')
        self.path = path
        self._tables = {}
        count = self._u16(4)
        for i in range(count):
            tag, _, off, length = struct.unpack_from('>4sIII', self._d, 12 + 16 * i)
            self._tables[tag.decode('latin-1')] = (off, length)
        for need in ('cmap', 'hmtx', 'head', 'hhea'):
            if need not in self._tables:
                raise RuntimeError(f'font {path} has no {need} table')
        self.units = self._u16(self._tables['head'][0] + 18)
        hhea = self._tables['hhea'][0]
        self.ascender = self._s16(hhea + 4)
        self.descender = self._s16(hhea + 6)
        self._num_hmetrics = self._u16(hhea + 34)
        self.cap_height = 0.7 * self.units
        if 'OS/2' in self._tables:
            os2, length = self._tables['OS/2']
            if self._u16(os2) >= 2 and length >= 90:
                self.cap_height = self._s16(os2 + 88)
        self._cmap = self._read_cmap()
        self._kern = {}
        self._class_kerns = []
        if 'GPOS' in self._tables:
            self._read_gpos()

    def _u16(self, o):
        return struct.unpack_from('>H', self._d, o)[0]

    def _s16(self, o):
        return struct.unpack_from('>h', self._d, o)[0]

    def _u32(self, o):
        return struct.unpack_from('>I', self._d, o)[0]

    def _read_cmap(self):
        base = self._tables['cmap'][0]
        best = None
        for i in range(self._u16(base + 2)):
            pid, eid, off = struct.unpack_from('>HHI', self._d, base + 4 + 8 * i)
            if self._u16(base + off) == 4 and (pid, eid) in ((3, 1), (0, 3), (0, 4)):
                best = base + off
        if best is None:
            raise RuntimeError(f'font {self.path} has no Unicode BMP cmap')
        seg2 = self._u16(best + 6)
        ends = best + 14
        starts = ends + seg2 + 2
        deltas = starts + seg2
        ranges = deltas + seg2
        cmap = {}
        for s in range(seg2 // 2):
            end = self._u16(ends + 2 * s)
            start = self._u16(starts + 2 * s)
            delta = self._s16(deltas + 2 * s)
            roff = self._u16(ranges + 2 * s)
            for c in range(start, min(end, 0xFFFE) + 1):
                if roff == 0:
                    g = (c + delta) & 0xFFFF
                else:
                    g = self._u16(ranges + 2 * s + roff + 2 * (c - start))
                    if g:
                        g = (g + delta) & 0xFFFF
                if g:
                    cmap[c] = g
        return cmap

    def _coverage(self, o):
        fmt = self._u16(o)
        glyphs = {}
        if fmt == 1:
            for i in range(self._u16(o + 2)):
                glyphs[self._u16(o + 4 + 2 * i)] = i
        elif fmt == 2:
            for i in range(self._u16(o + 2)):
                start, end, idx = struct.unpack_from('>HHH', self._d, o + 4 + 6 * i)
                for g in range(start, end + 1):
                    glyphs[g] = idx + g - start
        return glyphs

    def _class_def(self, o):
        fmt = self._u16(o)
        classes = {}
        if fmt == 1:
            first = self._u16(o + 2)
            for i in range(self._u16(o + 4)):
                classes[first + i] = self._u16(o + 6 + 2 * i)
        elif fmt == 2:
            for i in range(self._u16(o + 2)):
                start, end, cls = struct.unpack_from('>HHH', self._d, o + 4 + 6 * i)
                for g in range(start, end + 1):
                    classes[g] = cls
        return classes

    @staticmethod
    def _value_size(fmt):
        return 2 * bin(fmt & 0xFF).count('1')

    def _x_advance(self, o, fmt):
        # Offset of XAdvance inside a ValueRecord: after XPlacement and YPlacement when present.
        if not fmt & 4:
            return 0
        skip = 2 * bin(fmt & 3).count('1')
        return self._s16(o + skip)

    def _read_gpos(self):
        base = self._tables['GPOS'][0]
        lookups = base + self._u16(base + 8)
        for li in range(self._u16(lookups)):
            lk = lookups + self._u16(lookups + 2 + 2 * li)
            kind = self._u16(lk)
            for si in range(self._u16(lk + 4)):
                st = lk + self._u16(lk + 6 + 2 * si)
                t = kind
                if t == 9:
                    t = self._u16(st + 2)
                    st = st + self._u32(st + 4)
                if t == 2:
                    self._read_pair(st)

    def _read_pair(self, st):
        fmt = self._u16(st)
        cov = self._coverage(st + self._u16(st + 2))
        vf1, vf2 = self._u16(st + 4), self._u16(st + 6)
        s1, s2 = self._value_size(vf1), self._value_size(vf2)
        if fmt == 1:
            for g, idx in cov.items():
                ps = st + self._u16(st + 10 + 2 * idx)
                rec = 2 + s1 + s2
                for i in range(self._u16(ps)):
                    r = ps + 2 + rec * i
                    second = self._u16(r)
                    adv = self._x_advance(r + 2, vf1)
                    if adv and (g, second) not in self._kern:
                        self._kern[(g, second)] = adv
        elif fmt == 2:
            cd1 = self._class_def(st + self._u16(st + 8))
            cd2 = self._class_def(st + self._u16(st + 10))
            n1, n2 = self._u16(st + 12), self._u16(st + 14)
            rec = s1 + s2
            table = {}
            for c1 in range(n1):
                for c2 in range(n2):
                    adv = self._x_advance(st + 16 + (c1 * n2 + c2) * rec, vf1)
                    if adv:
                        table[(c1, c2)] = adv
            self._class_kerns.append((set(cov), cd1, cd2, table))

    def glyph(self, ch):
        return self._cmap.get(ord(ch), 0)

    def advance(self, g):
        hmtx = self._tables['hmtx'][0]
        i = min(g, self._num_hmetrics - 1)
        return self._u16(hmtx + 4 * i)

    def kerning(self, a, b):
        if (a, b) in self._kern:
            return self._kern[(a, b)]
        for cov, cd1, cd2, table in self._class_kerns:
            if a in cov:
                return table.get((cd1.get(a, 0), cd2.get(b, 0)), 0)
        return 0

    def width(self, text, size, letter_spacing=0.0):
        """Advance width of one line of text at a font size in pixels."""
        total = 0
        prev = None
        for ch in text:
            g = self.glyph(ch)
            if prev is not None:
                total += self.kerning(prev, g)
            total += self.advance(g)
            prev = g
        return total * size / self.units + letter_spacing * max(len(text) - 1, 0)
