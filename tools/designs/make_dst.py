#!/usr/bin/env python3
"""Writes the sample motifs of "Motifs" as DST stitch files, each with its INF thread file, for
the tests that read DST designs the way they come from a card.

    tools/designs/make_dst.py <folder>

Each motif is drawn as make_motifs.py draws it, in DST records (steps of at most 121 units per
axis, jumps and colour changes flagged) behind the 512-byte header, and ends with the end
record; <name>.inf beside it holds the motif's threads. The same motifs give the same bytes.
"""
import os
import sys

# A run leaves no byte-code cache of the shared modules in the source tree.
sys.dont_write_bytecode = True
from eby_designs import DstStream
from make_motifs import MOTIFS, draw, inf_bytes


def main(folder):
    os.makedirs(folder, exist_ok=True)
    for name, blocks in MOTIFS.items():
        stem = os.path.splitext(name)[0]
        with open(os.path.join(folder, stem + '.dst'), 'wb') as f:
            f.write(draw(blocks, DstStream(stem)).file_bytes())
        with open(os.path.join(folder, stem + '.inf'), 'wb') as f:
            f.write(inf_bytes(blocks))


if __name__ == '__main__':
    main(sys.argv[1])
