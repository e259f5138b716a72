#!/usr/bin/env python3
"""Writes the thread charts of the internal device "EmbroideryThreadCharts" and the test designs
of "EmbroideryTestDesigns".

    tools/designs/make_thread_charts.py data/V

The charts (thread_charts.py) go to V/EBY_DATA/INTERN_EBY_DESIGNS/EmbroideryThreadCharts/ with
the folder's catalog V/INTERN_EBY_DESIGNS5.xml. The test designs are EXP streams of simple
shapes (a grid of lines, squares, stripes) in V/EBY_DATA/INTERN_EBY_DESIGNS/EmbroideryTestDesigns/
with the folder's catalog V/INTERN_EBY_DESIGNS4.xml, whose entries carry the INF thread list as
colour information (property 79). Their threads name a chart line with a colour of that line, a
little off the chart's own colour, so that mapping them to the chart has work to do. Units are
tenths of a millimetre; the same run gives the same bytes.
"""
import base64
import sys

# A run leaves no byte-code cache of the shared modules in the source tree.
sys.dont_write_bytecode = True
from eby_designs import DEVICES_DIR, Stream, entry_xml, plain_entry_xml, write_folder
from make_motifs import draw, inf_bytes
from thread_charts import CHARTS, CORDA, LUMEN, chart_text, thread

CHARTS_FOLDER_ID = 5
TEST_DESIGNS_FOLDER_ID = 4


def off(line, colour_name, shift):
    """The chart thread with its colour moved by shift on each byte (kept within 0 to 255)."""
    name, number, brand, red, green, blue = thread(line, colour_name)
    clamp = lambda v: max(0, min(255, v + shift))
    return (name, number, brand, clamp(red), clamp(green), clamp(blue))


def square(x, y, size):
    return [(x, y), (x + size, y), (x + size, y + size), (x, y + size), (x, y)]


GRID = [[(0, y), (400, y)] for y in range(0, 401, 100)] + \
       [[(x, 0), (x, 400)] for x in range(0, 401, 100)]

TEST_DESIGNS = {
    'Grid.exp': [(off(LUMEN, 'Deep Azure', 6), GRID)],
    'Squares.exp': [
        (off(CORDA, 'Red', 7), [square(0, 200, 150)]),
        (off(CORDA, 'Yellow', -9), [square(200, 200, 150)]),
        (off(CORDA, 'Green', 5), [square(0, 0, 150)]),
        (off(CORDA, 'Azure', -4), [square(200, 0, 150)]),
    ],
    'Stripes.exp': [
        (off(LUMEN, 'Teal', 3), [[(0, 0), (500, 0), (500, 40), (0, 40)]]),
        (off(LUMEN, 'Pale Violet', -5), [[(0, 100), (500, 100), (500, 140), (0, 140)]]),
        (off(LUMEN, 'Charcoal', 8), [[(0, 200), (500, 200), (500, 240), (0, 240)]]),
    ],
}


def main(folder):
    write_folder(folder, CHARTS_FOLDER_ID, 'EmbroideryThreadCharts',
                 [(name, chart_text(name).encode('ascii'), plain_entry_xml(name))
                  for name in CHARTS],
                 parent=DEVICES_DIR)
    write_folder(folder, TEST_DESIGNS_FOLDER_ID, 'EmbroideryTestDesigns',
                 [(name, bytes(draw(blocks, Stream()).out),
                   entry_xml(name, 79, 8, base64.b64encode(inf_bytes(blocks)).decode('ascii')))
                  for name, blocks in TEST_DESIGNS.items()],
                 parent=DEVICES_DIR)


if __name__ == '__main__':
    main(sys.argv[1] if len(sys.argv) > 1 else 'data/V')
