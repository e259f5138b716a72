"""Canvas, primitives and font labels of the user interface's pictures (build time).

A canvas holds palette indices; index KEY is the ground, which the encoders make transparent in
the picture's key colour. Every primitive decides each pixel by its centre alone, so nothing is
anti-aliased and every pixel has a colour the drawing names. Labels are set in the glyphs of the
machine's own font files (the format the user interface's font loader reads).
"""
import math
import struct

KEY = 0
(BLACK, DARK, GREY, LIGHT, PAPER, RED, GREEN, BLUE, YELLOW, ORANGE, STEEL, BROWN, CYAN, PALE,
 WHITE) = range(1, 16)
# Entry KEY is replaced by each picture's key colour. No opaque colour but WHITE reduces in
# RGB565 to white, red, green or yellow, the key colours the windows give their pictures; WHITE
# is only for pictures that no window keys white.
PALETTE = [
    (255, 255, 255), (0, 0, 0), (64, 64, 64), (128, 128, 128), (200, 200, 200), (236, 236, 226),
    (205, 35, 45), (40, 160, 70), (40, 80, 200), (240, 200, 40), (240, 140, 40), (150, 160, 175),
    (150, 100, 60), (70, 170, 215), (215, 235, 245), (255, 255, 255),
]

WHITE_RGB = (255, 255, 255)
RED_RGB = (255, 0, 0)
GREEN_RGB = (0, 255, 0)
YELLOW_RGB = (255, 255, 0)


def rgb565(rgb):
    r, g, b = rgb
    return (r >> 3) << 11 | (g >> 2) << 5 | (b >> 3)


class Canvas:
    def __init__(self, width, height, ground=KEY):
        self.width, self.height = width, height
        self.pixels = [ground] * (width * height)

    def put(self, x, y, colour):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.pixels[y * self.width + x] = colour

    def get(self, x, y):
        return self.pixels[y * self.width + x]

    def rect(self, x, y, w, h, colour):
        for j in range(y, y + h):
            for i in range(x, x + w):
                self.put(i, j, colour)

    def frame(self, x, y, w, h, colour, thickness=1):
        for t in range(thickness):
            self.rect(x + t, y + t, w - 2 * t, 1, colour)
            self.rect(x + t, y + h - 1 - t, w - 2 * t, 1, colour)
            self.rect(x + t, y + t, 1, h - 2 * t, colour)
            self.rect(x + w - 1 - t, y + t, 1, h - 2 * t, colour)

    def line(self, x0, y0, x1, y1, colour, width=1):
        """Bresenham's line between pixel centres, drawn with a square brush of the width."""
        x0, y0, x1, y1 = round(x0), round(y0), round(x1), round(y1)
        dx, dy = abs(x1 - x0), -abs(y1 - y0)
        sx, sy = (1 if x0 < x1 else -1), (1 if y0 < y1 else -1)
        err = dx + dy
        back = (width - 1) // 2
        while True:
            self.rect(x0 - back, y0 - back, width, width, colour)
            if x0 == x1 and y0 == y1:
                break
            e2 = 2 * err
            if e2 >= dy:
                err += dy
                x0 += sx
            if e2 <= dx:
                err += dx
                y0 += sy

    def polyline(self, points, colour, width=1, closed=False):
        pairs = list(zip(points, points[1:] + (points[:1] if closed else [])))
        for (x0, y0), (x1, y1) in pairs:
            self.line(x0, y0, x1, y1, colour, width)

    def polygon(self, points, colour):
        """Fills the pixels whose centres lie inside the polygon (even-odd rule)."""
        top = max(0, math.floor(min(p[1] for p in points)))
        bottom = min(self.height - 1, math.ceil(max(p[1] for p in points)))
        edges = list(zip(points, points[1:] + points[:1]))
        for y in range(top, bottom + 1):
            cy = y + 0.5
            crossings = []
            for (xa, ya), (xb, yb) in edges:
                if (ya <= cy < yb) or (yb <= cy < ya):
                    crossings.append(xa + (cy - ya) * (xb - xa) / (yb - ya))
            crossings.sort()
            for left, right in zip(crossings[0::2], crossings[1::2]):
                for x in range(math.ceil(left - 0.5), math.floor(right - 0.5) + 1):
                    self.put(x, y, colour)

    def _ring(self, cx, cy, outer, inner, colour, start=None, end=None):
        for y in range(max(0, math.floor(cy - outer - 1)), min(self.height, math.ceil(cy + outer + 1))):
            for x in range(max(0, math.floor(cx - outer - 1)), min(self.width, math.ceil(cx + outer + 1))):
                dx, dy = x + 0.5 - cx, y + 0.5 - cy
                d = math.hypot(dx, dy)
                if not inner < d <= outer:
                    continue
                if start is not None:
                    # Degrees counter-clockwise from the right, y pointing up as on paper.
                    a = math.degrees(math.atan2(-dy, dx)) % 360
                    if not (start <= a <= end or start <= a + 360 <= end):
                        continue
                self.put(x, y, colour)

    def disc(self, cx, cy, r, colour):
        self._ring(cx, cy, r, -1, colour)

    def circle(self, cx, cy, r, colour, width=1):
        self._ring(cx, cy, r, r - width, colour)

    def arc(self, cx, cy, r, start, end, colour, width=1):
        self._ring(cx, cy, r, r - width, colour, start, end)

    def head(self, tx, ty, angle, length, half, colour):
        """A filled arrow head with its tip at (tx, ty) pointing along angle (degrees, y up)."""
        a = math.radians(angle)
        ux, uy = math.cos(a), -math.sin(a)
        bx, by = tx - ux * length, ty - uy * length
        self.polygon([(tx + ux * 0.5, ty + uy * 0.5), (bx - uy * half, by + ux * half),
                      (bx + uy * half, by - ux * half)], colour)

    def arrow(self, x0, y0, x1, y1, colour, width=2, length=6, half=4):
        angle = math.degrees(math.atan2(-(y1 - y0), x1 - x0))
        a = math.radians(angle)
        self.line(x0, y0, x1 - math.cos(a) * (length - 1), y1 + math.sin(a) * (length - 1), colour, width)
        self.head(x1, y1, angle, length, half, colour)

    def blit(self, other, x, y):
        """Another canvas over this one; its ground stays out."""
        for j in range(other.height):
            for i in range(other.width):
                c = other.get(i, j)
                if c != KEY:
                    self.put(x + i, y + j, c)

    def recolour(self, mapping):
        self.pixels = [mapping.get(p, p) for p in self.pixels]
        return self

    def label(self, word, colour, font, cx=None, cy=None, x=None, y=None):
        """The word in the font's glyphs, each cut to its ink and one pixel apart; centred on
        (cx, cy), or with its ink's top-left corner at (x, y)."""
        mask = font.ink(word)
        h = len(mask)
        w = len(mask[0]) if mask else 0
        left = x if x is not None else round(cx - w / 2)
        top = y if y is not None else round(cy - h / 2)
        for j, row in enumerate(mask):
            for i, cell in enumerate(row):
                if cell:
                    self.put(left + i, top + j, colour)
        return w, h


