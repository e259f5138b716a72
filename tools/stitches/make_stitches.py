#!/usr/bin/env python3
"""Writes the machine's own stitch patterns as import files of the object store.

    tools/stitches/make_stitches.py data

Each entry of an internal stitch folder is one element tree packer ("ElementTreePacker", version
2) in V/SEW_DATA/INTERN_SEW_STITCHES/<folder>/<entry>, listed in the folder's catalog
V/INTERN_SEW_STITCHES<folder id>.xml with its object id (TAV_PERSISTENT_OBJECT_ID), which is
also the packer's id. The packer holds the combination, one pattern reference per pattern and
the patterns themselves; the import stores every pattern as an object of the class
"PatternReference", so pattern ids are unique over all files. The script also moves the next
object ids of the stitch classes and of "PatternReference" in the class catalog above the ids
used.

The text is exactly what the machine's own XML writer makes of the tree after loading it (CR LF,
its indents, ids and numbers followed by a blank, floats in "%e"), so a load and a write give the
file back byte for byte. Every pattern carries its four change offsets, the scale and offset
properties that processing would otherwise add with a warning, and its thread tension (0.5 in
0 to 1, the pattern level's default), without which the sewing controller sends no tension
while the pattern is sewn; every segment its offset and scales (a segment referenced in X takes
them from the segment it refers to). Values are checked against the type of their key in
parameters/PARI/ParameterKeys.def.

Patterns are given as the needle positions they sew (see "the patterns" below); the script turns
them into actions of X and Y steps. `build/t52stitchplot` draws what the processor makes of them.
"""
import base64
import os
import re
import struct
import sys
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, '..', '..'))
CATALOG = 'EmulatorKR7_V28.45.90_1.xml'
FOLDERS = {'SewAlphabets': 3, 'Buttonhole': 4, 'Decorative': 5, 'Quilt': 6, 'Practical': 7,
           'MyCombination': 9, 'PatternFamilies': 10, 'Utility': 11,
           'ZLT': 12, 'SrcFeedDogBalanceStitches': 13, 'SrcDurationRunStitches': 14,
           'PTButtonhole': 15, 'PTFeedDogBalanceStitches': 16}
# The first combination number of each folder the number entry searches: numbers are unique
# over the four.
COMBINATION_NUMBERS = {'Practical': 1, 'Buttonhole': 51, 'Quilt': 71, 'Decorative': 101}
# Folders whose patterns are sewn alone, never inside a combination.
SINGLE_ONLY = ('Buttonhole', 'PatternFamilies')
# The buttonhole family: its members in "PatternFamilies" by index, and the Buttonhole entry
# that stands for it.
FAMILY = 'Buttonhole'
FAMILY_MODES = (2, 4, 6)
FAMILY_ENTRY = '1.xml'
THUMBNAIL_SIZE = 32
PATTERN_CLASS = 'PatternReference'


def read_keys():
    keys = {}
    with open(os.path.join(ROOT, 'parameters', 'PARI', 'ParameterKeys.def')) as f:
        for line in f:
            m = re.match(r'PARI_KEY\(\s*(\d+),\s*(\w+),\s*(\d+),', line)
            if m:
                keys[m.group(2)] = (int(m.group(1)), int(m.group(3)))
    return keys


KEYS = read_keys()
BOOL, LONG, FLOAT, STRING, BYTES = 1, 2, 3, 4, 8


def f32(x):
    return struct.unpack('<f', struct.pack('<f', x))[0]


class Param:
    """A property: key name, DEFAULT value, minimum and maximum of the key's type."""

    def __init__(self, key, value, lo, hi):
        self.id, self.type = KEYS[key]
        self.key = key
        for v in (value, lo, hi):
            ok = {BOOL: isinstance(v, bool), LONG: isinstance(v, int) and not isinstance(v, bool),
                  FLOAT: isinstance(v, float)}.get(self.type, False)
            if not ok:
                raise SystemExit('%s: %r is not of the key\'s type %d' % (key, v, self.type))
            if self.type == FLOAT and float('%.6g' % v) != v:
                raise SystemExit('%s: %r has more than six significant digits' % (key, v))
        self.value, self.lo, self.hi = value, lo, hi


def flag(key, value=True):
    return Param(key, value, value, True)


def count(key, value, hi=9999):
    return Param(key, value, 0, hi)


def real(key, value, lo, hi):
    return Param(key, float(value), float(lo), float(hi))


