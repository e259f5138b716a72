"""The pictures of the sewing window, and the frame elements it is the first window to show.

Each picture is a small drawing of the thing it names, sized for every place the window shows
it: a button picture leaves a 32 x 32 button its 2-pixel frame (at most 28 x 28), the tapering
styles fill 140 x 121, the tension cards 90 x 65, the feed-dog strips 22 x 5 (down) and 22 x 7
(up, also in the service window's 27 x 7 panel), the stitch view's indicators 24 x 24 (sideways
motion 20 x 19). Families share one drawing with a parameter: the two states of a toggle, the
grey "_DISABLED" arrows, the eight tension cards, the pattern sizes, the tapering presets, the
length-control modes.

The scales put their marks where the window's bars end for a value: the width bars run over x 27
to 91 from 0 to the width class, the length bars over y 78 (minimum) to 19, the tension bar over
y 155 to 7, the pressure bar over y 156 (0) to 9 (1.0); the needle position bar centres its
marker over x 1 to 93.
"""
import math

from . import signs
from .canvas import (BLACK, BLUE, BROWN, CYAN, DARK, GREEN, GREEN_RGB, GREY, KEY, LIGHT, ORANGE,
                     PALE, PAPER, RED, RED_RGB, STEEL, WHITE, WHITE_RGB, YELLOW, YELLOW_RGB, Canvas)

# The key colours the sewing window gives its pictures; every other name is keyed white.
SEWING_KEYS = {
    "PATTERN_END": GREEN_RGB,
    "FEEDDOGUP": YELLOW_RGB,
    "STORE": RED_RGB,
    "BACKSTEPPING": RED_RGB,
    "BACKSTEPPING_RESTORING": RED_RGB,
    "QUICKREVERSEREQUESTED2": RED_RGB,
}
# Keys other windows give names the sewing window shows too (setup: red "QUESTIONMARK";
# service: red "STORE", "KNOBSTITCHWIDTH", "KNOBSTITCHLENGTH", white "FEEDDOGUP"; system mode:
# yellow "FEEDDOGDOWN"), and names two other windows key apart (the service window keys red
# "MEMORYSTICK", "EYE_OPEN" and "EYE_CLOSE", which the setup window keys white; the setup window
# keys red "TRASHCAN_OPENED" and "TRASHCAN_CAP", which the message box keys white).
OTHER_KEYS = {
    "QUESTIONMARK": [RED_RGB],
    "STORE": [RED_RGB],
    "KNOBSTITCHWIDTH": [RED_RGB],
    "KNOBSTITCHLENGTH": [RED_RGB],
    "FEEDDOGUP": [WHITE_RGB],
    "FEEDDOGDOWN": [YELLOW_RGB],
    "MEMORYSTICK": [RED_RGB],
    "EYE_OPEN": [RED_RGB],
    "EYE_CLOSE": [RED_RGB],
    "TRASHCAN_OPENED": [RED_RGB],
    "TRASHCAN_CAP": [RED_RGB],
}


def key_of(name):
    return SEWING_KEYS.get(name, WHITE_RGB)


def keys_of(name):
    """Every key colour a window gives the name: no opaque pixel of it may reduce to one."""
    return [key_of(name)] + OTHER_KEYS.get(name, [])


def one(draw):
    """A drawing of one frame as the archive's draw function (fonts -> frames)."""
    return lambda fonts: [draw(fonts)]


