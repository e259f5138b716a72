"""The signs of animations (busy, pause, play) that the framework draws over a picture."""
from .canvas import BLACK, BLUE, GREY, RED, YELLOW, Canvas


def hourglass():
    """Two frames: the sand on top, then below."""
    frames = []
    for sand_on_top in (True, False):
        c = Canvas(12, 16)
        c.rect(1, 0, 10, 1, BLACK)
        c.rect(1, 15, 10, 1, BLACK)
        c.polygon([(2, 1), (10, 1), (6, 8)], GREY)
        c.polygon([(2, 15), (10, 15), (6, 8)], GREY)
        if sand_on_top:
            c.polygon([(3, 1), (9, 1), (6, 6)], YELLOW)
        else:
            c.polygon([(3, 15), (9, 15), (6, 10)], YELLOW)
        frames.append(c)
    return frames


def pause():
    c = Canvas(16, 16)
    c.rect(3, 2, 4, 12, BLUE)
    c.rect(9, 2, 4, 12, BLUE)
    return [c]


def play():
    c = Canvas(16, 16)
    c.polygon([(4, 2), (13, 8), (4, 14)], BLUE)
    return [c]


def forbidden_foot_range():
    """The sign of a needle range the presser foot forbids: a foot sole crossed out in red."""
    c = Canvas(12, 12)
    c.frame(3, 1, 6, 10, BLACK)
    c.rect(4, 2, 4, 8, GREY)
    for i in range(12):
        c.put(i, i, RED)
        c.put(i, min(i + 1, 11), RED)
    return [c]


def full_storage():
    """The picture of a storage device without room: a memory card filled to the top, with a
    red bar across it."""
    c = Canvas(24, 24)
    c.polygon([(5, 2), (16, 2), (20, 6), (20, 22), (5, 22)], BLACK)
    c.polygon([(6, 3), (16, 3), (19, 7), (19, 21), (6, 21)], GREY)
    for x in (8, 11, 14):
        c.rect(x, 4, 2, 4, YELLOW)
    c.rect(7, 10, 11, 10, BLUE)
    for i in range(24):
        c.put(i, 23 - i, RED)
        c.put(i, max(22 - i, 0), RED)
    return [c]
