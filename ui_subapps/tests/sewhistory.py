# The sewing history file read and written again from its layout, for the tests: little-endian,
# untagged values; "Version" int32, "NrOfHistoryItems" int32, then per item two collections
# ("EntryValues", "HistoryValues"), each an int32 element count followed by elements of
# "Id" int16, "VARIANT_TYPE" uint16 and, unless the type is 0, "VARIANT_VALUE" in the type's
# encoding: 1 bool (16 bits), 2 long (int32), 3 float (single), 4 string (uint16 length and
# bytes), 5 long list, 6 double list, 7 string list (int32 count and elements), 8 byte array
# (uint16 size and bytes).
#
#   sewhistory.py read FILE    prints "version V", "items N", then per item one line
#                              "entry <values>" and one "history <values>"
#   sewhistory.py write FILE   the same text on standard input, written as a file
#
# A value is "id=type:text": bool 0/1, long decimal, float "%.3f", string as it is (no blanks),
# byte array in hex; type 0 is "id=0:".
import struct
import sys


class Reader:
    def __init__(self, data):
        self.data = data
        self.at = 0

    def take(self, fmt):
        size = struct.calcsize(fmt)
        if self.at + size > len(self.data):
            raise EOFError
        value = struct.unpack_from(fmt, self.data, self.at)
        self.at += size
        return value[0]

    def raw(self, n):
        if self.at + n > len(self.data):
            raise EOFError
        value = self.data[self.at:self.at + n]
        self.at += n
        return value


def read_value(r, vtype):
    if vtype == 0:
        return ''
    if vtype == 1:
        return '1' if r.take('<H') else '0'
    if vtype == 2:
        return str(r.take('<i'))
    if vtype == 3:
        return '%.3f' % r.take('<f')
    if vtype == 4:
        return r.raw(r.take('<H')).decode('latin-1')
    if vtype == 5:
        return ','.join(str(r.take('<i')) for _ in range(r.take('<i')))
    if vtype == 6:
        return ','.join('%.3f' % r.take('<d') for _ in range(r.take('<i')))
    if vtype == 7:
        return ','.join(r.raw(r.take('<H')).decode('latin-1') for _ in range(r.take('<i')))
    if vtype == 8:
        return r.raw(r.take('<H')).hex()
    raise ValueError('variant type %d' % vtype)


def read_values(r):
    values = []
    for _ in range(r.take('<i')):
        pid = r.take('<h')
        vtype = r.take('<H')
        values.append('%d=%d:%s' % (pid, vtype, read_value(r, vtype)))
    return ' '.join(values)


def write_value(out, vtype, text):
    if vtype == 0:
        return
    if vtype == 1:
        out += struct.pack('<H', 1 if text == '1' else 0)
    elif vtype == 2:
        out += struct.pack('<i', int(text))
    elif vtype == 3:
        out += struct.pack('<f', float(text))
    elif vtype == 4:
        raw = text.encode('latin-1')
        out += struct.pack('<H', len(raw)) + raw
    elif vtype == 8:
        raw = bytes.fromhex(text)
        out += struct.pack('<H', len(raw)) + raw
    else:
        raise ValueError('variant type %d' % vtype)


def write_values(out, line):
    fields = line.split()[1:]
    out += struct.pack('<i', len(fields))
    for field in fields:
        pid, rest = field.split('=', 1)
        vtype, text = rest.split(':', 1)
        out += struct.pack('<hH', int(pid), int(vtype))
        write_value(out, int(vtype), text)


def main():
    command, path = sys.argv[1], sys.argv[2]
    if command == 'read':
        with open(path, 'rb') as f:
            r = Reader(f.read())
        print('version %d' % r.take('<i'))
        count = r.take('<i')
        print('items %d' % count)
        for _ in range(count):
            print('entry ' + read_values(r))
            print('history ' + read_values(r))
        if r.at != len(r.data):
            raise ValueError('%d bytes after the last item' % (len(r.data) - r.at))
    else:
        lines = [line for line in sys.stdin.read().splitlines() if line.strip()]
        out = bytearray()
        out += struct.pack('<i', int(lines[0].split()[1]))
        out += struct.pack('<i', int(lines[1].split()[1]))
        for line in lines[2:]:
            write_values(out, line)
        with open(path, 'wb') as f:
            f.write(out)


if __name__ == '__main__':
    main()
