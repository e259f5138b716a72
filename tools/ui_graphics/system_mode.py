"""The pictures of the system-mode window: its operation pages (threading, the running machine,
the arrows of the presser-foot and feed-dog animations (the foot and the dog are the sewing window's), the locked machine, the hook turned out, pairing a
wireless foot control, the stitch regulator's update) and its keys.

Sizes follow the places the window gives them: the threading and manual-threading boxes are
229 x 175, a key leaves 28 x 28 inside its frame, the needle deck is 31 x 31, the animation
frames 32 x 40 (foot) and 30 x 14 (feed dog) with the arrow at their bottom right beside the
moving part, the hook page's panels 180 x 150 and 133 x 150, the update picture 40 x 34 (it is a
service tile too). The pages that fill the window (running machine, lock, pairing) stay inside
the 192 pixels above the dialog bar when centred. "ANIMATION_18" is shown without a key colour: it paints its own white
ground.
"""
from . import sewing
from .canvas import (BLUE, CYAN, DARK, GREY, LIGHT, ORANGE, PALE, PAPER, RED, STEEL,
                     WHITE, WHITE_RGB, YELLOW, Canvas)


def one(draw):
    return lambda fonts: [draw(fonts)]


def machine_head(c, x, y, colour=PAPER):
    """The machine's head in side view at (x, y), 96 x 70: arm, pillar, needle bar and foot."""
    c.rect(x + 6, y, 90, 20, colour)             # the arm
    c.frame(x + 6, y, 90, 20, DARK)
    c.rect(x + 74, y + 20, 22, 40, colour)       # the pillar
    c.frame(x + 74, y + 20, 22, 40, DARK)
    c.rect(x, y + 60, 96, 10, LIGHT)             # the bed
    c.frame(x, y + 60, 96, 10, DARK)
    c.rect(x + 14, y + 20, 6, 18, STEEL)         # the needle bar
    sewing.needle(c, x + 16, y + 38, 14, DARK)
    sewing.foot(c, x + 8, y + 48, 18, 8, DARK)


def threading_automatic(fonts):
    """The automatic threader at work: the thread led round the guides into the needle's eye,
    on its own white ground (no key colour); 200 x 150."""
    c = Canvas(200, 150, WHITE)
    machine_head(c, 40, 40)
    path = [(150, 36), (120, 30), (70, 30), (58, 56), (58, 78)]
    c.polyline(path, RED, 2)
    for gx, gy in path[1:4]:
        c.circle(gx, gy, 4, BLUE, 2)
    c.arrow(110, 122, 62, 92, BLUE, 2, 7, 5)
    return c


def threading_manual(fonts):
    """Threading by hand: the hand leads the thread through the guides to the needle; 200 x 150."""
    c = Canvas(200, 150)
    machine_head(c, 40, 40)
    c.polyline([(150, 36), (120, 30), (70, 30), (58, 56), (58, 78)], RED, 2)
    c.rect(96, 100, 30, 14, ORANGE)              # the hand
    for k in range(4):
        c.rect(96 + 8 * k, 94, 5, 8, ORANGE)
    c.frame(96, 100, 30, 14, DARK)
    c.line(96, 106, 60, 84, RED, 2)
    return c


def manual_threading_key(fonts):
    c = Canvas(26, 26)
    sewing.needle(c, 7, 2, 20, DARK)
    c.line(20, 4, 9, 19, RED, 2)
    c.rect(15, 19, 9, 5, ORANGE)
    c.frame(15, 19, 9, 5, DARK)
    return c


def thread_needle(step):
    """The needle with the thread coming in from the right (step 0) or passed through (1);
    24 x 28."""
    def draw(fonts):
        c = Canvas(24, 28)
        sewing.needle(c, 10, 1, 26, DARK)
        if step == 0:
            c.line(23, 20, 14, 20, RED, 1)
        else:
            c.line(23, 20, 2, 20, RED, 1)
        return c
    return draw


def machine_running(fonts):
    """The machine doing its automatic operation: the head with a turning wheel; 160 x 120."""
    c = Canvas(160, 120)
    machine_head(c, 20, 30)
    c.circle(130, 50, 16, DARK, 2)
    c.arc(130, 50, 22, 20, 160, BLUE, 3)
    c.head(110, 40, 250, 8, 5, BLUE)
    return c


def small_arrow(up):
    def draw(fonts):
        c = Canvas(6, 12)
        if up:
            c.polygon([(0, 5), (3, 0), (6, 5)], BLUE)
            c.rect(2, 5, 2, 7, BLUE)
        else:
            c.rect(2, 0, 2, 7, BLUE)
            c.polygon([(0, 7), (3, 12), (6, 7)], BLUE)
        return c
    return draw


def locked(fonts):
    """A large padlock, its dark body holding the time; 96 x 120."""
    c = Canvas(96, 120)
    c.arc(48, 44, 32, 0, 180, STEEL, 8)
    c.rect(16, 44, 8, 12, STEEL)
    c.rect(72, 44, 8, 12, STEEL)
    c.rect(6, 54, 84, 64, DARK)
    c.frame(6, 54, 84, 64, GREY, 2)
    c.disc(48, 104, 4, STEEL)
    return c


