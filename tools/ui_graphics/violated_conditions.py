"""The pictures of the violated-conditions window's cards, each keyed white by the window.

Every card is a 225 x 171 framed field with its picture centred over the condition's red name,
so each picture is 150 x 110 and leaves the name room below it. They share a few parts: the
machine's head from the front (needle bar, needle, presser foot, feed dog, needle plate), the
bobbin, the thread in red, and arrows in blue for what the user is to do. Two conditions share
the bobbin's picture ("ANIMATION_53") and the three tension conditions the tension dial's
("ANIMATION_81").
"""
from .canvas import (BLACK, BLUE, DARK, GREEN, GREY, LIGHT, ORANGE, RED, STEEL,
                     WHITE_RGB, YELLOW, Canvas)

W, H = 150, 110


def head(c, x=50, foot_y=78):
    """The head from the front: the arm, the needle bar with its needle down to foot_y - 4, the
    presser bar with the foot at foot_y, and the needle plate with the feed dog below it."""
    c.rect(x - 40, 4, 90, 18, LIGHT)                 # the arm
    c.frame(x - 40, 4, 90, 18, DARK)
    c.rect(x - 2, 22, 5, foot_y - 40, STEEL)         # the needle bar
    c.rect(x, foot_y - 18, 1, 14, DARK)              # the needle
    c.rect(x + 12, 22, 4, foot_y - 30, STEEL)        # the presser bar
    c.rect(x - 8, foot_y - 8, 30, 6, GREY)           # the foot
    c.rect(x - 30, foot_y + 6, 80, 4, STEEL)         # the needle plate
    c.frame(x - 30, foot_y + 6, 80, 4, DARK)


def feed_dog(c, x, y, raised):
    """The feed dog's teeth under (or through) the needle plate at y."""
    top = y - 3 if raised else y + 5
    for i in range(4):
        c.polygon([(x + 6 * i, top + 4), (x + 6 * i + 3, top), (x + 6 * i + 6, top + 4)], DARK)


def bobbin(c, cx, cy, r, wound=True):
    c.disc(cx, cy, r, GREY)
    if wound:
        c.disc(cx, cy, r - 4, RED)
    c.disc(cx, cy, 4, STEEL)
    c.circle(cx, cy, r, DARK)


def check(c, x, y, colour=GREEN):
    c.polyline([(x, y + 8), (x + 6, y + 14), (x + 18, y)], colour, 3)


def cross(c, x, y, size=14, colour=RED):
    c.line(x, y, x + size, y + size, colour, 3)
    c.line(x + size, y, x, y + size, colour, 3)


def double_arrow(c, x0, y0, x1, y1, colour=BLUE):
    mx, my = (x0 + x1) / 2, (y0 + y1) / 2
    c.arrow(mx, my, x0, y0, colour, 2, 6, 4)
    c.arrow(mx, my, x1, y1, colour, 2, 6, 4)


def thread_path(c):
    """The spool on its pin above the arm and the thread down through the guides to the needle."""
    c.rect(118, 2, 14, 20, ORANGE)
    c.frame(118, 2, 14, 20, DARK)
    c.polyline([(118, 10), (96, 8), (92, 30), (60, 30), (56, 50), (50, 62)], RED, 1)


def sewing_tool(fonts):
    """The presser foot with a question mark: the foot attached does not suit the stitch."""
    c = Canvas(W, H)
    head(c)
    c.label("?", RED, fonts["bold"], cx=110, cy=60)
    return c


def upper_thread_inserted(fonts):
    """Thread the upper thread: its path from the spool to the needle, an arrow along it."""
    c = Canvas(W, H)
    head(c)
    thread_path(c)
    c.arrow(100, 44, 70, 44, BLUE, 2, 7, 5)
    return c


def lower_thread(fonts):
    """The bobbin with its thread, an arrow into the bobbin case: insert or refill the bobbin."""
    c = Canvas(W, H)
    c.rect(20, 70, 110, 30, LIGHT)                   # the bobbin case's opening
    c.frame(20, 70, 110, 30, DARK)
    bobbin(c, 75, 40, 24)
    c.arrow(120, 20, 105, 62, BLUE, 2, 7, 5)
    return c


def hand_wheel(fonts):
    """The hand wheel with the turning arrow: free the blocked main drive."""
    c = Canvas(W, H)
    c.disc(75, 55, 40, GREY)
    c.disc(75, 55, 30, LIGHT)
    c.disc(75, 55, 8, DARK)
    for dx, dy in ((0, -20), (20, 0), (0, 20), (-20, 0)):
        c.line(75, 55, 75 + dx, 55 + dy, DARK, 3)
    c.arc(75, 55, 48, 20, 160, BLUE, 3)
    c.head(28, 44, 225, 8, 5, BLUE)
    return c


def bobbin_recognized(fonts):
    """The bobbin case, empty, with a question mark: no bobbin is recognised."""
    c = Canvas(W, H)
    c.circle(65, 55, 32, DARK, 3)
    c.disc(65, 55, 4, STEEL)
    c.label("?", RED, fonts["bold"], cx=118, cy=55)
    return c


