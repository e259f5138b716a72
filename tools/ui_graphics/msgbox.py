"""The message-box window's own pictures: the trash can and its lid that the trash-can question
animates, and the language choice's sign. Each is keyed white by the window; the setup window
keys the can and its lid red, so neither holds white or red."""
from .canvas import BLACK, BLUE, DARK, GREEN, GREY, LIGHT, RED, STEEL, WHITE_RGB, YELLOW, Canvas


def trash_can(fonts):
    """The open can without its lid, standing on its base: 30 x 23, the setup window's panel."""
    c = Canvas(30, 23)
    c.polygon([(3, 0), (26, 0), (23, 22), (6, 22)], STEEL)
    c.polyline([(3, 0), (6, 22), (23, 22), (26, 0)], DARK)
    c.rect(2, 0, 26, 2, DARK)                 # the rim
    for x in (10, 15, 20):                    # the ribs
        c.line(x, 4, x, 18, GREY)
    return c


def trash_can_lid(fonts):
    """The lid with its handle: 30 x 13."""
    c = Canvas(30, 13)
    c.rect(11, 2, 8, 3, DARK)                 # the handle
    c.rect(13, 3, 4, 2, LIGHT)
    c.rect(1, 6, 28, 5, STEEL)
    c.frame(1, 6, 28, 5, DARK)
    return c


def languages(fonts):
    """Speech bubbles of three languages beside a globe: 99 x 33."""
    c = Canvas(99, 33)
    c.disc(16, 16, 14, BLUE)                  # the globe
    c.circle(16, 16, 14, BLACK)
    c.line(2, 16, 30, 16, BLACK)
    c.line(16, 2, 16, 30, BLACK)
    c.circle(16, 16, 7, BLACK)
    for k, colour in enumerate((RED, GREEN, YELLOW)):
        x = 36 + 21 * k
        c.rect(x, 6, 18, 14, colour)         # a bubble and its tail
        c.frame(x, 6, 18, 14, BLACK)
        c.polygon([(x + 4, 20), (x + 9, 20), (x + 4, 26)], colour)
        c.line(x + 4, 20, x + 4, 26, BLACK)
        c.line(x + 4, 26, x + 9, 20, BLACK)
        c.rect(x + 3, 10, 12, 1, BLACK)      # its lines of text
        c.rect(x + 3, 14, 8, 1, BLACK)
    return c


PICTURES = [
    ("TRASHCAN_OPENED", "png", lambda fonts: [trash_can(fonts)], WHITE_RGB),
    ("TRASHCAN_CAP", "png", lambda fonts: [trash_can_lid(fonts)], WHITE_RGB),
    ("LANGUAGES", "png", lambda fonts: [languages(fonts)], WHITE_RGB),
]