class Font:
    """A font file of the user interface: magic 0x34 0x12, 144 bytes of header, then pages of
    26 fixed bytes, an offset table and a bit-packed glyph bitmap, most significant bit first."""

    def __init__(self, path):
        with open(path, "rb") as f:
            data = f.read()
        if data[:2] != b"\x34\x12":
            raise ValueError(path + ": not a font file")
        self.pages = []
        at = 146
        while at + 26 <= len(data):
            height = data[at + 3]
            stride, first, last = struct.unpack_from("<HHH", data, at + 4)
            count = struct.unpack_from("<H", data, at + 24)[0]
            offsets = struct.unpack_from("<%dH" % count, data, at + 26)
            size = struct.unpack_from("<I", data, at + 26 + 2 * count)[0]
            if size == 0:
                break
            bits = data[at + 30 + 2 * count:at + 30 + 2 * count + size]
            self.pages.append((first, last, height, stride, offsets, bits))
            at += 30 + 2 * count + size

    def glyph(self, char):
        """The glyph's rows as lists of 0 and 1, or None."""
        code = ord(char)
        for first, last, height, stride, offsets, bits in self.pages:
            if first <= code <= last:
                start, end = offsets[code - first], offsets[code - first + 1]
                return [[(bits[y * stride + x // 8] >> (7 - x % 8)) & 1 for x in range(start, end)]
                        for y in range(height)]
        return None

    def ink(self, word):
        """The word's pixels: glyphs cut to their inked columns, one blank column between them,
        a space four columns wide; rows cut to the ink of the whole word."""
        glyphs = []
        for char in word:
            rows = self.glyph(char)
            if char == " " or rows is None:
                glyphs.append(None)
                continue
            columns = [i for i in range(len(rows[0])) if any(r[i] for r in rows)]
            glyphs.append([r[columns[0]:columns[-1] + 1] for r in rows] if columns else None)
        height = max((len(g) for g in glyphs if g), default=0)
        rows = [[] for _ in range(height)]
        for n, g in enumerate(glyphs):
            if n:
                for r in rows:
                    r.append(0)
            for y in range(height):
                rows[y].extend(g[y] if g else [0] * 3)
        inked = [y for y in range(height) if any(rows[y])]
        return rows[inked[0]:inked[-1] + 1] if inked else []
