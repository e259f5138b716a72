"""The pictures the service window is the first window to show.

The service window names 148 pictures: the navigation keys, the knobs and a few signs come from
the sewing window, the bulb and the threading key from the system-mode window, the switch and the
loudspeaker from the stitch regulator, the dealer symbols from the maintenance window, and twelve
are drawn for it and the setup window together in setup.py. The others are drawn here, each a
plain outline of the thing its page tests, sized for every place the window gives it:

- the main menu's emblems (display, sensors, motors, embroidery, signals, wireless foot control)
  stand centred in 96 x 46 buttons whose digit sits at the left: at most 56 x 40;
- a group tile's picture stands centred in a 55 x 45 or 55 x 50 tile whose letter sits at its
  top left: 40 x 34, its 10 x 10 top-left corner left empty (the letter's 15 rows and up to 11
  columns from the tile's left 5 pixels); "AS5-B" also stands in a 40 x 35 label with its letter,
  so it leaves a 14 x 15 corner; the letterless tiles follow the same size;
- the key symbols of the keys page stand in 35 x 35 indicators, the "OFF" mark over their top
  left when no key is mapped: 30 x 30; the knob-pad's jog arrows fill 40 x 40 keys: 34 x 34, one
  arrow turned in eight directions (the straight ones a quarter turn apart, the diagonal ones
  too);
- the five hoops are drawn in their own proportions (the small hoop 72 x 50 mm, the medium one
  100 x 130, the large oval 145 x 255, the three-position hoop 150 x 400, the largest 260 x 400)
  inside the 55 x 65 lamps: at most 49 x 59;
- "SENSOR1" (the machine, under the sensor and motor tiles) and "SENSOR2" (its hook area, under
  the "3g" tiles) are line drawings on the yellow pages, 316 x 214 at the bottom and 320 x 234;
- "SRC_TESTRGB", the display's colour test, is 320 x 153: bars of white, the primary and the
  secondary colours and black over a ramp of sixteen greys, on its own palette and opaque (no
  key colour: its white must show).

Every other picture is keyed white by the service window and holds no white pixel.
"""
import math

from .canvas import (BLACK, BLUE, BROWN, CYAN, DARK, GREEN, GREY, KEY, LIGHT, ORANGE, PALE, PAPER,
                     RED, STEEL, WHITE_RGB, YELLOW, Canvas)
from .embroidery import hoop, oval
from .setup import gear, info_badge
from .sewing import buttonhole, foot, knob, needle, one, stitch_line, zigzag

TILE = (40, 34)
CORNER = (10, 10)


def turned(c):
    """The canvas turned a quarter counter-clockwise."""
    out = Canvas(c.height, c.width)
    for y in range(c.height):
        for x in range(c.width):
            out.put(y, c.width - 1 - x, c.get(x, y))
    return out


def tile(draw, corner=CORNER):
    """A tile picture: drawn on 40 x 34, its top-left corner (columns, rows) left for the tile's
    letter."""
    def make(fonts):
        c = Canvas(*TILE)
        draw(c, fonts)
        for y in range(corner[1]):
            for x in range(corner[0]):
                if c.get(x, y) != KEY:
                    raise ValueError("tile picture drawn into the letter's corner at %d,%d" % (x, y))
        return c
    return one(make)


def on(base):
    """Tiles that share a base drawing: the base, then each tile's own subject over it."""
    def tile_of(subject):
        def draw(c, fonts):
            base(c)
            subject(c, fonts)
        return tile(draw)
    return tile_of


# Shapes several pictures share.
def stepper(c, x, y, s=16, colour=STEEL):
    """A stepping motor seen from its shaft's end: the square flange with its four screws, the
    round boss and the shaft."""
    c.polygon([(x + 2, y), (x + s - 2, y), (x + s, y + 2), (x + s, y + s - 2), (x + s - 2, y + s),
               (x + 2, y + s), (x, y + s - 2), (x, y + 2)], colour)
    c.polyline([(x + 2, y), (x + s - 3, y), (x + s - 1, y + 2), (x + s - 1, y + s - 3),
                (x + s - 3, y + s - 1), (x + 2, y + s - 1), (x, y + s - 3), (x, y + 2)], DARK,
               closed=True)
    for dx, dy in ((3, 3), (s - 4, 3), (3, s - 4), (s - 4, s - 4)):
        c.put(x + dx, y + dy, DARK)
    c.circle(x + s / 2, y + s / 2, s / 4 + 0.5, DARK)
    c.disc(x + s / 2, y + s / 2, 1.5, BLACK)


