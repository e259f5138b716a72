"""The pictures of the bobbin-winder speed window and of the maintenance window.

Sizes follow the places the windows give them: the winder's picture fills its 163 x 169 panel on
its own white ground (no key colour); the speed group's gauge sits at the group's left edge, 30
pixels wide beside the speed keys; the lubrication picture lies above the confirm button within
the 320 x 194 panel; the service header is 320 x 58; the dealer line symbols fit the 32-pixel
rows at the left, the dealer symbol its 56 x 40 panel; the blinking signs their 38- and 31-pixel
decks. "AS1-E" is the confirm button's hand at its left, "OK" (the framework's) at its centre.
"""
from .canvas import (BLACK, BLUE, CYAN, DARK, GREY, LIGHT, ORANGE, PALE, PAPER, RED, STEEL,
                     WHITE, WHITE_RGB, YELLOW, Canvas)


def one(draw):
    return lambda fonts: [draw(fonts)]


def winder_at_work(fonts):
    """The bobbin on the winder's spindle, the thread led from the spool over the guide; own
    white ground, 163 x 169."""
    c = Canvas(163, 169, WHITE)
    c.rect(10, 120, 143, 14, LIGHT)              # the machine's top cover
    c.frame(10, 120, 143, 14, DARK)
    c.rect(30, 40, 10, 80, STEEL)                # the spool pin
    c.rect(18, 52, 34, 50, ORANGE)               # the spool
    c.frame(18, 52, 34, 50, DARK)
    for y in range(56, 100, 4):
        c.rect(20, y, 30, 1, RED)
    c.rect(110, 98, 8, 22, STEEL)                # the winder's spindle
    c.rect(96, 70, 36, 5, DARK)                  # the bobbin's flanges
    c.rect(96, 94, 36, 5, DARK)
    c.rect(102, 75, 24, 19, RED)                 # the thread on the bobbin
    c.circle(78, 30, 6, BLUE, 2)                 # the guide
    c.polyline([(35, 52), (78, 24), (84, 30), (104, 84)], RED, 1)
    c.arrow(140, 60, 140, 30, BLUE, 2, 7, 5)     # it turns
    return c


def gauge(fonts):
    """A speedometer: a half dial with its scale and the needle; 30 x 24."""
    c = Canvas(30, 24)
    c.arc(15, 20, 13, 180, 360, DARK, 2)
    for tx, ty in ((3, 20), (6, 11), (15, 7), (24, 11), (27, 20)):
        c.disc(tx, ty, 1, DARK)
    c.line(15, 20, 24, 10, RED, 2)
    c.disc(15, 20, 2, BLACK)
    return c


def oil_can(c, x, y):
    """An oil can at (x, y), 60 x 44, its spout to the right with a drop below it."""
    c.rect(x, y + 14, 34, 30, YELLOW)
    c.frame(x, y + 14, 34, 30, DARK)
    c.rect(x + 10, y + 8, 14, 6, DARK)
    c.line(x + 34, y + 20, x + 56, y + 4, DARK, 3)
    c.disc(x + 58, y + 14, 3, BLUE)


def lubrication(fonts):
    """The machine's head with the oil can at the hook: where to lubricate; 300 x 110, above the
    confirm button."""
    c = Canvas(300, 110)
    c.rect(60, 10, 200, 30, PAPER)               # the arm
    c.frame(60, 10, 200, 30, DARK)
    c.rect(220, 40, 40, 50, PAPER)               # the pillar
    c.frame(220, 40, 40, 50, DARK)
    c.rect(40, 90, 240, 16, LIGHT)               # the bed
    c.frame(40, 90, 240, 16, DARK)
    c.rect(80, 40, 8, 30, STEEL)                 # the needle bar
    c.circle(140, 98, 7, DARK, 2)                # the hook under the plate
    oil_can(c, 150, 40)
    return c


def hand(fonts):
    """A hand pressing: the confirming finger; 24 x 30."""
    c = Canvas(24, 30)
    c.rect(8, 2, 6, 14, ORANGE)                  # the finger
    c.rect(3, 14, 18, 14, ORANGE)                # the hand
    c.frame(3, 14, 18, 14, DARK)
    c.frame(8, 2, 6, 13, DARK)
    return c


