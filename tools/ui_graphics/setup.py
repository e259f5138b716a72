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
  indicator;
- the presser-foot cards move "FUSS" (24 x 58) and "NADEL" (26 x 62) against each other over the
  levitation scene "B2374" (55 x 59): each fills its panel, the foot's sole and the needle's
  point on their last rows, the point in the sole's columns; "HEIGHT" fills its 9 x 18 panel;
- the pictures of words are set in the machine's bold or regular font: the big buttons' words
  right of their picture, the reset keys' subject over its name (90 x 80 keys, 291 x 91
  questions), the questions' titles filling their 277 x 30 place at the right, where the window
  writes a count at the left, the beep boxes' labels left of their key.

The big list arrows are the family of "ARROW_DOWN_ENABLED" (system_mode.py), the small needle
down that of "NEEDLEUP_SMALL" (fabrisor.py).
"""
import math

from .canvas import (BLACK, BLUE, BROWN, DARK, GREEN, GREY, KEY, LIGHT, ORANGE, PALE, PAPER,
                     RED, STEEL, WHITE_RGB, YELLOW, Canvas)
from .sewing import foot, needle, one, stitch_line, zigzag
from .system_mode import big_arrow


# Shapes several pictures share.
def machine(c, x, y, w, h, colour=PAPER):
    """The sewing machine in side view filling w x h at (x, y): bed, pillar at the right, arm,
    hand wheel, needle bar with needle and foot at the left."""
    bed = max(4, h // 6)
    arm = max(6, h // 4)
    pillar = max(8, w // 4)
    c.rect(x, y + h - bed, w, bed, LIGHT)
    c.frame(x, y + h - bed, w, bed, DARK)
    c.put(x, y + h - 1, KEY)                         # the bed's rounded corners
    c.put(x + w - 1, y + h - 1, KEY)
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


def seam_swatch(c, x, y, size):
    """A square piece of fabric with a zigzag seam down its middle."""
    c.rect(x, y, size, size, PAPER)
    c.frame(x, y, size, size, DARK)
    zigzag(c, x + size // 4 + 1, y + 2, size // 2 - 1, size - 4, BLUE)


def sliders(c, x, y, w, knobs):
    """The sliders of settings, 9 pixels apart, their knobs at the given offsets."""
    for k, knob in enumerate(knobs):
        c.rect(x, y + 9 * k, w, 2, GREY)
        c.rect(x + knob, y + 9 * k - 3, 4, 8, BLUE)
        c.frame(x + knob, y + 9 * k - 3, 4, 8, DARK)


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
    seam_swatch(c, 1, 3, 22)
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


# The setup window's own pictures.
def words(c, lines, colour, font, cy, cx=None, left=None, gap=3):
    """Lines of words, the block centred on cy, each line centred on cx or starting at left."""
    masks = [font.ink(line) for line in lines]
    height = sum(len(m) for m in masks) + gap * (len(masks) - 1)
    top = round(cy - height / 2)
    for line, mask in zip(lines, masks):
        if left is None:
            c.label(line, colour, font, cx=cx, y=top)
        else:
            c.label(line, colour, font, x=left, y=top)
        top += len(mask) + gap


def word_picture(w, h, lines, font="bold", align="centre", colour=BLACK):
    """A picture of words in w x h: the lines centred, or set 3 pixels from its left or right
    edge."""
    def draw(fonts):
        c = Canvas(w, h)
        if align == "left":
            words(c, lines, colour, fonts[font], h / 2, left=3)
        elif align == "right":
            widest = max(len(fonts[font].ink(line)[0]) for line in lines)
            words(c, lines, colour, fonts[font], h / 2, left=w - 3 - widest)
        else:
            words(c, lines, colour, fonts[font], h / 2, cx=w / 2)
        return c
    return one(draw)


def reset_arrow(c, cx, cy, r, colour, width=2):
    """A turning arrow of the reset, open at the top right, its head there."""
    c.arc(cx, cy, r, 60, 360, colour, width)
    c.head(cx + r * 0.62, cy - r * 0.82, 135, max(4, r * 0.7), max(3, r * 0.45), colour)


def display(fonts):
    """"LCD": the display with its stand, a page on its screen; 40 x 30."""
    c = Canvas(40, 30)
    c.rect(1, 1, 38, 24, DARK)
    c.rect(4, 4, 32, 18, PALE)
    c.rect(6, 6, 12, 6, BLUE)
    c.rect(20, 6, 14, 2, GREY)
    c.rect(20, 10, 10, 2, GREY)
    c.rect(6, 15, 28, 4, LIGHT)
    c.rect(17, 25, 6, 3, DARK)
    c.rect(11, 28, 18, 2, DARK)
    return c


def touch_calibration(fonts):
    """"TOUCH_CALIBRATION": a finger on the target of the calibration; 40 x 36."""
    c = Canvas(40, 36)
    c.circle(14, 13, 11, RED, 2)
    c.circle(14, 13, 5, RED, 2)
    c.line(0, 13, 28, 13, DARK)
    c.line(14, 0, 14, 26, DARK)
    c.line(16, 16, 33, 32, DARK, 9)                  # the finger, its outline
    c.line(16, 16, 33, 32, BROWN, 7)
    c.disc(15.5, 15.5, 4.5, DARK)                     # its tip on the target
    c.disc(15.5, 15.5, 3.5, BROWN)
    c.rect(17, 17, 3, 3, PAPER)                       # the nail
    return c


def reset_settings(fonts):
    """"TAV_RESET_SETTINGS": the sliders of the settings and the turning arrow of the reset;
    40 x 34."""
    c = Canvas(40, 34)
    sliders(c, 2, 5, 22, (4, 14, 8))
    reset_arrow(c, 30, 23, 7, DARK)
    return c


def update_software(fonts):
    """"TAV_UPDATE_SOFTWARE": new software coming down into the machine's chip; 40 x 34."""
    c = Canvas(40, 34)
    c.rect(8, 14, 24, 16, DARK)
    for x in range(10, 31, 4):
        c.rect(x, 11, 2, 3, GREY)
        c.rect(x, 30, 2, 3, GREY)
    c.rect(12, 18, 16, 8, STEEL)
    c.arrow(20, 0, 20, 22, GREEN, 4, 8, 7)
    return c


