"""The pictures of the sewing help pages: the sewing screen in half size with its areas, one
picture for each area with that area lit, and a dialog page with its bar. The pages show them
through their "img" elements, which the language archive and then this archive answer. Keyed
white, as every help picture."""
from .canvas import BLACK, BLUE, DARK, GREY, LIGHT, PALE, PAPER, WHITE_RGB, YELLOW, Canvas

# The areas of the sewing screen (320 x 234) in half size: stitch view, pattern selection,
# function bar; their numbers are the ones the help text uses.
AREAS = [
    ("1", 0, 0, 71, 117),
    ("2", 71, 0, 89, 81),
    ("3", 71, 82, 89, 35),
]


def screen(fonts, lit=None):
    """The sewing screen's outline, 160 x 117; the area numbered lit in yellow, the others pale."""
    c = Canvas(160, 117, PAPER)
    for number, x, y, w, h in AREAS:
        c.rect(x, y, w, h, YELLOW if number == lit else PALE)
        c.frame(x, y, w, h, DARK)
        c.label(number, BLACK, fonts["bold"], cx=x + w // 2, cy=y + h // 2)
    c.frame(0, 0, 160, 117, BLACK)
    return c


def dialog_page(fonts):
    """A dialog page in half size: its yellow ground, the bar at its foot with OK and escape."""
    c = Canvas(160, 117, YELLOW)
    c.rect(0, 96, 160, 21, LIGHT)
    c.rect(0, 96, 160, 1, GREY)
    c.rect(111, 98, 20, 17, PALE)
    c.frame(111, 98, 20, 17, DARK)
    c.label("OK", BLACK, fonts["bold"], cx=121, cy=106)
    c.rect(136, 98, 20, 17, PALE)
    c.frame(136, 98, 20, 17, DARK)
    c.line(141, 102, 151, 111, BLUE, 2)
    c.line(151, 102, 141, 111, BLUE, 2)
    c.frame(0, 0, 160, 117, BLACK)
    return c


PICTURES = [
    ("help_sewing_screen", "png", lambda fonts: [screen(fonts)], WHITE_RGB),
    ("help_sewing_stitchview", "png", lambda fonts: [screen(fonts, "1")], WHITE_RGB),
    ("help_sewing_selection", "png", lambda fonts: [screen(fonts, "2")], WHITE_RGB),
    ("help_sewing_functions", "png", lambda fonts: [screen(fonts, "3")], WHITE_RGB),
    ("help_sewing_pages", "png", lambda fonts: [dialog_page(fonts)], WHITE_RGB),
]
