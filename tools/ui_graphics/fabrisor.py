"""The fabric advisor dialog's own pictures: its sign, the three headings of the fabric page,
the practical stitch category, the small raised needle, and one "presser_foot_<name>" for every
foot the fabric data recommends (the table of tools/fabrisor/make_fabrisor.py), each the foot's
sole as seen from the front with its name. The buttonhole foot "9XZ" is the setup window's
"PRESSER_FOOT_9XZ": the machine finds a picture's name regardless of case, so the two members are
one picture. Keyed white by the window."""
import importlib.util
import os

from .canvas import BLACK, BLUE, DARK, GREY, LIGHT, ORANGE, PAPER, STEEL, WHITE_RGB, Canvas
from .sewing import foot, needle, one, zigzag
from .setup import buttonhole_foot_9xz


def _fabric_table():
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "fabrisor",
                        "make_fabrisor.py")
    found = importlib.util.spec_from_file_location("make_fabrisor", path)
    module = importlib.util.module_from_spec(found)
    found.loader.exec_module(module)
    return module


def swatch(c, x, y, w, h, colour, threads):
    """A piece of fabric: a cloth with its weave, the more threads the heavier."""
    c.rect(x, y, w, h, colour)
    c.frame(x, y, w, h, DARK)
    step = max(2, 8 // threads)
    for i in range(x + step, x + w - 1, step):
        c.rect(i, y + 1, 1, h - 2, GREY)
    for j in range(y + step, y + h - 1, step):
        c.rect(x + 1, j, w - 2, 1, GREY)


def fabrisor_sign(fonts):
    """A swatch under a needle with its thread: 33 x 33."""
    c = Canvas(33, 33)
    swatch(c, 2, 16, 29, 15, PAPER, 2)
    needle(c, 15, 1, 22, DARK)
    c.line(16, 6, 26, 14, BLUE)
    return c


def heading(word, threads):
    def draw(fonts):
        c = Canvas(88, 33)
        swatch(c, 2, 6, 22, 22, LIGHT, threads)
        c.label(word, BLACK, fonts["bold"], cx=56, cy=16)
        return [c]
    return draw


def practical_category(fonts):
    """A straight seam beside a zigzag: 30 x 30."""
    c = Canvas(30, 30)
    c.frame(1, 1, 28, 28, DARK)
    c.rect(9, 4, 1, 22, BLACK)
    zigzag(c, 15, 4, 8, 22, BLACK)
    return c


def needle_up_small(fonts):
    """The needle raised above the plate, with an arrow up: 20 x 20."""
    c = Canvas(20, 20)
    needle(c, 4, 1, 13, DARK)
    c.rect(0, 17, 20, 2, STEEL)
    c.arrow(14, 14, 14, 2, BLUE, width=2, length=5, half=3)
    return c


def presser_foot(name):
    """The foot in side view with its name on the shank: 60 x 60."""
    def draw(fonts):
        c = Canvas(60, 60)
        foot(c, 6, 4, 48, 50, STEEL)
        c.rect(12, 12, 36, 16, LIGHT)
        c.frame(12, 12, 36, 16, DARK)
        c.label(name, ORANGE if name.startswith("9") else BLACK, fonts["bold"], cx=30, cy=20)
        return [c]
    return draw


PICTURES = [
    ("FABRISOR", "png", lambda fonts: [fabrisor_sign(fonts)], WHITE_RGB),
    ("FB_LIGHT_FABRICS", "png", heading("light", 1), WHITE_RGB),
    ("FB_MEDIUM_FABRICS", "png", heading("medium", 2), WHITE_RGB),
    ("FB_HEAVY_FABRICS", "png", heading("heavy", 4), WHITE_RGB),
    ("STITCHCATEGORY_PRACTICAL", "png", lambda fonts: [practical_category(fonts)], WHITE_RGB),
    ("NEEDLEUP_SMALL", "png", lambda fonts: [needle_up_small(fonts)], WHITE_RGB),
] + [("presser_foot_" + name, "png",
       one(buttonhole_foot_9xz) if name == "9XZ" else presser_foot(name), WHITE_RGB)
     for name in _fabric_table().RECOMMENDED_FEET]
