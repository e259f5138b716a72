#!/usr/bin/env python3
"""Draws the user interface's pictures and packs them into the machine's archives (build time).

Usage:
    make_ui_graphics.py <data folder> [--sheet <png>]
                            writes ui_graphics.zip and ui_wallpapers.zip into the data folder,
                            drawing labels with its font files; --sheet also writes the contact
                            sheet of the windows' pictures (not shipped) for a person to review
    make_ui_graphics.py --list <archive>     the member names of "graphics" or "wallpapers"
    make_ui_graphics.py --rgb <data folder> <folder>
                            each member's pixels as drawn into <folder>/<member>.rgb: 8-bit red,
                            green, blue per pixel, row by row, frame after frame (the ground in
                            its key colour)

Every picture is drawn in code (ui_graphics/canvas.py, one module per window) on a canvas of
palette indices and written by the encoders below (PNG with a palette, GIF with its own LZW
coder; a picture that animates is a two-frame GIF), using the Python standard library only.
A picture's ground is transparent (alpha 0 in a PNG, the transparent index of a GIF) and holds
the picture's key colour, the colour its windows make transparent; no other pixel reduces to a
key colour any window gives the name. The archives are packed by pack_zip.py beside this file,
so the same bytes come out of every build.
"""
import os
import struct
import subprocess
import sys
import tempfile
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from ui_graphics import msgbox, sewing, signs, stitch_regulator, system_mode, welcome  # noqa: E402
from ui_graphics import clock  # noqa: E402
from ui_graphics import context_help, embroidery  # noqa: E402
from ui_graphics import maintenance  # noqa: E402
from ui_graphics import exceptions  # noqa: E402
from ui_graphics import violated_conditions  # noqa: E402
from ui_graphics import fabrisor  # noqa: E402
from ui_graphics import sewing_help  # noqa: E402
from ui_graphics import cleaning_help  # noqa: E402
from ui_graphics import setup  # noqa: E402
from ui_graphics import service  # noqa: E402
from ui_graphics.canvas import (BLUE, GREY, KEY, LIGHT, PALETTE, RED, WHITE, WHITE_RGB, YELLOW,  # noqa: E402
                                Canvas, Font, rgb565)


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


# The pictures of the archive "graphics": name, file type, draw (fonts -> frames), key colour.
# The framework's signs, then each window's pictures by the module that draws them.
GRAPHICS = [
    ("hourglass_small", "gif", lambda fonts: signs.hourglass(), WHITE_RGB),
    ("pause_movie", "png", lambda fonts: signs.pause(), WHITE_RGB),
    ("play_movie", "png", lambda fonts: signs.play(), WHITE_RGB),
    ("forbiddenfootrange", "png", lambda fonts: signs.forbidden_foot_range(), WHITE_RGB),
    ("TAV_ERROR_NOT_ENOUGH_FREE_STORAGE_SPACE", "png", lambda fonts: signs.full_storage(),
     WHITE_RGB),
] + sewing.PICTURES + stitch_regulator.PICTURES + welcome.PICTURES + msgbox.PICTURES \
    + system_mode.PICTURES
GRAPHICS += clock.PICTURES
GRAPHICS += context_help.PICTURES
GRAPHICS += embroidery.PICTURES
GRAPHICS += maintenance.PICTURES
GRAPHICS += exceptions.PICTURES
GRAPHICS += violated_conditions.PICTURES
GRAPHICS += fabrisor.PICTURES
GRAPHICS += sewing_help.PICTURES
GRAPHICS += cleaning_help.PICTURES
GRAPHICS += setup.PICTURES
GRAPHICS += service.PICTURES

