#!/usr/bin/env python3
"""Writes the machine's key code map: data/V/VFM_CKeyCodeMap1.xml from the table below.

    python3 tools/keymap/make_key_code_map.py [<output file>]

The file is the stored object "VFM::CKeyCodeMap" (object id 1) in the XML object format: its
"Entries" are "KeyCodeMapEntry" elements, one per virtual function, each with its priority, the
edge it starts on (1 the press, 0 the release), the key codes that start it (all of them down)
and the functions it shuts out on a shared key. Every row of the machine has priority 0, so a
key that carries several functions starts each of them; the functions one key carries are never
bound at the same time (a sub-application binds its own).

Key codes are the simulator panel's: the machine's head keys 0 to 10, the column of seven keys
beside the screen (501 to 505, 510, 522) and the row of six below it (507 to 509, 520, 521, 523).
The column selects the stitch categories in the order the category tabs stand on the sewing
screen; the row carries the screen functions. data/README.md lists the same table.
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "..", "data", "V", "VFM_CKeyCodeMap1.xml")

PRESS, RELEASE = 1, 0

# (function, keys, edge, what); in function order.
ENTRIES = [
    (1, [3], PRESS, "segment change"),
    (2, [9], PRESS, "back stepping on"),
    (3, [9], RELEASE, "back stepping off"),
    (6, [5], PRESS, "needle to the left, repeated while held"),
    (7, [2], PRESS, "needle to the right, repeated while held"),
    (8, [5], RELEASE, "end of the needle's steps to the left"),
    (9, [2], RELEASE, "end of the needle's steps to the right"),
    (12, [10], PRESS, "temporary break at the end of the pattern"),
    (14, [1], PRESS, "favourite function"),
    (16, [0], PRESS, "back to the start of the pattern"),
    (17, [521], PRESS, "previous mode, or the stitch settings cleared"),
    (18, [508], PRESS, "Setup"),
    (19, [509], PRESS, "the sewing help (tutorial); in Embroidery the selection"),
    (20, [510], PRESS, "category Personal"),
    (21, [507], PRESS, "Sewing (from Embroidery)"),
    (22, [507], PRESS, "Embroidery (from Sewing)"),
    (23, [501], PRESS, "category Practical (stitch regulator: its stitches)"),
    (24, [502], PRESS, "category Decorative (stitch regulator: its stitches)"),
    (25, [503], PRESS, "category alphabets (stitch regulator: its stitches)"),
    (26, [504], PRESS, "category Buttonhole (stitch regulator: its stitches)"),
    (27, [505], PRESS, "category Quilt (stitch regulator: its stitches)"),
    (28, [3, 9], PRESS, "calibration at start-up"),
    (29, [4, 10], PRESS, "service at start-up"),
    (30, [7], PRESS, "kickback on, needle stop toggle"),
    (31, [7], RELEASE, "kickback off"),
    (32, [6], PRESS, "start/stop pressed; in Embroidery the stitch-out"),
    (33, [6], RELEASE, "start/stop released"),
    # The advisor's dialog runs modally from the moment it opens: on the release, so that the
    # key's own release is not held back behind it.
    (38, [520], RELEASE, "fabric advisor"),
    (39, [523], PRESS, "context help (the machine-state page while the debug word is set)"),
    (40, [522], PRESS, "the sewing history"),
    (42, [4], PRESS, "function chain"),
]


def entry(function, keys, edge):
    codes = "".join(f"{k} " for k in keys)
    return (
        '    <Element TYPE="KeyCodeMapEntry">\r\n'
        "      <Priority>0 </Priority>\r\n"
        f"      <ActivationOnPressed>{edge} </ActivationOnPressed>\r\n"
        f'      <KeyCode SIZE="{len(keys)} ">{codes}</KeyCode>\r\n'
        f"      <VirtualFunctionCode>{function} </VirtualFunctionCode>\r\n"
        '      <XOR_Functions SIZE="0 "></XOR_Functions>\r\n'
        "    </Element>\r\n"
    )


def document():
    functions = [f for f, _, _, _ in ENTRIES]
    assert functions == sorted(set(functions)), "one row per function, in order"
    text = "<OBJECT>\r\n" '<VFM::CKeyCodeMap ID="1 "  VERSION="0 ">\r\n'
    text += f'  <Entries SIZE="{len(ENTRIES)} ">\r\n'
    text += "".join(entry(f, k, e) for f, k, e, _ in ENTRIES)
    text += "  </Entries>\r\n</VFM::CKeyCodeMap>\r\n</OBJECT>\r\n"
    return text


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else OUT
    with open(out, "w", newline="") as f:
        f.write(document())


if __name__ == "__main__":
    main()