def change_offsets():
    return [Param(k, 0, -1000000, 1000000) for k in (
        'SEW_CHANGE_PATTERN_OFFSET_X', 'SEW_CHANGE_PATTERN_OFFSET_Y',
        'SEW_CHANGE_PATTERN_OFFSET_BALANCE_X', 'SEW_CHANGE_PATTERN_OFFSET_BALANCE_Y')]


def pattern_geometry():
    return [real('SEW_PATTERN_SCALE_X', 1, 0, 100), real('SEW_PATTERN_SCALE_Y', 1, 0, 100),
            real('SEW_PATTERN_OFFSET_X', 0, -1, 1)]


def thread_tension():
    """The pattern's upper thread tension: the level's default and range. Nothing adds it when
    processing, and without it the sewing controller sends no tension for the pattern. On the
    pattern, not the combination, so a pattern takes it into every combination it joins."""
    return [real('SEW_THREAD_TENSION', 0.5, 0, 1)]


def reversible():
    """A stitch that may be sewn backwards for good (the sewing screen's permanent-reverse key):
    without this state output the sewing controller counts permanent reverse as not allowed and
    hides the key. Only the plain running stitches carry it: reversed, a buttonhole, a letter or
    a tapered satin would no longer be what it shows."""
    return [flag('SEW_PERMANENT_REVERSE_Y_NOT_ALLOWED', False)]


def free_hand_securing():
    """The securing request of a stitch-regulator stitch sewn free-hand (without the foot
    regulating): the sewing controller answers the window's securing key only for a stitch that
    carries it. Off, as the key starts."""
    return [flag('SEW_INSERT_SECURING_STITCHES', False)]


def segment_geometry(referenced_in_x=False):
    own = [real('SEW_SEGMENT_SCALE_Y', 1, 0, 100)]
    if not referenced_in_x:
        own += [real('SEW_SEGMENT_OFFSET_X', 0, -1, 1), real('SEW_SEGMENT_SCALE_X', 1, 0, 100)]
    return own


class Segment:
    def __init__(self, title, actions, props=(), ref_to=None):
        self.title, self.actions, self.props = title, actions, list(props)
        # ref_to: index of the segment of the same pattern whose X offset, X extent and X scale
        # this one takes.
        self.ref_to = ref_to
        self.props += segment_geometry(ref_to is not None)


class Pattern:
    def __init__(self, title, segments, props=()):
        self.title, self.segments = title, segments
        self.props = list(props) + change_offsets() + pattern_geometry() + thread_tension()
        self.id = None


class Entry:
    def __init__(self, name, title, patterns, props=(), repeat=1, late=False):
        self.name, self.title, self.patterns = name, title, patterns
        self.props = [count('SEW_COMBINATION_REPEAT_COUNT', repeat)] + list(props)
        # late: its pattern ids follow those of every other entry, so adding it moves no
        # other pattern's id.
        self.late = late


# ---- the writer's XML --------------------------------------------------------------------

class Xml:
    def __init__(self):
        self.out = []
        self.depth = 0

    def ind(self):
        return '  ' * self.depth

    def text(self, s):
        self.out.append(s)

    def complex_type(self, name, oid, version, body):
        self.text('%s<%s ID="%d "  VERSION="%d ">\r\n' % (self.ind(), name, oid, version))
        self.depth += 1
        body()
        self.depth -= 1
        self.text('%s</%s>\r\n' % (self.ind(), name))

    def simple(self, name, value):
        self.text('%s<%s>%s</%s>\r\n' % (self.ind(), name, value, name))

    def null(self, name):
        self.text('%s<%s TYPE="NULL"/>' % (self.ind(), name))

    def complex(self, name, type_name, body):
        self.text('%s<%s TYPE="%s">\r\n' % (self.ind(), name, type_name))
        self.depth += 1
        body()
        self.depth -= 1
        self.text('%s</%s>\r\n' % (self.ind(), name))

    def collection(self, name, items, write_item):
        self.text('%s<%s SIZE="%d ">\r\n' % (self.ind(), name, len(items)))
        self.depth += 1
        self.text(self.ind())
        for item in items:
            write_item(item)
        self.depth -= 1
        self.text('\r\n%s</%s>\r\n' % (self.ind(), name))


def integer(v):
    return '%d ' % v


def number(v):
    return '%e ' % f32(v)


