"""What the design writers share: EXP and DST stitch streams from absolute positions, and a
folder's catalog INTERN_EBY_DESIGNS<id>.xml with one entry per design, each with one property.
Units are tenths of a millimetre.
"""
import math
import os
import struct

DEVICES_DIR = os.path.join('EBY_DATA', 'INTERN_EBY_DESIGNS')
DESIGNS_DIR = os.path.join(DEVICES_DIR, 'EmbroideryUserDesigns')
STITCH = 25  # longest running stitch


def s8(v):
    assert -127 <= v <= 127, v
    return struct.pack('b', v)


class Stream:
    """EXP tokens from absolute positions; the design starts at (0, 0)."""

    max_step = 127  # longest step on an axis that one token holds

    def __init__(self):
        self.out = bytearray()
        self.x = self.y = 0

    def _steps(self, x, y):
        dx, dy = x - self.x, y - self.y
        parts = max(1, math.ceil(max(abs(dx), abs(dy)) / self.max_step))
        done = (0, 0)
        for i in range(1, parts + 1):
            step = (dx * i // parts if dx >= 0 else -((-dx) * i // parts),
                    dy * i // parts if dy >= 0 else -((-dy) * i // parts))
            yield step[0] - done[0], step[1] - done[1]
            done = step
        self.x, self.y = x, y

    def jump(self, x, y):
        for dx, dy in self._steps(x, y):
            self.out += b'\x80\x04' + s8(dx) + s8(dy)

    def colour_change(self):
        """The next block begins where this one ended."""
        self.out += b'\x80\x01' + s8(0) + s8(0)

    def stitch(self, x, y):
        for dx, dy in self._steps(x, y):
            self.out += s8(dx) + s8(dy)

    def run(self, points):
        """Running stitches along a closed or open polyline, starting with a jump to it."""
        self.jump(*points[0])
        for (ax, ay), (bx, by) in zip(points, points[1:]):
            n = max(1, math.ceil(math.hypot(bx - ax, by - ay) / STITCH))
            for i in range(1, n + 1):
                self.stitch(round(ax + (bx - ax) * i / n), round(ay + (by - ay) * i / n))


# DST records: each axis's step in balanced ternary over the weights 1, 3, 9, 27 and 81, one
# (byte, plus bit, minus bit) per weight; the third byte's two low bits are always set.
DST_X_BITS = ((0, 0x01, 0x02), (1, 0x01, 0x02), (0, 0x04, 0x08), (1, 0x04, 0x08), (2, 0x04, 0x08))
DST_Y_BITS = ((0, 0x80, 0x40), (1, 0x80, 0x40), (0, 0x20, 0x10), (1, 0x20, 0x10), (2, 0x20, 0x10))
DST_JUMP = 0x80
DST_COLOUR_CHANGE = 0xC0
DST_END = b'\x00\x00\xf3'
DST_HEADER_SIZE = 512


def dst_record(dx, dy, flags=0):
    record = [0, 0, 0x03 | flags]
    for value, bits in ((dx, DST_X_BITS), (dy, DST_Y_BITS)):
        assert -121 <= value <= 121, value
        for index, plus, minus in bits:
            digit = value % 3
            if digit == 2:
                digit = -1
            value = (value - digit) // 3
            if digit:
                record[index] |= plus if digit > 0 else minus
    return bytes(record)


class DstStream(Stream):
    """DST records from absolute positions, behind the 512-byte header with the label, the
    record and colour-change counts, the extents either side of the start (0, 0) and the end
    position."""

    max_step = 121

    def __init__(self, label):
        super().__init__()
        self.label = label
        self.records = self.colour_changes = 0
        self.px = self.py = 0
        self.min_x = self.max_x = self.min_y = self.max_y = 0

    def _record(self, dx, dy, flags):
        self.out += dst_record(dx, dy, flags)
        self.records += 1
        self.px += dx
        self.py += dy
        self.min_x, self.max_x = min(self.min_x, self.px), max(self.max_x, self.px)
        self.min_y, self.max_y = min(self.min_y, self.py), max(self.max_y, self.py)

    def jump(self, x, y):
        for dx, dy in self._steps(x, y):
            self._record(dx, dy, DST_JUMP)

    def colour_change(self):
        self._record(0, 0, DST_COLOUR_CHANGE)
        self.colour_changes += 1

    def stitch(self, x, y):
        for dx, dy in self._steps(x, y):
            self._record(dx, dy, 0)

    def file_bytes(self):
        signed = lambda v: '%s%5d' % ('-' if v < 0 else '+', abs(v))
        fields = ['LA:%-16s' % self.label[:16], 'ST:%7d' % self.records,
                  'CO:%3d' % self.colour_changes, '+X:%5d' % self.max_x, '-X:%5d' % -self.min_x,
                  '+Y:%5d' % self.max_y, '-Y:%5d' % -self.min_y, 'AX:' + signed(self.px),
                  'AY:' + signed(self.py), 'MX:' + signed(0), 'MY:' + signed(0), 'PD:******']
        header = (''.join(f + '\r' for f in fields) + '\x1a').encode('ascii')
        return header.ljust(DST_HEADER_SIZE, b' ') + bytes(self.out) + DST_END


def entry_xml(name, param_id, variant_type, value):
    return (
        '    <Element TYPE="CatalogEntry">\r\n'
        '      <Name>"%s"</Name>\r\n'
        '      <Properties TYPE="ParameterSet">\r\n'
        '        <Content SIZE="1 ">\r\n'
        '          <Element TYPE="Parameter"><PARAM_ID>%d </PARAM_ID>\r\n'
        '            <MIN_VALUE TYPE="VARIANT"><VARIANT_TYPE>0 </VARIANT_TYPE></MIN_VALUE>\r\n'
        '            <VALUE TYPE="VARIANT"><VARIANT_TYPE>%d </VARIANT_TYPE>'
        '<VARIANT_VALUE>"%s"</VARIANT_VALUE></VALUE>\r\n'
        '            <MAX_VALUE TYPE="VARIANT"><VARIANT_TYPE>0 </VARIANT_TYPE></MAX_VALUE>\r\n'
        '          </Element>\r\n'
        '        </Content>\r\n'
        '      </Properties>\r\n'
        '    </Element>\r\n' % (name, param_id, variant_type, value))


def plain_entry_xml(name):
    """A catalog entry without properties."""
    return ('    <Element TYPE="CatalogEntry">\r\n'
            '      <Name>"%s"</Name>\r\n'
            '      <Properties TYPE="ParameterSet">\r\n'
            '        <Content SIZE="0 ">\r\n'
            '        </Content>\r\n'
            '      </Properties>\r\n'
            '    </Element>\r\n' % name)


def write_folder(folder, folder_id, name, designs, parent=DESIGNS_DIR):
    """Writes each design (file name, stream bytes, its catalog entry) to the internal design
    folder name below parent under folder, and that folder's catalog."""
    os.makedirs(os.path.join(folder, parent, name), exist_ok=True)
    entries = ''
    for file_name, stream, entry in designs:
        with open(os.path.join(folder, parent, name, file_name), 'wb') as f:
            f.write(stream)
        entries += entry
    with open(os.path.join(folder, 'INTERN_EBY_DESIGNS%d.xml' % folder_id), 'wb') as f:
        f.write(('<OBJECT>\r\n'
                 '<INTERN_EBY_DESIGNS ID="%d "  VERSION="0 ">\r\n'
                 '  <FolderEntries SIZE="%d ">\r\n%s  </FolderEntries>\r\n'
                 '</INTERN_EBY_DESIGNS>\r\n'
                 '</OBJECT>\r\n' % (folder_id, len(designs), entries)).encode('ascii'))
