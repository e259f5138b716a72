"""The pictures the stitch-regulator screen is the first window to show.

The screen shows most of its pictures with the sewing window (the scales, the tension cards, the
needles and plates, the frame elements), drawn once in sewing.py. Its own are the two faces of its
mode switch, the two faces of its beep key and its foot:

- "ON" and "OFF": one slide switch, its knob to the right on a green track or to the left on a
  grey one, beside the word "ZLT" on a 67 x 32 key (at most 24 x 14, so the word keeps its room);
- "AUDIO_OFF" and "AUDIO_ON": one loudspeaker, crossed out or sending its sound waves, on a
  32 x 32 key (at most 28 x 28);
- "ZLTFOOT": the stitch-regulator foot from the side, its shank, the sensor housing with its
  window and the open ring of its sole; it stands in the 20 x 20 inset of the foot indicator and
  leaves the lowering arrow beside it on the 22 x 28 card its room (14 x 20).

Every picture is keyed white and holds no white pixel.
"""
from .canvas import BLACK, CYAN, DARK, GREEN, LIGHT, PAPER, RED, WHITE_RGB, Canvas


def one(draw):
    return lambda fonts: [draw(fonts)]


def switch(on):
    """The slide switch: a track with round ends, the knob at the end the switch stands at."""
    def draw(fonts):
        c = Canvas(24, 14)
        track = GREEN if on else LIGHT
        c.disc(7, 7, 6, track)
        c.disc(17, 7, 6, track)
        c.rect(7, 1, 10, 12, track)
        knob = 17 if on else 7
        c.disc(knob, 7, 5, PAPER)
        c.circle(knob, 7, 5, DARK)
        return c
    return one(draw)


def loudspeaker(sounding):
    """The loudspeaker: its magnet and cone, then waves, or a red cross over where they would be."""
    def draw(fonts):
        c = Canvas(24, 20)
        c.rect(2, 7, 4, 6, DARK)
        c.polygon([(6, 7), (12, 2), (12, 18), (6, 13)], DARK)
        if sounding:
            for r in (4.5, 8.5):
                c.arc(12, 10, r, 315, 405, BLACK, 2)
        else:
            c.line(15, 6, 21, 13, RED, 2)
            c.line(15, 13, 21, 6, RED, 2)
        return c
    return one(draw)


def stitch_regulator_foot(fonts):
    c = Canvas(14, 20)
    c.rect(6, 0, 3, 7, DARK)
    c.rect(2, 7, 10, 6, DARK)
    c.rect(4, 9, 3, 2, CYAN)
    c.rect(6, 13, 3, 3, DARK)
    # The ring of the sole, seen edge on: an open oval.
    c.rect(1, 16, 12, 1, BLACK)
    c.rect(1, 19, 12, 1, BLACK)
    c.rect(0, 17, 1, 2, BLACK)
    c.rect(13, 17, 1, 2, BLACK)
    return c


PICTURES = [(name, kind, draw, WHITE_RGB) for name, kind, draw in [
    ("ON", "png", switch(True)),
    ("OFF", "png", switch(False)),
    ("AUDIO_OFF", "png", loudspeaker(False)),
    ("AUDIO_ON", "png", loudspeaker(True)),
    ("ZLTFOOT", "png", one(stitch_regulator_foot)),
]]