def brightness(fonts):
    """"BRIGHTNESS": the sun; 30 x 30."""
    c = Canvas(30, 30)
    for k in range(8):
        a = math.radians(k * 45)
        c.line(15 + math.cos(a) * 9, 15 - math.sin(a) * 9, 15 + math.cos(a) * 13.5,
               15 - math.sin(a) * 13.5, ORANGE, 2)
    c.disc(15, 15, 7, YELLOW)
    c.circle(15, 15, 7, DARK)
    return c


def big_arrow_right(fonts):
    """"ARROW_RIGHT_ENABLED": the list arrow turned to the next step; 20 x 16."""
    c = Canvas(20, 16)
    c.rect(0, 5, 10, 6, RED)
    c.polygon([(10, 0), (10, 16), (20, 8)], RED)
    return c


def tie_up_stitches(fonts):
    """"TIEUPSTITCHES": a seam that begins with its stitches tied on the spot; 44 x 24."""
    c = Canvas(44, 24)
    stitch_line(c, 14, 43, 11)
    c.line(4, 5, 12, 18, RED, 2)
    c.line(4, 18, 12, 5, RED, 2)
    c.rect(2, 11, 12, 2, RED)
    return c


def securing_programme(fonts):
    """"SECURINGFUNCTIONPROG": a seam secured at both ends under the mark of a programme;
    28 x 32."""
    c = Canvas(28, 32)
    c.rect(8, 0, 12, 12, PALE)
    c.frame(8, 0, 12, 12, DARK)
    c.label("P", BLUE, fonts["bold"], cx=14, cy=6)
    stitch_line(c, 2, 26, 22)
    zigzag(c, 1, 15, 6, 15, RED, 2)
    zigzag(c, 21, 15, 6, 15, RED, 2)
    return c


def needle_down_small(fonts):
    """"NEEDLEDOWN_SMALL": the needle down through the plate, an arrow down; 20 x 20, the
    family of the small raised needle."""
    c = Canvas(20, 20)
    needle(c, 4, 5, 15, DARK)
    c.rect(0, 14, 20, 2, STEEL)
    c.arrow(14, 1, 14, 12, BLUE, width=2, length=5, half=3)
    return c


