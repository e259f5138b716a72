"""The welcome window's pictures: the machine on the start-up splash, the maker's word mark that
slides in over it, and the needle beside the needle box. Each is keyed white by the window."""
from .canvas import BLACK, BLUE, DARK, GREY, LIGHT, PALE, PAPER, RED, STEEL, WHITE_RGB, Canvas


def machine(fonts):
    """The sewing machine seen from the front, standing upright: 130 x 187."""
    c = Canvas(130, 187)
    c.rect(10, 168, 110, 16, GREY)            # the base plate
    c.frame(10, 168, 110, 16, DARK)
    c.rect(88, 20, 30, 150, PAPER)            # the pillar
    c.frame(88, 20, 30, 150, DARK)
    c.rect(8, 8, 112, 36, PAPER)              # the arm
    c.frame(8, 8, 112, 36, DARK)
    c.rect(16, 14, 60, 20, PALE)              # the screen on the arm
    c.frame(16, 14, 60, 20, BLUE)
    c.rect(20, 44, 14, 40, STEEL)             # the needle bar and the foot
    c.frame(20, 44, 14, 40, DARK)
    c.rect(26, 84, 2, 30, BLACK)
    c.rect(14, 114, 26, 6, DARK)
    c.rect(10, 150, 78, 18, LIGHT)            # the free arm
    c.frame(10, 150, 78, 18, DARK)
    c.disc(103, 100, 9, RED)                  # the hand wheel's mark
    c.circle(103, 100, 9, DARK)
    return c


def word_mark(fonts):
    """The maker's word mark: a bar of stitches under a row of blocks, 308 x 48."""
    c = Canvas(308, 48)
    for k in range(7):
        c.rect(8 + 42 * k, 4, 34, 28, RED if k % 2 == 0 else DARK)
    for x in range(8, 300, 8):
        c.rect(x, 40, 5, 2, BLACK)
    return c


def needle(fonts):
    """A machine needle, point down: 12 x 36, for the welcome's needle box and the setup
    window's 32 x 36 panel."""
    c = Canvas(12, 36)
    c.rect(2, 0, 8, 11, STEEL)                # the shank
    c.frame(2, 0, 8, 11, DARK)
    c.rect(4, 11, 4, 19, GREY)                # the blade
    c.rect(5, 24, 2, 4, BLACK)                # the eye
    c.polygon([(4, 30), (8, 30), (6, 36)], GREY)
    return c


PICTURES = [
    ("TAV_8", "png", lambda fonts: [machine(fonts)], WHITE_RGB),
    ("TAV_QUALLEX", "png", lambda fonts: [word_mark(fonts)], WHITE_RGB),
    ("NEEDLE", "png", lambda fonts: [needle(fonts)], WHITE_RGB),
]
