"""The pictures the setup window is the first window to show.

The setup window shows 92 pictures; the others are drawn once by the window that showed them
first. Its own are drawn here for every place the window gives them, and twelve of them for the
service window's places too:

- the menu pictures ("LCD", "TOUCH_CALIBRATION", "AS5-A", "AS0-1", "TAV_RESET_SETTINGS",
  "TAV_UPDATE_SOFTWARE", "AS0-5") leave a 90 x 50 menu button its frame, and the page icons
  beside the dialog bars their 40 to 48 by 33 to 39 panels; "AS5-A", "AS0-1", "AS1-B", "AS0-5"
  and "B2378" stay narrow enough that the service window's tiles keep their letter or digit at
  the top left free;
- "EYE_OPEN" and "EYE_CLOSE" fit the 48 x 40 monitor switches and stand beside "AUDIO_ON" in
  the menu button; "MEMORYSTICK" fits the 53 x 31 panel of the restore screen and the 35-pixel
  high buttons that write a log; the service window keys these three red, so none holds white
  or red;
- "THREAD_BREAKAGE_1/2", "LOWER_BOBBIN"/"LOWER_BOBBIN_EMPTY" and "TAV_THREADTENSION_MONITOR1/2"
  are the two frames of the monitors' animations, each pair one size;
- "SRC_3C9" (the thread cutter) fits a 33 x 32 switch and the service window's 35 x 35 key
  indicator.
"""
import math

from .canvas import (BLACK, BLUE, BROWN, DARK, GREY, KEY, LIGHT, ORANGE, PALE, PAPER, RED,
                     STEEL, WHITE_RGB, Canvas)
from .sewing import foot, needle, one, zigzag