# The wallpapers: a preview "<name>_.png" each, the wallpaper itself a GIF or a PNG.
WALLPAPERS = [
    ("flowers_", "png", lambda fonts: [flowers(24)], None),
    ("flowers", "gif", lambda fonts: [flowers(64)], None),
    ("stone_", "png", lambda fonts: [stone(24)], None),
    ("stone", "png", lambda fonts: [stone(64)], None),
    ("waves_", "png", lambda fonts: [waves(24)], None),
    ("waves", "png", lambda fonts: [waves(64)], None),
]


def palette_of(key, c=None):
    """The palette a picture is written with: the canvas's own when it has one (a picture of
    colours the shared palette lacks), else the shared one with the key colour in entry KEY."""
    if c is not None and getattr(c, "palette", None):
        return c.palette
    return [key or PALETTE[0]] + PALETTE[1:]


def png(frames, key):
    c = frames[0]

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    raw = b"".join(b"\0" + bytes(c.pixels[y * c.width:(y + 1) * c.width]) for y in range(c.height))
    header = struct.pack(">IIBBBBB", c.width, c.height, 8, 3, 0, 0, 0)
    palette = b"".join(bytes(rgb) for rgb in palette_of(key, c))
    alpha = chunk(b"tRNS", b"\0") if key else b""
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"PLTE", palette) + alpha +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def png_truecolour(c, palette, alpha):
    """The canvas's palette indices as an 8-bit RGB PNG (colour type 2) or, with alpha, RGBA
    (colour type 6, every pixel opaque: the windows key such pictures by colour)."""
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    pixel = [bytes(rgb) + (b"\xff" if alpha else b"") for rgb in palette]
    raw = b"".join(b"\0" + b"".join(pixel[p] for p in c.pixels[y * c.width:(y + 1) * c.width])
                   for y in range(c.height))
    header = struct.pack(">IIBBBBB", c.width, c.height, 8, 6 if alpha else 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) +
            chunk(b"IEND", b""))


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


def gif(frames, key):
    width, height = frames[0].width, frames[0].height
    depth = 4  # 16 palette entries
    palette = b"".join(bytes(rgb) for rgb in palette_of(key))
    out = b"GIF89a" + struct.pack("<HHBBB", width, height, 0x80 | ((depth - 1) << 4) | (depth - 1), 0, 0)
    out += palette
    if len(frames) > 1:
        out += b"\x21\xff\x0bNETSCAPE2.0\x03\x01\x00\x00\x00"
    for c in frames:
        if len(frames) > 1 or key:
            # Frames of 50 hundredths of a second, each left in place; index 0 transparent.
            flags = (1 << 2 if len(frames) > 1 else 0) | (1 if key else 0)
            out += b"\x21\xf9\x04" + struct.pack("<BHBB", flags, 50 if len(frames) > 1 else 0, KEY, 0)
        out += b"\x2c" + struct.pack("<HHHHB", 0, 0, c.width, c.height, 0)
        code = lzw(c.pixels, depth)
        out += bytes([depth])
        for at in range(0, len(code), 255):
            block = code[at:at + 255]
            out += bytes([len(block)]) + block
        out += b"\0"
    return out + b"\x3b"


ENCODERS = {"png": png, "gif": gif}
ARCHIVES = {"graphics": ("ui_graphics.zip", GRAPHICS), "wallpapers": ("ui_wallpapers.zip", WALLPAPERS)}


def members(pictures):
    return [(name + "." + kind, kind, draw, key) for name, kind, draw, key in pictures]


def load_fonts(folder):
    return {"regular": Font(os.path.join(folder, "ui_font_default.bin")),
            "bold": Font(os.path.join(folder, "ui_font_bold.bin"))}


def checked(name, frames, key):
    """The frames, once no opaque pixel reduces to a key colour any window gives the name."""
    keys = {rgb565(k) for k in sewing.keys_of(name)} if key else set()
    for c in frames:
        palette = palette_of(key, c)
        for p in {p for p in c.pixels if p != KEY} if keys else ():
            if rgb565(palette[p]) in keys:
                raise ValueError("%s: colour %s reduces to a key colour of the name" % (name, palette[p]))
    return frames


