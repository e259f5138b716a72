"""The context help's own picture: the help layer's sign, a finger touching a key under a
question mark, in the middle of the layer that waits for the touch. Keyed white by the window."""
from .canvas import BLACK, BLUE, DARK, GREY, LIGHT, PALE, WHITE_RGB, YELLOW, Canvas


def context_help(fonts):
    """A question mark in a blue disc above a key that a finger touches: 120 x 120."""
    c = Canvas(120, 120)
    c.disc(60, 34, 30, BLUE)                  # the sign
    c.circle(60, 34, 30, DARK, 2)
    c.arc(60, 26, 12, -30, 200, PALE, 5)      # the question mark's hook
    c.rect(57, 32, 6, 12, PALE)               # its stem
    c.rect(57, 48, 6, 6, PALE)                # its dot
    c.rect(20, 86, 80, 24, LIGHT)             # the key
    c.frame(20, 86, 80, 24, DARK, 2)
    c.rect(24, 90, 72, 4, GREY)
    c.polygon([(64, 70), (74, 70), (74, 98), (64, 98)], YELLOW)   # the finger
    c.polyline([(64, 98), (64, 70), (74, 70), (74, 98)], BLACK)
    c.rect(66, 72, 6, 4, PALE)                # its nail
    c.line(50, 96, 58, 92, BLACK)             # the touch
    c.line(80, 92, 88, 96, BLACK)
    return c


PICTURES = [
    ("CONTEXTHELP", "png", lambda fonts: [context_help(fonts)], WHITE_RGB),
]