def clearance(lower):
    """The needle bar or the presser foot too close to the part below: the gap to keep, a
    double arrow, and the part named by the drawing of the lower one."""
    def draw(fonts):
        c = Canvas(W, H)
        head(c, 60, 70)
        if lower == "needle bar":
            double_arrow(c, 110, 26, 110, 60)
        elif lower == "feed dog":
            feed_dog(c, 46, 76, True)
            double_arrow(c, 110, 62, 110, 84)
        else:
            c.rect(82, 40, 20, 8, ORANGE)            # the upper feed beside the foot
            c.frame(82, 40, 20, 8, DARK)
            double_arrow(c, 120, 48, 120, 62)
        return c
    return draw


def bobbin_threaded(fonts):
    """The bobbin in its case with the thread pulled through the tension spring's slot."""
    c = Canvas(W, H)
    c.circle(60, 55, 36, DARK, 3)
    bobbin(c, 60, 55, 26)
    c.rect(92, 46, 26, 6, STEEL)                     # the spring
    c.polyline([(60, 30), (96, 40), (104, 49), (140, 49)], RED, 2)
    check(c, 118, 70)
    return c


def threader_clearance(fonts):
    """The threader's hook beside the needle, an arrow up: move the threader out of the way."""
    c = Canvas(W, H)
    head(c)
    c.rect(66, 48, 4, 24, DARK)
    c.arc(62, 72, 6, 270, 360, DARK, 2)
    c.arrow(90, 80, 90, 40, BLUE, 2, 7, 5)
    return c


def cns_unblocked(fonts):
    """A thread knot under the needle plate, crossed out: the thread is caught."""
    c = Canvas(W, H)
    head(c)
    c.polyline([(50, 74), (46, 96), (58, 92), (44, 88), (54, 100)], RED, 2)
    cross(c, 100, 80)
    return c


def tension(fonts):
    """The tension discs with the thread between them and the dial's scale: check the upper
    thread's tension."""
    c = Canvas(W, H)
    c.disc(55, 55, 34, LIGHT)
    c.circle(55, 55, 34, DARK, 2)
    c.arc(55, 55, 28, 20, 160, DARK, 2)
    for angle_x, angle_y in ((30, 44), (40, 32), (55, 28), (70, 32), (80, 44)):
        c.disc(angle_x, angle_y, 2, BLACK)
    c.line(55, 55, 72, 34, RED, 3)
    c.rect(106, 30, 8, 50, STEEL)                    # the discs
    c.rect(118, 30, 8, 50, STEEL)
    c.line(116, 8, 116, 102, RED, 2)
    return c


def prepared_for_sewing(fonts):
    """The machine ready: the head with the thread in and a check mark."""
    c = Canvas(W, H)
    head(c)
    thread_path(c)
    check(c, 112, 60)
    return c


def upper_thread_not_inserted(fonts):
    """Take the upper thread out: its path with an arrow away from the needle and a cross."""
    c = Canvas(W, H)
    head(c)
    thread_path(c)
    c.arrow(70, 44, 104, 44, BLUE, 2, 7, 5)
    cross(c, 112, 70)
    return c


def needle_top(fonts):
    """The needle up to its top position: the needle bar with an arrow up to a mark."""
    c = Canvas(W, H)
    head(c, 60, 78)
    c.rect(36, 16, 48, 2, RED)                       # the top mark
    c.arrow(100, 70, 100, 20, BLUE, 2, 7, 5)
    return c


def preload_sensor(fonts):
    """The thread through the preload sensor's lever, pulled: pull the thread until it
    triggers."""
    c = Canvas(W, H)
    c.rect(50, 30, 40, 50, LIGHT)                    # the sensor's housing
    c.frame(50, 30, 40, 50, DARK)
    c.line(70, 40, 90, 60, STEEL, 4)                 # its lever
    c.polyline([(10, 60), (90, 60), (140, 60)], RED, 2)
    c.arrow(110, 80, 140, 80, BLUE, 2, 7, 5)
    c.disc(70, 40, 3, YELLOW)
    return c


def one(draw):
    return lambda fonts: [draw(fonts)]


PICTURES = [
    ("ANIMATION_24", "png", one(prepared_for_sewing), WHITE_RGB),
    ("ANIMATION_34", "png", one(clearance("needle bar")), WHITE_RGB),
    ("ANIMATION_35", "png", one(clearance("feed dog")), WHITE_RGB),
    ("ANIMATION_36", "png", one(clearance("upper feed")), WHITE_RGB),
    ("ANIMATION_37", "png", one(bobbin_threaded), WHITE_RGB),
    ("ANIMATION_39", "png", one(bobbin_recognized), WHITE_RGB),
    ("ANIMATION_40", "png", one(sewing_tool), WHITE_RGB),
    ("ANIMATION_43", "png", one(threader_clearance), WHITE_RGB),
    ("ANIMATION_50", "png", one(needle_top), WHITE_RGB),
    ("ANIMATION_53", "png", one(lower_thread), WHITE_RGB),
    ("ANIMATION_54", "png", one(hand_wheel), WHITE_RGB),
    ("ANIMATION_58", "png", one(cns_unblocked), WHITE_RGB),
    ("ANIMATION_81", "png", one(tension), WHITE_RGB),
    ("ANIMATION_101", "png", one(upper_thread_inserted), WHITE_RGB),
    ("ANIMATION_103", "png", one(upper_thread_not_inserted), WHITE_RGB),
    ("ANIMATION_200", "png", one(preload_sensor), WHITE_RGB),
]