def sheet(pictures, fonts, path):
    """The contact sheet: each picture with its name, at 1:1 and enlarged (4:1, or less for a
    picture too wide for that), on a chequered ground that shows which pixels are transparent;
    an RGB PNG."""
    width, gap = 1400, 8
    cells = []
    for name, kind, draw, key in pictures:
        frames = draw(fonts)
        mask = fonts["regular"].ink(name)
        c = frames[0]
        zoom = max([z for z in (4, 3, 2, 1) if (1 + z) * c.width + 3 * gap <= width] or [1])
        w = max(len(mask[0]) if mask else 0, c.width + gap + zoom * c.width)
        h = len(mask) + 4 + zoom * c.height
        cells.append((name, c, key, mask, w, h, zoom))
    placed, x, y, row = [], gap, gap, 0
    for cell in cells:
        if x + cell[4] + gap > width and x > gap:
            x, y, row = gap, y + row + 2 * gap, 0
        placed.append((cell, x, y))
        x += cell[4] + 3 * gap
        row = max(row, cell[5])
    height = y + row + gap
    image = bytearray(b"\xff" * (width * height * 3))
    for (name, c, key, mask, w, h, zoom), x, y in placed:
        for j, r in enumerate(mask):
            for i, cell in enumerate(r):
                if cell:
                    at = ((y + j) * width + x + i) * 3
                    image[at:at + 3] = b"\0\0\0"
        top = y + len(mask) + 4
        palette = [bytes(rgb) for rgb in palette_of(key, c)]
        ground = (b"\xcc\xcc\xcc", b"\xf0\xf0\xf0")
        for scale, left in ((1, x), (zoom, x + c.width + gap)):
            for j in range(c.height * scale):
                line = b"".join(
                    ground[(i // 4 + j // 4) % 2] if key and c.get(i // scale, j // scale) == KEY
                    else palette[c.get(i // scale, j // scale)] for i in range(c.width * scale))
                at = ((top + j) * width + left) * 3
                image[at:at + len(line)] = line

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    raw = b"".join(b"\0" + bytes(image[r * width * 3:(r + 1) * width * 3]) for r in range(height))
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
                chunk(b"IDAT", zlib.compress(raw, 6)) + chunk(b"IEND", b""))


def main(argv):
    if len(argv) == 3 and argv[1] == "--list":
        # In the archive's order: pack_zip.py packs the names sorted.
        for member in sorted(m for m, _, _, _ in members(ARCHIVES[argv[2]][1])):
            print(member)
        return 0
    if len(argv) == 4 and argv[1] == "--rgb":
        fonts = load_fonts(argv[2])
        for _, pictures in ARCHIVES.values():
            for member, _, draw, key in members(pictures):
                with open(os.path.join(argv[3], member + ".rgb"), "wb") as f:
                    f.write(b"".join(bytes(palette_of(key, c)[p]) for c in draw(fonts)
                                     for p in c.pixels))
        return 0
    if len(argv) not in (2, 4) or (len(argv) == 4 and argv[2] != "--sheet"):
        print(__doc__, file=sys.stderr)
        return 2
    target = argv[1]
    fonts = load_fonts(target)
    pack = os.path.join(os.path.dirname(os.path.abspath(__file__)), "pack_zip.py")
    for archive, pictures in ARCHIVES.values():
        with tempfile.TemporaryDirectory() as staging:
            for member, kind, draw, key in members(pictures):
                with open(os.path.join(staging, member), "wb") as f:
                    f.write(ENCODERS[kind](checked(member[:member.rindex(".")], draw(fonts), key), key))
            subprocess.run([sys.executable, pack, staging, os.path.join(target, archive)], check=True)
    if len(argv) == 4:
        sheet(sewing.PICTURES + stitch_regulator.PICTURES + setup.PICTURES + service.PICTURES,
              fonts, argv[3])
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