def string(v):
    escaped = v.replace('\\', '\\\\').replace('"', '\\"').replace('&', '&amp;').replace('<', '&lt;')
    return '"%s"' % escaped


def variant(x, name, vtype, v):
    def body():
        x.simple('VARIANT_TYPE', integer(vtype if v is not None else 0))
        if v is None:
            return
        if vtype == BOOL:
            x.simple('VARIANT_VALUE', integer(1 if v else 0))
        elif vtype == LONG:
            x.simple('VARIANT_VALUE', integer(v))
        elif vtype == STRING:
            x.simple('VARIANT_VALUE', string(v))
        elif vtype == BYTES:
            x.simple('VARIANT_VALUE', '"%s"' % base64.b64encode(v).decode('ascii'))
        else:
            x.simple('VARIANT_VALUE', number(v))
    x.complex(name, 'VARIANT', body)


def parameter(x, p):
    def body():
        x.simple('PARAM_ID', integer(p.id))
        variant(x, 'MIN_VALUE', p.type, p.lo)
        variant(x, 'VALUE', p.type, p.value)
        variant(x, 'MAX_VALUE', p.type, p.hi)
    x.complex('Element', 'Parameter', body)


def property_set(x, name, props):
    if not props:
        x.null(name)
        return
    ordered = sorted(props, key=lambda p: p.id)
    ids = [p.id for p in ordered]
    if len(set(ids)) != len(ids):
        raise SystemExit('a property is given twice: %r' % [p.key for p in ordered])
    x.complex(name, 'ParameterSet', lambda: x.collection('Content', ordered,
                                                         lambda p: parameter(x, p)))


def pointer(x, pattern_index, segment_index):
    def body():
        x.simple('CombinationNumber', integer(0))
        x.simple('PatternNumber', integer(pattern_index))
        x.simple('SegmentNumber', integer(segment_index))
        x.simple('ActionNumber', integer(-1))
    x.complex('Child', 'ElementPointer', body)


def property_operation(x, name, pattern_index, segment_index, key):
    def body():
        pointer(x, pattern_index, segment_index)
        x.simple('ParameterId', integer(KEYS[key][0]))
    x.complex(name, 'PropertyOperation', body)


def action(x, a):
    def body():
        x.simple('X', number(a[0]))
        x.simple('Y', number(a[1]))
        x.null('Property')
        if len(a) > 2 and f32(a[2]) != 0.0:
            x.simple('FFX', number(a[2]))
    x.complex('Element', 'Action', body)


def segment(x, s, pattern_index):
    def body():
        x.simple('Title', string(s.title))
        if s.ref_to is None:
            x.null('RefOffX')
            x.null('RefExtX')
            x.null('RefExtY')
            x.null('RefProperty')
        else:
            property_operation(x, 'RefOffX', pattern_index, s.ref_to, 'SEW_SEGMENT_OFFSET_X')
            x.complex('RefExtX', 'WidthOfOperation', lambda: pointer(x, pattern_index, s.ref_to))
            x.null('RefExtY')

            def scale_map():
                def entry(_):
                    x.simple('Key', integer(KEYS['SEW_SEGMENT_SCALE_X'][0]))
                    property_operation(x, 'Value', pattern_index, s.ref_to, 'SEW_SEGMENT_SCALE_X')
                x.collection('OperandMap', [0], entry)
            x.complex('RefProperty', 'OperandMap', scale_map)
        property_set(x, 'Property', s.props)
        if len(s.actions) < 3:
            raise SystemExit('segment %s needs at least three actions' % s.title)
        x.collection('Child', s.actions, lambda a: action(x, a))
    x.complex('Element', 'Segment', body)


def packer_text(entry, oid):
    x = Xml()
    x.text('<OBJECT>\r\n')

    def body():
        def combination():
            x.simple('Title', string(entry.title))
            property_set(x, 'Property', entry.props)
        x.complex('Combination', 'Combination', combination)

        def reference(p):
            def ref():
                x.simple('Alias', string('Pattern'))
                x.simple('ObjectId', integer(p.id))
            x.complex('Element', 'PatternReference', ref)
        x.collection('PatternReference', entry.patterns, reference)
        for index, p in enumerate(entry.patterns):
            def pattern(p=p, index=index):
                x.simple('Title', string(p.title))
                property_set(x, 'Property', p.props)
                x.collection('Child', p.segments, lambda s: segment(x, s, index))
            x.complex_type('Pattern', p.id, 2, pattern)
        # The TEMP layer as loading leaves it: the combination's repeat count at 0.
        items = [True] + [False] * sum(1 + len(p.segments) for p in entry.patterns)

        def item(first):
            def repeat(_):
                x.simple('Id', integer(KEYS['SEW_COMBINATION_REPEAT_COUNT'][0]))
                variant(x, 'Value', LONG, 0)
            x.collection('dummy', [0] if first else [], repeat)
        x.collection('UserProperties', items, item)
    x.complex_type('ElementTreePacker', oid, 2, body)
    x.text('</OBJECT>\r\n')
    return ''.join(x.out)


