#!/usr/bin/env python3
"""Writes the machine's hoop descriptions as import files of the object store.

    tools/hoopdata/make_hoops.py data/V

One "HoopData" object per plain hoop id (V/HoopData<id>.xml) and one "VastoHoopData" object per
large hoop (V/VastoHoopData<id>.xml) with its lower, middle and upper part hoops. Units are
tenths of a millimetre, in the hoop's frame with the origin at its upper left corner (y grows
downwards). Each outline is an octagon: the field's rectangle with its corners cut, written as
one chain (each line starts where the one before ended, the last ends where the first starts),
because the embroidery screen draws it as the polygon through the lines' start points and lays
the basting stitches along them. The chain runs the way round that makes the edge rule of the
inside test give every line a normal pointing outwards; the script checks both with the same
arithmetic and refuses to write a description that fails.
"""
import math
import os
import struct
import sys

OUTLINE_COLOUR = 0x303030
GRID_COLOUR = 0xB0B0B0
CROSS_COLOUR = 0xE00000
GRID_STEP = 100  # 10 mm
CORNER = 150     # the cut corners, 15 mm

# id: (width, height) of the embroidery field; the second set (id + 100) sits 5 mm lower.
PLAIN = {1: (1000, 1000), 2: (1260, 1100), 5: (1000, 1000), 10: (1500, 2400), 13: (2400, 1500),
         14: (1800, 1300), 15: (2000, 3600)}
SECOND_SET_OFFSET = 50
VASTO_SIZE = (2000, 5000)
VASTO_PART = (2000, 2000)
VASTO_PART_OFFSETS = {'LowerHoop': 3000, 'MiddleHoop': 1500, 'UpperHoop': 0}


def f32(x):
    return struct.unpack('f', struct.pack('f', x))[0]


def s16(v):
    return (v + 0x8000) % 0x10000 - 0x8000


def edge(size, offset, a, b):
    """The edge of line a-b as the machine computes it: (distance, nx, ny)."""
    def centred(p):
        return s16(p[0] - int(size[0] / 2)), s16(p[1] - int(size[1] / 2) - offset)
    ax, ay = centred(a)
    bx, by = centred(b)
    assert (ax, ay) != (bx, by)
    if ax == bx:
        return abs(ax) * 1000, 1000 if ax >= 0 else -1000, 0
    if ay == by:
        return abs(ay) * 1000, 0, 1000 if ay >= 0 else -1000
    dx, dy = f32(bx - ax), f32(by - ay)
    u, t = f32(1.0 / dx), f32(-1.0 / dy)
    ln = f32(math.sqrt(f32(u * u + t * t)))
    nx, ny = f32(u / ln), f32(t / ln)
    rx, ry = int(nx * 1000), int(ny * 1000)
    if f32(nx * dy) - f32(ny * dx) > 0:
        rx, ry = -rx, -ry
    return int(abs(f32(ax * nx) + f32(ay * ny)) * 1000), rx, ry


def inside(size, offset, edges, p):
    cx, cy = s16(p[0] - int(size[0] / 2)), s16(p[1] - int(size[1] / 2) - offset)
    return bool(edges) and all(d >= nx * cx + ny * cy for d, nx, ny in edges)


def octagon(x0, y0, w, h):
    """The chain from the upper edge's left end down the left side, along the lower edge and up
    the right side (anticlockwise on the screen, y downwards)."""
    c = CORNER
    pts = [(x0 + c, y0), (x0, y0 + c), (x0, y0 + h - c), (x0 + c, y0 + h),
           (x0 + w - c, y0 + h), (x0 + w, y0 + h - c), (x0 + w, y0 + c), (x0 + w - c, y0)]
    return [(pts[i], pts[(i + 1) % len(pts)]) for i in range(len(pts))]


def oriented(size, offset, lines):
    """The lines as they are, once every one has a point just outside its middle outside and
    each starts where the one before ended."""
    centre = (int(size[0] / 2), int(size[1] / 2) + offset)
    for i, (a, b) in enumerate(lines):
        if lines[i - 1][1] != a:
            raise SystemExit('line %r does not start where %r ends' % ((a, b), lines[i - 1]))
        d, nx, ny = edge(size, offset, a, b)
        mid = ((a[0] + b[0]) / 2, (a[1] + b[1]) / 2)
        out = (round(mid[0] + 3 * nx / 1000), round(mid[1] + 3 * ny / 1000))
        probe_in = (round(mid[0] - 3 * nx / 1000), round(mid[1] - 3 * ny / 1000))
        # The normal must point away from the centre.
        if not ((out[0] - centre[0]) ** 2 + (out[1] - centre[1]) ** 2 >
                (probe_in[0] - centre[0]) ** 2 + (probe_in[1] - centre[1]) ** 2 and
                d >= nx * (probe_in[0] - centre[0]) + ny * (probe_in[1] - centre[1])):
            raise SystemExit('the normal of %r does not point outwards' % ((a, b),))
    return lines


