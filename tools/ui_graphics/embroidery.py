"""The hoop selection's pictures: the four hoops drawn to their buttons, between the name at the
top and the size at the bottom (the fifth, "Giant", has only its name), the reference point
check's cross hair and the hoop calibration's sign. Each is keyed white by the dialog."""
from .canvas import BLACK, BROWN, DARK, GREY, PALE, RED, STEEL, WHITE_RGB, Canvas


def rounded(c, x, y, w, h, r, colour):
    """A filled rectangle with rounded corners of radius r."""
    c.rect(x + r, y, w - 2 * r, h, colour)
    c.rect(x, y + r, w, h - 2 * r, colour)
    for cx, cy in ((x + r, y + r), (x + w - r, y + r), (x + r, y + h - r), (x + w - r, y + h - r)):
        c.disc(cx, cy, r, colour)


def hoop(w, h, r):
    """A hoop seen from above: its brown frame, the pale field inside, the screw on the right
    and the field's centre marks."""
    c = Canvas(w, h)
    rounded(c, 1, 1, w - 2, h - 2, r, BROWN)
    rounded(c, 4, 4, w - 8, h - 8, max(r - 3, 1), PALE)
    c.rect(w - 2, h // 2 - 3, 2, 6, STEEL)   # the clamp screw
    c.line(w // 2, h // 2 - 3, w // 2, h // 2 + 3, GREY)
    c.line(w // 2 - 3, h // 2, w // 2 + 3, h // 2, GREY)
    return c


def oval(w, h):
    """The large oval hoop: an ellipse ring around its field."""
    c = Canvas(w, h)
    cx, cy = w / 2, h / 2
    for y in range(h):
        for x in range(w):
            dx, dy = (x + 0.5 - cx) / (w / 2 - 1), (y + 0.5 - cy) / (h / 2 - 1)
            d = dx * dx + dy * dy
            if d <= 1.0:
                c.put(x, y, BROWN if d > 0.82 else PALE)
    c.line(w // 2, h // 2 - 3, w // 2, h // 2 + 3, GREY)
    c.line(w // 2 - 3, h // 2, w // 2 + 3, h // 2, GREY)
    return c


def reference_point(fonts):
    """The reference point check: a cross hair over a red point in a ring, 34 x 34."""
    c = Canvas(34, 34)
    c.circle(17, 17, 14, DARK, 2)
    c.line(17, 1, 17, 33, BLACK)
    c.line(1, 17, 33, 17, BLACK)
    c.disc(17, 17, 4, RED)
    return c


def calibrate_hoop(fonts):
    """The hoop calibration: a small hoop with the arrows of the drive's two axes, 60 x 34."""
    c = Canvas(60, 34)
    c.blit(hoop(34, 26, 5), 2, 4)
    c.arrow(40, 17, 58, 17, BLACK)
    c.arrow(19, 33, 19, 2, BLACK, 1)
    return c


PICTURES = [
    ("SMALLHOOP", "png", lambda fonts: [hoop(30, 16, 3)], WHITE_RGB),
    ("MIDDLEHOOP", "png", lambda fonts: [hoop(38, 48, 5)], WHITE_RGB),
    ("LARGEHOOP", "png", lambda fonts: [oval(46, 72)], WHITE_RGB),
    ("VASTOHOOP", "png", lambda fonts: [hoop(48, 110, 7)], WHITE_RGB),
    ("CHECKREFERENCEPOINT", "png", lambda fonts: [reference_point(fonts)], WHITE_RGB),
    ("EBY_CALIBRATE_HOOP", "png", lambda fonts: [calibrate_hoop(fonts)], WHITE_RGB),
]
