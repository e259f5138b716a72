"""The exceptions window's picture above its list of errors, keyed white by the window."""
from .canvas import BLACK, RED, WHITE_RGB, YELLOW, Canvas


def fatal_error(fonts):
    """A warning sign, a yellow triangle with a black exclamation mark in a red border, beside
    the word "Error" in bold red: 150 x 40."""
    c = Canvas(150, 40)
    c.polygon([(20, 1), (39, 38), (1, 38)], RED)
    c.polygon([(20, 7), (34, 35), (6, 35)], YELLOW)
    c.rect(19, 14, 3, 13, BLACK)
    c.rect(19, 30, 3, 3, BLACK)
    c.label("Error", RED, fonts["bold"], x=50, cy=20)
    return c


PICTURES = [
    ("TAV_FATAL_ERROR", "png", lambda fonts: [fatal_error(fonts)], WHITE_RGB),
]