def scissors(c, x, y):
    """The scissors over a thread they cut, 26 x 26 at (x, y)."""
    c.line(x + 1, y + 6, x + 24, y + 6, RED, 2)       # the thread
    c.rect(x + 12, y + 5, 2, 3, KEY)                  # cut where the blades meet
    c.line(x + 4, y + 1, x + 19, y + 16, STEEL, 3)    # the blades
    c.line(x + 21, y + 1, x + 6, y + 16, STEEL, 3)
    c.line(x + 4, y + 1, x + 19, y + 16, DARK)
    c.line(x + 21, y + 1, x + 6, y + 16, DARK)
    c.circle(x + 6, y + 20, 5, DARK, 2)               # the finger rings
    c.circle(x + 19, y + 20, 5, DARK, 2)
    c.disc(x + 12.5, y + 9, 1.5, BLACK)               # the pivot


def thread_cutter_key(fonts):
    """"THREADCUTTERBUTTON": the machine's thread cutter key; 30 x 34."""
    c = Canvas(30, 34)
    c.rect(1, 1, 28, 32, LIGHT)
    c.frame(1, 1, 28, 32, DARK)
    for x, y in ((1, 1), (28, 1), (1, 32), (28, 32)):
        c.put(x, y, KEY)
    scissors(c, 2, 4)
    return c


# The presser-foot cards move the foot and the needle against each other: both pictures fill
# their panels (24 x 58 and 26 x 62), which stand at the same x, so the needle's point (column
# 13, the needle's last row) goes through the foot's opening; the foot's sole is its last row.
FOOT_NEEDLE_COLUMN = 13


def presser_foot_part(fonts):
    """"FUSS": the presser bar and the foot on it, its sole on the last row; 24 x 58."""
    c = Canvas(24, 58)
    c.rect(2, 0, 6, 44, STEEL)                        # the presser bar
    c.frame(2, 0, 6, 44, DARK)
    c.rect(1, 42, 9, 6, DARK)                         # its clamp
    c.rect(3, 48, 5, 3, DARK)                         # the shank
    sole = [(1, 51), (19, 51), (23, 47), (23, 50), (20, 57), (1, 57), (0, 56), (0, 52)]
    c.polygon(sole, STEEL)
    c.polyline(sole, DARK, closed=True)
    c.put(0, 57, KEY)                                # the heel's rounded corner
    c.rect(FOOT_NEEDLE_COLUMN - 1, 52, 3, 4, DARK)    # the needle's opening
    return c


def needle_part(fonts):
    """"NADEL": the needle bar with its clamp and the needle, its point on the last row;
    26 x 62."""
    c = Canvas(26, 62)
    x = FOOT_NEEDLE_COLUMN - 1
    c.rect(x - 2, 0, 7, 38, STEEL)                    # the needle bar
    c.frame(x - 2, 0, 7, 38, DARK)
    c.rect(x - 4, 38, 11, 6, DARK)                    # the clamp and its screw
    c.rect(x + 7, 40, 3, 2, GREY)
    needle(c, x, 44, 18, DARK)
    c.line(x + 2, 53, 24, 46, RED)                    # the thread in its eye
    return c


def levitation_scene(fonts):
    """"B2374": the fabric on the needle plate that the foot hovers over; 55 x 59. The foot
    stands on the fabric when it is down (its sole on row 57)."""
    c = Canvas(55, 59)
    c.rect(0, 56, 55, 3, STEEL)                       # the needle plate, its corners rounded
    c.put(0, 58, KEY)
    c.put(54, 58, KEY)
    c.rect(0, 53, 55, 3, PAPER)                       # the fabric
    c.rect(0, 53, 55, 1, DARK)
    for x in range(2, 54, 6):
        c.rect(x, 54, 3, 1, BLUE)
    return c


def height_arrow(fonts):
    """"HEIGHT": the height the foot hovers at, a double arrow; 9 x 18."""
    c = Canvas(9, 18)
    c.rect(4, 3, 1, 12, BLUE)
    c.polygon([(0.5, 4.5), (4.5, 0), (8.5, 4.5)], BLUE)
    c.polygon([(0.5, 13.5), (8.5, 13.5), (4.5, 18)], BLUE)
    return c


