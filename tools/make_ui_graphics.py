#!/usr/bin/env python3
"""Draws the user interface's pictures and packs them into the machine's archives (build time).

Usage:
    make_ui_graphics.py <data folder>        writes ui_graphics.zip and ui_wallpapers.zip there
    make_ui_graphics.py --list <archive>     the member names of "graphics" or "wallpapers"
    make_ui_graphics.py --rgb <member>       the member's pixels as drawn: 8-bit red, green, blue
                                             per pixel, row by row, frame after frame

Every picture is drawn here in code on a canvas of palette indices and written by the encoders
below (PNG with a palette, 8-bit BMP, GIF with its own LZW coder; a picture that animates is a
two-frame GIF), using the Python standard library only. White is the transparent colour of the
screens' pictures, so every picture has a white ground. The archives are packed by pack_zip.py
beside this file, so the same bytes come out of every build.
"""
import os
import struct
import subprocess
import sys
import tempfile
import zlib

WHITE, BLACK, GREY, LIGHT, RED, GREEN, BLUE, YELLOW = range(8)
PALETTE = [
    (255, 255, 255), (0, 0, 0), (128, 128, 128), (200, 200, 200),
    (200, 30, 40), (40, 150, 60), (40, 80, 190), (240, 210, 40),
]


class Canvas:
    def __init__(self, width, height, ground=WHITE):
        self.width, self.height = width, height
        self.pixels = [ground] * (width * height)

    def put(self, x, y, colour):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.pixels[y * self.width + x] = colour

    def rect(self, x, y, w, h, colour):
        for j in range(y, y + h):
            for i in range(x, x + w):
                self.put(i, j, colour)

    def frame(self, x, y, w, h, colour):
        self.rect(x, y, w, 1, colour)
        self.rect(x, y + h - 1, w, 1, colour)
        self.rect(x, y, 1, h, colour)
        self.rect(x + w - 1, y, 1, h, colour)

    # A filled triangle pointing up, down, left or right inside the box.
    def arrow(self, x, y, w, h, direction, colour):
        for j in range(h):
            for i in range(w):
                if direction in ("up", "down"):
                    row = j if direction == "up" else h - 1 - j
                    half = (row + 1) * w / (2 * h)
                    inside = abs(i + 0.5 - w / 2) <= half
                else:
                    column = i if direction == "left" else w - 1 - i
                    half = (column + 1) * h / (2 * w)
                    inside = abs(j + 0.5 - h / 2) <= half
                if inside:
                    self.put(x + i, y + j, colour)

    def text(self, x, y, word, colour):
        for c in word:
            for j, row in enumerate(LETTERS[c]):
                for i, cell in enumerate(row):
                    if cell == "#":
                        self.put(x + i, y + j, colour)
            x += len(LETTERS[c][0]) + 1


LETTERS = {
    "E": ["####", "#...", "###.", "#...", "#...", "####"],
    "S": [".###", "#...", ".##.", "...#", "...#", "###."],
    "C": [".###", "#...", "#...", "#...", "#...", ".###"],
    "O": [".##.", "#..#", "#..#", "#..#", "#..#", ".##."],
    "K": ["#..#", "#.#.", "##..", "#.#.", "#..#", "#..#"],
}


