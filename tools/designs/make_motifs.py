#!/usr/bin/env python3
"""Writes the sample designs of the internal design folder "Motifs".

    tools/designs/make_motifs.py data/V

Each motif is an EXP stitch stream drawn from simple shapes (outlines sewn as running stitches
of at most 2.5 mm, jumps between shapes, a colour change per shape) and its thread list as INF
bytes; the threads are colours of the shipped chart "Lumen 40" (thread_charts.py). The streams
go to V/EBY_DATA/INTERN_EBY_DESIGNS/EmbroideryUserDesigns/Motifs/, and the folder's catalog V/INTERN_EBY_DESIGNS8.xml lists one entry per motif with the INF bytes as its
colour information (property 79, a byte array in base64). Units are tenths of a millimetre.
"""
import base64
import math
import struct
import sys

# A run leaves no byte-code cache of the shared module in the source tree.
sys.dont_write_bytecode = True
from eby_designs import Stream, entry_xml, write_folder
from thread_charts import LUMEN, thread

MOTIFS_FOLDER_ID = 8


def circle(cx, cy, r, n=48):
    return [(cx + r * math.cos(2 * math.pi * i / n), cy + r * math.sin(2 * math.pi * i / n))
            for i in range(n + 1)]


def heart(cx, cy, size, n=72):
    pts = []
    for i in range(n + 1):
        t = 2 * math.pi * i / n
        x = 16 * math.sin(t) ** 3
        y = -(13 * math.cos(t) - 5 * math.cos(2 * t) - 2 * math.cos(3 * t) - math.cos(4 * t))
        pts.append((cx + x * size / 32, cy + y * size / 32))
    return pts


def star(cx, cy, outer, inner, points=5):
    pts = []
    for i in range(2 * points + 1):
        r = outer if i % 2 == 0 else inner
        a = -math.pi / 2 + math.pi * i / points
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


# name: list of (thread (name, number, brand, red, green, blue), shapes). Each thread is a
# colour of the shipped chart "Lumen 40": its name is the line, its brand the colour's own name.
MOTIFS = {
    'Heart.exp': [
        (thread(LUMEN, 'Poppy'), [heart(300, 300, 500)]),
        (thread(LUMEN, 'Blush'), [heart(300, 300, 300)]),
    ],
    'Star.exp': [
        (thread(LUMEN, 'Sunflower'), [star(300, 300, 260, 110)]),
        (thread(LUMEN, 'Navy'), [circle(300, 300, 290)]),
    ],
    'Flower.exp': [
        (thread(LUMEN, 'Leaf'), [[(300, 330), (300, 650)], [(300, 520), (220, 460), (300, 490)]]),
        (thread(LUMEN, 'Rose'),
         [circle(300 + 110 * math.cos(a), 210 + 110 * math.sin(a), 70)
          for a in (2 * math.pi * k / 6 for k in range(6))]),
        (thread(LUMEN, 'Sunflower'), [circle(300, 210, 45, 24)]),
    ],
}


def draw(blocks, stream):
    """The motif's blocks into the stream, a colour change between them."""
    for i, (_, shapes) in enumerate(blocks):
        if i > 0:
            stream.colour_change()
        for shape in shapes:
            stream.run([(round(x), round(y)) for x, y in shape])
    return stream


def exp_bytes(blocks):
    return bytes(draw(blocks, Stream()).out)


def inf_bytes(blocks):
    records = b''
    for i, ((name, number, brand, red, green, blue), _) in enumerate(blocks):
        body = struct.pack('>HBBBH', i + 1, red, green, blue, int(number))
        body += name.encode('latin-1') + b'\0' + brand.encode('latin-1') + b'\0'
        records += struct.pack('>H', len(body) + 2) + body  # the length counts itself
    header = bytearray(16)
    header[3] = 1
    header[7] = 8
    struct.pack_into('>H', header, 10, 16 + len(records) - 8)
    header[15] = len(blocks)
    return bytes(header) + records


def main(folder):
    write_folder(folder, MOTIFS_FOLDER_ID, 'Motifs',
                 [(name, exp_bytes(blocks),
                   entry_xml(name, 79, 8, base64.b64encode(inf_bytes(blocks)).decode('ascii')))
                  for name, blocks in MOTIFS.items()])


if __name__ == '__main__':
    main(sys.argv[1] if len(sys.argv) > 1 else 'data/V')
