#!/usr/bin/env python3
"""Writes the presser foot recognition's data: its configuration record and the feet's sets.

    python3 tools/presser_foot/make_foot_data.py

data/V/PFRKR7_CPresserFootRecognition1.xml is the recognition's record: the thresholds, the
mask after a foot change, the set name and optic state of each of the 16 optical codes, the
ZLT and length-measurement feet and the hopper tables. data/V/TAV_PFT_<name>1.xml is one foot's
parameter set (a stored set of the class named like it, object id 1): the foot's name, the
names a user may pick while it is attached, whether threading is allowed and up to which foot
position, whether it is a darning foot, the needle's width range under it, the foot's top speed
(every foot of this machine takes the machine's own 1200 stitches a minute, so the speed limits
of the sets bound the speed as they do without it) and its pressure control (0, the constant
strategy set, which the presser-foot control unit starts with).

A set whose name holds "FAMILY" is a holder with removable soles: the optical code tells only
the family, and the user picks the sole among its possible names. The sets of those soles carry
no possible names of their own, so the family's list stays offered while one of them is on.
The side-motion sole and the two embroidery soles are the names the recognition leaves out when
the machine has no fabric feed X or no embroidery module (CPresserFootRecognition.h).

Each class is entered in the class catalog data/EmulatorKR7_V28.45.90_1.xml by hand (ids 690
to 703, archive "PresserFoot.oba").
"""
import os

HERE = os.path.dirname(os.path.abspath(__file__))
V = os.path.join(HERE, "..", "..", "data", "V")

# Parameter ids and their variant types (parameters/PARI/ParameterKeys.def).
NAME, POSSIBLE, THREADING, THICKNESS, DARNING, WIDTH, WARNING = 350, 368, 353, 371, 354, 359, 178
SPEED_MAX, PRESSURE_CONTROL = 352, 356
# Every foot's top speed (the machine's SEW_MAX_SPEED and TAV_SPEED_LIMIT) and pressure control
# (0 and 2 constant, 1 regulation, 3 the embroidery foot's own position).
FOOT_SPEED_MAX, FOOT_PRESSURE_CONTROL = 1200, 0

# suffix: (possible names or None, threading allowed, threading fabric limit mm, darning,
#          width range mm, warning level or None)
FEET = {
    "FAMILY": (["1A", "2B", "SideMotion", "EmbroideryA", "EmbroideryB"], True, 2.0, False,
               (-4.5, 4.5), None),
    "1A": (None, True, 2.0, False, (-4.5, 4.5), None),
    "2B": (None, True, 2.0, False, (-3.0, 3.0), None),
    "SideMotion": (None, False, 1.5, False, (-4.5, 4.5), None),
    "EmbroideryA": (None, False, 1.0, True, (-4.5, 4.5), None),
    "EmbroideryB": (None, False, 1.0, True, (-4.5, 4.5), None),
    "5E": (["5E"], True, 2.5, False, (-4.5, 4.5), None),
    "6F": (["6F"], True, 2.5, False, (-2.5, 2.5), None),
    "FAMILY7": (["7D"], False, 1.0, True, (-4.5, 4.5), 1),
    "7D": (None, True, 1.0, True, (-4.5, 4.5), None),
    "9XZ": (["9XZ"], True, 2.0, False, (-2.5, 2.5), None),
    "ZLT": (["ZLT"], True, 2.0, False, (-4.5, 4.5), None),
    "LMS": (["LMS"], True, 2.0, False, (-4.5, 4.5), None),
}

# The set of each optical code (8 is also the code of a foot seen only with both selects off).
CODES = ["FAMILY", None, None, None, None, "5E", "6F", "FAMILY7", "9XZ"] + [None] * 7
# The optic state of each code; 0 and 10 publish nothing.
OPTIC_STATES = [1, 10, 10, 10, 10, 2, 3, 4, 5] + [10] * 7


def set_name(suffix):
    return "TAV_PFT_" + suffix if suffix else "notDefined"


def quoted(items):
    return " ".join('"%s"' % item for item in items)


def variant(kind, text, size=None):
    size_attr = ' SIZE="%d "' % size if size is not None else ""
    return ('<VARIANT_TYPE>%d </VARIANT_TYPE><VARIANT_VALUE%s>%s </VARIANT_VALUE>'
            % (kind, size_attr, text))


