#!/usr/bin/env python3
"""Draws the simulator panel's pictures and writes them as a C++ source (build time).

Usage:
    make_panel_pictures.py <source.cpp>     the pictures compiled into the program
    make_panel_pictures.py --png <folder>   each picture as <folder>/<NAME>.png, for a person

A plain machine front in flat colours: the body, the screen's bezel, a labelled key cap under
every key of the panel, the two knobs, the pedal, the bobbin winder, the presser foot and needle
bar, the fabric and help windows, the exit button; and the overlays the panel shows over it
(pressed keys, turned knobs, lit LEDs, the pedal up and down, the foot buttons' icons). Every
picture is RGBA (the fabric RGB) and opaque; the panel keys white, so white is the ground of an
overlay and nowhere else. Key caps are drawn in KEY_CAP, so a test can find them. The source
holds each picture as the tag "png" and the PNG file (the encoder of make_ui_graphics.py), in
name order; the same bytes come out of every build.
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, ".."))

from make_ui_graphics import png_truecolour  # noqa: E402
from ui_graphics.canvas import Canvas  # noqa: E402

# Palette: index 0 is the ground, white, which the panel makes transparent. No other colour is
# white.
(GROUND, BODY, BODY_DARK, BEZEL, SCREEN, KEY_CAP_I, KEY_LABEL, KEY_DOWN, KNOB, KNOB_RIM, ARROW,
 LED_ON, LED_GLOW, PEDAL, PEDAL_DARK, METAL, METAL_DARK, THREAD, CLOTH, CLOTH_LINE, WINDOW,
 EXIT_RED, EXIT_MARK, BOBBIN_BODY, PANEL_LINE, FOOT_ICON, LED_RED_ON, LED_RED_GLOW) = range(28)
PALETTE = [
    (255, 255, 255),  # GROUND
    (214, 210, 198),  # BODY
    (170, 165, 150),  # BODY_DARK
    (72, 74, 80),     # BEZEL
    (20, 20, 24),     # SCREEN
    (60, 60, 66),     # KEY_CAP
    (236, 236, 230),  # KEY_LABEL
    (30, 110, 190),   # KEY_DOWN
    (120, 124, 132),  # KNOB
    (58, 60, 66),     # KNOB_RIM
    (240, 200, 40),   # ARROW
    (60, 210, 80),    # LED_ON
    (170, 245, 180),  # LED_GLOW
    (44, 44, 48),     # PEDAL
    (90, 90, 96),     # PEDAL_DARK
    (186, 190, 198),  # METAL
    (110, 114, 122),  # METAL_DARK
    (200, 40, 60),    # THREAD
    (236, 226, 200),  # CLOTH
    (210, 196, 160),  # CLOTH_LINE
    (246, 246, 240),  # WINDOW
    (200, 40, 40),    # EXIT_RED
    (250, 250, 250),  # EXIT_MARK
    (230, 150, 40),   # BOBBIN_BODY
    (128, 124, 112),  # PANEL_LINE
    (40, 40, 40),     # FOOT_ICON
    (225, 30, 30),    # LED_RED_ON
    (250, 170, 165),  # LED_RED_GLOW
]
KEY_CAP = PALETTE[KEY_CAP_I]

# A 3 x 5 pixel font for the labels, rows top down, "1" for ink.
GLYPHS = {
    "0": ["111", "101", "101", "101", "111"], "1": ["010", "110", "010", "010", "111"],
    "2": ["111", "001", "111", "100", "111"], "3": ["111", "001", "111", "001", "111"],
    "4": ["101", "101", "111", "001", "001"], "5": ["111", "100", "111", "001", "111"],
    "6": ["111", "100", "111", "101", "111"], "7": ["111", "001", "010", "010", "010"],
    "8": ["111", "101", "111", "101", "111"], "9": ["111", "101", "111", "001", "111"],
    "+": ["000", "010", "111", "010", "000"], "-": ["000", "000", "111", "000", "000"],
    "E": ["111", "100", "110", "100", "111"], "X": ["101", "101", "010", "101", "101"],
    "I": ["111", "010", "010", "010", "111"], "T": ["111", "010", "010", "010", "010"],
    "Z": ["111", "001", "010", "100", "111"], "L": ["100", "100", "100", "100", "111"],
    "M": ["101", "111", "111", "101", "101"], " ": ["000", "000", "000", "000", "000"],
}


def label(c, text, cx, cy, colour, scale=1):
    w = (4 * len(text) - 1) * scale
    left, top = round(cx - w / 2), round(cy - 5 * scale / 2)
    for n, ch in enumerate(text):
        for j, row in enumerate(GLYPHS[ch]):
            for i, cell in enumerate(row):
                if cell == "1":
                    c.rect(left + (4 * n + i) * scale, top + j * scale, scale, scale, colour)


def cap(c, x, y, w, h, colour, text=None, text_colour=KEY_LABEL):
    """A key cap with a rim one shade darker and its label."""
    c.rect(x, y, w, h, colour)
    c.frame(x, y, w, h, BEZEL)
    if text:
        label(c, text, x + w / 2, y + h / 2, text_colour)


# The panel's keys as the control table places them: box and label.
KEYS = [
    ((765, 318, 30, 30), "5"), ((803, 318, 30, 30), "2"), ((288, 278, 42, 35), "507"),
    ((335, 279, 41, 33), "508"), ((61, 409, 22, 22), "3"), ((150, 414, 39, 45), "1"),
    ((381, 279, 42, 33), "509"), ((34, 433, 22, 22), "0"), ((29, 409, 22, 22), "7"),
    ((427, 279, 42, 33), "520"), ((473, 279, 42, 33), "521"), ((519, 279, 41, 33), "523"),
    ((63, 433, 22, 22), "9"), ((169, 382, 31, 31), "6"), ((23, 383, 22, 22), "10"),
    ((58, 383, 22, 22), "4"), ((608, 43, 44, 38), "501"), ((609, 82, 44, 38), "502"),
    ((608, 121, 44, 38), "503"), ((608, 160, 44, 38), "504"), ((608, 199, 44, 38), "505"),
    ((608, 237, 44, 38), "510"), ((609, 277, 44, 38), "522"),
]
# The knobs' halves: encoder 1 over 148..229, encoder 2 over 229..310.
KNOBS = [(764, 148, 68, 81), (764, 229, 68, 81)]


def background():
    c = Canvas(931, 575, BODY)
    # The arm and the bed of the machine, the base plate under them.
    c.rect(0, 0, 931, 30, BODY_DARK)
    c.rect(0, 360, 931, 2, PANEL_LINE)
    c.rect(0, 545, 931, 30, BODY_DARK)
    # The screen in its bezel.
    c.rect(272, 29, 344, 258, BEZEL)
    c.rect(284, 41, 320, 234, SCREEN)
    # The keys: caps under every key.
    for (x, y, w, h), text in KEYS:
        cap(c, x, y, w, h, KEY_CAP_I, text)
    # The knobs: a rim and a face, marked + and - on their halves.
    for x, y, w, h in KNOBS:
        c.rect(x, y, w, h, KNOB_RIM)
        c.rect(x + 2, y + 2, w - 4, h - 4, KEY_CAP_I)
        label(c, "-", x + 16, y + h / 2, KEY_LABEL, 2)
        label(c, "+", x + w - 16, y + h / 2, KEY_LABEL, 2)
    # The bobbin winder's spindle plate, the pedal's floor, the foot's opening.
    c.rect(864, 46, 60, 62, BODY_DARK)
    c.rect(147, 495, 108, 53, BODY_DARK)
    c.rect(103, 470, 47, 75, BEZEL)
    # The fabric and help windows, the foot buttons' strip.
    c.rect(254, 381, 122, 164, BEZEL)
    c.rect(256, 383, 118, 160, WINDOW)
    c.rect(381, 382, 462, 190, BEZEL)
    c.rect(383, 384, 458, 186, WINDOW)
    c.rect(2, 546, 230, 28, PANEL_LINE)
    # The exit button's place.
    c.rect(855, 4, 69, 39, BEZEL)
    return c


def key_down(w, h, text):
    """A pressed key: the cap lit, its label kept."""
    c = Canvas(w, h, GROUND)
    cap(c, 0, 0, w, h, KEY_DOWN, text)
    return c


def knob_turned(w, h, up):
    c = Canvas(w, h, GROUND)
    c.disc(w / 2, h / 2, min(w, h) / 2 - 1, KNOB)
    c.circle(w / 2, h / 2, min(w, h) / 2 - 1, KNOB_RIM, 2)
    if up:
        c.arrow(w / 2, h - 5, w / 2, 4, ARROW)
    else:
        c.arrow(w / 2, 4, w / 2, h - 5, ARROW)
    return c


def led(w, h, red=False):
    c = Canvas(w, h, GROUND)
    c.disc(w / 2, h / 2, min(w, h) / 2 - 1, LED_RED_GLOW if red else LED_GLOW)
    c.disc(w / 2, h / 2, min(w, h) / 4, LED_RED_ON if red else LED_ON)
    return c


def exit_button():
    c = Canvas(64, 64, GROUND)
    c.disc(32, 32, 28, EXIT_RED)
    c.arc(32, 34, 16, 120, 420, EXIT_MARK, 4)
    c.rect(30, 10, 4, 22, EXIT_MARK)
    return c


def foot():
    """The presser foot on its bar: the bar from the top, the sole at the bottom."""
    c = Canvas(46, 114, GROUND)
    c.rect(16, 0, 12, 96, METAL)
    c.rect(16, 0, 2, 96, METAL_DARK)
    c.polygon([(2, 114), (44, 114), (44, 102), (30, 96), (14, 96), (2, 104)], METAL_DARK)
    return c


def needle_bar():
    c = Canvas(33, 108, GROUND)
    c.rect(12, 0, 10, 80, METAL)
    c.rect(12, 0, 2, 80, METAL_DARK)
    c.rect(10, 72, 14, 6, METAL_DARK)
    c.rect(16, 78, 2, 30, METAL_DARK)
    c.rect(16, 88, 2, 2, THREAD)
    return c


def bobbin():
    c = Canvas(51, 56, GROUND)
    c.rect(6, 4, 40, 6, METAL_DARK)
    c.rect(6, 46, 40, 6, METAL_DARK)
    c.rect(10, 10, 32, 36, BOBBIN_BODY)
    for y in range(14, 44, 4):
        c.rect(10, y, 32, 1, THREAD)
    c.rect(24, 0, 4, 56, METAL)
    return c


def fabric():
    """Woven cloth: warp and weft lines on the ground colour of the cloth."""
    c = Canvas(131, 210, CLOTH)
    for x in range(0, 131, 6):
        c.rect(x, 0, 1, 210, CLOTH_LINE)
    for y in range(0, 210, 6):
        c.rect(0, y, 131, 1, CLOTH_LINE)
    return c


def presser_foot():
    """The presser foot seen from above, over the fabric: two toes with the needle slot."""
    c = Canvas(87, 93, GROUND)
    c.polygon([(10, 93), (10, 40), (25, 20), (62, 20), (77, 40), (77, 93)], METAL)
    c.rect(39, 20, 9, 60, GROUND)
    c.rect(37, 0, 13, 20, METAL_DARK)
    return c


def pedal(down):
    c = Canvas(100, 41, GROUND)
    if down:
        c.polygon([(4, 40), (96, 40), (96, 28), (4, 24)], PEDAL)
        c.rect(4, 24, 92, 2, PEDAL_DARK)
    else:
        c.polygon([(4, 40), (96, 40), (96, 30), (4, 8)], PEDAL)
        c.line(4, 8, 96, 30, PEDAL_DARK, 2)
    return c


def foot_icon(w, zlt):
    c = Canvas(w, 20, GROUND)
    c.rect(w // 2 - 2, 0, 4, 10, FOOT_ICON)
    c.rect(2, 12, w - 4, 6, FOOT_ICON)
    if zlt:
        c.rect(w - 6, 2, 4, 4, LED_ON)
    return c


# name: (draw, width, height, alpha)
PICTURES = {
    "BACKGROUND": (background, 931, 575, True),
    "K5": (lambda: key_down(24, 21, "5"), 24, 21, True),
    "K2": (lambda: key_down(23, 21, "2"), 23, 21, True),
    "E1P": (lambda: knob_turned(29, 26, True), 29, 26, True),
    "E1M": (lambda: knob_turned(30, 27, False), 30, 27, True),
    "K3": (lambda: key_down(20, 19, "3"), 20, 19, True),
    "K1": (lambda: key_down(36, 41, "1"), 36, 41, True),
    "EXIT": (exit_button, 64, 64, True),
    "E2M": (lambda: knob_turned(30, 24, False), 30, 24, True),
    "E2P": (lambda: knob_turned(30, 27, True), 30, 27, True),
    "K0": (lambda: key_down(19, 19, "0"), 19, 19, True),
    "K7": (lambda: key_down(20, 19, "7"), 20, 19, True),
    "K9": (lambda: key_down(19, 19, "9"), 19, 19, True),
    "FOOT": (foot, 46, 114, True),
    "NEEDLEBAR": (needle_bar, 33, 108, True),
    "BOBBIN": (bobbin, 51, 56, True),
    # The start/stop key's two LEDs: 3 is red, 4 green.
    "L3": (lambda: led(32, 28, red=True), 32, 28, True),
    "L4": (lambda: led(30, 27), 30, 27, True),
    "K6": (lambda: key_down(27, 21, "6"), 27, 21, True),
    "L1": (lambda: led(29, 27), 29, 27, True),
    "K10": (lambda: key_down(21, 21, "10"), 21, 21, True),
    "L2": (lambda: led(29, 27), 29, 27, True),
    "K4": (lambda: key_down(19, 19, "4"), 19, 19, True),
    "FABRIC": (fabric, 131, 210, False),
    "PRESSERFOOT": (presser_foot, 87, 93, True),
    "PEDAL_UP": (lambda: pedal(False), 100, 41, True),
    "PEDAL_DOWN": (lambda: pedal(True), 100, 41, True),
    "F5": (lambda: foot_icon(21, False), 21, 20, True),
    "FZ": (lambda: foot_icon(22, True), 22, 20, True),
}


def encoded():
    out = {}
    for name in sorted(PICTURES):
        draw, width, height, alpha = PICTURES[name]
        c = draw()
        if (c.width, c.height) != (width, height):
            raise SystemExit("%s drawn %dx%d, %dx%d wanted" % (name, c.width, c.height, width, height))
        out[name] = png_truecolour(c, PALETTE, alpha)
    return out


def source(pictures):
    lines = ["// Generated by tools/simulator/make_panel_pictures.py; do not edit.",
             '#include "ui_simulator/UICSimKR7/UICSimKR7PanelPictures.h"', "",
             "#include <cstring>", "", "namespace UICSimKR7", "{", "", "namespace", "{"]
    for name, data in pictures.items():
        tagged = b"png" + data
        lines.append("const uint8_t k%s[] = {" % name)
        for i in range(0, len(tagged), 20):
            lines.append("    " + ", ".join("0x%02x" % b for b in tagged[i:i + 20]) + ",")
        lines.append("};")
    lines.append("const SPanelPicture kPictures[] = {")
    for name in pictures:
        lines.append('    {"%s", k%s, static_cast<int32_t>(sizeof k%s)},' % (name, name, name))
    lines += ["};", "} // namespace", "",
              "const SPanelPicture* findPanelPicture(const char* name)", "{",
              "    for (const SPanelPicture& picture : kPictures)",
              "        if (name != nullptr && std::strcmp(picture.name, name) == 0)",
              "            return &picture;", "    return nullptr;", "}", "",
              "const SPanelPicture* getPanelPictures(int& count)", "{",
              "    count = static_cast<int>(sizeof kPictures / sizeof kPictures[0]);",
              "    return kPictures;", "}", "", "} // namespace UICSimKR7", ""]
    return "\n".join(lines)


def main(argv):
    if len(argv) == 3 and argv[1] == "--png":
        os.makedirs(argv[2], exist_ok=True)
        for name, data in encoded().items():
            with open(os.path.join(argv[2], name + ".png"), "wb") as f:
                f.write(data)
        return 0
    if len(argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    text = source(encoded())
    # Written only when it changed, so that a rerun does not rebuild the program.
    try:
        with open(argv[1]) as f:
            if f.read() == text:
                return 0
    except OSError:
        pass
    os.makedirs(os.path.dirname(os.path.abspath(argv[1])), exist_ok=True)
    with open(argv[1], "w") as f:
        f.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
