"""The thread charts the machine ships: two thread lines of our own, each a spread of colours
over hue and lightness with greys, and the named colours the sample designs are sewn in. A chart
line is "number,line,colour name,code,red,green,blue"; the numbers are written with leading
zeros, as charts commonly are, and the code field (the colour in hex) is not read by the machine.
"""
import colorsys

LUMEN = 'Lumen 40'
CORDA = 'Corda 30'

HUES = ('Red', 'Orange', 'Amber', 'Yellow', 'Lime', 'Green', 'Jade', 'Teal', 'Azure', 'Blue',
        'Violet', 'Magenta')
GREYS = (('White', 255), ('Silver', 200), ('Grey', 140), ('Charcoal', 70), ('Black', 0))

# The colours the sample motifs are sewn in, with their numbers in the line "Lumen 40".
NAMED_LUMEN = (
    ('1024', 'Sunflower', 0xF8, 0xC8, 0x10),
    ('1049', 'Leaf', 0x30, 0x90, 0x30),
    ('1119', 'Rose', 0xE0, 0x50, 0x90),
    ('1121', 'Blush', 0xF0, 0x90, 0xA8),
    ('1147', 'Poppy', 0xD0, 0x10, 0x20),
    ('1966', 'Navy', 0x10, 0x20, 0x70),
)


def _rgb(hue, lightness, saturation):
    return tuple(int(round(255 * c)) for c in colorsys.hls_to_rgb(hue, lightness, saturation))


def _spread(hues, shades, saturation):
    """(colour name, red, green, blue) for every shade of every hue, hue by hue."""
    out = []
    for i, hue in enumerate(hues):
        for prefix, lightness in shades:
            name = (prefix + ' ' + hue).strip()
            out.append((name,) + _rgb(i / len(hues), lightness, saturation))
    return out


def _threads(line, first_number, step, width, colours, named=()):
    """(number text, line, colour name, red, green, blue): the greys, then the spread, numbered
    upwards, then the named colours with their own numbers."""
    threads = []
    number = first_number
    for name, level in GREYS:
        threads.append(('%0*d' % (width, number), line, name, level, level, level))
        number += step
    for name, red, green, blue in colours:
        threads.append(('%0*d' % (width, number), line, name, red, green, blue))
        number += step
    for number_text, name, red, green, blue in named:
        threads.append((number_text, line, name, red, green, blue))
    return threads


CHARTS = {
    # file name: (line ends, threads)
    'Lumen40.txt': ('\r\n', _threads(LUMEN, 10, 10, 4,
                                     _spread(HUES, (('Pale', 0.78), ('', 0.5), ('Deep', 0.3)), 0.8),
                                     NAMED_LUMEN)),
    'Corda30.txt': ('\n', _threads(CORDA, 301, 1, 3,
                                   _spread(HUES[::2] + HUES[1:6:2],
                                           (('Light', 0.7), ('', 0.5), ('Dark', 0.35)), 0.6))),
}


def chart_text(file_name):
    line_end, threads = CHARTS[file_name]
    return ''.join('%s,%s,%s,%02X%02X%02X,%d,%d,%d%s'
                   % (number, line, name, red, green, blue, red, green, blue, line_end)
                   for number, line, name, red, green, blue in threads)


def thread(line, colour_name):
    """The chart thread of the line with that colour name, as a design's thread data keeps it:
    (name = the line, number without leading zeros, brand = the colour name, red, green, blue)."""
    for _, threads in CHARTS.values():
        for number, own_line, name, red, green, blue in threads:
            if own_line == line and name == colour_name:
                return (line, number.lstrip('0'), name, red, green, blue)
    raise KeyError((line, colour_name))