def parameter(pid, kind, text, size=None, limits=None):
    low = high = '<VARIANT_TYPE>0 </VARIANT_TYPE>'
    if limits is not None:
        low, high = (variant(kind, str(limit)) for limit in limits)
    return ('   <Element TYPE="Parameter"><PARAM_ID>%d </PARAM_ID>\n'
            '    <MIN_VALUE TYPE="VARIANT">%s</MIN_VALUE>\n'
            '    <VALUE TYPE="VARIANT">%s</VALUE>\n'
            '    <MAX_VALUE TYPE="VARIANT">%s</MAX_VALUE>\n'
            '   </Element>\n' % (pid, low, variant(kind, text, size), high))


def foot_set(suffix, feet):
    possible, threading, thickness, darning, width, warning = feet
    params = []
    if warning is not None:
        params.append(parameter(WARNING, 2, str(warning)))
    params.append(parameter(NAME, 4, '"%s"' % suffix))
    params.append(parameter(SPEED_MAX, 2, str(FOOT_SPEED_MAX), limits=(0, FOOT_SPEED_MAX)))
    params.append(parameter(THREADING, 1, "1" if threading else "0"))
    params.append(parameter(DARNING, 1, "1" if darning else "0"))
    params.append(parameter(PRESSURE_CONTROL, 2, str(FOOT_PRESSURE_CONTROL), limits=(0, 3)))
    params.append(parameter(WIDTH, 6, "%s %s" % width, 2))
    if possible is not None:
        params.append(parameter(POSSIBLE, 7, quoted(possible), len(possible)))
    params.append(parameter(THICKNESS, 3, repr(thickness)))
    name = set_name(suffix)
    return ('<OBJECT>\n<%s ID="1 " VERSION="0 ">\n'
            ' <ParameterSetRef TYPE="ParameterRef"><Alias>"ParameterSet"</Alias>'
            '<ObjectId>0 </ObjectId></ParameterSetRef>\n'
            ' <ParameterSet ID="0 " VERSION="0 ">\n  <Content SIZE="%d ">\n%s  </Content>\n'
            ' </ParameterSet>\n <Temp SIZE="0 "></Temp>\n <User SIZE="0 "></User>\n</%s>\n'
            '</OBJECT>\n' % (name, len(params), "".join(params), name))


def collection(name, items, numbers=False):
    text = " ".join(str(i) for i in items) if numbers else quoted(items)
    return '  <%s SIZE="%d ">\n    %s\n  </%s>\n' % (name, len(items), text, name)


def configuration():
    hopper = [set_name(s) for s in ("FAMILY7", "7D")]
    non_hopper = [set_name(s) for s in FEET if set_name(s) not in hopper]
    return ('<OBJECT>\n<PFRKR7_CPresserFootRecognition ID="1 " VERSION="0 ">\n'
            '  <DarningFootThreshold>1.0 </DarningFootThreshold>\n'
            '  <DarningFootThresholdWhileThreading>1.5 </DarningFootThresholdWhileThreading>\n'
            '  <DarningFootDetectionPos>3.0 </DarningFootDetectionPos>\n'
            '  <MaskedOpticTime>2000 </MaskedOpticTime>\n'
            + collection("PresserFootNameTable", [set_name(s) for s in CODES])
            + collection("Non_HopperPresserFootNameTable", non_hopper)
            + collection("HopperPresserFootNameTable", hopper)
            + collection("ZLTPresserFootNameTable", [set_name("ZLT")])
            + collection("LMSPresserFootNameTable", [set_name("LMS")])
            + collection("ResultID2ParamTable", OPTIC_STATES, numbers=True)
            + '</PFRKR7_CPresserFootRecognition>\n</OBJECT>\n')


def write(name, text):
    with open(os.path.join(V, name), "w", newline="\n") as out:
        out.write(text)


def main():
    assert len(CODES) == 16 and len(OPTIC_STATES) == 16
    write("PFRKR7_CPresserFootRecognition1.xml", configuration())
    for suffix, feet in FEET.items():
        write(set_name(suffix) + "1.xml", foot_set(suffix, feet))


if __name__ == "__main__":
    main()