def light_barrier(c, x, y, w=14, h=14, flag=True):
    """A fork light barrier, open at the top, its red beam across the gap and, when flag, the
    vane that breaks it."""
    c.rect(x, y, 4, h, DARK)
    c.rect(x + w - 4, y, 4, h, DARK)
    c.rect(x, y + h - 4, w, 4, DARK)
    for k in range(x + 4, x + w - 4, 2):
        c.put(k, y + 4, RED)
    if flag:
        c.rect(x + w // 2 - 1, y - 6, 3, 12, BLUE)


def screen(c, x, y, w, h, inside):
    """A display on its stand."""
    c.rect(x, y, w, h, inside)
    c.frame(x, y, w, h, DARK, 2)
    c.polygon([(x + w / 2 - 3, y + h), (x + w / 2 + 3, y + h), (x + w / 2 + 5, y + h + 4),
               (x + w / 2 - 5, y + h + 4)], DARK)


def dial(c, cx, cy, r, angle=45):
    """The thread tension's dial: a knob with its pointer."""
    c.disc(cx, cy, r, LIGHT)
    c.circle(cx, cy, r, DARK)
    a = math.radians(angle)
    c.line(cx, cy, cx + math.cos(a) * (r - 2), cy - math.sin(a) * (r - 2), RED, 2)
    c.disc(cx, cy, 1.5, DARK)


def turning_arrow(c, cx, cy, r, colour, start=30, end=320, width=2):
    """An arc turning counter-clockwise from start to end, its head at the end."""
    c.arc(cx, cy, r, start, end, colour, width)
    a = math.radians(end)
    c.head(cx + math.cos(a) * (r - width / 2), cy - math.sin(a) * (r - width / 2), end + 90, 5,
           3.5, colour)


def hook_disc(c, cx, cy, r):
    """The rotary hook from the front: its race, the point running out to the right, the bobbin
    case in it."""
    c.disc(cx, cy, r, STEEL)
    c.circle(cx, cy, r, DARK)
    c.polygon([(cx + r * 0.3, cy - r - 1), (cx + r + 4, cy - r * 0.45), (cx + r * 0.6, cy - r * 0.7)],
              DARK)
    c.disc(cx, cy, r * 0.6, LIGHT)
    c.circle(cx, cy, r * 0.6, DARK)
    c.disc(cx, cy, r * 0.2, DARK)


def slider(c, x, y, w, at):
    """The start-stop unit's speed slider: the track and its knob at fraction at."""
    c.rect(x, y + 2, w, 3, DARK)
    k = x + round(at * (w - 6))
    c.rect(k, y - 2, 6, 11, STEEL)
    c.frame(k, y - 2, 6, 11, DARK)


def pedal(c, x, y, w, h, tilt):
    """The foot control from the side: its base, the hinge at the back and the tread, raised at
    the front by tilt (negative: pressed down at the back)."""
    c.rect(x, y + h - 5, w, 5, DARK)
    base = y + h - 7
    tread = [(x + 2, base), (x + w - 1, base - tilt), (x + w - 1, base - tilt - 6), (x + 2, base - 6)]
    c.polygon(tread, GREY)
    c.polyline(tread, DARK, closed=True)
    c.disc(x + 3, base - 1, 2.5, DARK)


def module(c, x, y):
    """The embroidery module from above, 30 x 22: its body, the carriage arm and the hoop it
    holds."""
    c.rect(x, y + 14, 30, 8, LIGHT)
    c.frame(x, y + 14, 30, 8, DARK)
    c.rect(x + 20, y + 2, 8, 13, LIGHT)
    c.frame(x + 20, y + 2, 8, 13, DARK)
    c.rect(x + 4, y, 16, 12, BROWN)
    c.rect(x + 6, y + 2, 12, 8, PALE)


def small_hoop(c, x, y, w, h):
    c.rect(x, y, w, h, BROWN)
    c.rect(x + 2, y + 2, w - 4, h - 4, PALE)
    c.frame(x, y, w, h, DARK)


def flower(c, cx, cy, r, colour=RED):
    for k in range(5):
        a = math.radians(90 + k * 72)
        c.disc(cx + math.cos(a) * r, cy - math.sin(a) * r, r * 0.7, colour)
    c.disc(cx, cy, r * 0.6, YELLOW)


def double_arrow(c, x0, y0, x1, y1, colour, width=2):
    mx, my = (x0 + x1) / 2, (y0 + y1) / 2
    c.arrow(mx, my, x0, y0, colour, width, 5, 4)
    c.arrow(mx, my, x1, y1, colour, width, 5, 4)


def axis_letter(c, fonts, letter, x, y, colour=BLACK):
    c.label(letter, colour, fonts["bold"], x=x, y=y)


def presser(c, x, y, w, h):
    """A presser foot on its bar."""
    c.rect(x + w // 2 - 2, y, 4, h // 2, STEEL)
    c.frame(x + w // 2 - 2, y, 4, h // 2, DARK)
    foot(c, x, y + h // 2, w, h - h // 2, DARK)


# The main menu's emblems, 56 x 40.
def emblem_display(fonts):
    c = Canvas(56, 40)
    screen(c, 6, 2, 44, 30, PALE)
    for k, colour in enumerate((RED, GREEN, BLUE)):
        c.rect(10 + k * 12, 6, 12, 10, colour)
    c.rect(10, 19, 36, 2, GREY)
    c.rect(10, 23, 24, 2, GREY)
    c.rect(14, 36, 28, 3, DARK)
    return c


def emblem_sensors(fonts):
    c = Canvas(56, 40)
    light_barrier(c, 6, 16, 22, 20)
    for r in (6, 11, 16):
        c.arc(38, 22, r, 300, 420, BLUE, 2)
    c.disc(38, 22, 3, RED)
    return c


def emblem_motors(fonts):
    c = Canvas(56, 40)
    stepper(c, 4, 4, 32)
    c.rect(36, 18, 14, 4, STEEL)                     # the shaft
    c.frame(36, 18, 14, 4, DARK)
    c.polyline([(8, 36), (4, 39), (1, 39)], DARK, 2)  # the cable
    turning_arrow(c, 20, 20, 6, BLUE, 60, 330)
    return c


def emblem_embroidery(fonts):
    c = Canvas(56, 40)
    c.rect(0, 26, 56, 12, LIGHT)                     # the module's arm
    c.frame(0, 26, 56, 12, DARK)
    small_hoop(c, 10, 2, 36, 30)
    flower(c, 28, 16, 5)
    c.line(28, 20, 28, 28, GREEN, 2)
    return c


def emblem_signals(fonts):
    c = Canvas(56, 40)
    c.rect(4, 22, 22, 14, STEEL)                     # a key, its LED lit
    c.frame(4, 22, 22, 14, DARK)
    c.disc(15, 17, 3, GREEN)
    knob(c, 40, 28, 10, LIGHT)
    c.line(40, 28, 46, 22, BLACK, 2)
    for r in (5, 9):
        c.arc(15, 17, r + 3, 30, 150, BLUE, 2)
    return c


def emblem_wireless_pedal(fonts):
    c = Canvas(56, 40)
    pedal(c, 2, 14, 36, 24, 7)
    for r in (6, 11, 16):
        c.arc(42, 14, r, 0, 120, BLUE, 2)
    c.disc(42, 14, 2.5, BLUE)
    return c


# Service information (group 1).
def information(c, fonts):
    c.polygon([(13, 2), (29, 2), (35, 8), (35, 32), (13, 32)], PAPER)
    c.polyline([(13, 2), (29, 2), (35, 8), (35, 32), (13, 32)], DARK, closed=True)
    c.polyline([(29, 2), (29, 8), (35, 8)], DARK)
    for y in (12, 16, 20, 24):
        c.rect(17, y, 14, 1, GREY)
    info_badge(c, 10, 26, 6.5)


def operation_times(c, fonts):
    c.disc(24, 18, 14, PAPER)
    c.circle(24, 18, 14, DARK, 2)
    for k in range(12):
        a = math.radians(k * 30)
        c.put(round(24 + math.cos(a) * 10.5 - 0.5), round(18 - math.sin(a) * 10.5 - 0.5), DARK)
    c.line(24, 18, 24, 9, BLACK, 2)
    c.line(24, 18, 31, 18, BLACK, 2)
    c.disc(24, 18, 1.5, RED)


def stitch_counter(c, fonts):
    for x in range(12, 38, 6):
        c.line(x, 7, x + 4, 4, BLUE, 2)
    c.rect(11, 14, 28, 16, DARK)
    c.label("0815", PAPER, fonts["regular"], cx=25, cy=22)


def lubrication(c, fonts):
    c.rect(4, 16, 18, 16, YELLOW)                    # the can
    c.frame(4, 16, 18, 16, DARK)
    c.rect(10, 12, 6, 4, DARK)
    c.line(22, 20, 35, 10, DARK, 2)                  # its spout
    c.disc(36, 16, 2.5, BLUE)                        # the drop
    c.arc(4, 24, 5, 90, 270, DARK)                   # the handle


def person(c, fonts):
    c.disc(24, 10, 6.5, BROWN)
    c.polygon([(11, 32), (13, 21), (20, 18), (28, 18), (35, 21), (37, 32)], BLUE)


def telephone(c, fonts):
    c.polygon([(8, 31), (12, 18), (36, 18), (39, 31)], DARK)       # the base
    c.rect(16, 21, 16, 8, GREY)
    for x in (18, 22, 26, 30):                                      # its keys
        c.rect(x, 23, 2, 2, PAPER)
        c.rect(x, 26, 2, 2, PAPER)
    c.rect(13, 8, 24, 5, DARK)                                      # the handset
    c.rect(11, 10, 6, 6, DARK)
    c.rect(33, 10, 6, 6, DARK)


def folder_small(fonts):
    c = Canvas(22, 18)
    c.polygon([(1, 2), (8, 2), (10, 4), (20, 4), (20, 16), (1, 16)], YELLOW)
    c.polyline([(1, 2), (8, 2), (10, 4), (20, 4), (20, 16), (1, 16)], DARK, closed=True)
    c.rect(1, 7, 20, 1, DARK)
    return c


# Display (group 2).
def touch_calibration(c, fonts):
    screen(c, 12, 2, 26, 22, PALE)
    c.circle(25, 13, 5, RED)
    c.rect(19, 13, 13, 1, RED)
    c.rect(25, 7, 1, 13, RED)
    c.line(5, 33, 23, 15, DARK, 2)                   # the pen at the target
    c.line(5, 33, 8, 30, GREY, 3)


def brightness(c, fonts):
    screen(c, 12, 2, 26, 22, DARK)
    c.rect(25, 4, 11, 18, PALE)
    c.disc(9, 26, 5, ORANGE)                         # the sun of the brightness
    for k in range(8):
        a = math.radians(k * 45)
        c.line(9 + math.cos(a) * 7, 26 - math.sin(a) * 7, 9 + math.cos(a) * 8.5,
               26 - math.sin(a) * 8.5, ORANGE)


def dark_screen(c, fonts):
    screen(c, 10, 4, 28, 24, BLACK)


def bright_screen(c, fonts):
    screen(c, 10, 4, 28, 24, PAPER)
    c.disc(24, 15, 4, YELLOW)
    for k in range(8):
        a = math.radians(k * 45)
        c.line(24 + math.cos(a) * 6, 15 - math.sin(a) * 6, 24 + math.cos(a) * 8,
               15 - math.sin(a) * 8, ORANGE)


TEST_COLOURS = [(255, 255, 255), (255, 255, 0), (0, 255, 255), (0, 255, 0), (255, 0, 255),
                (255, 0, 0), (0, 0, 255), (0, 0, 0)]


def test_picture(fonts):
    """The colour test: eight bars 40 wide over 102 rows, then sixteen greys from black to white,
    20 wide; on a palette of its own (the bars first, then the greys)."""
    c = Canvas(320, 153)
    c.palette = TEST_COLOURS + [(17 * k, 17 * k, 17 * k) for k in range(16)]
    for k in range(8):
        c.rect(40 * k, 0, 40, 102, k)
    for k in range(16):
        c.rect(20 * k, 102, 20, 51, 8 + k)
    return c


# Sensors (group 3).
def machine_drawing(fonts):
    """The machine from the front as a line drawing, 316 x 214: the bed with its free arm, the
    pillar with the hand wheel at the right, the arm with the spool pin and the bobbin winder,
    the head at the left with the thread tension, needle bar, needle and foot, the bobbin under
    the needle plate and the knee lever's socket in the bed."""
    c = Canvas(316, 214)
    line = DARK
    c.polyline([(8, 182), (22, 168), (306, 168), (306, 206), (8, 206)], line, 2, closed=True)
    c.polyline([(22, 182), (150, 182), (160, 168)], line)         # the free arm
    c.polyline([(226, 168), (226, 72), (96, 72), (96, 128), (46, 128), (46, 34), (52, 28),
                (280, 28), (292, 40), (292, 168)], line, 2)        # head, arm and pillar
    c.rect(292, 54, 14, 80, LIGHT)                                 # the hand wheel, edge on
    c.frame(292, 54, 14, 80, line)
    for y in range(60, 130, 8):
        c.rect(293, y, 12, 1, GREY)
    c.rect(170, 10, 4, 18, line)                                   # the spool pin and spool
    c.rect(158, 12, 28, 10, ORANGE)
    c.frame(158, 12, 28, 10, line)
    c.rect(244, 22, 20, 6, LIGHT)                                  # the bobbin winder
    c.frame(244, 22, 20, 6, line)
    c.circle(254, 16, 6, line, 2)
    dial(c, 71, 56, 11, 120)                                       # the thread tension
    c.rect(66, 128, 8, 20, STEEL)                                  # needle bar, needle, foot
    c.frame(66, 128, 8, 20, line)
    needle(c, 69, 148, 14, line, eye=False)
    foot(c, 58, 156, 26, 10, line)
    for x in range(40, 104, 6):                                    # the feed dog's slots
        c.rect(x, 170, 3, 2, line)
    c.circle(70, 192, 10, line)                                    # the bobbin under the plate
    c.disc(70, 192, 5, ORANGE)
    c.rect(250, 184, 14, 14, LIGHT)                                # the knee lever's socket
    c.frame(250, 184, 14, 14, line)
    c.disc(257, 191, 3, line)
    return c


def hook_area_drawing(fonts):
    """The hook area behind the needle plate as a line drawing: the needle coming down through
    the plate to the rotary hook, the bobbin case in its race, the hook's swing and the bobbin
    case cover beside it."""
    c = Canvas(320, 234)
    line = DARK
    c.rect(170, 40, 146, 6, LIGHT)                   # the needle plate
    c.frame(170, 40, 146, 6, line)
    for x in range(206, 250, 8):
        c.rect(x, 46, 4, 3, line)                    # the feed dog
    c.rect(224, 2, 8, 30, STEEL)                     # the needle bar and needle
    c.frame(224, 2, 8, 30, line)
    needle(c, 226, 30, 40, line, eye=True)
    c.circle(228, 126, 62, line, 2)                  # the rotary hook
    c.polygon([(244, 62), (298, 84), (262, 72)], line)
    c.circle(228, 126, 40, line, 2)                  # the bobbin case
    c.circle(228, 126, 18, line)
    c.disc(228, 126, 5, line)
    c.disc(228, 126, 14, ORANGE)
    c.disc(228, 126, 5, line)
    c.arc(228, 126, 74, 200, 250, BLUE, 2)           # the hook's swing
    c.head(228 + 74 * math.cos(math.radians(250)), 126 - 74 * math.sin(math.radians(250)), 340, 6,
           4, BLUE)
    c.rect(176, 196, 140, 8, LIGHT)                  # the bobbin case cover
    c.frame(176, 196, 140, 8, line)
    return c


def cns_light_barrier(c, fonts):
    light_barrier(c, 12, 16, 20, 16)
    c.arc(22, 14, 11, 20, 160, BLUE, 2)


def knee_lever(c, fonts):
    c.rect(28, 2, 8, 6, DARK)                        # its socket
    c.polyline([(32, 8), (30, 20), (16, 30)], STEEL, 3)
    c.rect(8, 26, 12, 6, GREY)                       # the knee pad
    c.frame(8, 26, 12, 6, DARK)
    c.rect(34, 16, 5, 8, GREEN)                      # the switch
    c.frame(34, 16, 5, 8, DARK)


def thread_preload(c, fonts):
    c.line(12, 4, 38, 30, RED)                       # the thread
    c.disc(20, 12, 5, STEEL)                         # the pre-tension discs
    c.circle(20, 12, 5, DARK)
    c.rect(26, 22, 10, 10, GREEN)                    # the sensor
    c.frame(26, 22, 10, 10, DARK)
    c.arc(31, 27, 8, 90, 180, BLUE)


def lower_swivel(c, fonts):
    hook_disc(c, 20, 21, 10)
    light_barrier(c, 30, 16, 10, 16, flag=False)
    c.arc(20, 21, 14, 20, 110, BLUE, 2)


def tension_barrier(c, fonts):
    dial(c, 20, 20, 10)
    light_barrier(c, 30, 18, 10, 14, flag=False)
    c.line(2, 32, 37, 32, RED)


def upper_feed_switch(c, fonts):
    presser(c, 12, 4, 22, 28)
    c.rect(14, 30, 18, 2, RED)                       # the dual feed's teeth
    c.rect(34, 10, 5, 8, GREEN)
    c.frame(34, 10, 5, 8, DARK)


def bobbin_side(c, fonts):
    c.rect(12, 4, 24, 4, STEEL)                      # the bobbin from the side: flanges,
    c.rect(12, 26, 24, 4, STEEL)                     # the thread between them
    c.frame(12, 4, 24, 4, DARK)
    c.frame(12, 26, 24, 4, DARK)
    c.rect(15, 8, 18, 18, ORANGE)
    for y in range(10, 25, 3):
        c.rect(15, y, 18, 1, RED)
    c.rect(22, 1, 4, 32, DARK)                       # the spindle


def hook_area(c, fonts):
    """The needle down through the plate to the hook, as the menu's drawing shows it."""
    c.rect(11, 10, 28, 3, LIGHT)
    c.frame(11, 10, 28, 3, DARK)
    needle(c, 23, 0, 16, DARK, eye=False)
    hook_disc(c, 24, 24, 9)


def foot_overlift(c, fonts):
    presser(c, 10, 6, 20, 26)
    c.arrow(34, 28, 34, 4, BLUE, 2)
    c.rect(10, 33, 24, 1, GREY)


def zoom_out(fonts):
    c = Canvas(34, 34)
    c.circle(13, 13, 11, DARK, 3)
    c.disc(13, 13, 8, PALE)
    c.rect(7, 12, 13, 3, BLACK)
    c.line(22, 22, 29, 29, DARK, 4)
    return c


def hook(c, fonts):
    """The hook at its swing position: its mark in the sensor's fork."""
    hook_disc(c, 18, 22, 11)
    c.rect(17, 9, 3, 5, RED)
    light_barrier(c, 29, 1, 10, 10, flag=False)


def hook_swing(c, fonts):
    hook_disc(c, 24, 20, 11)
    c.arc(24, 20, 15, 10, 170, BLUE, 2)
    c.head(24 + 15 * math.cos(math.radians(10)), 20 - 15 * math.sin(math.radians(10)), 280, 5, 3.5,
           BLUE)
    c.head(24 + 15 * math.cos(math.radians(170)), 20 - 15 * math.sin(math.radians(170)), 260, 5,
           3.5, BLUE)


def foot_position(c, fonts):
    presser(c, 12, 4, 20, 26)
    c.rect(35, 2, 2, 30, DARK)                       # the scale and its mark
    for y in range(4, 32, 4):
        c.rect(33, y, 2, 1, DARK)
    c.polygon([(38, 18), (40, 15), (40, 21)], RED)


def optical_foot(c, fonts):
    c.rect(18, 2, 14, 9, DARK)                       # the camera and its lens
    c.disc(25, 11, 3, CYAN)
    for y in range(15, 26, 3):
        c.put(25, y, RED)
    c.polygon([(8, 28), (36, 28), (39, 25), (39, 31), (8, 31)], STEEL)
    c.polyline([(8, 28), (36, 28), (39, 25), (39, 31), (8, 31)], DARK, closed=True)
    c.rect(18, 29, 14, 1, BLACK)                     # the sole's marks that it reads


# Signals (group 4).
def knobs(c, fonts):
    """The two knobs, each with its pointer."""
    for cx, cy, r, a in ((16, 23, 9.5, 120), (31, 19, 8, 45)):
        knob(c, cx, cy, r, LIGHT)
        t = math.radians(a)
        c.line(cx, cy, cx + math.cos(t) * (r - 2), cy - math.sin(t) * (r - 2), BLACK, 2)


def keys(c, fonts):
    for k, led in enumerate((GREEN, RED, GREEN)):
        x = 4 + k * 12
        c.rect(x, 16, 10, 12, STEEL)
        c.frame(x, 16, 10, 12, DARK)
        c.disc(x + 5, 12, 2, led)


def start_stop_unit(c, fonts):
    c.rect(4, 14, 34, 18, LIGHT)
    c.frame(4, 14, 34, 18, DARK)
    slider(c, 7, 24, 28, 0.6)
    c.disc(30, 8, 5, RED)
    c.circle(30, 8, 5, DARK)
    c.polygon([(28, 5), (28, 11), (33, 8)], PAPER)


def zlt_sensor(c, fonts):
    """The stitch regulator foot with its sensor window, reading the fabric under it."""
    c.rect(20, 2, 5, 8, DARK)                        # the shank
    c.rect(12, 10, 22, 12, STEEL)                    # the sensor housing and its window
    c.frame(12, 10, 22, 12, DARK)
    c.rect(18, 14, 10, 4, CYAN)
    c.polygon([(10, 26), (34, 26), (38, 22), (38, 29), (10, 29)], DARK)   # the open sole
    c.rect(18, 26, 10, 3, KEY)
    for x in range(8, 40, 4):                        # the fabric it reads
        c.rect(x, 32, 2, 1, BLUE)


def foot_control(c, fonts):
    pedal(c, 4, 8, 32, 26, 8)
    c.polyline([(34, 20), (38, 12), (38, 2)], DARK, 2)


def kick_back(fonts):
    c = Canvas(40, 34)
    pedal(c, 4, 6, 32, 26, -6)
    c.arc(10, 16, 8, 100, 230, BLUE, 2)
    c.head(10 + 8 * math.cos(math.radians(230)), 16 - 8 * math.sin(math.radians(230)), 320, 5, 3.5,
           BLUE)
    return c


def crank_position(c, fonts):
    c.disc(22, 19, 13, LIGHT)                        # the hand wheel with its position mark
    c.circle(22, 19, 13, DARK, 2)
    c.rect(21, 6, 3, 6, RED)
    c.disc(22, 19, 3, DARK)
    light_barrier(c, 30, 2, 10, 10, flag=False)


def foot_interface(c, fonts):
    presser(c, 4, 8, 22, 24)
    c.rect(30, 4, 9, 12, DARK)                       # the plug
    for y in (6, 9, 12):
        c.rect(32, y, 5, 1, ORANGE)
    c.polyline([(34, 16), (34, 22), (18, 22)], DARK)


def upper_thread(c, fonts):
    c.rect(28, 2, 10, 18, ORANGE)                    # the spool
    c.rect(26, 2, 14, 2, BROWN)
    c.rect(26, 18, 14, 2, BROWN)
    c.polyline([(28, 10), (18, 18), (14, 33)], RED)
    light_barrier(c, 10, 18, 12, 12, flag=False)


def magnet(c, fonts):
    c.arc(24, 14, 12, 0, 180, RED, 6)                # a horseshoe magnet
    c.rect(12, 14, 6, 10, RED)
    c.rect(30, 14, 6, 10, RED)
    c.rect(12, 24, 6, 4, STEEL)
    c.rect(30, 24, 6, 4, STEEL)
    c.rect(12, 30, 24, 3, DARK)                      # the plunger it pulls


def usb_host(c, fonts):
    c.rect(12, 6, 22, 12, STEEL)                     # the socket
    c.frame(12, 6, 22, 12, DARK)
    c.rect(15, 9, 16, 4, DARK)
    c.rect(18, 20, 10, 10, LIGHT)                    # the plug going in
    c.frame(18, 20, 10, 10, DARK)
    c.arrow(36, 30, 36, 20, BLUE, 2, 4, 3)


def key_symbol(draw):
    def make(fonts):
        c = Canvas(30, 30)
        draw(c, fonts)
        return c
    return one(make)


def needle_left(c, fonts):
    needle(c, 19, 2, 26, DARK)
    c.arrow(16, 15, 2, 15, BLUE, 2, 5, 4)


def needle_right(c, fonts):
    needle(c, 8, 2, 26, DARK)
    c.arrow(13, 15, 27, 15, BLUE, 2, 5, 4)


def needle_up_down(c, fonts):
    needle(c, 8, 2, 26, DARK)
    c.arrow(22, 13, 22, 1, BLUE, 2, 5, 4)
    c.arrow(22, 17, 22, 29, BLUE, 2, 5, 4)


def start_stop(c, fonts):
    c.polygon([(3, 7), (3, 23), (14, 15)], GREEN)
    c.rect(17, 8, 11, 14, RED)


def pattern_end_break(c, fonts):
    zigzag(c, 3, 4, 8, 22, BLUE)
    c.rect(13, 4, 3, 22, RED)
    c.rect(20, 8, 3, 14, DARK)                       # and then it pauses
    c.rect(25, 8, 3, 14, DARK)


def back_stepping(c, fonts):
    stitch_line(c, 2, 28, 20, BLUE)
    c.arrow(26, 10, 4, 10, BLACK, 2, 5, 4)


# Motors (group 5): a stepping motor and what it drives.
motor = on(lambda c: stepper(c, 2, 16))


def stitch_width(c, fonts):
    needle(c, 28, 10, 22, DARK)
    double_arrow(c, 20, 5, 38, 5, BLUE)


def foot_pressure(c, fonts):
    foot(c, 20, 20, 18, 12, DARK)
    c.arrow(29, 2, 29, 17, BLUE, 2, 5, 4)


def tension_motor(c, fonts):
    dial(c, 28, 12, 9)


def winder(c, fonts):
    c.rect(26, 20, 4, 14, STEEL)                     # the spindle
    c.rect(20, 6, 16, 3, DARK)                       # the bobbin on it
    c.rect(20, 18, 16, 3, DARK)
    c.rect(22, 9, 12, 9, ORANGE)
    turning_arrow(c, 28, 14, 11, BLUE, 20, 150)


def dual_feed(c, fonts):
    presser(c, 20, 2, 18, 26)
    c.rect(22, 29, 14, 3, RED)


def pinning(c, fonts):
    """All motors at their pinning position: two motors on a set square, one pin through both."""
    c.polygon([(12, 32), (38, 32), (38, 6)], PALE)
    c.polyline([(12, 32), (38, 32), (38, 6)], DARK, closed=True)
    stepper(c, 14, 14, 10)
    stepper(c, 24, 20, 10)
    c.rect(29, 12, 2, 20, RED)


def stitch_length(c, fonts):
    for y in range(4, 30, 5):
        c.rect(28, y, 2, 3, BLUE)
    double_arrow(c, 36, 3, 36, 31, BLACK)


def console(c, fonts):
    c.rect(22, 4, 6, 24, STEEL)                      # the console's arm and its turn
    c.frame(22, 4, 6, 24, DARK)
    c.disc(25, 28, 4, DARK)
    turning_arrow(c, 25, 16, 12, BLUE, 300, 420)


def sideways(c, fonts):
    c.rect(22, 8, 16, 18, PALE)
    c.frame(22, 8, 16, 18, DARK)
    zigzag(c, 26, 10, 8, 14, BLUE)
    double_arrow(c, 20, 31, 39, 31, BLACK)
    c.line(30, 2, 30, 6, DARK)


# Adjustments (group 6).
def thread_cutter_test(c, fonts):
    c.rect(11, 10, 28, 3, LIGHT)                     # the needle plate
    c.frame(11, 10, 28, 3, DARK)
    c.line(12, 20, 38, 20, RED, 2)                   # the thread, and the knife under it
    c.polygon([(14, 30), (26, 22), (30, 30)], STEEL)
    c.polyline([(14, 30), (26, 22), (30, 30)], DARK, closed=True)
    c.arrow(32, 26, 38, 26, BLUE, 1, 4, 3)


def balance(c, fonts):
    zigzag(c, 18, 2, 10, 30, BLUE)
    c.arrow(30, 8, 39, 8, RED, 1, 4, 3)
    c.arrow(15, 26, 5, 26, RED, 1, 4, 3)


def buttonhole_calibration(c, fonts):
    buttonhole(c, 14, 2, 12, 30, BLUE)
    c.rect(32, 2, 2, 30, DARK)
    for y in range(3, 32, 4):
        c.rect(34, y, 3 if y % 8 == 3 else 2, 1, DARK)


def reset_tension(c, fonts):
    dial(c, 24, 19, 9)
    turning_arrow(c, 24, 19, 14, BLUE, 330, 600)


def calibrate_slider(c, fonts):
    slider(c, 4, 24, 34, 0.5)
    for x in (6, 20, 35):
        c.rect(x, 14, 1, 5, RED)
    c.circle(28, 8, 5, RED)
    c.rect(22, 8, 13, 1, RED)


def test_slider(c, fonts):
    slider(c, 4, 24, 34, 0.5)
    double_arrow(c, 10, 14, 34, 14, BLUE)


def foot_height(c, fonts):
    presser(c, 8, 2, 20, 26)
    c.rect(8, 32, 30, 2, DARK)                       # the plate
    double_arrow(c, 34, 18, 34, 31, RED)


def foot_gauge(c, fonts):
    presser(c, 10, 2, 20, 22)
    c.rect(8, 25, 26, 6, ORANGE)                     # the gauge under the foot
    c.frame(8, 25, 26, 6, DARK)
    for x in range(12, 32, 4):
        c.rect(x, 25, 1, 3, DARK)
    c.rect(6, 32, 32, 2, DARK)


def reset_all(c, fonts):
    gear(c, 24, 19, 7, STEEL)
    turning_arrow(c, 24, 19, 14, BLUE, 330, 600, 3)


def reset(fonts):
    c = Canvas(26, 26)
    turning_arrow(c, 13, 13, 10, DARK, 330, 600, 3)
    c.label("0", BLUE, fonts["bold"], cx=13, cy=13)
    return c


def calibrate_tension(c, fonts):
    dial(c, 20, 20, 10)
    c.circle(32, 9, 6, RED)
    c.rect(25, 9, 15, 1, RED)
    c.rect(32, 2, 1, 15, RED)


def threader(c, fonts):
    needle(c, 20, 2, 30, DARK, eye=False)
    c.rect(21, 22, 1, 3, KEY)                        # its eye, the threader's hook through it
    c.line(10, 23, 32, 23, STEEL, 2)
    c.arc(32, 20, 3, 270, 450, STEEL, 2)
    c.polyline([(39, 30), (34, 24), (12, 24)], RED)


def console_calibration(c, fonts):
    c.rect(16, 4, 6, 22, STEEL)
    c.frame(16, 4, 6, 22, DARK)
    c.disc(19, 26, 4, DARK)
    c.arc(19, 26, 13, 20, 80, BLUE, 2)
    c.circle(32, 24, 6, RED)
    c.rect(25, 24, 15, 1, RED)
    c.rect(32, 17, 1, 15, RED)


# Embroidery (group 7).
embroidery_module = on(lambda c: module(c, 2, 12))
hoop_with = on(lambda c: small_hoop(c, 11, 2, 28, 30))


def module_interface(c, fonts):
    c.rect(33, 14, 7, 12, DARK)                      # the plug at the module's side
    for y in (17, 21):
        c.rect(35, y, 3, 2, ORANGE)
    c.arrow(39, 4, 34, 12, BLUE, 1, 4, 3)


def module_version(c, fonts):
    info_badge(c, 33, 7, 6.5)


def x_axis(c, fonts):
    double_arrow(c, 10, 4, 39, 4, BLUE)
    axis_letter(c, fonts, "X", 32, 14)


def y_axis(c, fonts):
    double_arrow(c, 36, 2, 36, 33, BLUE)
    axis_letter(c, fonts, "Y", 23, 1)


def two_motors(c, fonts):
    stepper(c, 10, 14, 14)
    stepper(c, 25, 14, 14)
    c.label("X", BLACK, fonts["bold"], cx=17, cy=7)
    c.label("Y", BLACK, fonts["bold"], cx=32, cy=7)


def motor_axis(letter, vertical):
    def draw(c, fonts):
        stepper(c, 4, 14, 18)
        if vertical:
            double_arrow(c, 32, 2, 32, 33, BLUE)
        else:
            double_arrow(c, 12, 6, 39, 6, BLUE)
        c.label(letter, BLACK, fonts["bold"], x=24, y=13 if vertical else 22)
    return tile(draw)


def reference_point(fonts):
    c = Canvas(34, 34)
    c.circle(17, 17, 15, DARK, 2)
    c.circle(17, 17, 8, DARK)
    c.rect(3, 16, 28, 2, RED)
    c.rect(16, 3, 2, 28, RED)
    c.disc(17, 17, 2.5, BLUE)
    return c


def test_pattern(c, fonts):
    c.frame(18, 10, 14, 14, BLUE)
    c.line(18, 10, 31, 23, BLUE)
    c.line(31, 10, 18, 23, BLUE)


def user_embroidery(c, fonts):
    flower(c, 25, 17, 4)
    c.line(25, 20, 25, 28, GREEN, 2)


def detect_hoop(c, fonts):
    c.disc(25, 17, 4, RED)
    for r in (7, 11):
        c.arc(25, 17, r, 30, 150, BLUE, 2)
    c.rect(2, 24, 8, 8, GREEN)                       # the module's hoop sensor
    c.frame(2, 24, 8, 8, DARK)


def position_test(letter):
    def draw(c, fonts):
        c.circle(25, 17, 6, RED)
        c.rect(17, 17, 17, 1, RED)
        c.rect(25, 9, 1, 17, RED)
        if letter == "X":
            double_arrow(c, 13, 28, 37, 28, BLUE)
        else:
            double_arrow(c, 35, 6, 35, 30, BLUE)
        c.label(letter, BLACK, fonts["bold"], x=2, y=24)
    return hoop_with(draw)


def belt(letter):
    """A toothed belt around its two pulleys, across for X and upright for Y."""
    def draw(c, fonts):
        if letter == "X":
            a, b = (17, 18), (33, 18)
        else:
            a, b = (25, 6), (25, 27)
        for cx, cy in (a, b):
            c.disc(cx, cy, 5, STEEL)
            c.circle(cx, cy, 5, DARK)
            c.disc(cx, cy, 1.5, DARK)
        if letter == "X":
            c.rect(17, 12, 16, 2, BLACK)
            c.rect(17, 23, 16, 2, BLACK)
            c.arc(17, 18, 6.5, 90, 270, BLACK, 2)
            c.arc(33, 18, 6.5, 270, 450, BLACK, 2)
        else:
            c.rect(19, 6, 2, 21, BLACK)
            c.rect(30, 6, 2, 21, BLACK)
            c.arc(25, 6, 6.5, 0, 180, BLACK, 2)
            c.arc(25, 27, 6.5, 180, 360, BLACK, 2)
        c.label(letter, BLUE, fonts["bold"], x=2, y=22)
    return tile(draw)


def jog_arrow(diagonal):
    """The knob pad's arrow pointing right, or up and right; 34 x 34."""
    c = Canvas(34, 34)
    if diagonal:
        c.arrow(7, 26, 28, 5, DARK, 4, 12, 8)
    else:
        c.arrow(3, 17, 31, 17, DARK, 4, 12, 8)
    return c


def jog(quarter_turns, diagonal):
    def draw(fonts):
        c = jog_arrow(diagonal)
        for _ in range(quarter_turns):
            c = turned(c)
        return c
    return one(draw)


def hoop_info(w_mm, h_mm, shape):
    """A hoop in its own proportions, as large as a lamp takes it (49 x 59)."""
    def draw(fonts):
        scale = min(49 / w_mm, 59 / h_mm)
        w, h = max(8, round(w_mm * scale)), max(8, round(h_mm * scale))
        if shape == "oval":
            c = oval(w, h)
        else:
            c = hoop(w, h, max(3, min(w, h) // 6))
        if shape == "three":
            for y in (h // 3, 2 * h // 3):           # the three positions of its field
                c.rect(5, y, w - 10, 1, GREY)
        return c
    return one(draw)


# name, draw (fonts -> frames); in the window's catalogue order.
SERVICE = [
    ("AS0-2", one(emblem_display)),
    ("AS0-3", one(emblem_sensors)),
    ("AS0-4", one(emblem_motors)),
    ("AS0-6", one(emblem_embroidery)),
    ("SRC_SIGNALS", one(emblem_signals)),
    ("FOOTCONTROLWIRELESS", one(emblem_wireless_pedal)),
    ("AS1-A", tile(information)),
    ("AS1-C", tile(operation_times)),
    ("AS1-D", tile(stitch_counter)),
    ("AS1-F", tile(lubrication)),
    ("AS1-H", tile(person)),
    ("AS1-I", tile(telephone)),
    ("FOLDER_SMALL", one(folder_small)),
    ("AS2-A", tile(touch_calibration)),
    ("AS2-B", tile(brightness)),
    ("AS2-C", tile(dark_screen)),
    ("AS2-D", tile(bright_screen)),
    ("SRC_TESTRGB", one(test_picture)),
    ("SENSOR1", one(machine_drawing)),
    ("SENSOR2", one(hook_area_drawing)),
    ("CNL", tile(cns_light_barrier)),
    ("FHS", tile(knee_lever)),
    ("THREAD_PRELOAD_SENSOR", tile(thread_preload)),
    ("SENSOR_LOWER_SWIVEL", tile(lower_swivel)),
    ("THREADTENSION", tile(tension_barrier)),
    ("UPPERFEED", tile(upper_feed_switch)),
    ("BOBBIN", tile(bobbin_side)),
    ("HOOKAREA", tile(hook_area)),
    ("FOOTPRESS", tile(foot_overlift)),
    ("ZOOM_OUT", one(zoom_out)),
    ("HOOK", tile(hook)),
    ("XXX", tile(foot_position)),
    ("OPTIC", tile(optical_foot)),
    ("SRC_3B", tile(knobs)),
    ("SRC_3C", tile(keys)),
    ("SRC_3D", tile(start_stop_unit)),
    ("SRC_4T", tile(zlt_sensor)),
    ("AS3-D", tile(foot_control)),
    ("AS3-D1", one(kick_back)),
    ("AS3-E", tile(crank_position)),
    ("AS3U", tile(foot_interface)),
    ("AS4-H", tile(upper_thread)),
    ("AS4-I", tile(magnet)),
    ("AS5-J", tile(usb_host)),
    ("SRC_3C1", key_symbol(needle_left)),
    ("SRC_3C2", key_symbol(needle_right)),
    ("SRC_3C3", key_symbol(needle_up_down)),
    ("SRC_3C6", key_symbol(start_stop)),
    ("SRC_3C7", key_symbol(pattern_end_break)),
    ("SRC_3C10", key_symbol(back_stepping)),
    ("SB", motor(stitch_width)),
    ("PFP", motor(foot_pressure)),
    ("TT", motor(tension_motor)),
    ("SPU", motor(winder)),
    ("UFY", motor(dual_feed)),
    ("WINKEL", tile(pinning)),
    ("SL", motor(stitch_length)),
    ("CNS", motor(console)),
    ("SM", motor(sideways)),
    ("AS4-J", tile(thread_cutter_test)),
    ("AS5-B", tile(balance, corner=(14, 15))),
    ("AS5-C", tile(buttonhole_calibration)),
    ("AS5-E", tile(reset_tension)),
    ("SRC_4I", tile(calibrate_slider)),
    ("SRC_4J", tile(test_slider)),
    ("SRC_5H", tile(foot_height)),
    ("SRC_3G", tile(foot_gauge)),
    ("RESET_ALL", tile(reset_all)),
    ("RESET", one(reset)),
    ("CALIBRATETTA", tile(calibrate_tension)),
    ("AUTOEINF", tile(threader)),
    ("HOOKSWING", tile(hook_swing)),
    ("CNS-CALIB", tile(console_calibration)),
    ("USEREMBROIDERY", hoop_with(user_embroidery)),
    ("SRC_DETECTHOOP", hoop_with(detect_hoop)),
    ("SRC_EBYPOSITIONTESTX", position_test("X")),
    ("SRC_EBYPOSITIONTESTY", position_test("Y")),
    ("SRC_BELTX", belt("X")),
    ("SRC_BELTY", belt("Y")),
    ("AS5-L", embroidery_module(module_interface)),
    ("AS6-A", embroidery_module(module_version)),
    ("AS6-C", embroidery_module(x_axis)),
    ("AS6-D", embroidery_module(y_axis)),
    ("AS6-E", tile(two_motors)),
    ("AS6-F", motor_axis("X", False)),
    ("AS6-G", motor_axis("Y", True)),
    ("AS6-H", one(reference_point)),
    ("AS6-H2", jog(1, True)),
    ("AS6-H3", jog(1, False)),
    ("AS6-H4", jog(0, True)),
    ("AS6-H5", jog(2, False)),
    ("AS6-H7", jog(0, False)),
    ("AS6-H8", jog(2, True)),
    ("AS6-H9", jog(3, False)),
    ("AS6-H10", jog(3, True)),
    ("AS6-I", hoop_with(test_pattern)),
    ("SMALLHOOP_INFO", hoop_info(72, 50, "plain")),
    ("MIDDLEHOOP_INFO", hoop_info(100, 130, "plain")),
    ("OVALHOOP_INFO", hoop_info(145, 255, "oval")),
    ("VASTOHOOP_INFO", hoop_info(150, 400, "three")),
    ("KOLOSHOOP_INFO", hoop_info(260, 400, "plain")),
]

# name, file type, draw (fonts -> frames), key colour: white for all but the colour test, which
# has none.
PICTURES = [(name, "png", draw, None if name == "SRC_TESTRGB" else WHITE_RGB)
            for name, draw in SERVICE]