def exclamation(fonts):
    """The warning: an exclamation mark in a yellow triangle; 34 x 30."""
    c = Canvas(34, 30)
    c.polygon([(17, 1), (33, 29), (1, 29)], YELLOW)
    c.polyline([(17, 1), (33, 29), (1, 29)], DARK, 1, True)
    c.rect(15, 9, 4, 12, BLACK)
    c.rect(15, 23, 4, 3, BLACK)
    return c


def service(fonts):
    """The service sign: a spanner; 28 x 28."""
    c = Canvas(28, 28)
    c.line(6, 22, 20, 8, STEEL, 5)
    c.disc(21, 7, 6, STEEL)
    c.disc(23, 5, 3, 0)
    c.circle(21, 7, 6, DARK)
    return c


def service_header(fonts):
    """The service header: the machine head beside a spanner and a calendar; 320 x 58."""
    c = Canvas(320, 58)
    c.rect(20, 8, 110, 16, PAPER)
    c.frame(20, 8, 110, 16, DARK)
    c.rect(110, 24, 20, 22, PAPER)
    c.frame(110, 24, 20, 22, DARK)
    c.rect(10, 46, 130, 8, LIGHT)
    c.frame(10, 46, 130, 8, DARK)
    c.line(160, 46, 190, 16, STEEL, 6)
    c.disc(192, 14, 8, STEEL)
    c.rect(230, 8, 40, 42, PALE)                 # the calendar
    c.frame(230, 8, 40, 42, DARK)
    c.rect(230, 8, 40, 10, RED)
    for row in range(3):
        for col in range(4):
            c.rect(234 + 9 * col, 22 + 9 * row, 5, 5, BLUE)
    return c


def dealer(fonts):
    """The dealer: a shop front with its awning; 48 x 34."""
    c = Canvas(48, 34)
    for k in range(6):
        c.rect(2 + 7 * k, 2, 7, 8, RED if k % 2 == 0 else PAPER)
    c.rect(4, 10, 40, 22, PALE)
    c.frame(4, 10, 40, 22, DARK)
    c.rect(10, 16, 12, 16, CYAN)                 # the door
    c.rect(28, 16, 12, 8, CYAN)                  # the window
    return c


def person(second):
    """A person's head and shoulders, with a first-name or a last-name tag; 24 x 24."""
    def draw(fonts):
        c = Canvas(24, 24)
        c.disc(12, 7, 5, ORANGE)
        c.rect(4, 14, 16, 9, BLUE)
        c.rect(4 if not second else 12, 17, 8, 3, YELLOW)
        return c
    return draw


def telephone(fonts):
    """A desk telephone; 24 x 24."""
    c = Canvas(24, 24)
    c.rect(2, 4, 20, 5, DARK)                    # the receiver
    c.rect(5, 9, 14, 12, GREY)
    c.frame(5, 9, 14, 12, DARK)
    for row in range(2):
        for col in range(3):
            c.put(8 + 3 * col, 13 + 3 * row, PAPER)
    return c


def mobile(fonts):
    """A mobile telephone; 14 x 24."""
    c = Canvas(14, 24)
    c.rect(1, 1, 12, 22, DARK)
    c.rect(3, 3, 8, 10, CYAN)
    for row in range(2):
        for col in range(2):
            c.put(4 + 4 * col, 16 + 3 * row, PAPER)
    return c


PICTURES = [
    ("ANIMATION_22", "png", one(winder_at_work), None),
    ("GAUGH", "png", one(gauge), WHITE_RGB),
    ("MAINTENANCE_LUBRICATION", "png", one(lubrication), WHITE_RGB),
    ("AS1-E", "png", one(hand), WHITE_RGB),
    ("EXCLAMATION", "png", one(exclamation), WHITE_RGB),
    ("SERVICE", "png", one(service), WHITE_RGB),
    ("MAINTENANCE_SERVICE", "png", one(service_header), WHITE_RGB),
    ("DEALERDATA", "png", one(dealer), WHITE_RGB),
    ("DEALERFIRSTNAME", "png", one(person(False)), WHITE_RGB),
    ("DEALERLASTNAME", "png", one(person(True)), WHITE_RGB),
    ("DEALERTELEPHONENUMBER", "png", one(telephone), WHITE_RGB),
    ("DEALERMOBILENUMBER", "png", one(mobile), WHITE_RGB),
]
