"""What the design writers of the internal design folders share: EXP stitch streams from absolute
positions and a folder's catalog INTERN_EBY_DESIGNS<id>.xml with one entry per design, each with
one property. Units are tenths of a millimetre.
"""
import math
import os
import struct

DESIGNS_DIR = os.path.join('EBY_DATA', 'INTERN_EBY_DESIGNS', 'EmbroideryUserDesigns')
STITCH = 25  # longest running stitch


def s8(v):
    assert -127 <= v <= 127, v
    return struct.pack('b', v)


class Stream:
    """EXP tokens from absolute positions; the design starts at (0, 0)."""

    def __init__(self):
        self.out = bytearray()
        self.x = self.y = 0

    def _steps(self, x, y):
        dx, dy = x - self.x, y - self.y
        parts = max(1, math.ceil(max(abs(dx), abs(dy)) / 127))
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


def write_folder(folder, folder_id, name, designs):
    """Writes each design (file name, stream bytes, its catalog entry) to the internal design
    folder name under folder, and that folder's catalog."""
    os.makedirs(os.path.join(folder, DESIGNS_DIR, name), exist_ok=True)
    entries = ''
    for file_name, stream, entry in designs:
        with open(os.path.join(folder, DESIGNS_DIR, name, file_name), 'wb') as f:
            f.write(stream)
        entries += entry
    with open(os.path.join(folder, 'INTERN_EBY_DESIGNS%d.xml' % folder_id), 'wb') as f:
        f.write(('<OBJECT>\r\n'
                 '<INTERN_EBY_DESIGNS ID="%d "  VERSION="0 ">\r\n'
                 '  <FolderEntries SIZE="%d ">\r\n%s  </FolderEntries>\r\n'
                 '</INTERN_EBY_DESIGNS>\r\n'
                 '</OBJECT>\r\n' % (folder_id, len(designs), entries)).encode('ascii'))