# Shapes shared by several pictures.
def zigzag(c, x, y, w, h, colour, step=3):
    points = [(x + (w - 1 if i % 2 else 0), y + i * step) for i in range(h // step + 1)]
    c.polyline(points, colour)


def double_arrow(c, x0, y0, x1, y1, colour, width=1, length=4, half=3):
    mx, my = (x0 + x1) / 2, (y0 + y1) / 2
    c.arrow(mx, my, x0, y0, colour, width, length, half)
    c.arrow(mx, my, x1, y1, colour, width, length, half)


def foot(c, x, y, w, h, colour):
    """A presser foot in side view: shank, then the sole turned up at the front."""
    shank = max(2, w // 5)
    c.rect(x + w // 2 - shank // 2, y, shank, h - max(2, h // 3), colour)
    sole = max(2, h // 3)
    c.polygon([(x, y + h - sole), (x + w - sole, y + h - sole), (x + w, y + h - sole - sole // 2 - 1),
               (x + w, y + h - sole // 2), (x + w - sole, y + h), (x, y + h)], colour)


def needle(c, x, y, h, colour, eye=True):
    c.rect(x, y, 3, h - 3, colour)
    c.polygon([(x, y + h - 3), (x + 3, y + h - 3), (x + 1.5, y + h)], colour)
    if eye and h > 10:
        c.rect(x + 1, y + h - 8, 1, 2, KEY)


def knob(c, cx, cy, r, colour):
    c.disc(cx, cy, r, colour)
    c.circle(cx, cy, r, DARK)
    for k in range(12):
        a = math.radians(k * 30)
        c.put(round(cx + math.cos(a) * (r - 1) - 0.5), round(cy - math.sin(a) * (r - 1) - 0.5), DARK)


def folder(c, x, y, w, h, colour):
    c.polygon([(x, y + 2), (x + w // 3, y + 2), (x + w // 3 + 2, y + 4), (x + w, y + 4),
               (x + w, y + h), (x, y + h)], colour)
    c.polyline([(x, y + 2), (x + w // 3, y + 2), (x + w // 3 + 2, y + 4), (x + w - 1, y + 4),
                (x + w - 1, y + h - 1), (x, y + h - 1)], DARK, closed=True)


def buttonhole(c, x, y, w, h, colour):
    c.frame(x, y, w, h, colour, 2)
    c.rect(x + w // 2, y + 3, 1, h - 6, colour)


def balance_scale(c, x, y, w, h, colour, tilt):
    cx = x + w // 2
    c.rect(cx - 1, y + 3, 2, h - 5, colour)
    c.rect(cx - w // 4, y + h - 2, w // 2, 2, colour)
    c.line(x + 2, y + 5 + tilt, x + w - 3, y + 5 - tilt, colour, 2)
    for px, dy in ((x + 4, tilt), (x + w - 5, -tilt)):
        c.line(px, y + 5 + dy, px - 3, y + 12 + dy, colour)
        c.line(px, y + 5 + dy, px + 3, y + 12 + dy, colour)
        c.rect(px - 4, y + 12 + dy, 9, 2, colour)


def stitch_line(c, x0, x1, y, colour=BLACK, step=4):
    for x in range(x0, x1, step):
        c.rect(x, y, step - 1, 2, colour)


# Labels.
def labelled(w, h, word, font="bold", colour=BLACK):
    def draw(fonts):
        c = Canvas(w, h)
        c.label(word, colour, fonts[font], cx=w / 2, cy=h / 2)
        return c
    return one(draw)


# Arrows of the lists and pages, black or the grey of their "_DISABLED" form.
def scroll(direction, colour):
    def draw(fonts):
        c = Canvas(20, 16)
        if direction == "up":
            c.polygon([(10, 3), (16, 13), (4, 13)], colour)
        else:
            c.polygon([(4, 3), (16, 3), (10, 13)], colour)
        return c
    return one(draw)


def page(direction, colour):
    def draw(fonts):
        c = Canvas(24, 16)
        for x in (5, 12):
            if direction == "left":
                c.polygon([(x + 7, 3), (x + 7, 13), (x, 8)], colour)
            else:
                c.polygon([(x, 3), (x, 13), (x + 7, 8)], colour)
        return c
    return one(draw)


def forbidden(fonts):
    c = Canvas(16, 16)
    c.circle(8, 8, 7.5, RED, 2)
    c.line(3, 12, 12, 3, RED, 2)
    return c


def mode(combined):
    """Single pattern or combination: a card of one motif, or of three motifs in a row."""
    def draw(fonts):
        c = Canvas(28, 28)
        c.frame(2, 3, 24, 22, DARK)
        if combined:
            zigzag(c, 5, 7, 5, 15, BLUE)
            c.rect(13, 7, 2, 15, BLUE)
            zigzag(c, 18, 7, 5, 15, BLUE)
        else:
            zigzag(c, 9, 7, 10, 15, BLUE)
        return c
    return one(draw)


def cases(word):
    def draw(fonts):
        c = Canvas(28, 24)
        c.label(word, BLACK, fonts["bold"], cx=14, cy=11)
        c.rect(4, 21, 20, 1, GREY)
        return c
    return one(draw)


def backspace(fonts):
    c = Canvas(28, 20)
    outline = [(2, 10), (9, 3), (25, 3), (25, 16), (9, 16)]
    c.polyline(outline, BLACK, closed=True)
    c.line(13, 7, 20, 12, BLACK, 2)
    c.line(13, 12, 20, 7, BLACK, 2)
    return c


def selection_by_number(fonts):
    c = Canvas(28, 24)
    c.frame(1, 2, 26, 20, DARK)
    c.label("123", BLACK, fonts["regular"], cx=14, cy=12)
    return c


def pattern_end(fonts):
    # Keyed green: the white plate is drawn, the green ground is not.
    c = Canvas(26, 26)
    c.rect(2, 2, 22, 22, WHITE)
    c.frame(2, 2, 22, 22, DARK)
    stitch_line(c, 5, 17, 12)
    c.rect(18, 6, 3, 14, RED)
    return c


def tapering(position, angle):
    """A satin column whose ends taper to a point at the left edge (-1), the centre (0) or the
    right edge (1) of the column, the taper's sides at the angle to the column's axis."""
    def draw(fonts):
        c = Canvas(140, 121)
        left, right, top, bottom = 60, 100, 8, 112
        tip = {-1: left, 0: (left + right) / 2, 1: right}[position]
        rise = math.tan(math.radians(90 - angle))
        outline = [(tip, top), (right, top + (right - tip) * rise), (right, bottom - (right - tip) * rise),
                   (tip, bottom), (left, bottom - (tip - left) * rise), (left, top + (tip - left) * rise)]
        c.polygon(outline, PALE)
        # The satin stitches across the column.
        for y in range(top + 2, bottom - 1, 3):
            xs = span(outline, y + 0.5)
            if xs:
                c.line(math.ceil(xs[0]), y, math.floor(xs[1]) - 1, y + 1, BLUE)
        c.polyline(outline, DARK, closed=True)
        # The centre line the points sit on, and the angle between it and a side.
        for y in range(0, 121, 4):
            c.rect(round(tip) - (1 if position == 1 else 0), y, 1, 2, RED)
        if tip < right:
            c.arc(tip, top, 18, 270, 270 + angle, GREY)
        if tip > left:
            c.arc(tip, top, 18, 270 - angle, 270, GREY)
        c.label("%d\u00b0" % angle, BLACK, fonts["regular"], x=6, y=52)
        return c
    return one(draw)


def span(points, cy):
    """The leftmost and rightmost crossings of the outline at height cy, or None."""
    crossings = []
    for (xa, ya), (xb, yb) in zip(points, points[1:] + points[:1]):
        if (ya <= cy < yb) or (yb <= cy < ya):
            crossings.append(xa + (cy - ya) * (xb - xa) / (yb - ya))
    return (min(crossings), max(crossings)) if crossings else None


def sign(plus):
    def draw(fonts):
        c = Canvas(20, 20)
        c.rect(3, 8, 14, 4, BLACK)
        if plus:
            c.rect(8, 3, 4, 14, BLACK)
        return c
    return one(draw)


def tapering_free_angle(fonts):
    c = Canvas(34, 55)
    outline = [(17, 6), (27, 18), (27, 48), (7, 48), (7, 18)]
    c.polygon(outline, PALE)
    c.polyline(outline, DARK, closed=True)
    c.arc(17, 6, 12, 225, 315, RED)
    double_arrow(c, 3, 52, 30, 52, BLUE)
    return c


def padlock(fonts):
    c = Canvas(24, 24)
    c.arc(12, 10, 7, 0, 180, DARK, 2)
    c.rect(5, 10, 2, 3, DARK)
    c.rect(17, 10, 2, 3, DARK)
    c.rect(3, 12, 18, 11, ORANGE)
    c.frame(3, 12, 18, 11, DARK)
    c.rect(11, 15, 2, 5, DARK)
    return c


def pattern_end_count(fonts):
    c = Canvas(20, 20)
    stitch_line(c, 1, 13, 9)
    c.rect(14, 3, 3, 14, RED)
    return c


def balance_light(fonts):
    """The level balance in grey, 26 x 20: the service window's 27 x 21 panel."""
    c = Canvas(26, 20)
    balance_scale(c, 0, 0, 26, 20, GREY, 0)
    return [c]


def balance(tilt, colour):
    def draw(fonts):
        c = Canvas(28, 24)
        balance_scale(c, 1, 1, 26, 22, colour, tilt)
        return c
    return one(draw)


def tension(fonts):
    """The thread pinched between the two tension discs. Low and wide: the function bar's key
    centres it (rows 13 to 17 of the 32-pixel key), under the key's value in rows 3 to 11."""
    c = Canvas(26, 5)
    c.rect(1, 2, 24, 1, RED)
    for top in (0, 3):
        c.rect(14, top, 9, 2, DARK)
    c.rect(18, 0, 1, 5, LIGHT)
    return c


def offset_changed(fonts):
    c = Canvas(16, 13)
    c.polygon([(4, 0), (8, 5), (0, 5)], BLUE)
    c.polygon([(0, 7), (8, 7), (4, 12)], BLUE)
    c.rect(11, 0, 2, 13, DARK)
    return c


def presser_foot_pressure(fonts):
    """The foot pressed down: low and wide, so that on the function bar's key it stands under the
    key's value (rows 3 to 12 of the key; the picture's rows begin at 15)."""
    c = Canvas(26, 13)
    foot(c, 9, 0, 16, 12, DARK)
    c.arrow(3, 0, 3, 11, BLUE, 1, 4, 3)
    c.rect(1, 12, 24, 1, GREY)
    return c


def presser_foot_up(fonts):
    c = Canvas(26, 26)
    foot(c, 2, 4, 16, 16, DARK)
    c.arrow(22, 20, 22, 2, BLUE, 2, 5, 4)
    c.rect(1, 25, 24, 1, GREY)
    return c


def watch(fonts):
    c = Canvas(14, 14)
    c.circle(7, 7, 6.5, DARK)
    c.rect(6, 3, 1, 4, BLACK)
    c.rect(7, 6, 3, 1, BLACK)
    return c


def presser_foot_small(fonts):
    c = Canvas(16, 8)
    foot(c, 1, 0, 14, 8, DARK)
    return c


def feed_dog_down(fonts):
    c = Canvas(22, 5)
    c.rect(1, 0, 20, 1, DARK)
    for x in range(1, 22, 4):
        c.polygon([(x, 2), (x + 3, 2), (x + 1.5, 5)], GREY)
    return c


def feed_dog_up(fonts):
    # The feed-dog strip with its teeth raised above it, 22 x 7: it stands under the presser foot
    # in the function bar's 32 x 32 buttons and in the service window's 27 x 7 panel. Keyed
    # yellow, and white in the service window: neither is drawn.
    # Its corners stay transparent like every picture's.
    c = Canvas(22, 7)
    c.rect(1, 4, 20, 3, STEEL)
    c.frame(1, 4, 20, 3, DARK)
    for x in range(2, 19, 4):
        c.polygon([(x, 4), (x + 1.5, 0), (x + 3, 4)], DARK)
    return c


def securing(at_end):
    """A seam with its securing stitches, sewn on the spot at its beginning or at its end."""
    def draw(fonts):
        c = Canvas(28, 28)
        stitch_line(c, 2, 26, 13)
        x = 19 if at_end else 2
        zigzag(c, x, 5, 7, 18, RED, 2)
        return c
    return one(draw)


def memory_sewing(fonts):
    c = Canvas(24, 24)
    c.rect(4, 4, 16, 16, DARK)
    for k in range(5, 20, 3):
        c.rect(k, 1, 1, 3, DARK)
        c.rect(k, 20, 1, 3, DARK)
    c.label("M", PAPER, fonts["bold"], cx=12, cy=12)
    return c


def store(fonts):
    # Keyed red: its white label is drawn.
    c = Canvas(18, 18)
    c.polygon([(1, 1), (14, 1), (17, 4), (17, 17), (1, 17)], BLUE)
    c.rect(4, 1, 9, 5, LIGHT)
    c.rect(10, 2, 2, 3, DARK)
    c.rect(3, 9, 12, 8, WHITE)
    c.rect(5, 11, 8, 1, GREY)
    c.rect(5, 13, 8, 1, GREY)
    return c


def bar_end_row(bottom, height, fraction):
    """The top row a vertical bar fills for the fraction of its range (its bottom row for 0)."""
    return min(bottom, int(bottom - height * fraction) + 1)


def bar_end_column(left, width, fraction):
    """The last column a horizontal bar fills for the fraction of its range (its first for 0)."""
    return max(left, int(left + width * fraction) - 1)


def width_scale(width_class):
    """Ticks at each millimetre where the width bars (x 27, 65 wide, 0 to the class) end; those
    past the place's 78 pixels are not part of the picture."""
    def draw(fonts):
        c = Canvas(78, 22)
        c.rect(27, 21, 50, 1, DARK)
        mm = 0
        while mm <= width_class:
            x = bar_end_column(27, 65, mm / width_class)
            if x < 78:
                c.rect(x, 15 if mm % 5 else 12, 1, 6 if mm % 5 else 9, DARK)
            mm += 1
        return c
    return one(draw)


def length_scale(fonts):
    """Ticks at each millimetre of 0 to 5 where the length bars (y 19 to 78) end."""
    c = Canvas(30, 86)
    c.rect(16, 19, 1, 60, DARK)
    for mm in range(6):
        y = bar_end_row(78, 60, mm / 5)
        c.rect(10 if mm % 5 == 0 else 12, y, 6 if mm % 5 == 0 else 4, 1, DARK)
    return c


def elongation(fonts):
    c = Canvas(28, 28)
    zigzag(c, 8, 5, 8, 18, BLUE)
    double_arrow(c, 22, 1, 22, 26, BLACK)
    return c


def flag(c, x, y, w, h, colour):
    c.polygon([(x, y), (x + w, y + h // 2), (x, y + h)], colour)


def mirror(horizontal_axis):
    def draw(fonts):
        c = Canvas(28, 28)
        if horizontal_axis:
            c.polygon([(4, 2), (24, 2), (14, 11)], BLUE)
            c.polygon([(4, 25), (24, 25), (14, 16)], LIGHT)
            for x in range(1, 28, 3):
                c.rect(x, 13, 2, 1, RED)
        else:
            c.polygon([(2, 4), (2, 24), (11, 14)], BLUE)
            c.polygon([(25, 4), (25, 24), (16, 14)], LIGHT)
            for y in range(1, 28, 3):
                c.rect(13, y, 1, 2, RED)
        return c
    return one(draw)


def long_stitch(fonts):
    c = Canvas(28, 28)
    c.line(2, 14, 25, 14, BLUE)
    for x in (2, 13, 25):
        c.rect(x - 1, 12, 3, 5, DARK)
    double_arrow(c, 2, 22, 25, 22, BLACK)
    return c


def stitch_counter(fonts):
    c = Canvas(28, 28)
    for x in range(2, 26, 5):
        c.line(x, 4, x + 3, 4, BLUE, 2)
    c.label("12", BLACK, fonts["regular"], cx=14, cy=17)
    return c


def pattern_begin(fonts):
    c = Canvas(28, 28)
    c.rect(3, 6, 3, 16, RED)
    stitch_line(c, 8, 26, 17)
    c.arrow(24, 9, 8, 9, BLACK, 2, 5, 4)
    return c


def pattern_size(size, of):
    """Size `size` of `of`: growing boxes, the one of this size filled."""
    def draw(fonts):
        c = Canvas(28, 28)
        heights = {2: [12, 22], 3: [8, 15, 22]}[of]
        w = 22 // of
        for k, h in enumerate(heights):
            x = 2 + k * (w + 2)
            if k + 1 == size:
                c.rect(x, 25 - h, w, h, BLUE)
            c.frame(x, 25 - h, w, h, DARK)
        return c
    return one(draw)


def ruler(c, x, y, w, colour):
    c.rect(x, y, w, 5, PALE)
    c.frame(x, y, w, 5, colour)
    for k in range(x + 2, x + w - 1, 3):
        c.rect(k, y, 1, 3 if (k - x) % 6 else 4, colour)


def lms_system(fonts):
    c = Canvas(28, 28)
    ruler(c, 1, 18, 26, DARK)
    c.polygon([(9, 3), (19, 3), (14, 12)], BLUE)
    c.rect(13, 12, 2, 5, BLUE)
    return c


def recording(fonts):
    c = Canvas(20, 20)
    c.circle(10, 10, 9, DARK)
    c.disc(10, 10, 5.5, RED)
    return c


def mm_counter(fonts):
    c = Canvas(28, 28)
    c.label("mm", BLACK, fonts["regular"], cx=14, cy=9)
    ruler(c, 1, 20, 26, DARK)
    return c


def cutting_space(fonts):
    c = Canvas(28, 26)
    zigzag(c, 3, 2, 5, 22, BLUE)
    zigzag(c, 20, 2, 5, 22, BLUE)
    double_arrow(c, 9, 13, 18, 13, RED, 1, 3, 2)
    return c


def length_of(shape):
    def draw(fonts):
        c = Canvas(28, 28)
        if shape == "taper":
            outline = [(10, 2), (16, 8), (16, 25), (4, 25), (4, 8)]
            c.polygon(outline, PALE)
            c.polyline(outline, DARK, closed=True)
        else:
            for y in range(3, 25, 2):
                c.line(3, y, 16, y + 1, BLUE)
        double_arrow(c, 23, 1, 23, 26, BLACK)
        return c
    return one(draw)


def manual_buttonhole(fonts):
    c = Canvas(28, 28)
    buttonhole(c, 4, 2, 12, 24, BLUE)
    c.arrow(23, 4, 23, 14, BLACK, 1, 4, 3)
    c.arrow(23, 24, 23, 14, BLACK, 1, 4, 3)
    return c


def subdivider(fonts):
    c = Canvas(28, 28)
    zigzag(c, 9, 2, 10, 24, BLUE)
    for y in (9, 18):
        c.rect(3, y, 22, 1, RED)
        c.rect(3, y - 1, 1, 3, RED)
        c.rect(24, y - 1, 1, 3, RED)
    return c


def subdivision(fonts):
    c = Canvas(28, 28)
    for k, y in enumerate((2, 11, 20)):
        zigzag(c, 9, y, 10, 6, BLUE if k != 1 else RED)
    return c


def sideways(fonts):
    # The stitch view's 20 x 19 indicator deck.
    c = Canvas(20, 19)
    zigzag(c, 6, 1, 8, 9, BLUE)
    double_arrow(c, 1, 14, 18, 14, BLACK, 2, 4, 3)
    return c


def reverse_arrow(c, x, y, colour, r=8):
    c.arc(x + r + 2, y + r + 2, r, 0, 180, colour, 2)
    c.line(x + 2 * r + 2, y + r + 2, x + 2 * r + 2, y + 2 * r + 2, colour, 2)
    c.head(x + 2.5, y + 2 * r, 270, 6, 4, colour)
    c.line(x + 2, y + r + 2, x + 2, y + r + 3, colour, 2)


def permanent_reverse(fonts):
    # The stitch view's 24 x 24 indicator; also the 40 x 35 buttons' picture.
    c = Canvas(24, 24)
    reverse_arrow(c, 0, 2, BLACK, 6)
    c.rect(19, 2, 4, 20, DARK)
    return c


def bobbin(c, cx, cy, r):
    c.disc(cx, cy, r, STEEL)
    c.circle(cx, cy, r, DARK)
    c.disc(cx, cy, r * 0.65, ORANGE)
    c.disc(cx, cy, r * 0.25, DARK)


def lower_thread(fonts):
    c = Canvas(24, 24)
    bobbin(c, 12, 12, 10.5)
    return c


def backstepping(restoring):
    # The stitch view's 24 x 24 indicator; also the 40 x 35 buttons' picture. Keyed red: white
    # stitches are drawn.
    def draw(fonts):
        c = Canvas(24, 24)
        c.rect(1, 14, 22, 6, BLUE)
        for x in range(3, 22, 4):
            c.rect(x, 16, 3, 2, WHITE)
        if restoring:
            c.arrow(4, 7, 21, 7, BLACK, 2, 5, 4)
        else:
            c.arrow(20, 7, 3, 7, BLACK, 2, 5, 4)
        c.rect(1 if restoring else 21, 1, 2, 11, DARK)
        return c
    return one(draw)


def quick_reverse(colour):
    def draw(fonts):
        c = Canvas(20, 20)
        reverse_arrow(c, -1, 0, colour)
        return c
    return one(draw)


def punching(fonts):
    c = Canvas(40, 40)
    needle(c, 18, 1, 26, STEEL)
    c.rect(2, 29, 36, 5, PALE)
    c.frame(2, 29, 36, 5, DARK)
    for x in range(4, 37, 5):
        c.rect(x, 31, 2, 2, DARK)
    return c


def length_control(base, marker):
    """A length-control mode: its base (the sensor's ruler, or the ruler in millimetres) and
    its mark: a hand for manual, "A" for automatic, a red dot for recording, digits counting."""
    def draw(fonts):
        c = Canvas(84, 21)
        if base == "lms":
            ruler(c, 0, 13, 26, DARK)
            c.polygon([(8, 1), (18, 1), (13, 9)], BLUE)
            c.rect(12, 9, 2, 4, BLUE)
        else:
            ruler(c, 0, 13, 26, DARK)
            c.label("mm", BLACK, fonts["regular"], x=1, y=2)
        x = 30
        for part in marker:
            if part == "dot":
                c.disc(x + 6, 10, 6, RED)
                x += 15
            elif part == "hand":
                c.rect(x, 8, 9, 9, BROWN)
                c.rect(x + 9, 8, 7, 3, BROWN)
                c.rect(x + 2, 5, 2, 3, BROWN)
                x += 19
            else:
                w, _ = c.label(part, BLACK, fonts["bold"], x=x, y=3)
                x += w + 3
        return c
    return one(draw)


def open_popup(fonts):
    c = Canvas(24, 14)
    c.frame(0, 0, 24, 14, DARK)
    for x, y in ((0, 0), (23, 0), (0, 13), (23, 13)):
        c.put(x, y, KEY)
    c.polygon([(7, 5), (17, 5), (12, 10)], BLACK)
    return c


def trash(fonts):
    c = Canvas(20, 24)
    c.rect(2, 3, 16, 2, DARK)
    c.rect(7, 0, 6, 3, DARK)
    c.polygon([(4, 6), (16, 6), (15, 23), (5, 23)], STEEL)
    c.polyline([(4, 6), (16, 6), (15, 23), (5, 23)], DARK, closed=True)
    for x in (7, 10, 13):
        c.rect(x, 9, 1, 11, DARK)
    return c


def lower_presser_foot(fonts):
    c = Canvas(7, 11)
    c.arrow(3, 0, 3, 10, BLUE, 2, 4, 3.5)
    return c


def needle_small(fonts):
    c = Canvas(5, 14)
    needle(c, 1, 0, 14, DARK)
    return c


def needle_position_scale(fonts):
    """Ticks where the needle position bar (x 1, 92 wide) centres its marker for the minimum,
    the quarters and the maximum."""
    c = Canvas(96, 8)
    c.rect(1, 7, 93, 1, DARK)
    for k in range(5):
        x = 1 + round(k * 92 / 4)
        c.rect(x, 0 if k in (0, 2, 4) else 4, 1, 8 if k in (0, 2, 4) else 4, DARK)
    return c


def needle_marker(colour):
    def draw(fonts):
        c = Canvas(5, 8)
        c.polygon([(1, 0), (4, 0), (2.5, 4)], colour)
        c.rect(2, 5, 1, 3, colour)
        return c
    return one(draw)


def balance_pattern(corrected):
    def draw(fonts):
        c = Canvas(60, 32)
        points = [(4 + k * 8, 6 if k % 2 else 26) for k in range(7)]
        if corrected:
            points = [(x, y) for x, y in points]
            c.polyline(points, BLUE, 2)
            c.arrow(52, 16, 58, 16, RED, 1, 3, 3)
            c.arrow(10, 16, 2, 16, RED, 1, 3, 3)
        else:
            points = [(x + (k % 2) * 3, y) for k, (x, y) in enumerate(points)]
            c.polyline(points, BLUE, 2)
        return c
    return one(draw)


def knob_picture(kind):
    """A knob with the direction it turns the value: up and down for the stitch length, left
    and right for the width, both for the knob pair."""
    def draw(fonts):
        c = Canvas(26, 26)
        knob(c, 13, 13, 12.5, LIGHT)
        if kind in ("length", "both"):
            double_arrow(c, 13, 3, 13, 22, BLUE)
        if kind in ("width", "both"):
            double_arrow(c, 3, 13, 22, 13, BLUE)
        return c
    return one(draw)


def reset(fonts):
    c = Canvas(24, 24)
    c.arc(12, 12, 9, 60, 360, DARK, 2)
    c.head(19.5, 6, 135, 6, 4, DARK)
    c.disc(12, 12, 2.5, BLUE)
    return c


def upper_feed_foot(fonts):
    """The dual feed foot with its feed teeth under the sole, 24 x 24 (the service window's
    29 x 24 panel)."""
    c = Canvas(24, 24)
    foot(c, 2, 1, 19, 19, DARK)
    for x in range(4, 18, 4):
        c.polygon([(x, 23), (x + 2, 21), (x + 3, 23)], RED)
    c.rect(15, 3, 6, 9, STEEL)
    c.frame(15, 3, 6, 9, DARK)
    return c


def arrow_small_right(fonts):
    """18 x 7: the trash cans' animations move it in panels of that size."""
    c = Canvas(18, 7)
    c.rect(0, 2, 11, 3, BLACK)
    c.polygon([(11, 0), (11, 7), (18, 3.5)], BLACK)
    return c


def fabric_thickness(fonts):
    c = Canvas(48, 38)
    for k, colour in enumerate((CYAN, ORANGE, GREEN)):
        y = 8 + k * 8
        c.rect(2, y, 34, 6, colour)
        c.frame(2, y, 34, 6, DARK)
    double_arrow(c, 42, 6, 42, 33, BLACK)
    return c


def needle_limitation(fonts):
    c = Canvas(120, 80)
    c.rect(10, 20, 100, 40, LIGHT)
    c.frame(10, 20, 100, 40, DARK)
    c.rect(40, 36, 40, 8, DARK)
    for x in (40, 79):
        c.rect(x, 12, 2, 56, RED)
    double_arrow(c, 43, 8, 78, 8, BLUE)
    return c


def needles(kind):
    """The needles of the needle page's keys, 28 x 28; the standard needle alone is cut to its
    own 10 columns, as it also stands left of a count in the setup window's 17 x 28 panels."""
    def draw(fonts):
        c = Canvas(10 if kind == "standard" else 28, 28)
        x = 1 if kind == "standard" else 10
        if kind == "twin":
            c.rect(8, 1, 12, 8, STEEL)
            c.frame(8, 1, 12, 8, DARK)
            needle(c, 8, 9, 18, DARK)
            needle(c, 17, 9, 18, DARK)
        else:
            c.rect(x, 1, 8, 8, STEEL)
            c.frame(x, 1, 8, 8, DARK)
            needle(c, x + 2, 9, 18, DARK)
            if kind == "wing":
                c.polygon([(12, 14), (7, 19), (12, 22)], STEEL)
                c.polygon([(15, 14), (20, 19), (15, 22)], STEEL)
        return c
    return one(draw)


def security_needle_limitation(fonts):
    c = Canvas(26, 26)
    needle(c, 5, 1, 22, DARK)
    c.rect(12, 8, 2, 16, RED)
    c.rect(22, 8, 2, 16, RED)
    c.rect(12, 15, 12, 1, RED)
    return c


def stitch_plate(hole_mm):
    """The stitch plate with its needle opening: a round hole, or a slot as wide as the stitch
    width the plate allows."""
    def draw(fonts):
        c = Canvas(52, 52)
        c.rect(2, 2, 48, 48, LIGHT)
        c.frame(2, 2, 48, 48, DARK)
        for x, y in ((8, 8), (43, 8), (8, 43), (43, 43)):
            c.disc(x, y, 2.5, GREY)
        if hole_mm == 0:
            c.disc(26, 20, 2.5, BLACK)
        else:
            half = round(hole_mm * 2)
            c.rect(26 - half, 18, 2 * half, 4, BLACK)
        for x in range(12, 41, 4):
            c.rect(x, 28, 2, 8, GREY)
        return c
    return one(draw)


def save_settings(fonts):
    c = Canvas(28, 28)
    c.polygon([(3, 10), (25, 10), (25, 26), (3, 26)], BLUE)
    c.rect(7, 18, 14, 8, LIGHT)
    c.arrow(14, 0, 14, 15, BLACK, 2, 5, 4)
    return c


def reset_settings(fonts):
    c = Canvas(28, 28)
    c.polygon([(3, 10), (25, 10), (25, 26), (3, 26)], BLUE)
    c.rect(7, 18, 14, 8, LIGHT)
    c.arc(14, 7, 5, 60, 360, BLACK, 2)
    c.head(17.5, 3, 135, 4, 3, BLACK)
    return c


def personal_program(fonts):
    c = Canvas(36, 32)
    c.disc(11, 8, 5.5, BROWN)
    c.polygon([(2, 30), (4, 17), (18, 17), (20, 30)], BLUE)
    c.frame(22, 4, 13, 26, DARK)
    for y in range(8, 28, 5):
        zigzag(c, 25, y, 7, 3, BLUE, 3)
    return c


def tension_scale(fonts):
    """Ticks at eighths of the range where the tension bar (y 7 to 155) ends."""
    c = Canvas(18, 160)
    c.rect(8, 7, 1, 149, DARK)
    for k in range(9):
        c.rect(8, bar_end_row(155, 149, k / 8), 8 if k % 4 == 0 else 5, 1, DARK)
    return c


def tension_card(level):
    """Tension level 1 (lowest) to 8: the stitch in section, the threads' knot rising from the
    underside into the fabric as the tension grows, and a gauge filled to the level."""
    def draw(fonts):
        c = Canvas(90, 65)
        c.rect(4, 16, 58, 14, PALE)
        c.frame(4, 16, 58, 14, DARK)
        knot = 36 - round((level - 1) * 24 / 7)
        for x0 in (12, 42):
            c.line(x0 - 8, 12, x0 + 8, 12, RED, 2)
            c.line(x0 + 8, 12, x0 + 8, knot, RED, 2)
            c.line(x0 + 8, knot, x0 + 8, 34, BLUE, 2)
            c.line(x0 + 8, 34, x0 + 22, 34, BLUE, 2)
            c.disc(x0 + 8.5, knot + 0.5, 2.5, DARK)
        for k in range(8):
            h = 6 + k * 4
            x = 66 + k * 3
            if k < level:
                c.rect(x, 60 - h, 2, h, RED)
            else:
                c.rect(x, 59, 2, 1, GREY)
        c.rect(4, 62, 58, 1, GREY)
        return c
    return one(draw)


def service_information(fonts):
    c = Canvas(28, 28)
    c.disc(14, 14, 12.5, BLUE)
    c.label("i", PAPER, fonts["bold"], cx=14, cy=14)
    return c


def tension_offset(fonts):
    c = Canvas(28, 26)
    c.disc(10, 13, 9, LIGHT)
    c.circle(10, 13, 9, DARK)
    c.disc(10, 13, 3, STEEL)
    c.rect(21, 5, 6, 2, BLACK)
    c.rect(23, 3, 2, 6, BLACK)
    c.rect(21, 19, 6, 2, BLACK)
    return c


def folder_picture(up):
    def draw(fonts):
        c = Canvas(24, 22)
        folder(c, 1, 1, 22, 20, YELLOW)
        if up:
            c.arrow(12, 19, 12, 7, BLACK, 2, 5, 4)
        return c
    return one(draw)


def free_capacity(fonts):
    c = Canvas(28, 28)
    c.disc(14, 14, 12.5, GREEN)
    c._ring(14, 14, 12.5, -1, LIGHT, 90, 200)
    c.circle(14, 14, 12.5, DARK)
    return c


def lms_button(colour):
    def draw(fonts):
        c = Canvas(60, 56)
        c.disc(30, 28, 26, STEEL)
        c.circle(30, 28, 26, DARK, 2)
        c.disc(30, 28, 19, colour)
        c.circle(30, 28, 19, DARK)
        return c
    return one(draw)


def hand(left):
    def draw(fonts):
        c = Canvas(60, 32)
        palm = [(22, 8), (44, 8), (52, 14), (52, 28), (24, 28), (22, 24)]
        finger = [(2, 10), (26, 10), (26, 16), (2, 16)]
        for shape in (palm, finger):
            points = [(60 - x, y) for x, y in shape] if not left else shape
            c.polygon(points, BROWN)
            c.polyline(points, DARK, closed=True)
        return c
    return one(draw)


def lms_indicator(fonts):
    c = Canvas(16, 120)
    c.rect(7, 6, 2, 108, RED)
    c.polygon([(1, 0), (15, 0), (8, 7)], RED)
    c.polygon([(1, 119), (15, 119), (8, 112)], RED)
    return c


def buttonhole_length(fonts):
    c = Canvas(70, 80)
    buttonhole(c, 14, 6, 16, 68, BLUE)
    c.disc(22, 40, 4, ORANGE)
    double_arrow(c, 50, 6, 50, 73, BLACK, 2, 6, 5)
    return c


def pressure_scale(fonts):
    """Ticks at tenths of 0 to 1.0 where the pressure bar (y 9 to 156) ends, labelled 0 and 1."""
    c = Canvas(30, 161)
    c.rect(8, 9, 1, 148, DARK)
    for k in range(11):
        c.rect(8, bar_end_row(156, 148, k / 10), 8 if k % 5 == 0 else 5, 1, DARK)
    c.label("0", BLACK, fonts["regular"], x=19, y=146)
    c.label("1", BLACK, fonts["regular"], x=19, y=9)
    return c


def directional(fonts):
    c = Canvas(27, 27)
    for angle in (0, 90, 180, 270):
        a = math.radians(angle)
        c.arrow(13.5, 13.5, 13.5 + math.cos(a) * 12, 13.5 - math.sin(a) * 12, BLUE, 2, 5, 4)
    c.disc(13.5, 13.5, 2.5, DARK)
    return c


def presser_foot_big(fonts):
    """22 x 28: the windows set small arrows beside it in panels of 26 to 30 by 28 to 32."""
    c = Canvas(22, 28)
    c.rect(8, 0, 5, 15, STEEL)
    c.frame(8, 0, 5, 15, DARK)
    c.disc(15.5, 9.5, 2, DARK)
    foot(c, 1, 12, 20, 15, DARK)
    c.rect(6, 23, 3, 2, STEEL)
    return c


def question_mark(fonts):
    # Keyed white here and red elsewhere: no pixel is either, so it looks alike on any fill.
    c = Canvas(28, 28)
    c.circle(14, 14, 13.5, BLUE, 2)
    c.label("?", BLUE, fonts["bold"], cx=14, cy=14)
    return c


LMS, MM = "lms", "mm"

# name, file type, draw (fonts -> frames), key colour; in the window's factory order.
PICTURES = [(name, kind, draw, key_of(name)) for name, kind, draw in [
    ("FORBIDDEN", "png", one(forbidden)),
    ("SCROLLUP", "png", scroll("up", BLACK)),
    ("SCROLL_UP_DISABLED", "png", scroll("up", GREY)),
    ("SCROLLDOWN", "png", scroll("down", BLACK)),
    ("SCROLL_DOWN_DISABLED", "png", scroll("down", GREY)),
    ("SINGLEMODE", "png", mode(False)),
    ("COMBIMODE", "png", mode(True)),
    ("UPPERLOWERCASE", "png", cases("Aa")),
    ("LOWERUPPERCASE", "png", cases("aA")),
    ("BACKSPACE", "png", one(backspace)),
    ("OK", "png", labelled(28, 20, "OK", "regular")),
    ("ESC", "png", labelled(28, 20, "ESC", "regular")),
    ("SELECTIONBYNUMBER", "png", one(selection_by_number)),
    ("PATTERN_END", "png", one(pattern_end)),
    ("TAPERING_STYLE1", "png", tapering(0, 45)),
    ("TAPERING_STYLE2", "png", tapering(-1, 45)),
    ("TAPERING_STYLE3", "png", tapering(1, 45)),
    ("TAPERING_STYLE4", "png", tapering(-1, 60)),
    ("NEXT_PAGE_ENABLED", "gif", page("right", BLACK)),
    ("PREVIOUS_PAGE_DISABLED", "gif", page("left", GREY)),
    ("PREVIOUS_PAGE_ENABLED", "gif", page("left", BLACK)),
    ("MINUS", "png", sign(False)),
    ("PLUS", "png", sign(True)),
    ("TAPERING_FREE_ANGLE", "png", one(tapering_free_angle)),
    ("SECURITY", "png", one(padlock)),
    ("PATTERNEND1-9", "png", one(pattern_end_count)),
    ("BALANCE", "png", balance(3, DARK)),
    ("TENSION", "png", one(tension)),
    ("STP_THREAD_OFFSET_CHANGED", "png", one(offset_changed)),
    ("PRESSERFOOTPRESSURE", "png", one(presser_foot_pressure)),
    ("PRESSERFOOTUP", "png", one(presser_foot_up)),
    ("WATCH_SMALL", "png", one(watch)),
    ("PRESSERFOOT", "png", one(presser_foot_small)),
    ("FEEDDOGDOWN", "png", one(feed_dog_down)),
    ("FEEDDOGUP", "png", one(feed_dog_up)),
    ("SECURINGFUNCTION", "png", securing(False)),
    ("SECURINGATENDFUNCTION", "png", securing(True)),
    ("MEMORYSEWING", "png", one(memory_sewing)),
    ("STORE", "png", one(store)),
    ("SWGSTITCHLENGTHSCALE", "png", one(length_scale)),
    ("SWGSTITCHWIDTHSCALE_5", "png", width_scale(5.5)),
    ("SWGSTITCHWIDTHSCALE_9", "png", width_scale(9)),
    ("PATTERNELONGATION", "png", one(elongation)),
    ("MIRRORLEFT-RIGHT", "png", mirror(False)),
    ("MIRRORUP-DOWN", "png", mirror(True)),
    ("LONGSTITCH", "png", one(long_stitch)),
    ("STITCHCOUNTER", "png", one(stitch_counter)),
    ("PATTERNBEGIN", "png", one(pattern_begin)),
    ("PATTERNSIZE12", "png", pattern_size(1, 2)),
    ("PATTERNSIZE22", "png", pattern_size(2, 2)),
    ("PATTERNSIZE13", "png", pattern_size(1, 3)),
    ("PATTERNSIZE23", "png", pattern_size(2, 3)),
    ("PATTERNSIZE33", "png", pattern_size(3, 3)),
    ("LMSSYSTEM", "png", one(lms_system)),
    ("RECORDING", "png", one(recording)),
    ("MMCOUNTER", "png", one(mm_counter)),
    ("SWG_CUTTING_SPACE_WIDTH", "png", one(cutting_space)),
    ("TAPERING_LENGTH", "png", length_of("taper")),
    ("DARNING_LENGTH", "png", length_of("darning")),
    ("MANUALBUTTONHOLE", "png", one(manual_buttonhole)),
    ("SUBDIVIDER", "png", one(subdivider)),
    ("SIDEWAY_MOTION_PATTERN", "png", one(sideways)),
    ("SWG_PERMANENT_REVERSE", "png", one(permanent_reverse)),
    ("LOWER_THREAD", "png", one(lower_thread)),
    ("BACKSTEPPING", "png", backstepping(False)),
    ("BACKSTEPPING_RESTORING", "png", backstepping(True)),
    ("QUICKREVERSEREQUESTED1", "png", quick_reverse(BLACK)),
    ("QUICKREVERSEREQUESTED2", "png", quick_reverse(ORANGE)),
    ("PUNCHING_MODE", "png", one(punching)),
    ("SWG_LMS_MANUAL", "png", length_control(LMS, ["hand"])),
    ("SWG_LMS_AUTO", "png", length_control(LMS, ["A"])),
    ("SWG_LMS_RECORDING", "png", length_control(LMS, ["dot"])),
    ("SWG_LMS_AUTO_COUNTER", "png", length_control(LMS, ["A", "123"])),
    ("SWG_LMS_COUNTING", "png", length_control(LMS, ["123"])),
    ("SWG_MM_RECORDING", "png", length_control(MM, ["dot"])),
    ("SWG_MM_AUTO", "png", length_control(MM, ["A"])),
    ("OPENPOPUP", "png", one(open_popup)),
    ("DELETE", "png", one(trash)),
    ("LOWERPRESSERFOOT", "png", one(lower_presser_foot)),
    ("NEEDLE_SMALL", "png", one(needle_small)),
    ("SWGSTITCHPOSITION", "png", one(needle_position_scale)),
    ("LMR_DEFAULT", "png", needle_marker(GREY)),
    ("LMR", "png", needle_marker(BLACK)),
    ("BALANCE_ORIGINAL", "png", balance_pattern(False)),
    ("BALANCE_BALANCE", "png", balance_pattern(True)),
    ("KNOBSTITCHLENGTH", "png", knob_picture("length")),
    ("TAV_RESET", "png", one(reset)),
    ("BALANCELIGHT", "png", balance_light),
    ("UFY_FOOT", "png", one(upper_feed_foot)),
    ("ARROW_SMALL_RIGHT", "png", one(arrow_small_right)),
    ("KNOBSTITCHWIDTH", "png", knob_picture("width")),
    ("SW_KNOB_SL_KNOB", "png", knob_picture("both")),
    ("FABRIC_THICKNESS", "png", one(fabric_thickness)),
    ("SUBDIVISION", "png", one(subdivision)),
    ("NEEDLELIMITATION", "png", one(needle_limitation)),
    ("WINGNEEDLE", "png", needles("wing")),
    ("TWINHO", "png", needles("twin")),
    ("STANDARDNEEDLE", "png", needles("standard")),
    ("SECURITYNEEDLELIMITATION", "png", one(security_needle_limitation)),
    ("STITCHPLATE5.5MM", "png", stitch_plate(5.5)),
    ("STITCHPLATE0MM", "png", stitch_plate(0)),
    ("STITCHPLATE9MM", "png", stitch_plate(9)),
    ("SWG_SAVE_SETTINGS", "png", one(save_settings)),
    ("SWG_RESET_SETTINGS", "png", one(reset_settings)),
    ("PERSONALPROGRAMCUSTOMIZE", "png", one(personal_program)),
    ("SWGTENSIONSCALE", "png", one(tension_scale)),
] + [("THREAD_TENSION_CARD%d" % n, "png", tension_card(9 - n)) for n in range(8, 0, -1)] + [
    ("AS1-G", "png", one(service_information)),
    ("THREADTENSIONOFFSET", "png", one(tension_offset)),
    ("FOLDER", "png", folder_picture(False)),
    ("TAV_FREE_CAPACITY", "png", one(free_capacity)),
    ("LMSBUTTON", "png", lms_button(LIGHT)),
    ("HANDTOLEFT", "png", hand(True)),
    ("HANDTORIGHT", "png", hand(False)),
    ("LMSINDICATOR", "png", one(lms_indicator)),
    ("BUTTONHOLE_LENGTH", "png", one(buttonhole_length)),
    ("LMSBUTTONGREEN", "png", lms_button(GREEN)),
    ("SWGFOOTPRESSURESCALE", "png", one(pressure_scale)),
    ("DIRECTIONAL_SEWING", "png", one(directional)),
    ("DIRECTORYUP", "png", folder_picture(True)),
    ("PRESSERFOOT_BIG", "png", one(presser_foot_big)),
    ("QUESTIONMARK", "png", one(question_mark)),
    ("NEXT_PAGE_DISABLED", "gif", page("right", GREY)),
    # The framework's busy sign itself: a name found regardless of case finds either member.
    ("HOURGLASS_SMALL", "gif", lambda fonts: signs.hourglass()),
]]