def key_label(word):
    c = Canvas(24, 20)
    width = sum(len(LETTERS[ch][0]) + 1 for ch in word) - 1
    c.text((24 - width) // 2, 7, word, BLACK)
    return [c]


def scroll(direction, colour):
    c = Canvas(20, 16)
    c.arrow(4, 3, 12, 10, direction, colour)
    return [c]


def page(direction, colour):
    c = Canvas(24, 16)
    c.arrow(5, 3, 7, 10, direction, colour)
    c.arrow(12, 3, 7, 10, direction, colour)
    return [c]


def hourglass():
    frames = []
    for sand_on_top in (True, False):
        c = Canvas(12, 16)
        c.rect(1, 0, 10, 1, BLACK)
        c.rect(1, 15, 10, 1, BLACK)
        c.arrow(2, 1, 8, 7, "down", GREY)
        c.arrow(2, 8, 8, 7, "up", GREY)
        if sand_on_top:
            c.arrow(3, 1, 6, 5, "down", YELLOW)
        else:
            c.arrow(3, 10, 6, 5, "up", YELLOW)
        frames.append(c)
    return frames


def pause():
    c = Canvas(16, 16)
    c.rect(3, 2, 4, 12, BLUE)
    c.rect(9, 2, 4, 12, BLUE)
    return [c]


def play():
    c = Canvas(16, 16)
    c.arrow(4, 2, 9, 12, "right", BLUE)
    return [c]


# The sign of a needle range the presser foot forbids: a foot sole crossed out in red.
def forbidden_foot_range():
    c = Canvas(12, 12)
    c.frame(3, 1, 6, 10, BLACK)
    c.rect(4, 2, 4, 8, GREY)
    for i in range(12):
        c.put(i, i, RED)
        c.put(i, min(i + 1, 11), RED)
    return [c]


# Wallpapers: tiles drawn at any size, so that the preview is the wallpaper in small.
def flowers(size):
    c = Canvas(size, size, LIGHT)
    step = max(size // 4, 4)
    for y in range(step // 2, size, step):
        for x in range(step // 2, size, step):
            r = max(step // 5, 1)
            c.rect(x - r, y - r, 2 * r, 2 * r, RED)
            c.put(x, y, YELLOW)
    return c


def stone(size):
    c = Canvas(size, size, GREY)
    brick = max(size // 4, 4)
    for y in range(0, size, brick // 2):
        c.rect(0, y, size, 1, LIGHT)
        offset = 0 if (y // (brick // 2)) % 2 == 0 else brick // 2
        for x in range(offset, size, brick):
            c.rect(x, y, 1, brick // 2, LIGHT)
    return c


def waves(size):
    c = Canvas(size, size, WHITE)
    for y in range(size):
        for x in range(size):
            if (x + 2 * ((y // max(size // 16, 1)) % 4)) % max(size // 8, 2) == 0:
                c.put(x, y, BLUE)
    return c


# The pictures of the user interface: name, file type, frames. Each window adds its own names.
GRAPHICS = [
    ("ESC", "png", lambda: key_label("ESC")),
    ("OK", "png", lambda: key_label("OK")),
    ("SCROLLUP", "bmp", lambda: scroll("up", BLACK)),
    ("SCROLLDOWN", "bmp", lambda: scroll("down", BLACK)),
    ("SCROLL_UP_DISABLED", "bmp", lambda: scroll("up", GREY)),
    ("SCROLL_DOWN_DISABLED", "bmp", lambda: scroll("down", GREY)),
    ("PREVIOUS_PAGE_ENABLED", "gif", lambda: page("left", BLACK)),
    ("PREVIOUS_PAGE_DISABLED", "gif", lambda: page("left", GREY)),
    ("NEXT_PAGE_ENABLED", "gif", lambda: page("right", BLACK)),
    ("NEXT_PAGE_DISABLED", "gif", lambda: page("right", GREY)),
    ("hourglass_small", "gif", hourglass),
    ("pause_movie", "png", lambda: pause()),
    ("play_movie", "png", lambda: play()),
    ("forbiddenfootrange", "png", forbidden_foot_range),
]

# The wallpapers: a preview "<name>_.png" each, the wallpaper itself a GIF or a PNG.
WALLPAPERS = [
    ("flowers_", "png", lambda: [flowers(24)]),
    ("flowers", "gif", lambda: [flowers(64)]),
    ("stone_", "png", lambda: [stone(24)]),
    ("stone", "png", lambda: [stone(64)]),
    ("waves_", "png", lambda: [waves(24)]),
    ("waves", "png", lambda: [waves(64)]),
]


def png(frames):
    c = frames[0]

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    raw = b"".join(b"\0" + bytes(c.pixels[y * c.width:(y + 1) * c.width]) for y in range(c.height))
    header = struct.pack(">IIBBBBB", c.width, c.height, 8, 3, 0, 0, 0)
    palette = b"".join(bytes(rgb) for rgb in PALETTE)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"PLTE", palette) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def bmp(frames):
    c = frames[0]
    row = (c.width + 3) // 4 * 4
    palette = b"".join(bytes((b, g, r, 0)) for r, g, b in PALETTE)
    pixels = b"".join(bytes(c.pixels[y * c.width:(y + 1) * c.width]) + bytes(row - c.width)
                      for y in reversed(range(c.height)))
    offset = 14 + 40 + len(palette)
    return (b"BM" + struct.pack("<IHHI", offset + len(pixels), 0, 0, offset) +
            struct.pack("<IiiHHIIiiII", 40, c.width, c.height, 1, 8, 0, len(pixels), 2835, 2835,
                        len(PALETTE), len(PALETTE)) + palette + pixels)


def lzw(indices, minimum):
    """GIF's variable-length LZW code of the indices, packed least significant bit first."""
    clear, end = 1 << minimum, (1 << minimum) + 1
    out, bits, count = bytearray(), 0, 0

    def emit(code, size):
        nonlocal bits, count
        bits |= code << count
        count += size
        while count >= 8:
            out.append(bits & 0xFF)
            bits >>= 8
            count -= 8

    def fresh():
        return {(i,): i for i in range(clear)}, end + 1, minimum + 1

    table, following, size = fresh()
    emit(clear, size)
    word = ()
    for index in indices:
        longer = word + (index,)
        if longer in table:
            word = longer
            continue
        emit(table[word], size)
        table[longer] = following
        following += 1
        # The decoder adds each entry one code later, so it widens one code later too.
        if following > (1 << size) and size < 12:
            size += 1
        if following >= 4093:
            emit(clear, size)
            table, following, size = fresh()
        word = (index,)
    if word:
        emit(table[word], size)
    emit(end, size)
    if count:
        out.append(bits & 0xFF)
    return bytes(out)


def gif(frames):
    width, height = frames[0].width, frames[0].height
    depth = 3  # 8 palette entries
    palette = b"".join(bytes(rgb) for rgb in PALETTE)
    out = b"GIF89a" + struct.pack("<HHBBB", width, height, 0x80 | ((depth - 1) << 4) | (depth - 1), 0, 0)
    out += palette
    if len(frames) > 1:
        out += b"\x21\xff\x0bNETSCAPE2.0\x03\x01\x00\x00\x00"
    for c in frames:
        if len(frames) > 1:
            # 50 hundredths of a second each, the frame left in place.
            out += b"\x21\xf9\x04" + struct.pack("<BHBB", 1 << 2, 50, 0, 0)
        out += b"\x2c" + struct.pack("<HHHHB", 0, 0, c.width, c.height, 0)
        code = lzw(c.pixels, depth)
        out += bytes([depth])
        for at in range(0, len(code), 255):
            block = code[at:at + 255]
            out += bytes([len(block)]) + block
        out += b"\0"
    return out + b"\x3b"


ENCODERS = {"png": png, "bmp": bmp, "gif": gif}
ARCHIVES = {"graphics": ("ui_graphics.zip", GRAPHICS), "wallpapers": ("ui_wallpapers.zip", WALLPAPERS)}


def members(pictures):
    return [(name + "." + kind, kind, draw) for name, kind, draw in pictures]


def main(argv):
    if len(argv) == 3 and argv[1] == "--list":
        # In the archive's order: pack_zip.py packs the names sorted.
        for member in sorted(m for m, _, _ in members(ARCHIVES[argv[2]][1])):
            print(member)
        return 0
    if len(argv) == 3 and argv[1] == "--rgb":
        for _, pictures in ARCHIVES.values():
            for member, _, draw in members(pictures):
                if member == argv[2]:
                    sys.stdout.buffer.write(b"".join(bytes(PALETTE[p]) for c in draw() for p in c.pixels))
                    return 0
        print("no picture " + argv[2], file=sys.stderr)
        return 1
    if len(argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    target = argv[1]
    pack = os.path.join(os.path.dirname(os.path.abspath(__file__)), "pack_zip.py")
    for archive, pictures in ARCHIVES.values():
        with tempfile.TemporaryDirectory() as staging:
            for member, kind, draw in members(pictures):
                with open(os.path.join(staging, member), "wb") as f:
                    f.write(ENCODERS[kind](draw()))
            subprocess.run([sys.executable, pack, staging, os.path.join(target, archive)], check=True)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