def tension_monitor(loose):
    """"TAV_THREADTENSION_MONITOR1" and "2": the tension gauge over the thread between the
    tension discs, the pointer in the green field and the thread taut, then in the red field
    and the thread slack; 64 x 40."""
    def draw(fonts):
        c = Canvas(64, 40)
        c.arc(20, 24, 18, 90, 180, GREEN, 4)
        c.arc(20, 24, 18, 0, 90, RED, 4)
        c.arc(20, 24, 18, 0, 180, DARK)
        angle = math.radians(35 if loose else 135)
        c.line(20, 24, 20 + math.cos(angle) * 15, 24 - math.sin(angle) * 15, BLACK, 2)
        c.disc(20, 24, 3, DARK)
        c.rect(0, 30, 40, 1, GREY)
        for x in (46, 54):                            # the tension discs, edge on
            c.rect(x, 8, 4, 26, STEEL)
            c.frame(x, 8, 4, 26, DARK)
        if loose:
            c.polyline([(40, 33), (44, 30), (46, 34), (50, 28), (52, 35), (56, 27), (58, 34),
                        (63, 30)], RED)
        else:
            c.line(40, 31, 63, 31, RED)
        return c
    return one(draw)


def beep_label(icon, lines):
    """A beep box's label: the event's sign and its name; 150 x 30."""
    def draw(fonts):
        c = Canvas(150, 30)
        icon(c)
        words(c, lines, BLACK, fonts["regular"], 15, left=34)
        return c
    return one(draw)


def stitch_sign(c):
    seam_swatch(c, 1, 2, 26)


def function_sign(c):
    c.rect(1, 2, 26, 26, LIGHT)
    c.frame(1, 2, 26, 26, DARK)
    c.polygon([(5, 8), (5, 24), (13, 16)], BLUE)     # mirror image, a function of a key
    c.polygon([(23, 8), (23, 24), (15, 16)], GREY)
    c.rect(14, 5, 1, 22, RED)


def fabric_too_fast_sign(c):
    c.rect(6, 10, 20, 14, PAPER)
    c.frame(6, 10, 20, 14, DARK)
    for y in (8, 16, 26):
        c.rect(0, y, 5, 1, BLUE)
    c.arrow(10, 17, 28, 17, RED, 2, 5, 4)


def reset_card(icon, lines):
    """A reset's picture on its button (90 x 80) and in its question (291 x 91): what is reset
    with the turning arrow above its name; 80 x 70."""
    def draw(fonts):
        c = Canvas(80, 70)
        icon(c)
        reset_arrow(c, 58, 17, 11, DARK, 3)
        words(c, lines, BLACK, fonts["bold"], 53, cx=40)
        return c
    return one(draw)


def seam_subject(c):
    seam_swatch(c, 8, 4, 28)


def all_subject(c):
    sliders(c, 6, 8, 30, (4, 16, 8))


def foot_control_subject(c):
    c.polygon([(6, 30), (32, 20), (36, 30)], DARK)   # the pedal
    c.rect(4, 30, 36, 4, GREY)
    for r in (5, 9):                                  # its radio waves
        c.arc(36, 18, r, 30, 120, BLUE, 2)


def hoop_subject(c):
    c.rect(6, 4, 34, 28, BROWN)
    c.rect(9, 7, 28, 22, PALE)
    c.line(23, 12, 23, 24, GREY)
    c.line(17, 18, 29, 18, GREY)
    c.disc(23, 18, 3, RED)


def trash_sign(c, x, y):
    """The trash can of the delete keys, 14 x 16 at (x, y)."""
    c.rect(x, y + 2, 14, 2, DARK)
    c.rect(x + 5, y, 4, 2, DARK)
    c.polygon([(x + 1, y + 5), (x + 13, y + 5), (x + 12, y + 16), (x + 2, y + 16)], STEEL)
    for k in (4, 7, 10):
        c.rect(x + k, y + 7, 1, 7, DARK)