# Shapes several pictures share.
def machine(c, x, y, w, h, colour=PAPER):
    """The sewing machine in side view filling w x h at (x, y): bed, pillar at the right, arm,
    hand wheel, needle bar with needle and foot at the left."""
    bed = max(4, h // 6)
    arm = max(6, h // 4)
    pillar = max(8, w // 4)
    c.rect(x, y + h - bed, w, bed, LIGHT)
    c.frame(x, y + h - bed, w, bed, DARK)
    c.rect(x + w - pillar - 2, y + 2, pillar, h - bed - 2, colour)
    c.frame(x + w - pillar - 2, y + 2, pillar, h - bed - 2, DARK)
    c.rect(x + 3, y + 2, w - pillar - 3, arm, colour)
    c.frame(x + 3, y + 2, w - pillar - 2, arm, DARK)
    c.rect(x + w - 3, y + 4, 3, arm, STEEL)        # the hand wheel, edge on
    c.frame(x + w - 3, y + 4, 3, arm, DARK)
    bar = x + 3 + max(3, w // 8)
    free = h - bed - arm - 2                          # from the arm down to the bed
    c.rect(bar, y + 2 + arm, 3, free // 2, STEEL)
    needle(c, bar, y + 2 + arm + free // 2, free // 2 - 1, DARK, eye=False)
    foot(c, bar - 3, y + h - bed - max(4, free // 3), 10, max(4, free // 3), DARK)


def eye_outline(c, cx, cy, half_width, half_height):
    """The points of an eye's outline, the upper lid first, as parabolas between the corners."""
    upper, lower = [], []
    for k in range(0, 21):
        t = k / 10 - 1
        upper.append((cx + t * half_width, cy - half_height * (1 - t * t)))
        lower.append((cx - t * half_width, cy + half_height * (1 - t * t)))
    return upper + lower


def buttonhole_foot(c, x, y, w, h, colour=STEEL):
    """The buttonhole foot from the side: its shank on the slider, the slider's scale and the
    long sole it slides on, turned up at the front (right)."""
    c.rect(x + w // 2 - 2, y, 4, h // 2, colour)
    c.frame(x + w // 2 - 2, y, 4, h // 2, DARK)
    sole = max(3, h // 5)
    c.rect(x + 2, y + h // 2, w - 8, h - h // 2 - sole, LIGHT)   # the slider
    c.frame(x + 2, y + h // 2, w - 8, h - h // 2 - sole, DARK)
    for k in range(x + 5, x + w - 8, 3):
        c.rect(k, y + h // 2 + 1, 1, 2 if (k - x) % 6 else 3, DARK)
    c.polygon([(x, y + h - sole), (x + w - 4, y + h - sole), (x + w, y + h - sole - 2),
               (x + w, y + h - sole + 1), (x + w - 3, y + h), (x, y + h)], colour)
    c.polyline([(x, y + h - sole), (x + w - 4, y + h - sole), (x + w - 1, y + h - sole - 2),
                (x + w - 1, y + h - sole + 1), (x + w - 3, y + h - 1), (x, y + h - 1)], DARK,
               closed=True)


def feed_dog_teeth(c, x, y, w, colour=DARK):
    for k in range(x, x + w - 3, 5):
        c.polygon([(k, y + 4), (k + 2, y), (k + 4, y + 4)], colour)
    c.rect(x, y + 4, w, 2, colour)


def gear(c, cx, cy, r, colour):
    for k in range(8):
        a = math.radians(k * 45)
        c.disc(cx + math.cos(a) * r, cy - math.sin(a) * r, r / 3.5, colour)
    c.disc(cx, cy, r, colour)
    c.circle(cx, cy, r, DARK)
    c.disc(cx, cy, r / 3, KEY)


def info_badge(c, cx, cy, r):
    """The information sign: a blue disc with an "i"."""
    c.disc(cx, cy, r, BLUE)
    c.rect(round(cx) - 1, round(cy - r / 2) - 1, 2, 2, PAPER)
    c.rect(round(cx) - 1, round(cy - r / 2) + 2, 2, round(r) - 1, PAPER)


# The pictures the service window shows too.
def the_machine(fonts):
    """"AS0-1": the machine, 52 x 38."""
    c = Canvas(52, 38)
    machine(c, 0, 1, 52, 36)
    return c


def machine_information(fonts):
    """"AS1-B": the machine with the information sign, 34 x 30."""
    c = Canvas(34, 30)
    machine(c, 0, 6, 30, 23)
    info_badge(c, 27, 7, 7)
    return c


def feed_dog_and_buttonhole_foot(fonts):
    """"AS0-5": the buttonhole foot over the raised feed dog, 38 x 34."""
    c = Canvas(38, 34)
    buttonhole_foot(c, 3, 1, 32, 22)
    c.rect(1, 25, 36, 2, STEEL)                      # the needle plate
    feed_dog_teeth(c, 4, 27, 30)
    return c


def sewing_settings(fonts):
    """"AS5-A": a seam on a piece of fabric and the gear of a setting, 32 x 32."""
    c = Canvas(32, 32)
    c.rect(1, 3, 22, 22, PAPER)
    c.frame(1, 3, 22, 22, DARK)
    zigzag(c, 7, 5, 10, 18, BLUE)
    gear(c, 23, 23, 7, STEEL)
    return c


def memory_stick(fonts):
    """"MEMORYSTICK": the stick with its plug to the left, 40 x 20. Keyed red by the service
    window: its label is pale, not white."""
    c = Canvas(40, 20)
    c.rect(1, 5, 11, 10, STEEL)                      # the plug
    c.frame(1, 5, 11, 10, DARK)
    c.rect(4, 8, 3, 2, DARK)
    c.rect(4, 11, 3, 2, DARK)
    c.rect(12, 2, 27, 16, BLUE)                      # the body
    c.frame(12, 2, 27, 16, DARK)
    c.rect(16, 6, 15, 8, PALE)                       # its label
    c.rect(18, 8, 11, 1, GREY)
    c.rect(18, 11, 8, 1, GREY)
    c.rect(34, 8, 2, 4, ORANGE)                      # its lamp
    return c


def eye(opened):
    """"EYE_OPEN" and "EYE_CLOSE": the eye of a monitor, open with its iris or shut with its
    lashes, 32 x 20. Keyed red by the service window: the eyeball is paper, not white."""
    def draw(fonts):
        c = Canvas(32, 20)
        outline = eye_outline(c, 16, 10, 14.5, 8)
        if opened:
            c.polygon(outline, PAPER)
            c.disc(16, 10, 6, BLUE)
            c.disc(16, 10, 3, BLACK)
            c.rect(17, 7, 2, 2, PALE)                # the light in it
            c.polyline(outline, DARK, 2, closed=True)
        else:
            lid = eye_outline(c, 16, 5, 14.5, 7)[21:]
            c.polyline(lid, DARK, 2)
            for k in (-9, -4.5, 0, 4.5, 9):
                x = 16 + k
                y = 5 + 7 * (1 - (k / 14.5) ** 2)
                c.line(x, y + 1, x + k / 3, y + 6, DARK)
        return c
    return one(draw)


def thread_breakage(broken):
    """"THREAD_BREAKAGE_1" and "_2": the upper thread led from its guide into the needle's eye,
    whole, then broken with its two loose ends; 40 x 36."""
    def draw(fonts):
        c = Canvas(40, 36)
        c.rect(2, 30, 36, 4, PAPER)                  # the fabric
        c.frame(2, 30, 36, 4, DARK)
        c.rect(13, 0, 6, 8, STEEL)                   # the needle clamp
        needle(c, 14, 8, 24, DARK)
        c.circle(33, 5, 3, DARK)                     # the thread guide
        if broken:
            c.line(32, 8, 27, 14, RED, 2)
            c.line(24, 19, 18, 26, RED, 2)
            c.line(26, 17, 30, 21, ORANGE)            # the break
            c.line(23, 14, 21, 12, ORANGE)
        else:
            c.line(32, 8, 18, 26, RED, 2)
        return c
    return one(draw)


def bobbin_top(c, cx, cy, r, wound):
    """A bobbin seen from above: its steel flange, the thread wound on it or the empty core with
    the flange's holes."""
    c.disc(cx, cy, r, STEEL)
    c.circle(cx, cy, r, DARK)
    if wound:
        c.disc(cx, cy, r - 3, ORANGE)
        for k in range(2, int(r - 5), 3):
            c.circle(cx, cy, r - 3 - k, RED)
    else:
        c.disc(cx, cy, r - 3, PALE)
        c.circle(cx, cy, r - 3, GREY)
        for k in range(3):
            a = math.radians(90 + k * 120)
            c.disc(cx + math.cos(a) * r * 0.55, cy - math.sin(a) * r * 0.55, r / 6, GREY)
    c.disc(cx, cy, r / 4, DARK)


def lower_bobbin(wound):
    """"LOWER_BOBBIN" and "LOWER_BOBBIN_EMPTY": the bobbin full of thread with its end led
    away, then empty; 44 x 40."""
    def draw(fonts):
        c = Canvas(44, 40)
        bobbin_top(c, 20, 20, 18.5, wound)
        if wound:
            c.line(36, 14, 43, 6, RED, 2)
        return c
    return one(draw)


def thread_cutter(fonts):
    """"SRC_3C9": the scissors cutting the thread, 26 x 26."""
    c = Canvas(26, 26)
    c.line(1, 6, 24, 6, RED, 2)                      # the thread
    c.rect(12, 5, 2, 3, KEY)                    # cut where the blades meet
    c.line(4, 1, 19, 16, STEEL, 3)                   # the blades
    c.line(21, 1, 6, 16, STEEL, 3)
    c.line(4, 1, 19, 16, DARK)
    c.line(21, 1, 6, 16, DARK)
    c.circle(6, 20, 5, DARK, 2)                      # the finger rings
    c.circle(19, 20, 5, DARK, 2)
    c.disc(12.5, 9, 1.5, BLACK)                      # the pivot
    return c


def running_calibration(fonts):
    """"B2378": a buttonhole measured in a turning arrow, 30 x 30."""
    c = Canvas(30, 30)
    c.arc(15, 15, 14, 110, 400, BLUE, 2)
    c.head(9, 2.5, 180, 6, 4, BLUE)
    c.rect(11, 8, 8, 14, PAPER)                      # the buttonhole
    c.frame(11, 8, 8, 14, DARK)
    c.rect(14, 10, 2, 10, DARK)
    return c


SHARED = [
    ("AS0-1", one(the_machine)),
    ("AS0-5", one(feed_dog_and_buttonhole_foot)),
    ("AS1-B", one(machine_information)),
    ("AS5-A", one(sewing_settings)),
    ("MEMORYSTICK", one(memory_stick)),
    ("EYE_OPEN", eye(True)),
    ("EYE_CLOSE", eye(False)),
    ("THREAD_BREAKAGE_1", thread_breakage(False)),
    ("THREAD_BREAKAGE_2", thread_breakage(True)),
    ("LOWER_BOBBIN", lower_bobbin(True)),
    ("SRC_3C9", one(thread_cutter)),
    ("B2378", one(running_calibration)),
]

# name, file type, draw (fonts -> frames), key colour: the setup window keys all of them white.
PICTURES = [(name, "png", draw, WHITE_RGB) for name, draw in SHARED]
