"""The pictures of the feed-dog cleaning help page: the needle area seen from the front in the
three steps, the needle up over the needle plate, the plate off with the brush at the feed dog,
and the plate back on. The page shows them through its "img" elements, which the language
archive and then this archive answer. Keyed white, as every help picture."""
from .canvas import BLACK, BLUE, BROWN, DARK, GREY, LIGHT, PAPER, RED, STEEL, WHITE_RGB, YELLOW, Canvas

WIDTH, HEIGHT = 200, 90
# The top of the needle plate, and the feed dog's teeth below it.
PLATE_Y = 58


def needle(c, up):
    """The needle bar and the needle, at its top stop or in the plate."""
    tip = 36 if up else PLATE_Y + 6
    c.rect(96, 0, 8, tip - 24, STEEL)
    c.frame(96, 0, 8, tip - 24, DARK)
    c.rect(99, tip - 24, 2, 24, DARK)
    c.put(99, tip, DARK)


def feed_dog(c):
    """The feed dog's three rows of teeth under the plate's slots."""
    for x in (74, 96, 118):
        for t in range(4):
            c.polygon([(x + 2 * t, PLATE_Y + 8), (x + 2 * t + 2, PLATE_Y + 4),
                       (x + 2 * t + 2, PLATE_Y + 8)], DARK)
        c.rect(x, PLATE_Y + 8, 9, 4, GREY)


def plate(c):
    """The needle plate with its slots and its two screws."""
    c.rect(30, PLATE_Y, 140, 6, LIGHT)
    c.frame(30, PLATE_Y, 140, 6, DARK)
    for x in (74, 96, 118):
        c.rect(x, PLATE_Y + 1, 9, 4, BLACK)
    for x in (40, 160):
        c.disc(x, PLATE_Y + 3, 2, STEEL)


def base(c):
    """The machine's bed under the plate."""
    c.rect(10, PLATE_Y + 12, 180, 10, PAPER)
    c.frame(10, PLATE_Y + 12, 180, 10, DARK)


def step_number(c, fonts, number):
    c.disc(14, 12, 10, YELLOW)
    c.circle(14, 12, 10, DARK)
    c.label(number, BLACK, fonts["bold"], cx=14, cy=12)


def needle_up(fonts):
    """Step 1: the needle at its top stop over the plate, the arrow pointing up."""
    c = Canvas(WIDTH, HEIGHT)
    base(c)
    feed_dog(c)
    plate(c)
    needle(c, True)
    c.arrow(120, 40, 120, 14, BLUE)
    step_number(c, fonts, "1")
    return c


def plate_off(fonts):
    """Step 2: the plate lifted off, the brush sweeping the feed dog's teeth."""
    c = Canvas(WIDTH, HEIGHT)
    base(c)
    feed_dog(c)
    c.rect(120, 20, 60, 5, LIGHT)
    c.frame(120, 20, 60, 5, DARK)
    c.arrow(150, 40, 150, 28, BLUE)
    needle(c, True)
    # The brush: its handle and its bristles over the teeth.
    c.line(40, 30, 70, 52, BROWN, 3)
    c.rect(66, 52, 14, 5, RED)
    for x in range(67, 80, 2):
        c.line(x, 57, x, PLATE_Y + 4, DARK)
    step_number(c, fonts, "2")
    return c


def plate_on(fonts):
    """Step 3: the plate back on, the needle turned round once to its top stop."""
    c = Canvas(WIDTH, HEIGHT)
    base(c)
    feed_dog(c)
    plate(c)
    needle(c, True)
    c.arc(130, 30, 12, 200, 520, BLUE, 2)
    c.head(142, 30, 90, 6, 4, BLUE)
    step_number(c, fonts, "3")
    return c


PICTURES = [
    ("help_cleaning_needle_up", "png", lambda fonts: [needle_up(fonts)], WHITE_RGB),
    ("help_cleaning_plate_off", "png", lambda fonts: [plate_off(fonts)], WHITE_RGB),
    ("help_cleaning_plate_on", "png", lambda fonts: [plate_on(fonts)], WHITE_RGB),
]
