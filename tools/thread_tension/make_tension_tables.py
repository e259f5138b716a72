#!/usr/bin/env python3
"""Writes the thread-tension correction tables the sewing controller loads from storage.

    python3 tools/thread_tension/make_tension_tables.py

Each table is a correction table of the class named like it, object id 1, imported on a fresh
machine from data/V/<name>1.xml: the collection "VALUE_TABLE" of "KeyValuePair" items, the key
"SOLL_WERT" and the value "EINSTELL_WERT", keys strictly ascending. Each class is entered in the
class catalog data/EmulatorKR7_V28.45.90_1.xml by hand (ids 1000 to 1010, archive
"SewingController.oba").

Two-key tables (stitch width w and length l in mm) keep the row of each whole width under the
one key 10 w + l, for w = 0 .. 9 and l = 0, 0.5 .. 9.5 (200 pairs); the sewing controller
blends the rows on either side of a width between whole millimetres.

The values: the thread tension runs from 0 to 1, and a balanced straight stitch wants about
0.5. Wider stitches pull more thread through the fabric's surface and want less upper tension,
longer stitches a little more:

    SWC_TTARegPractical      10 x tension   = 10 x (0.50 - 0.02 w + 0.01 l)
    SWC_TTARegPractFactor    user factor    = 1 + 0.015 w + 0.01 l

The directional emphasis scales the tension when the fabric is fed sideways or backwards,
where the thread lies across the feed and wants up to a tenth more:

    SWC_TTADirectionFactor   by angle a (degrees, every 15 from -360 to 720):
                             1 + 0.1 sin^2(a); periodic, so an angle read as received
                             (400) gives what the reduced angle (40) gives
    SWC_TTA_<k>_AngleSector  sector k in the direction 45 k degrees:
                             1 + 0.1 sin^2(45 k) + 0.02 [k >= 4] + 0.005 w - 0.002 l
"""
import math
import os

HERE = os.path.dirname(os.path.abspath(__file__))
V = os.path.join(HERE, "..", "..", "data", "V")

WIDTHS = range(10)
LENGTHS = [h / 2.0 for h in range(20)]


def two_key(value):
    """The pairs of a two-key table from value(w, l)."""
    return [(10 * w + l, value(w, l)) for w in WIDTHS for l in LENGTHS]


def practical(w, l):
    return 10.0 * (0.50 - 0.02 * w + 0.01 * l)


def practical_factor(w, l):
    return 1.0 + 0.015 * w + 0.01 * l


def direction(angle):
    return 1.0 + 0.1 * math.sin(math.radians(angle)) ** 2


def sector(k):
    base = 1.0 + 0.1 * math.sin(math.radians(45 * k)) ** 2 + (0.02 if k >= 4 else 0.0)
    return lambda w, l: base + 0.005 * w - 0.002 * l


def tables():
    out = {
        "SWC_TTARegPractical": two_key(practical),
        "SWC_TTARegPractFactor": two_key(practical_factor),
        "SWC_TTADirectionFactor": [(a, direction(a)) for a in range(-360, 721, 15)],
    }
    for k in range(8):
        out["SWC_TTA_%d_AngleSector" % k] = two_key(sector(k))
    return out


def number(value):
    text = "%.6f" % value
    text = text.rstrip("0")
    return text + "0" if text.endswith(".") else text


def table_xml(name, pairs):
    keys = [key for key, _ in pairs]
    assert all(a < b for a, b in zip(keys, keys[1:])), name
    rows = "".join(
        '    <Element TYPE="KeyValuePair">\n'
        "      <SOLL_WERT>%s </SOLL_WERT>\n"
        "      <EINSTELL_WERT>%s </EINSTELL_WERT>\n"
        "    </Element>\n" % (number(key), number(value))
        for key, value in pairs)
    return ('<OBJECT>\n<%s ID="1 "  VERSION="0 ">\n  <VALUE_TABLE SIZE="%d ">\n%s'
            "  </VALUE_TABLE>\n</%s>\n</OBJECT>\n" % (name, len(pairs), rows, name))


def main():
    for name, pairs in tables().items():
        with open(os.path.join(V, name + "1.xml"), "w", newline="\n") as out:
            out.write(table_xml(name, pairs))


if __name__ == "__main__":
    main()