def check(size, offset, lines):
    edges = [edge(size, offset, a, b) for a, b in lines]
    centre = (int(size[0] / 2), int(size[1] / 2) + offset)
    if not inside(size, offset, edges, centre):
        raise SystemExit('centre not inside')
    for (a, b), (d, nx, ny) in zip(lines, edges):
        mid = ((a[0] + b[0]) // 2, (a[1] + b[1]) // 2)
        out = (mid[0] + (3 if nx > 300 else -3 if nx < -300 else 0), mid[1] + (3 if ny > 300 else -3 if ny < -300 else 0))
        if inside(size, offset, edges, out):
            raise SystemExit('outside point %r of line %r is inside' % (out, (a, b)))


def point(name, p, ind):
    return ('%s<%s TYPE="CPoint">\r\n%s  <X>%d </X>\r\n%s  <Y>%d </Y>\r\n%s</%s>\r\n'
            % (ind, name, ind, p[0], ind, p[1], ind, name))


def collection(name, colour, lines, ind):
    s = '%s<%s TYPE="CLineCollection">\r\n%s  <Color>%d </Color>\r\n%s  <Lines SIZE="%d ">\r\n' % (
        ind, name, ind, colour, ind, len(lines))
    for a, b in lines:
        s += '%s    <Element TYPE="CLine">\r\n' % ind
        s += point('StartPoint', a, ind + '      ') + point('EndPoint', b, ind + '      ')
        s += '%s    </Element>\r\n' % ind
    return s + '%s  </Lines>\r\n%s</%s>\r\n' % (ind, ind, name)


def hoop_body(size, offset, field, ind):
    x0, y0, w, h = field
    lines = oriented(size, offset, octagon(x0, y0, w, h))
    check(size, offset, lines)
    centre = (x0 + w // 2, y0 + h // 2)
    grid_v = [((x, y0), (x, y0 + h)) for x in range(x0 + GRID_STEP, x0 + w, GRID_STEP)]
    grid_h = [((x0, y), (x0 + w, y)) for y in range(y0 + GRID_STEP, y0 + h, GRID_STEP)]
    cross = [((centre[0] - 100, centre[1]), (centre[0] + 100, centre[1])),
             ((centre[0], centre[1] - 100), (centre[0], centre[1] + 100))]
    return (point('Size', size, ind) + '%s<VerticalOffset>%d </VerticalOffset>\r\n' % (ind, offset) +
            point('StartPoint', centre, ind) + point('BobbinChange', (centre[0], y0 + h), ind) +
            point('HoopCentre', centre, ind) + collection('Outline', OUTLINE_COLOUR, lines, ind) +
            collection('GridVertical', GRID_COLOUR, grid_v, ind) +
            collection('GridHorizontal', GRID_COLOUR, grid_h, ind) +
            collection('CrossHair', CROSS_COLOUR, cross, ind))


def write(folder, name, text):
    with open(os.path.join(folder, name), 'w', newline='') as f:
        f.write('<OBJECT>\r\n' + text + '</OBJECT>\r\n')


def main(folder):
    for base, (w, h) in PLAIN.items():
        for hoop_id, offset in ((base, 0), (base + 100, SECOND_SET_OFFSET)):
            if hoop_id == 101 or hoop_id == 102:
                continue
            body = hoop_body((w, h), offset, (0, offset, w, h), '  ')
            write(folder, 'HoopData%d.xml' % hoop_id,
                  '<HoopData ID="%d "  VERSION="0 ">\r\n%s</HoopData>\r\n' % (hoop_id, body))
    for hoop_id in (6, 106):
        shift = 0 if hoop_id == 6 else SECOND_SET_OFFSET
        w, h = VASTO_SIZE
        # The whole hoop is drawn, but its edges come from the parts.
        body = hoop_body(VASTO_SIZE, shift, (0, shift, w, h), '  ')
        for part in ('MiddleHoop', 'UpperHoop', 'LowerHoop'):
            offset = VASTO_PART_OFFSETS[part] + shift
            pw, ph = VASTO_PART
            body += '  <%s TYPE="HoopData">\r\n%s  </%s>\r\n' % (
                part, hoop_body(VASTO_PART, offset, (0, offset, pw, ph), '    '), part)
        write(folder, 'VastoHoopData%d.xml' % hoop_id,
              '<VastoHoopData ID="%d "  VERSION="0 ">\r\n%s</VastoHoopData>\r\n' % (hoop_id, body))


if __name__ == '__main__':
    main(sys.argv[1] if len(sys.argv) > 1 else 'data/V')
