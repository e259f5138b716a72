"""The clock window's own pictures: the clock face of the time box, the 12/24-hour key and the
alarm bell, silent and in its two ringing swings. The window keys each of them white."""
import math

from .canvas import BLACK, BLUE, DARK, GREY, ORANGE, PAPER, RED, WHITE_RGB, YELLOW, Canvas


def clock_face(fonts):
    """An analogue clock at ten past ten, 40 x 40, at the left of the time box."""
    c = Canvas(40, 40)
    c.disc(19.5, 19.5, 18.5, PAPER)
    c.circle(19.5, 19.5, 18.5, DARK, 2)
    for hour in range(12):
        a = math.radians(90 - 30 * hour)
        x, y = 19.5 + 15 * math.cos(a), 19.5 - 15 * math.sin(a)
        c.rect(round(x) - 1, round(y) - 1, 2, 2, BLACK if hour % 3 == 0 else GREY)
    c.line(20, 20, 12, 14, BLACK, 2)          # the hour hand at ten
    c.line(20, 20, 28, 10, BLACK, 2)          # the minute hand at two
    c.disc(19.5, 19.5, 2, RED)
    return c


def twelve_twentyfour(fonts):
    """The 12/24-hour key: a blue "12" over a black "24", 30 x 34."""
    c = Canvas(30, 34)
    c.label("12", BLUE, fonts["bold"], cx=15, cy=8)
    c.rect(3, 16, 24, 1, DARK)
    c.label("24", BLACK, fonts["bold"], cx=15, cy=25)
    return c


def bell(swing, ringing):
    """The alarm bell, 30 x 30, tilted left (-1), upright (0) or right (1); a ringing bell has
    its clapper out and the sound marks beside it."""
    c = Canvas(30, 30)
    dx = 3 * swing
    top, bottom = 5, 22
    c.polygon([(15 + dx - 4, top), (15 + dx + 4, top), (15 + dx + 10, bottom),
               (15 + dx - 10, bottom)], YELLOW if ringing else GREY)
    c.polyline([(15 + dx - 4, top), (15 + dx + 4, top), (15 + dx + 10, bottom),
                (15 + dx - 10, bottom)], DARK, 1, True)
    c.rect(15 + dx - 1, top - 3, 3, 3, DARK)  # the handle
    c.disc(15 + dx * 2, bottom + 3, 2.5, ORANGE if ringing else DARK)
    if ringing:
        side = 1 if swing >= 0 else -1
        for k in range(2):
            x = 15 + side * (14 - 3 * k)
            c.line(x, 8 + 2 * k, x, 16 - 2 * k, RED)
    else:
        c.line(5, 26, 25, 4, RED, 2)          # struck through: the alarm is off
    return c


PICTURES = [
    ("CLOCK", "png", lambda fonts: [clock_face(fonts)], WHITE_RGB),
    ("PM-AM_24", "png", lambda fonts: [twelve_twentyfour(fonts)], WHITE_RGB),
    ("CLOCK_ALARM0", "png", lambda fonts: [bell(0, False)], WHITE_RGB),
    ("CLOCK_ALARM1", "png", lambda fonts: [bell(-1, True)], WHITE_RGB),
    ("CLOCK_ALARM2", "png", lambda fonts: [bell(1, True)], WHITE_RGB),
]