def restore_machine(fonts):
    """"SEWINGMACHINE": the machine, one end of the restore; 44 x 31."""
    c = Canvas(44, 31)
    machine(c, 0, 0, 44, 31)
    return c


def buttonhole_foot_9xz(fonts):
    """"PRESSER_FOOT_9XZ": the buttonhole foot with its name; 44 x 44. The fabric advisor's
    "presser_foot_9XZ" is the same picture: names are found regardless of case."""
    c = Canvas(44, 44)
    buttonhole_foot(c, 2, 1, 40, 28)
    c.rect(9, 32, 26, 11, ORANGE)
    c.frame(9, 32, 26, 11, DARK)
    c.label("9XZ", BLACK, fonts["bold"], cx=22, cy=37.5)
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

OWN = [
    ("LCD", one(display)),
    ("TOUCH_CALIBRATION", one(touch_calibration)),
    ("TAV_RESET_SETTINGS", one(reset_settings)),
    ("TAV_UPDATE_SOFTWARE", one(update_software)),
    ("BRIGHTNESS", one(brightness)),
    ("TAV_WELCOME_TEXT", word_picture(240, 20, ["Welcome text"], align="left")),
    ("ARROW_UP_ENABLED", one(big_arrow(True))),
    ("ARROW_UP_DISABLED", one(big_arrow(True, GREY))),
    ("ARROW_DOWN_DISABLED", one(big_arrow(False, GREY))),
    ("TIEUPSTITCHES", one(tie_up_stitches)),
    ("SECURINGFUNCTIONPROG", one(securing_programme)),
    ("NEEDLEDOWN_SMALL", one(needle_down_small)),
    ("THREADCUTTERBUTTON", one(thread_cutter_key)),
    ("FUSS", one(presser_foot_part)),
    ("NADEL", one(needle_part)),
    ("B2374", one(levitation_scene)),
    ("HEIGHT", one(height_arrow)),
    # The big buttons' words stand right of their picture; the titles of the questions fill
    # their 277 x 30 place, the words at the right, the count the window writes at the left.
    ("TAV_RESET_SETTINGS_TEXT", word_picture(200, 24, ["Reset settings"])),
    ("TAV_DELETE_USER_DATA", word_picture(200, 24, ["Delete user data"])),
    ("TAV_RESET_SWG_SETTINGS", reset_card(seam_subject, ["Sewing", "settings"])),
    ("TAV_RESET_ALL_SETTINGS", reset_card(all_subject, ["All", "settings"])),
    ("TAV_RESET_WFC", reset_card(foot_control_subject, ["Wireless", "foot control"])),
    ("SWG_DELETE_PERSONAL_PROGRAM", word_picture(200, 24, ["Delete personal programs"])),
    ("EBY_DELETE_MY_DESIGNS",
     word_picture(277, 30, ["Delete all designs of My Design"], align="right")),
    ("EBY_DELETE_MEMORY_STICK",
     word_picture(277, 30, ["Delete all designs on the memory stick"], align="right")),
    ("TAV_RESET_EBY_SETTINGS", reset_card(hoop_subject, ["Embroidery", "settings"])),
    ("SELECT_STITCH", beep_label(stitch_sign, ["Stitch selection"])),
    ("SELECT_FUNCTION", beep_label(function_sign, ["Function selection"])),
    ("ZLT_FABRIC_MOVED_TOO_FAST", beep_label(fabric_too_fast_sign, ["Fabric moved too fast"])),
    ("LOWER_BOBBIN_EMPTY", lower_bobbin(False)),
    ("TAV_THREADTENSION_MONITOR1", tension_monitor(False)),
    ("TAV_THREADTENSION_MONITOR2", tension_monitor(True)),
    ("ARROW_RIGHT_ENABLED", one(big_arrow_right)),
    ("PRESSER_FOOT_9XZ", one(buttonhole_foot_9xz)),
    ("TAV_CALIBRATE_BUTTONHOLE_FOOT",
     word_picture(104, 40, ["Calibrate", "buttonhole foot"], font="regular")),
    ("SEWINGMACHINE", one(restore_machine)),
]

# name, file type, draw (fonts -> frames), key colour: the setup window keys all of them white.
PICTURES = [(name, "png", draw, WHITE_RGB) for name, draw in SHARED + OWN]
