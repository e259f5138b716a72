#!/usr/bin/env python3
"""Writes the user interface's public parameter sets: data/V/<set>1.xml for each set below.

    python3 tools/parameters/make_public_sets.py [<output folder>]

Each file is one stored object named like its set (object id 1) in the XML object format of a
public set: "ParameterSetRef", the "ParameterSet" with every parameter's factory value and
limits, and the empty layers "Temp" and "User". The class catalog's import file
(data/EmulatorKR7_V28.45.90_1.xml) enters each set by name in "Params.oba"; a fresh machine
imports the file once and keeps the set in its archive from then on.

The user interface loads these sets when it reads its configuration: they own the parameters
its windows show and change that no machine subsystem keeps (data/README.md says what each
holds). Ids and value types are those of parameters/PARI/ParameterKeys.def.
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "..", "data", "V")

BOOL, LONG, FLOAT, STRING, LONGS, STRINGS = 1, 2, 3, 4, 5, 7


def p(pid, kind, value, low=None, high=None):
    return (pid, kind, value, low, high)


SETS = {
    # The clock popup: the alarm at 7:00, off, with its text; the 24-hour display.
    "UIIClock": [
        p(340, LONG, 7, 0, 23),            # TAV_CLOCK_ALARM_HOUR
        p(341, LONG, 0, 0, 59),            # TAV_CLOCK_ALARM_MINUTE
        p(342, STRING, "Alarm"),           # TAV_CLOCK_ALARM_TEXT
        p(343, LONG, 0, 0, 1),             # TAV_CLOCK_DISPLAY_FORMAT: 0 24-hour, 1 12-hour
        p(344, BOOL, False),               # TAV_CLOCK_ALARM_ACTIVE
    ],
    # The user's settings of the machine that the screens show: the display's contrast (the
    # EEPROM header's factory contrast, so the screen shows at its full level) and brightness
    # (the header's factory brightness), the language (the display name of the one language
    # archive), the GUI style (-1: no wallpaper, the plain style), the sewing light (on, at 80 %
    # brightness), the needles (types and sizes, and the ones in use, which the welcome screen's
    # needle box shows), how many stitches the sewing history keeps, the presser foot's
    # levitation in millimetres and where it goes at a needle stop down, the upper-thread and
    # thread-tension monitors the setup screen switches (the lower-thread monitor belongs to the
    # lower-thread subsystem's set "LTO"; both start off, as the machine behaves while nothing
    # has set them), and the needle and stitch plate chosen on the sewing screen's needle page:
    # the single needle (width 0 mm) and the standard plate (9 mm opening), from which the
    # condition manager's sewing-tool handler works out the needle's allowed range.
    "UIISettings": [
        p(65, FLOAT, 0.0, 0.0, 9.0),       # TAV_NEEDLE_WIDTH
        p(67, FLOAT, 9.0, 0.0, 9.0),       # TAV_STITCH_PLATE_WIDTH
        p(74, LONG, 35, 0, 100),           # TAV_DISPLAY_CONTRAST
        p(75, LONG, 85, 0, 100),           # TAV_DISPLAY_BRIGHTNESS
        p(90, BOOL, False, False, True),   # TAV_UPPER_THREAD_MONITOR_IS_ON
        p(138, STRING, "English"),         # TAV_CURRENT_LANGUAGE
        p(212, STRINGS, ["Universal", "Jeans", "Stretch", "Leather", "Quilting",
                         "Embroidery"]),   # TAV_NEEDLE_TYPES
        p(321, LONG, 80, 0, 100),          # TAV_SEWING_LIGHT_BRIGHTNESS
        p(322, BOOL, True),                # TAV_SEWING_LIGHT_IS_ON
        p(335, LONG, -1, -1, None),        # TAV_GUI_STYLE
        p(345, LONG, 20, 0, 50),           # SEW_MAX_HISTORY_STITCHES
        p(378, STRING, "Universal"),       # TAV_NEEDLE_TYPE_CURRENT
        p(379, LONGS, [60, 70, 80, 90, 100, 110]),  # TAV_NEEDLE_TYPE_SIZES
        p(380, LONG, 80, 60, 110),         # TAV_NEEDLE_TYPE_SIZE_CURRENT
        p(407, FLOAT, 0.0, -1.0, 1.0),     # TAV_PFP_LEVITATION_OFFSET_MM
        p(425, BOOL, False, False, True),  # TAV_THREAD_TENSION_MONITOR_IS_ON
        p(432, LONG, 0, 0, 2),             # TAV_PRESSER_FOOT_POS_NEEDLE_DOWN: 0 down, 1 a little up, 2 up
    ],
    # The bobbin winder: its switch (on while a bobbin sits on the winder; the simulated
    # machine's winder moves it), the winding speed in percent, the level to wind to (the
    # speed window's 25, 50 and 100 %) and the fill-level sensor in percent of a full bobbin.
    "UIIBobbinWinder": [
        p(181, BOOL, False),               # TAV_BOBBIN_WINDER_IS_ACTIVATED
        p(258, LONG, 70, 10, 100),         # TAV_BOBBIN_WINDER_SPEED
        p(318, LONG, 100, 25, 100),        # TAV_BOBBIN_WINDER_FILL_LEVEL
        p(396, LONG, 0, 0, 100),           # TAV_BOBBIN_WINDER_FILL_LEVEL_SENSOR
    ],
    # What the service pages show until a subsystem keeps it current: the upper-thread sensor
    # (no thread seen), the presser-foot measurement's resolution in millimetres a count, and
    # the thread tension's threads with the one in use.
    "UIIServiceDisplay": [
        p(142, BOOL, False),               # SRC_UPPER_THREAD_DETECTED
        p(500, FLOAT, 0.14, 0.0, None),    # TAV_PFP_SENSOR_RESOLUTION
        p(501, STRINGS, ["Polyester", "Cotton", "Rayon", "Metallic"]),  # TAV_TTA_AVAILABLE_THREADS
        p(502, STRING, "Polyester"),       # TAV_TTA_CURRENT_THREAD
    ],
    # The embroidery settings: the speed limit of embroidery in stitches a minute (1000, the
    # embroidery's top speed, of which the stitching time takes 70 %), no basting stitches
    # inserted, the hoop following the design while it is edited, and the colour layers left in
    # the design's order.
    "UIIEmbroidery": [
        p(308, LONG, 1000, 60, 1000),      # EBY_SPEED_LIMIT
        p(366, LONG, 0, 0, 2),             # EBY_INSERT_BASTING_STITCHES: 0 none, 1 design, 2 hoop
        p(384, BOOL, True, False, True),   # EBY_MOVE_HOOP_WHILE_EDITING
        p(498, BOOL, False, False, True),  # EBY_RESEQUENCE_COLOR_LAYERS
    ],
}


def text(kind, value):
    if kind == BOOL:
        return "1 " if value else "0 "
    if kind == LONG:
        return f"{value} "
    if kind == FLOAT:
        return f"{value!r} "
    if kind == STRING:
        return f'"{value}"'
    raise ValueError(kind)


def variant(tag, kind, value):
    if value is None:
        return f'<{tag} TYPE="VARIANT"><VARIANT_TYPE>0 </VARIANT_TYPE></{tag}>'
    if kind in (LONGS, STRINGS):
        items = "".join(f'"{v}" ' if kind == STRINGS else f"{v} " for v in value)
        return (f'<{tag} TYPE="VARIANT"><VARIANT_TYPE>{kind} </VARIANT_TYPE>'
                f'<VARIANT_VALUE SIZE="{len(value)} ">{items}</VARIANT_VALUE></{tag}>')
    return (f'<{tag} TYPE="VARIANT"><VARIANT_TYPE>{kind} </VARIANT_TYPE>'
            f'<VARIANT_VALUE>{text(kind, value)}</VARIANT_VALUE></{tag}>')


def document(name, parameters):
    ids = [pid for pid, *_ in parameters]
    assert ids == sorted(set(ids)), f"{name}: one row per id, ascending"
    out = ["<OBJECT>", f'<{name} ID="1 " VERSION="0 ">',
           ' <ParameterSetRef TYPE="ParameterRef"><Alias>"ParameterSet"</Alias>'
           "<ObjectId>0 </ObjectId></ParameterSetRef>",
           ' <ParameterSet ID="0 " VERSION="0 ">', f'  <Content SIZE="{len(parameters)} ">']
    for pid, kind, value, low, high in parameters:
        out.append(f'   <Element TYPE="Parameter"><PARAM_ID>{pid} </PARAM_ID>')
        out.append("    " + variant("MIN_VALUE", kind, low))
        out.append("    " + variant("VALUE", kind, value))
        out.append("    " + variant("MAX_VALUE", kind, high))
        out.append("   </Element>")
    out += ["  </Content>", " </ParameterSet>", ' <Temp SIZE="0 "></Temp>',
            ' <User SIZE="0 "></User>', f"</{name}>", "</OBJECT>", ""]
    return "\n".join(out)


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else OUT
    for name, parameters in SETS.items():
        with open(os.path.join(folder, f"{name}1.xml"), "w", newline="") as f:
            f.write(document(name, parameters))


if __name__ == "__main__":
    main()
