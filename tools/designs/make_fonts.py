#!/usr/bin/env python3
"""Writes the lettering fonts of the internal design folder "EbyAlphabets".

    tools/designs/make_fonts.py data/V

A font is an EXP stitch stream with one colour block per character, in the order of its
character list; the folder's catalog V/INTERN_EBY_DESIGNS7.xml lists each font with that list
as its supported characters (property 145, a string). Every letter is drawn from stroke
outlines on a grid 4 wide and 6 high (y up): it begins at its entry point, jumps to each stroke
and sews it as running stitches, then jumps to its exit point, where the next letter begins.
"Block" is a horizontal font (entry at the lower left, exit one cell right of the letter);
"Column" is a vertical one (entry at the upper left, exit one cell below the letter), so its
letters stand one under the other. Units are tenths of a millimetre.
"""
import sys

# A run leaves no byte-code cache of the shared module in the source tree.
sys.dont_write_bytecode = True
from eby_designs import Stream, entry_xml, write_folder

EBY_ALPHABETS_FOLDER_ID = 7

O = [(1, 0), (0, 1), (0, 5), (1, 6), (3, 6), (4, 5), (4, 1), (3, 0), (1, 0)]
P = [(0, 0), (0, 6), (3, 6), (4, 5), (4, 4), (3, 3), (0, 3)]
GLYPHS = {
    'A': [[(0, 0), (2, 6), (4, 0)], [(1, 3), (3, 3)]],
    'B': [[(0, 0), (0, 6), (3, 6), (4, 5), (3, 3), (0, 3)], [(3, 3), (4, 2), (4, 1), (3, 0), (0, 0)]],
    'C': [[(4, 5), (3, 6), (1, 6), (0, 5), (0, 1), (1, 0), (3, 0), (4, 1)]],
    'D': [[(0, 0), (0, 6), (3, 6), (4, 5), (4, 1), (3, 0), (0, 0)]],
    'E': [[(4, 6), (0, 6), (0, 0), (4, 0)], [(0, 3), (3, 3)]],
    'F': [[(4, 6), (0, 6), (0, 0)], [(0, 3), (3, 3)]],
    'G': [[(4, 5), (3, 6), (1, 6), (0, 5), (0, 1), (1, 0), (3, 0), (4, 1), (4, 3), (2, 3)]],
    'H': [[(0, 0), (0, 6)], [(4, 0), (4, 6)], [(0, 3), (4, 3)]],
    'I': [[(1, 6), (3, 6)], [(2, 6), (2, 0)], [(1, 0), (3, 0)]],
    'J': [[(4, 6), (4, 1), (3, 0), (1, 0), (0, 1)]],
    'K': [[(0, 0), (0, 6)], [(4, 6), (0, 2)], [(1, 3), (4, 0)]],
    'L': [[(0, 6), (0, 0), (4, 0)]],
    'M': [[(0, 0), (0, 6), (2, 3), (4, 6), (4, 0)]],
    'N': [[(0, 0), (0, 6), (4, 0), (4, 6)]],
    'O': [O],
    'P': [P],
    'Q': [O, [(2, 2), (4, 0)]],
    'R': [P, [(2, 3), (4, 0)]],
    'S': [[(4, 5), (3, 6), (1, 6), (0, 5), (0, 4), (1, 3), (3, 3), (4, 2), (4, 1), (3, 0), (1, 0),
           (0, 1)]],
    'T': [[(0, 6), (4, 6)], [(2, 6), (2, 0)]],
    'U': [[(0, 6), (0, 1), (1, 0), (3, 0), (4, 1), (4, 6)]],
    'V': [[(0, 6), (2, 0), (4, 6)]],
    'W': [[(0, 6), (1, 0), (2, 3), (3, 0), (4, 6)]],
    'X': [[(0, 0), (4, 6)], [(0, 6), (4, 0)]],
    'Y': [[(0, 6), (2, 3), (4, 6)], [(2, 3), (2, 0)]],
    'Z': [[(0, 6), (4, 6), (0, 0), (4, 0)]],
}
CHARACTERS = ''.join(sorted(GLYPHS))

# name: (cell unit, vertical)
FONTS = {'Block.exp': (40, False), 'Column.exp': (30, True)}


def font_bytes(unit, vertical):
    s = Stream()
    # Each letter begins where the one before it ended: the colour change does not move, and
    # only the steps inside a letter matter to the layout.
    for index, c in enumerate(CHARACTERS):
        if index > 0:
            s.colour_change()
        ox, oy = (s.x, s.y - 6 * unit) if vertical else (s.x, s.y)
        for stroke in GLYPHS[c]:
            s.run([(ox + x * unit, oy + y * unit) for x, y in stroke])
        s.jump(*((ox, oy - unit) if vertical else (ox + 5 * unit, oy)))
    return bytes(s.out)


def main(folder):
    write_folder(folder, EBY_ALPHABETS_FOLDER_ID, 'EbyAlphabets',
                 [(name, font_bytes(unit, vertical), entry_xml(name, 145, 4, CHARACTERS))
                  for name, (unit, vertical) in FONTS.items()])


if __name__ == '__main__':
    main(sys.argv[1] if len(sys.argv) > 1 else 'data/V')