def folder_catalog_text(folder_id, entries):
    """entries: (name, properties), the properties as (key, value)."""
    x = Xml()
    x.text('<OBJECT>\r\n')

    def body():
        def entry(e):
            def fields():
                x.simple('Name', string(e[0]))
                props = sorted(((KEYS[key], value) for key, value in e[1]), key=lambda p: p[0][0])

                def content():
                    def prop(p):
                        (pid, vtype), value = p

                        def body():
                            x.simple('PARAM_ID', integer(pid))
                            variant(x, 'MIN_VALUE', vtype, None)
                            variant(x, 'VALUE', vtype, value)
                            variant(x, 'MAX_VALUE', vtype, None)
                        x.complex('Element', 'Parameter', body)
                    x.collection('Content', props, prop)
                x.complex('Properties', 'ParameterSet', content)
            x.complex('Element', 'CatalogEntry', fields)
        x.collection('FolderEntries', entries, entry)
    x.complex_type('INTERN_SEW_STITCHES', folder_id, 0, body)
    x.text('</OBJECT>\r\n')
    return ''.join(x.out)


# ---- the entries' catalog properties -------------------------------------------------------

def needle_path(entry):
    """The needle positions of the entry's patterns in turn: (x, y) in millimetres, y the feed
    summed up."""
    points, y = [], 0.0
    for p in entry.patterns:
        for s in p.segments:
            x = 0.0
            for dx, dy in s.actions:
                x += dx
                y += dy
                points.append((x, y))
    return points


def has_sideway_motion(entry):
    return any(abs(dx) > 1e-9 for p in entry.patterns for s in p.segments for dx, _ in s.actions)