def big_arrow(up, colour=RED):
    """The big arrow of a list, 20 x 24; the setup window shows the family (up and down, red and
    the grey of the disabled key)."""
    def draw(fonts):
        c = Canvas(20, 24)
        if up:
            c.rect(7, 12, 6, 12, colour)
            c.polygon([(0, 12), (20, 12), (10, 0)], colour)
        else:
            c.rect(7, 0, 6, 12, colour)
            c.polygon([(0, 12), (20, 12), (10, 24)], colour)
        return c
    return draw


def light(fonts):
    """A bulb; 16 x 20, above the key's "OFF" mark."""
    c = Canvas(16, 20)
    c.disc(8, 7, 7, YELLOW)
    c.circle(8, 7, 7, DARK)
    c.rect(5, 14, 6, 5, STEEL)
    c.frame(5, 14, 6, 5, DARK)
    return c


def bobbin_winding(fonts):
    c = Canvas(26, 26)
    c.rect(3, 4, 20, 3, DARK)                    # the bobbin's flanges
    c.rect(3, 19, 20, 3, DARK)
    c.rect(6, 7, 14, 12, RED)                    # the thread wound on it
    for y in range(8, 19, 2):
        c.rect(6, y, 14, 1, ORANGE)
    c.arrow(24, 13, 24, 2, BLUE, 1, 3, 2)
    return c


def hook_turned_out(fonts):
    """The hook turned out of its place under the needle plate, the bobbin case beside it;
    170 x 140."""
    c = Canvas(170, 140)
    c.rect(0, 20, 170, 10, LIGHT)                # the needle plate
    c.frame(0, 20, 170, 10, DARK)
    c.circle(70, 85, 40, DARK, 4)                # the hook
    c.arc(70, 85, 48, 30, 90, STEEL, 6)
    c.disc(70, 85, 18, STEEL)
    c.circle(70, 85, 18, DARK)
    c.disc(140, 90, 16, PALE)                    # the bobbin
    c.circle(140, 90, 16, DARK, 2)
    c.disc(140, 90, 5, DARK)
    c.arrow(100, 60, 124, 78, BLUE, 2, 7, 5)
    return c


def swivel_open(fonts):
    """The open swivel flap seen from the front; 120 x 140, drawn to the right edge."""
    c = Canvas(120, 140)
    c.rect(10, 10, 100, 120, LIGHT)
    c.frame(10, 10, 100, 120, DARK)
    c.polygon([(20, 30), (100, 30), (84, 110), (36, 110)], PAPER)
    c.polyline([(20, 30), (100, 30), (84, 110), (36, 110)], DARK, closed=True)
    c.disc(60, 70, 14, STEEL)
    c.circle(60, 70, 14, DARK, 2)
    return c


def pairing(fonts):
    """The wireless foot control calling the machine: the pedal, radio waves and the machine;
    220 x 140."""
    c = Canvas(220, 140)
    c.polygon([(10, 118), (78, 96), (86, 118)], DARK)   # the pedal
    c.rect(10, 118, 80, 10, GREY)
    c.frame(10, 118, 80, 10, DARK)
    for r in (14, 24, 34):
        c.arc(96, 86, r, 20, 70, BLUE, 3)
    machine_head(c, 120, 50)
    c.label("?", RED, fonts["bold"], cx=110, cy=30)
    return c


def zlt_update(fonts):
    """The stitch regulator foot with a chip being written, 40 x 34: it also stands in the
    service window's tiles, whose letter keeps the top-left 10 x 10 corner."""
    c = Canvas(40, 34)
    c.rect(14, 2, 22, 18, STEEL)
    c.frame(14, 2, 22, 18, DARK)
    c.rect(19, 6, 12, 10, DARK)
    for k in range(3):
        c.rect(16, 7 + 3 * k, 3, 1, GREY)
        c.rect(31, 7 + 3 * k, 3, 1, GREY)
    sewing.foot(c, 8, 21, 28, 12, DARK)
    c.arrow(1, 13, 14, 13, CYAN, 2, 5, 3)
    return c


PICTURES = [
    ("MANUALTHREADING", "png", one(manual_threading_key), WHITE_RGB),
    ("ANIMATION_18", "png", one(threading_automatic), None),
    ("THREAD_NEEDLE1", "png", one(thread_needle(0)), WHITE_RGB),
    ("THREAD_NEEDLE2", "png", one(thread_needle(1)), WHITE_RGB),
    ("ANIMATION_63", "png", one(threading_manual), WHITE_RGB),
    ("ANIMATION_100", "png", one(machine_running), WHITE_RGB),
    ("ARROW_SMALL_UP", "png", one(small_arrow(True)), WHITE_RGB),
    ("ARROW_SMALL_DOWN", "png", one(small_arrow(False)), WHITE_RGB),
    ("LOCKED", "png", one(locked), WHITE_RGB),
    ("ARROW_DOWN_ENABLED", "png", one(big_arrow(False)), WHITE_RGB),
    ("LIGHT", "png", one(light), WHITE_RGB),
    ("BOBBIN_WINDING", "png", one(bobbin_winding), WHITE_RGB),
    ("ANIMATION_24_2", "png", one(hook_turned_out), WHITE_RGB),
    ("ANIMATION_62", "png", one(swivel_open), WHITE_RGB),
    ("SUBMODE_PAIRING_WIRELESS_FOOT_CONTROL", "png", one(pairing), WHITE_RGB),
    ("ZLT_UPDA", "png", one(zlt_update), WHITE_RGB),
]