def thumbnail(entry):
    """The entry's stitches drawn black on white, fitted into a square; a tagged bitmap stream
    ("png" and the PNG file)."""
    n = THUMBNAIL_SIZE
    pixels = [[255] * n for _ in range(n)]
    points = needle_path(entry)
    xs, ys = [p[0] for p in points], [p[1] for p in points]
    span = max(max(xs) - min(xs), max(ys) - min(ys), 1e-6)
    scale = (n - 5) / span
    ox = (n - (max(xs) - min(xs)) * scale) / 2 - min(xs) * scale
    oy = (n - (max(ys) - min(ys)) * scale) / 2 - min(ys) * scale
    pos = [(int(round(ox + x * scale)), int(round(oy + y * scale))) for x, y in points]
    for (x0, y0), (x1, y1) in zip(pos, pos[1:]):
        steps = max(abs(x1 - x0), abs(y1 - y0), 1)
        for i in range(steps + 1):
            x = min(max(x0 + (x1 - x0) * i // steps, 0), n - 1)
            y = min(max(y0 + (y1 - y0) * i // steps, 0), n - 1)
            pixels[y][x] = 0

    def chunk(kind, data):
        return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data))
    raw = b''.join(b'\0' + bytes(v for value in row for v in (value, value, value)) for row in pixels)
    png = (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', n, n, 8, 2, 0, 0, 0)) +
           chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b''))
    return b'png' + png


def catalog_properties(folder, number, entry):
    """What the catalog tells about an entry: its object id, the combination number where the
    number entry searches, the combination and sideways flags, the thumbnail, the utility
    pattern's type and the family."""
    props = [('TAV_PERSISTENT_OBJECT_ID', number),
             ('SEW_PATTERN_IS_ALLOWED_IN_COMBINATION_MODE', folder not in SINGLE_ONLY),
             ('SEW_PATTERN_HAS_SIDEWAY_MOTION', has_sideway_motion(entry)),
             ('TAV_THUMBNAIL', thumbnail(entry))]
    if folder in COMBINATION_NUMBERS:
        props.append(('SEW_COMBINATION_NUMBER', COMBINATION_NUMBERS[folder] + number - 1))
    if folder == 'Utility':
        props += [('SEW_PATTERN_TYPE', p.value) for p in entry.patterns[0].props
                  if p.key == 'SEW_PATTERN_TYPE']
    if folder == 'PatternFamilies':
        props += [('SEW_PATTERN_FAMILY', FAMILY), ('SEW_PATTERN_FAMILY_INDEX', number - 1)]
    if folder == 'Buttonhole' and entry.name == FAMILY_ENTRY:
        props.append(('SEW_PATTERN_FAMILY', FAMILY))
    return props


# ---- the patterns ------------------------------------------------------------------------
#
# A segment is written as the needle positions it sews. Its actions hold steps: the first
# action moves the needle from the centre to the first position without feed, each further one
# steps to the next position and feeds the fabric, and the last one brings the needle back to
# the centre and feeds the fabric on to whatever follows (the segment's next pass or the next
# segment). The processor sews the first and the last action of a segment as skips: the last
# one and the next segment's first one make one stitch, at the next segment's first position.
# So every position given here is a stitch, and every segment ends at X 0 as the processor
# expects. A pattern's X range is centred on the needle's centre, so the processor puts every
# position where it is written.

CUT = 0.37  # the cutting space between the two beads of a buttonhole (the key's default)


def stitched(title, first_x, stitches, exit_y, props=(), ref_to=None):
    """first_x: the first position; stitches: (x, feed to it); exit_y: the feed after the
    last position."""
    actions = [(first_x, 0.0)]
    x = first_x
    for next_x, feed in stitches:
        actions.append((round(next_x - x, 6), feed))
        x = next_x
    actions.append((round(-x, 6), exit_y))
    return Segment(title, actions, props, ref_to)


def zigzag(first, other, feed, stitches):
    """Stitches swinging between two positions, the segment having started at first."""
    return [(other if i % 2 == 0 else first, feed) for i in range(stitches)]


BARTACK_STITCHES = 5
BARTACK_FEED = 0.1


def bartack(title, start, exit_feed):
    """A dense zigzag over both beads from one outer edge (start) to the other."""
    return stitched(title, start, zigzag(start, -start, BARTACK_FEED, BARTACK_STITCHES),
                    exit_feed)


def bead(title, outer, inner, feed, props=(), ref_to=None):
    """Two stitch pairs between the bead's outer and inner edge, fed in the direction of the
    feed's sign."""
    return stitched(title, outer, zigzag(outer, inner, feed, 3), feed, props, ref_to)


# Each length-control mode gets its own buttonhole: bead width, stitch feed and what ends a
# bead. Replays carry the amount they replay: passes (stitch counter) or millimetres.
BUTTONHOLES = {
    2: ('Buttonhole stitch counter', 2.0, 0.2),
    3: ('Buttonhole stitch counter replay', 1.75, 0.25),
    4: ('Buttonhole manual', 2.5, 0.2),
    5: ('Buttonhole length measured', 2.25, 0.15),
    6: ('Buttonhole millimetre counter', 2.0, 0.3),
    7: ('Buttonhole millimetre counter replay', 1.5, 0.2),
}
REPLAYED_PASSES = 14
REPLAYED_LENGTH = 12.0


def buttonhole(mode):
    """A bar tack, the left bead sewn forward (the main segment, whose length the mode
    controls), the bar tack at the far end where the seam turns, and the right bead sewn back
    on the other side of the cut to the first bar tack."""
    title, width, feed = BUTTONHOLES[mode]
    inner = CUT / 2
    change = flag('SEW_SEGMENT_CHANGE', False)
    if mode in (2, 3):
        left = [change, flag('SEW_STITCH_COUNTER_IS_ACTIVE'),
                count('SEW_STITCH_COUNTER_AMOUNT', REPLAYED_PASSES if mode == 3 else 0, 2000)]
        right = list(left) if mode == 3 else [change]
    elif mode == 4:
        left = [change, count('SEW_BREAK_AT_END', 1, 1)]
        right = [change]
    elif mode == 5:
        left = [change, flag('SEW_LMS_IS_ACTIVE'), real('SEW_LMS_CURRENT_LENGTH', 0, 0, 1000)]
        right = [change]
    else:
        amount = REPLAYED_LENGTH if mode == 7 else 0.0
        left = [change, flag('SEW_MM_COUNTER_IS_ACTIVE'),
                real('SEW_MM_COUNTER_AMOUNT', amount, -1000, 1000)]
        # Sewn backwards, the right bead counts its length downwards.
        right = [change, flag('SEW_MM_COUNTER_IS_ACTIVE'),
                 real('SEW_MM_COUNTER_AMOUNT', -amount, -1000, 1000)] if mode == 7 else [change]
    segments = [
        bartack('Bar tack', width, feed),
        bead('Left bead', -width, -inner, feed, left),
        # Where the seam turns: the right bead is sewn backwards, from beside the left bead's
        # last stitch.
        bartack('Bar tack', -width, -(BARTACK_STITCHES * BARTACK_FEED + feed)),
        # In the length-measured buttonhole the right bead takes the left bead's X offset,
        # X extent and X scale.
        bead('Right bead', width, inner, -feed, right, ref_to=1 if mode == 5 else None),
    ]
    return Entry(None, title, [Pattern(title, segments, [
        real('SEW_PATTERN_CUTTING_SPACE_WIDTH', CUT, 0, 10)])],
        [count('SEW_LENGTH_CONTROL_MODE', mode, 7)])


def tapered_satin(title, angle, main_props, props=()):
    """A satin whose width grows from nothing over the intro, stays over the main part and
    shrinks to nothing over the finish; the intro and finish lengths follow from the tapering
    angle, the main part's from the pattern's length."""
    def satin(segment_title, segment_props):
        return stitched(segment_title, -2.5, zigzag(-2.5, 2.5, 0.3, 3), 0.3, segment_props)
    centre = real('SEW_SEGMENT_TAPERING_CENTER_LINE_POSITION', 0, -1, 1)
    segments = [
        satin('Taper in', [real('SEW_SEGMENT_LENGTH', 5, 0, 10000),
                           real('SEW_SEGMENT_TAPERING_ANGLE', angle, -89, 89), centre]),
        # The main part keeps its full width: its tapering angle is 0.
        satin('Satin', [real('SEW_SEGMENT_LENGTH', 30, 0, 10000),
                        real('SEW_SEGMENT_TAPERING_ANGLE', 0, -89, 89), centre] + main_props),
        satin('Taper out', [real('SEW_SEGMENT_LENGTH', 5, 0, 10000),
                            real('SEW_SEGMENT_TAPERING_ANGLE', -angle, -89, 89), centre]),
    ]
    return Entry(None, title, [Pattern(title, segments, [
        flag('SEW_TAPERING_IS_ACTIVE'),
        real('SEW_PATTERN_TAPERING_CENTER_LINE_POSITION', 0, -1, 1),
        real('SEW_PATTERN_TAPERING_ANGLE', angle, 1, 89),
        real('SEW_PATTERN_TAPERING_LENGTH', 40, 0, 10000)])], props)


def letter_a():
    """An A sewn from the left foot to the apex, down to the right foot, back to the bar and
    across it. Forward feed runs from the apex towards the feet: the strokes towards the apex
    are sewn with reverse feed."""
    return Pattern('A', [
        stitched('Left stroke', -2.0, [(-1.6, -1.0), (-1.2, -1.0), (-0.8, -1.0), (-0.4, -1.0),
                                       (0.0, -1.0)], 1.0),
        stitched('Right stroke', 0.4, [(0.8, 1.0), (1.2, 1.0), (1.6, 1.0), (2.0, 1.0)], -1.0),
        stitched('Bar', 1.6, [(1.2, -1.0), (0.4, 0.0), (-0.4, 0.0), (-1.2, 0.0)], 0.0),
    ], [flag('SEW_PATTERN_IS_ALPHABET_TYPE'), count('SEW_PATTERN_ASCII_VALUE', 65, 255),
        real('SEW_BASELINE_POSITION', 0, -10, 10)])


def connecting():
    """Three long straight stitches that carry the seam from one pattern to the next. Its
    segment's millimetre amount and its orientation are what the connecting-stitch editor sets
    to the distance and the direction it bridges."""
    return Pattern('Connecting stitch', [
        stitched('Connect', 0.0, [(0.0, 3.0), (0.0, 3.0)], 3.0,
                 [real('SEW_MM_COUNTER_AMOUNT', 9, -1000, 1000)])],
        [count('SEW_PATTERN_TYPE', 44, 100), real('SEW_PATTERN_ORIENTATION_ANGLE', 0, 0, 360)])


def securing():
    """Short stitches forward, back over them and forward again, on the spot."""
    return Pattern('Securing stitches', [
        stitched('Secure', 0.0, [(0.0, 0.5), (0.0, 0.5), (0.0, -0.5), (0.0, -0.5), (0.0, 0.5),
                                 (0.0, 0.5)], 0.5, [count('SEW_SEGMENT_REPEAT_COUNT', 2)])],
        [count('SEW_PATTERN_TYPE', 31, 100), flag('SEW_INSERT_SECURING_STITCHES')])


# The utility patterns stitch production asks for besides the connecting stitch and the
# securing stitches: pattern type, title and the needle positions of one short segment.
UTILITY_PATTERNS = [
    (37, 'Securing stitch data', [(0.0, 0.4), (0.0, -0.4), (0.0, 0.4)], 0.4),
    (38, 'Securing on position', [(0.0, 0.0), (0.0, 0.0), (0.0, 0.0)], 0.0),
    (39, 'Securing in line', [(0.0, 0.5), (0.0, -0.5), (0.0, 0.5), (0.0, -0.5)], 0.5),
    (43, 'Tie-up regular', [(0.0, 0.3), (0.0, -0.3), (0.0, 0.3)], 0.3),
    (48, 'Tie-up step stitch', [(0.0, 0.2), (0.0, 0.0), (0.0, 0.2)], 0.2),
    (49, 'Tie-up decorative stitch', [(0.0, 0.0), (0.0, 0.0), (0.0, 0.0), (0.0, 0.0)], 0.0),
    (50, 'Tie-up buttonhole', [(0.0, 0.1), (0.0, 0.0), (0.0, 0.1)], 0.1),
]


def utility(number, pattern_type, title, stitches, exit_y):
    return Entry('%d.xml' % number, title, [Pattern(title, [
        stitched('Secure', 0.0, stitches, exit_y)], [count('SEW_PATTERN_TYPE', pattern_type, 100)])],
        late=True)


def folders():
    return {
        'Practical': [
            Entry('1.xml', 'Straight stitch', [Pattern('Straight stitch', [
                stitched('Run', 0.0, [(0.0, 2.5), (0.0, 2.5)], 2.5,
                         [count('SEW_SEGMENT_REPEAT_COUNT', 0)])], reversible())]),
            Entry('2.xml', 'Zigzag', [Pattern('Zigzag', [
                stitched('Zigzag', -2.5, zigzag(-2.5, 2.5, 0.4, 3), 0.4,
                         [count('SEW_SEGMENT_REPEAT_COUNT', 6)])], reversible())]),
        ],
        'Buttonhole': [buttonhole(mode) for mode in sorted(BUTTONHOLES)],
        'Decorative': [
            tapered_satin('Tapered satin', 45, [flag('SEW_SEGMENT_CHANGE', False)]),
            # Manual length: the main part ends when the operator says so (or at its length).
            tapered_satin('Tapered satin, manual length', 30, [flag('SEW_SEGMENT_CHANGE', False)],
                          [count('SEW_LENGTH_CONTROL_MODE', 4, 7)]),
        ],
        'SewAlphabets': [Entry('1.xml', 'A', [letter_a()])],
        'Utility': [
            Entry('1.xml', 'Connecting stitch', [connecting()]),
            Entry('2.xml', 'Securing stitches', [securing()]),
        ] + [utility(n, *u) for n, u in enumerate(UTILITY_PATTERNS, 3)],
        'Quilt': [
            Entry('1.xml', 'Stipple', [Pattern('Stipple', [
                stitched('Run', 0.0, [(0.0, 2.0)], 2.0, [count('SEW_SEGMENT_REPEAT_COUNT', 2)]),
                # One wave across the seam and back, repeated until counted or changed.
                stitched('Wave', 1.0, [(2.0, 0.5), (2.5, 0.5), (2.0, 0.5), (1.0, 0.5), (0.0, 0.5),
                                       (-1.0, 0.5), (-2.0, 0.5), (-2.5, 0.5), (-2.0, 0.5),
                                       (-1.0, 0.5)], 0.5, [
                    count('SEW_SEGMENT_REPEAT_COUNT', 4), flag('SEW_SEGMENT_CHANGE', False)]),
            ], [count('SEW_PATTERN_REPEAT_COUNT', 3)])]),
        ],
        'MyCombination': [
            Entry('1.xml', 'My combination', [letter_a(), connecting(), securing()], repeat=2),
        ],
        # The buttonhole family's members, index 0 to 2.
        'PatternFamilies': [buttonhole(mode) for mode in FAMILY_MODES],
        # The stitch-out tests of the service and production-test screens, one stitch each
        # (after the others: their pattern ids stay).
        'SrcFeedDogBalanceStitches': [balance_run('Feed dog balance')],
        'SrcDurationRunStitches': [Entry('1.xml', 'Duration run', [Pattern('Duration run', [
            stitched('Run', 0.0, [(0.0, 3.0), (0.0, 3.0)], 3.0,
                     [count('SEW_SEGMENT_REPEAT_COUNT', 0)])])])],
        'PTButtonhole': [buttonhole(4)],
        'PTFeedDogBalanceStitches': [balance_run('Production feed dog balance')],
        # The stitch regulator's stitches (category 9): endless runs whose stitch length the
        # foot regulates as the fabric is moved by hand.
        'ZLT': [
            Entry('1.xml', 'Free-motion straight', [Pattern('Free-motion straight', [
                stitched('Run', 0.0, [(0.0, 2.5), (0.0, 2.5)], 2.5,
                         [count('SEW_SEGMENT_REPEAT_COUNT', 0)])], free_hand_securing())],
                  late=True),
            Entry('2.xml', 'Free-motion zigzag', [Pattern('Free-motion zigzag', [
                stitched('Zigzag', -1.5, zigzag(-1.5, 1.5, 1.0, 2), 1.0,
                         [count('SEW_SEGMENT_REPEAT_COUNT', 0)])], free_hand_securing())],
                  late=True),
        ],
    }


def balance_run(title):
    """A zigzag forward and the same back over it: with a balanced feed dog the backward
    stitches fall on the forward ones."""
    return Entry('1.xml', title, [Pattern(title, [
        stitched('Forward', -2.0, zigzag(-2.0, 2.0, 0.5, 10), 0.5),
        stitched('Backward', 2.0, zigzag(2.0, -2.0, -0.5, 10), -0.5)])])


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, 'wb') as f:
        f.write(text.encode('ascii'))


def next_ids(catalog, name, next_id):
    """Sets the counter of a class in the class catalog's text."""
    pattern = re.compile(r'(<Name>"%s"</Name>.*?<nextObjIds SIZE="1 ">\r?\n\s*)\d+' % name, re.S)
    catalog, n = pattern.subn(lambda m: m.group(1) + str(next_id), catalog, count=1)
    if n != 1:
        raise SystemExit('class %s is not in the class catalog' % name)
    return catalog


def main(data):
    table = folders()
    pattern_id = 0
    catalog_path = os.path.join(data, CATALOG)
    with open(catalog_path, 'rb') as f:
        catalog = f.read().decode('ascii')
    for late in (False, True):
        for entries in table.values():
            for entry in entries:
                for p in entry.patterns if entry.late == late else ():
                    pattern_id += 1
                    p.id = pattern_id
    for folder, entries in table.items():
        listed = []
        for number, entry in enumerate(entries, 1):
            entry.name = entry.name or '%d.xml' % number
            # The pattern itself says whether it may join a combination, as the catalog does.
            for p in entry.patterns:
                p.props.insert(0, flag('SEW_PATTERN_IS_ALLOWED_IN_COMBINATION_MODE',
                                       folder not in SINGLE_ONLY))
            write(os.path.join(data, 'V', 'SEW_DATA', 'INTERN_SEW_STITCHES', folder, entry.name),
                  packer_text(entry, number))
            listed.append((entry.name, catalog_properties(folder, number, entry)))
        # An entry that left the table leaves its folder too.
        folder_path = os.path.join(data, 'V', 'SEW_DATA', 'INTERN_SEW_STITCHES', folder)
        for name in os.listdir(folder_path):
            if name.endswith('.xml') and name not in [e[0] for e in listed]:
                os.remove(os.path.join(folder_path, name))
        folder_id = FOLDERS[folder]
        write(os.path.join(data, 'V', 'INTERN_SEW_STITCHES%d.xml' % folder_id),
              folder_catalog_text(folder_id, listed))
        catalog = next_ids(catalog, folder, len(entries) + 1)
    catalog = next_ids(catalog, PATTERN_CLASS, pattern_id + 1)
    with open(catalog_path, 'wb') as f:
        f.write(catalog.encode('ascii'))


if __name__ == '__main__':
    if len(sys.argv) != 2:
        raise SystemExit(__doc__)
    main(sys.argv[1])
