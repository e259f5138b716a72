#!/usr/bin/env python3
"""Writes the seed inputs of the fuzz targets: one folder per target below the given folder.

The seeds are made here, by python3's zipfile and zlib, so that the fuzzers start from well
formed archives and records and spend their time on the damaged variants of them.
"""
import io
import os
import struct
import sys
import zipfile
import zlib


def zip_seeds():
    seeds = {}
    for name, method in (("stored", zipfile.ZIP_STORED), ("deflated", zipfile.ZIP_DEFLATED)):
        out = io.BytesIO()
        with zipfile.ZipFile(out, "w", method) as z:
            z.writestr("_action_x.xml", "<x>" + "step " * 50 + "</x>")
            z.writestr("UI_Icon.png", bytes(range(256)))
            z.writestr("empty.txt", "")
            z.comment = b"seed"
        seeds[name] = out.getvalue()
    out = io.BytesIO()
    zipfile.ZipFile(out, "w").close()
    seeds["empty"] = out.getvalue()
    seeds["prefixed"] = b"#!stub\n" + seeds["deflated"]
    return seeds


def inflate_seeds():
    record = struct.pack("<HhIidH", 3, -7, 4000000000, -1, 2.5, 3) + b"abc"
    record += struct.pack("<H", 4) + b"\x01\x02\x03\x04" + b"filler" * 40
    return {"level%d" % level: bytes([level]) + zlib.compress(record, level) for level in (0, 6, 9)}


def xml_seeds():
    inner = '<Value>3 </Value>\r\n<Label>"in"</Label>\r\n'
    everything = (
        '<TEST::CEverything ID="2 "  VERSION="0 ">\r\n<Flag>1 </Flag><Letter>x</Letter><Byte>&#233;</Byte>'
        '<Short>-3 </Short><UShort>4 </UShort><Long>-5 </Long><ULong>6 </ULong>'
        '<Float>1.5e+00 </Float><Double>-2.5e+00 </Double><Text>"a \\"q\\" &lt;b&gt;"</Text>'
        '<Bytes>"AAEC"</Bytes><OptionalFlag>0 </OptionalFlag><OptionalFloat>2.0e+00 </OptionalFloat>'
        '<Static TYPE="TEST::CInner">' + inner + '</Static><!-- c --><Raw TYPE="NULL"/>'
        '<Owned TYPE="TEST::CDerivedInner">' + inner + '<Extra>5.0e-01 </Extra></Owned><Empty TYPE="NULL"/>'
        '<Texts SIZE="2 ">"a""b"</Texts><Doubles SIZE="1 ">1.0e+00 </Doubles><Shorts SIZE="3 ">1 2 3 </Shorts>'
        '<Elements SIZE="1 "><Element TYPE="TEST::CInner">' + inner + '</Element></Elements>'
        '<RawElements SIZE="1 "><Element TYPE="TEST::CInner">' + inner + '</Element></RawElements>'
        '<SimpleMap SIZE="1 "><Key>1 </Key><Value>2.5e-01 </Value></SimpleMap>'
        '<ComplexMap SIZE="1 "><Key>"k"</Key><Value TYPE="TEST::CInner">' + inner + '</Value></ComplexMap>'
        '<Last>7 </Last></TEST::CEverything>\r\n')
    thread = ('<?xml version="1.0"?>\r\n<!-- threads -->\r\n<OBJECT>\r\n'
              '<ThreadOwnerConfiguration ID="1 "  VERSION="0 ">\r\n  <SubsystemConfiguration SIZE="2 ">\r\n'
              '    <Key>"MAC"</Key><Value TYPE="THM::ConfigurationItem"><Priority>25 </Priority>'
              '<Shareable>0 </Shareable><StackSize>0 </StackSize><EventQueueSize>100 </EventQueueSize></Value>'
              "<key>'TCS'</key><value type='THM::ConfigurationItem'><priority>30</priority>"
              '<shareable>1</shareable><stacksize>0</stacksize><eventqueuesize>50</eventqueuesize></value>'
              '\r\n  </SubsystemConfiguration>\r\n</ThreadOwnerConfiguration>\r\n</OBJECT>\r\n')
    deep = ('<TEST::CNode ID="1 ">' + '<Children SIZE="1 "><Element TYPE="TEST::CNode">' * 5000 +
            '<Children SIZE="0 "></Children>' + '</Element></Children>' * 5000 + '</TEST::CNode>')
    here = os.path.dirname(os.path.abspath(__file__))
    with open(os.path.join(here, "..", "data", "V", "VFM_CKeyCodeMap1.xml"), "rb") as f:
        key_map = f.read()
    return {"everything": everything.encode(), "threads": thread.encode(), "deep": deep.encode(),
            "key-code-map": key_map}


def text_seeds():
    inner = "Value=3 \r\n    Label=\"in\"\r\n"
    everything = (
        "TEST::CEverything 2 \r\n  Flag=1 \r\n  Letter=x \r\n  Byte=y \r\n  Short=-3 \r\n  UShort=4 \r\n"
        "  Long=-5 \r\n  ULong=6 \r\n  Float=1.5e+00 \r\n  Double=-2.5e+00 \r\n  Text=\"a \\\"q\\\"\"\r\n"
        "  Bytes=\"AAEC\" \r\n  OptionalFlag=0 \r\n  OptionalFloat=2.0e+00 \r\nStatic=TEST::CInner\r\n    " + inner +
        "Raw=NULL\r\nOwned=TEST::CDerivedInner\r\n    " + inner + "    Extra=5.0e-01 \r\nEmpty=NULL\r\n"
        "  Texts 2 =\"a\"\"b\"\r\n  Doubles 1 =1.0e+00 \r\n  Shorts 3 =1 2 3 \r\n"
        "  Elements 1 =Element=TEST::CInner\r\n    " + inner + "\r\n"
        "  RawElements 1 =Element=TEST::CInner\r\n    " + inner + "\r\n"
        "  SimpleMap 1 =  Key=1 \r\n  Value=2.5e-01 \r\n\r\n"
        "  ComplexMap 1 =  Key=\"k\"\r\nValue=TEST::CInner\r\n    " + inner + "\r\n  Last=7 \r\n\r\n")
    deep = "TEST::CNode 1 \r\n" + "Children 1 =Element=TEST::CNode\r\n" * 5000 + "Children 0 =\r\n"
    return {"everything": everything.encode(), "null": everything.replace("Raw=NULL", "Raw=TEST::CInner\r\n    "
                                                                           + inner).encode(), "deep": deep.encode()}


def binary_seeds():
    def text(t):
        return struct.pack("<H", len(t)) + t

    def inner(value, label, cls=b"TEST::CInner", extra=None):
        body = text(cls) + struct.pack("<i", value) + text(label)
        return body + (struct.pack("<d", extra) if extra is not None else b"")

    everything = (
        text(b"TEST::CEverything") + struct.pack("<Hi", 17, 0) +
        struct.pack("<HcBhHiIfd", 1, b"q", 200, -300, 60000, -70000, 3000000000, 0.375, -1234.5) +
        text(b'say "hi" \\ bye') + text(b"\x00\xff\x10") + struct.pack("<Hf", 0, 2.5) +
        inner(5, b"static") + inner(6, b"raw") + inner(7, b"", b"TEST::CDerivedInner", 0.5) + text(b"NULL") +
        struct.pack("<i", 3) + text(b"a") + text(b"") + text(b"c d") +
        struct.pack("<idd", 2, 1.0, -0.25) + struct.pack("<iHHH", 3, 1, 2, 65535) +
        struct.pack("<i", 2) + inner(1, b"one") + inner(0, b"", b"TEST::CDerivedInner", 0.0) +
        struct.pack("<i", 1) + inner(2, b"two") +
        struct.pack("<iIfIf", 2, 1, -1.5, 3, 0.5) +
        struct.pack("<i", 2) + text(b"a") + inner(9, b"ay") + text(b"b") + inner(8, b"bee") +
        struct.pack("<i", 424242))
    return {"everything": everything, "cut": everything[:-7]}


def log_seeds():
    def record(zone, thread, values):
        return struct.pack("<IbbI", zone, 4, 8, thread) + values + b"\x0b"

    def text(t):
        return b"\x04" + struct.pack("<H", len(t)) + t

    sync = record(0x1234, 7, text(b"+-*lOgSyNc*-+"))
    values = (b"\x00\x01\x00" + b"\x01" + struct.pack("<H", 2) + b"ab" + b"\x02x\x03y" +
              b"\x05" + struct.pack("<d", 2.5) + b"\x06" + struct.pack("<f", 1.5) +
              b"\x07" + struct.pack("<i", -5) + b"\x08" + struct.pack("<h", -2) +
              b"\x09" + struct.pack("<I", 4000000000) + b"\x0a" + struct.pack("<H", 9))
    every = sync + record(99, 8, values)
    torn = every[:-9] + sync + record(99, 8, text(b"after"))
    return {"every": every, "torn": torn}


def expression_seeds():
    def attribute(name, kind, value):
        return ('<Key>"%s"</Key><Value TYPE="Attribute"><Type>"%s"</Type><Value>"%s"</Value></Value>'
                % (name, kind, value))

    def node(key, kind, attributes=(), nested=()):
        return ('<Key>"%s"</Key><Value TYPE="%s"><Attributes SIZE="%d">%s</Attributes>'
                '<Expressions SIZE="%d">%s</Expressions></Value>\n'
                % (key, kind, len(attributes), "".join(attributes), len(nested), "".join(nested)))

    def constant(key, value):
        return node(key, "ConstantExpression", [attribute("Value", "Float", value)])

    def reference(key, name):
        return node(key, "ExpressionReference", [attribute("ReferencedExpression", "Reference", name)])

    def namespace(items):
        return ('<?xml version="1.0"?>\n<OBJECT>\n<ExpressionNamespace ID="1" VERSION="0">\n'
                '<Expressions SIZE="%d">\n%s</Expressions>\n</ExpressionNamespace>\n</OBJECT>\n'
                % (len(items), "".join(items)))

    diamond = namespace([
        constant("In", "1"),
        node("A", "Addition", nested=[reference("SummandA", "In"), constant("SummandB", "1")]),
        node("B", "Sinus", nested=[reference("Input", "In")]),
        node("C", "Condition", nested=[reference("Condition", "A"), reference("TrueValue", "B"),
                                       constant("FalseValue", "0")]),
        node("D", "FloatingToABSignalConversion",
             nested=[reference("FloatingValue", "C"), constant("Denominator", "200")]),
    ])
    loop = namespace([reference("A", "B"), reference("B", "A")])

    def point(key, kind, nested=()):
        return node(key, kind, [attribute("PointId", "String", key), attribute("Description", "String", key),
                                attribute("RangeMin", "UnsignedInteger", "0"),
                                attribute("RangeMax", "UnsignedInteger", "255")], nested)

    # Points: they receive messages, so the graph lives on a framework thread.
    points = namespace([
        point("Out", "DigitalOutputPoint"),
        point("In", "DigitalInputPoint", [reference("Value", "Out")]),
        point("Analog", "AnalogInputPoint", [constant("Value", "3")]),
        point("Foot", "ZltOutputPoint", [constant("Connected", "1"), constant("PositionX", "3"),
                                         constant("PositionY", "4"), constant("ResolutionX", "0"),
                                         constant("ResolutionY", "800"), constant("Behavior", "0")]),
    ])
    return {"diamond": diamond.encode(), "loop": loop.encode(), "points": points.encode()}


def registry_seeds():
    store = ('T52SIM REGISTRY 1\n[Software\\Quallex\\Tav\\PFE\\Expressions\\In]\n'
             '"Value"=3:0000000000001c40\n[Software\\Quallex\\Tav\\PFGWin32\\OperatingItems\\Speed]\n'
             '"Visible"=4:01\n"xPosition"=4:9cffffff\n')
    return {"store": store.encode(), "empty": b""}
def ramp_seeds():
    here = os.path.dirname(os.path.abspath(__file__))
    with open(os.path.join(here, "..", "data", "V", "StepperRampStrategies.xml"), "rb") as f:
        tree = f.read()
    proxy = (b'X<OBJECT><CStepperRampStrategyRoot ID="1 " VERSION="0 "><StrategyName>""</StrategyName>'
             b'<Strategies SIZE="2 "><Element TYPE="CStepperRampStrategyProxy"><StrategyName>"A"</StrategyName>'
             b'<RealStrategyName>"B"</RealStrategyName></Element><Element TYPE="CStepperRampStrategyBestSpeed">'
             b'<StrategyName>"B"</StrategyName><Strategies SIZE="0 "></Strategies><Fastest>1 </Fastest></Element>'
             b'</Strategies></CStepperRampStrategyRoot></OBJECT>')
    # A composite named by a proxy inside it, then a delay without its "DelayUs": the stream
    # fails after the proxy was bound to its own composite (this once leaked the pair).
    self_bound = (b'X<OBJECT><CStepperRampStrategyRoot ID="1 " VERSION="0 "><StrategyName>""</StrategyName>'
                  b'<Strategies SIZE="2 "><Element TYPE="CStepperRampStrategyRoot"><StrategyName>"A"</StrategyName>'
                  b'<Strategies SIZE="1 "><Element TYPE="CStepperRampStrategyProxy"><StrategyName>"P"</StrategyName>'
                  b'<RealStrategyName>"A"</RealStrategyName></Element></Strategies></Element>'
                  b'<Element TYPE="CStepperRampStrategyDelay"><StrategyName>"D"</StrategyName></Element>'
                  b'</Strategies></CStepperRampStrategyRoot></OBJECT>')
    return {"strategies": b"X" + tree, "proxy": proxy, "self-bound": self_bound}
def element_tree_seeds():
    here = os.path.dirname(os.path.abspath(__file__))
    with open(os.path.join(here, "..", "pattern_processor", "tests", "data", "StoredCombination.xml"), "rb") as f:
        stored = f.read()
    seeds = {"stored": stored}
    data = os.path.join(here, "..", "pattern_processor", "tests", "data")
    with open(os.path.join(data, "OnePattern.xml"), "rb") as f:
        seeds["one-pattern"] = f.read()
    # The binary object form of the stored combination, and the same cut short.
    with open(os.path.join(data, "StoredCombination.bin"), "rb") as f:
        binary = f.read()
    seeds["stored-binary"] = binary
    seeds["stored-binary-cut"] = binary[:len(binary) * 2 // 3]
    # The machine's own stitch patterns, without the object file's frame.
    stitches = os.path.join(here, "..", "data", "V", "SEW_DATA", "INTERN_SEW_STITCHES")
    for folder in sorted(os.listdir(stitches)):
        for entry in sorted(os.listdir(os.path.join(stitches, folder))):
            with open(os.path.join(stitches, folder, entry), "rb") as f:
                text = f.read()
            seeds["stitch-" + folder + "-" + entry] = text[len(b"<OBJECT>\r\n"):-len(b"</OBJECT>\r\n")]
    return seeds
def exp_seeds():
    stitches = bytes([10, 246, 1, 2, 0x80, 4, 5, 6, 0x80, 0x82, 1, 0x80, 0xFF, 0])
    colour = bytes([0x80, 1, 0, 0])
    split = colour + bytes([0x80, 0x80, 7, 0]) + bytes([3, 3])
    return {"stitches": stitches + bytes([0x80, 0x81]), "split": stitches + split,
            "long": bytes([0x80, 0x82, 0x7F, 0xFF, 0x80, 0x00]) * 8}


def dst_seeds():
    header = b"LA:seed\r" + b" " * 504
    records = bytes([0x05, 0, 0x03, 0, 0, 0x83, 0, 0, 0xC3, 0x81, 0x81, 0x27, 0, 0, 0xF3])
    return {"whole": b"\x00" + header[1:] + records, "records": b"\x01" + records, "cut": b"\x01" + records[:7]}


def inf_seeds():
    body = b""
    for k, (name, brand) in enumerate(((b"Red", b"Acme"), (b"Blue", b"")), 1):
        body += struct.pack(">HHBBBH", 11 + len(name) + len(brand), k, 200, 10, 20, 1001) + name + b"\0" + brand + b"\0"
    head = struct.pack(">3sB3sBHH3sB", b"\0\0\0", 1, b"\0\0\0", 8, 0, 8 + len(body), b"\0\0\0", 2)
    return {"plain": head + body, "prefixed": b"inf" + head + body}


def monitor_seeds():
    return {"identify": struct.pack("<I", 0), "level": struct.pack("<III", 3, 1, 4),
            "all": struct.pack("<II", 4, 5), "log": struct.pack("<I", 7), "unknown": struct.pack("<I", 99)}


def serial_peer_seeds():
    def command(selector, data):
        return bytes([selector, len(data)]) + data
    return {
        "foot": command(0, b"J") + command(0, b"Z") + command(0, b"K") + command(0, b"1")
        + command(0, b"P") + command(0, b"\x40\x01\x00") + command(0, b"M\xff\xaa") + command(0, b"R"),
        "module": command(1, b"C") + command(1, b"D\x01\x02\x03\x04") + command(1, b"L\x03")
        + command(2, b"A") + command(2, b"Px"),
        "microcontroller": command(3, b"\x40\x10\x00") + command(3, b"M\x02\xaa\xbb") + command(3, b"R")
        + command(4, b"\x00" * 8) + command(4, b"\x00" * 3),
    }


def bitmap_stream_seeds():
    raw = b"peg" + struct.pack("<BBHHI", 0x10, 16, 2, 1, 0xFFFF) + bytes([0, 0xF8, 0x1F, 0])
    row = bytes([0, 0, 255, 0])
    bmp = b"BM" + struct.pack("<IIIIiiHHIIiiII", 58, 0, 54, 40, 1, 1, 1, 24, 0, 4, 0, 0, 0, 0) + row
    gif = (b"GIF89a" + struct.pack("<HHBBB", 2, 1, 0x80, 0, 0) + bytes([255, 0, 0, 0, 0, 255])
           + bytes([0x21, 0xF9, 4, 0, 10, 0, 0, 0])
           + b"," + struct.pack("<HHHHB", 0, 0, 2, 1, 0) + bytes([2, 2, 0x44, 0x01, 0]))
    two = gif + gif[19:] + b";"
    # 4 x 2 run-length coded indices: a run of three, three literals, a run of two.
    coded = b"peg" + struct.pack("<BBHHI", 0x11, 8, 4, 2, 0) + bytes([2, 5, 0x82, 1, 2, 3, 1, 7])
    # A GIF that ends after its image descriptor, before the code size (this once crashed the
    # converter): through the tagged stream and through the reader.
    cut = (b"GIF89a" + struct.pack("<HHBBB", 1, 1, 0x80, 0, 0) + bytes([0, 0, 0, 255, 255, 255])
           + b"," + struct.pack("<HHHHB", 0, 0, 1, 1, 0))
    return {"raw": b"\0" + raw, "runlength": b"\0" + coded, "bmp": b"\0bmp" + bmp, "gif": b"\0gif" + gif + b";",
            "animation": b"\1" + two, "gif-cut": b"\0gif" + cut, "gif-cut-reader": b"\1" + cut}


def html_page_seeds():
    page = ("<html><body bgcolor=silver><p>Thread &amp; needle &Uuml;ber &mdash; &#220;</p>"
            "<ul><li>one</li><li type=square><a href=\"htm://w4724.htm\">two</a></li></ul>"
            "<table width=50%><tr><td>a</td><td><b>b</b></td></tr></table><br>"
            "<font color=red size=2>speed $$speed$$ $$open</font>"
            "<img src=pics/help1.png usemap=#m><map name=m><area shape=rect coords=1,2,30,20 "
            "href=script://run.scr></map><!-- end --></body></html>")
    return {"page": page.encode("latin-1"), "open_items": b"<ul>" + b"<li>x" * 100 + b"</ul>",
            "nested": b"".join(b"<e%d>" % i for i in range(80)) + b"deep"}


def npx_message_seeds():
    def record(selector, data):
        return bytes([selector, len(data)]) + data
    report = (struct.pack("<H", 13) + b"NullableValue" + struct.pack("<Hi", 0, 384)
              + struct.pack("<iiffif", 0, 1024, 0.0, 4.0, 0, 0.0))
    return {
        "moves": record(5, struct.pack("<fi", 1.5, 0)) + record(6, b"\x01") + record(1, struct.pack("<ii", 100, 1))
        + record(5, struct.pack("<fi", 5.0, 1)) + record(2, struct.pack("<fff", -1.0, 1.0, 0.4)),
        "current": record(0, struct.pack("<i", 1)) + record(1, struct.pack("<ii", -300, 0))
        + record(3, struct.pack("<i", 1)) + record(0, struct.pack("<i", 0)) + record(6, b"\x01"),
        "report": record(4, report) + record(5, struct.pack("<fi", 2.0, 0)) + record(6, b"\x01"),
        "bands": record(7, struct.pack("<f", 2.5)) + record(6, b"\x02") + record(5, struct.pack("<fi", -1.0, 0))
        + record(6, b"\x03") + record(8, b"Calibrate") + record(7, struct.pack("<f", 30.0)),
        "feed": record(13, struct.pack("<f", 1.5)) + record(16, b"\x01") + record(17, struct.pack("<i", 5))
        + record(13, struct.pack("<f", 0.01)) + record(11, struct.pack("<ii", -400, 1))
        + record(14, struct.pack("<fff", -1.0, 50.0, 2.0)) + record(14, struct.pack("<fff", 0.0, 15.0, 0.0)),
        "feed-current": record(10, struct.pack("<i", 1)) + record(13, struct.pack("<f", 2.0))
        + record(10, struct.pack("<i", 0)) + record(16, b"\x01") + record(18, bytes([90]))
        + record(9, struct.pack("<H", 4) + b"Back") + record(15, struct.pack("<i", 1)),
        "interfaces": record(22, struct.pack("<f", 2.5)) + record(23, struct.pack("<fff", -1.0, 1.0, 0.5))
        + record(28, struct.pack("<f", 1.5)) + record(29, struct.pack("<fffff", -3.0, 4.5, 2.0, -3.0, 4.5)),
        "presser-foot": record(31, struct.pack("<H", 3) + b"Hop") + record(33, struct.pack("<d", 12.5))
        + record(34, struct.pack("<i", 59)) + record(36, b"\x01")
        + record(37, struct.pack("<H", 22) + b"v_PFPCalibrationOffset" + struct.pack("<d", 12.7))
        + record(31, struct.pack("<H", 4) + b"Nope"),
    }


def tension_message_seeds():
    def record(selector, data):
        return bytes([selector, len(data)]) + data
    return {
        # The thread tension: its calibration published (S_lo, S_hi, done), a requested tension,
        # a raw move, the tension modes, a tension by message and the other requests.
        "tension": record(8, b"\x04" + struct.pack("<i", 100)) + record(8, b"\x05" + struct.pack("<i", 350))
        + record(8, b"\x06" + struct.pack("<i", 1)) + record(8, b"\x07" + struct.pack("<f", 0.44))
        + record(3, struct.pack("<i", 500)) + record(5, struct.pack("<i", 0))
        + record(8, b"\x07" + struct.pack("<f", 0.8)) + record(5, struct.pack("<i", -1))
        + record(1, struct.pack("<d", 1.0)) + record(8, b"\x00" + struct.pack("<i", 10))
        + record(2, b"") + record(7, b"") + record(6, b"") + record(4, b""),
        # The console stepper: a move, its calibration and an overrun as a named value.
        "console": record(10, struct.pack("<i", 250)) + record(9, b"")
        + record(12, struct.pack("<H", 21) + b"CNSCalibrationOverrun" + struct.pack("<d", 3.7))
        + record(10, struct.pack("<i", 1030)),
    }


def pt_config_seeds():
    """The production-test configuration fixtures of the service tests, and the shipped sample."""
    here = os.path.dirname(os.path.abspath(__file__))
    files = [os.path.join(here, "..", "data", "ProductionTest", "PTConfig.xml")]
    data = os.path.join(here, "..", "service_mode", "tests", "data")
    files += [os.path.join(data, name) for name in sorted(os.listdir(data)) if name.startswith("PTConfig")]
    seeds = {}
    for path in files:
        with open(path, "rb") as f:
            seeds[os.path.basename(os.path.dirname(path)) + "-" + os.path.basename(path)] = f.read()
    return seeds


def font_file_seeds():
    """Font files of one and two pages, and one whose second page is cut short."""
    def page(first, last, width, height=8, kind=1):
        glyphs = last - first + 1
        bpl = (glyphs * width + 7) // 8
        offsets = b"".join(struct.pack("<H", i * width) for i in range(glyphs + 1))
        bits = bytes([0x80 >> (i % 8) for i in range(height * bpl)])
        return (struct.pack("<BBBBHHH", kind, height - 2, 2, height, bpl, first, last) + bytes(14) +
                struct.pack("<H", glyphs + 1) + offsets + struct.pack("<I", len(bits)) + bits)
    head = b"\x34\x12" + bytes(144)
    two = head + page(0x20, 0x7E, 6) + page(0xA0, 0xFF, 7, 12)
    return {"one": head + page(0x41, 0x43, 3), "two": two, "cut": two[:-20]}


def property_stream_seeds():
    """Stored stitch settings: a record (length, then bytes) holding a layer of three elements."""
    def text(t):
        return struct.pack("<H", len(t)) + t

    def variant(kind, fmt, value):
        return text(b"VARIANT") + struct.pack("<H", kind) + struct.pack(fmt, value)

    def item(entries):
        return struct.pack("<i", len(entries)) + b"".join(struct.pack("<h", i) + v for i, v in entries)

    def record(data):
        return struct.pack("<I", len(data)) + data

    head = text(b"Properties") + struct.pack("<Hi", 0, 0)
    layer = head + struct.pack("<i", 3) + item([]) + item(
        [(14, variant(3, "<f", 6.25)), (382, variant(2, "<i", -40))]) + item([(24, variant(2, "<i", 5))])
    return {"layer": record(layer), "empty-layer": record(head + struct.pack("<i", 0)),
            "cut": record(layer)[:-5], "trailing": record(layer) + b"more",
            "over-limit": struct.pack("<I", (1 << 20) + 1) + layer}


def zlt_foot_seeds():
    def record(address, kind, data):
        fields = bytes([len(data), address >> 8, address & 0xFF, kind]) + data
        return b":" + (fields + bytes([(-sum(fields)) & 0xFF])).hex().upper().encode() + b"\r\n"

    image = b"".join(record(a, 0, bytes(range(a & 0xFF, (a & 0xFF) + 16))) for a in range(0, 80, 16))
    image += record(0, 1, b"")
    table = (b'<OBJECT><ZltUpdateTable ID="1 " VERSION="0 "><Date>"d"</Date>'
             b'<Updatetablerevision>"01.00"</Updatetablerevision><Versions SIZE="1 ">'
             b'<Element TYPE="ASL::CZltVersionElement"><ZLTHardwarerevision>"00.30"'
             b'</ZLTHardwarerevision><ZLTBootloaderrevision>"00.27"</ZLTBootloaderrevision>'
             b'<ZLTApplicationrevision>"00.33"</ZLTApplicationrevision></Element>'
             b'</Versions></ZltUpdateTable></OBJECT>')

    def run(command, steps):
        out = bytes([command, len(steps)])
        for kind, data in steps:
            out += bytes([kind, len(data)]) + data
        return out

    k = b"K\x44\x48\x00\x00"
    commands = (run(0, [(0, k)] * 4) + run(8, [(0, b"L\x02")] * 3) + run(12, [(0, b"\x04\x01")]) +
                run(13, [(0, b"Z\xff\xfe"), (0, b"\x00\x05")]) + run(17, [(2, b"\x01"), (0, b"a")]) +
                run(18, [(1, b"")]))
    # Stitch-length regulation: a configuration (20 bytes), then events [kind][a][b]: phase 1, a
    # standstill, moving telegrams, a fabric far too fast, shot mode with phase 2, a speed that
    # is no number.
    sensor = bytes([60, 60, 16, 32, 3, 5, 3, 1, 16, 7, 22, 5, 2, 100, 20, 1, 24, 50, 100, 6])
    sensor += bytes([1, 1, 0]) + bytes([0, 0, 0]) * 4 + bytes([0, 3, 4]) * 4
    sensor += bytes([0, 127, 127]) * 14 + bytes([2, 1, 0, 1, 2, 0, 0, 1, 1, 1, 1, 0])
    sensor += bytes([0, 2, 0]) * 6 + bytes([5]) + b"\x00\x00\xc0\x7f\x00" + bytes([3, 40, 20])
    return {"image": b"\x00\x20" + image, "image-split": b"\x00\x05" + image,
            "image-lf": b"\x00\x08" + image.replace(b"\r\n", b"\n"),
            "table": b"\x01" + table, "commands": b"\x02" + commands, "sensor": b"\x03" + sensor}


def wireless_link_seeds():
    def steps(*items):
        return b"".join(bytes([kind, len(data)]) + data for kind, data in items)

    ids = b"m\x01\x02\x03\x04\x05\x0a\x0b\x0c\x0d\x0e"
    return {"read-ids": b"\x00" + steps((1, b""), (0, b"ACK"), (0, ids)),
            "read-ids-retries": b"\x00" + steps(*[(1, b""), (0, b"NAK")] * 7),
            "read-ids-split": b"\x00" + steps((1, b""), (0, b"AC"), (0, b"ACK"), (0, ids[:4])),
            "pair": b"\x01" + steps((1, b""), (0, b"ACK")),
            "unpair-closed": b"\x02" + steps((1, b""), (2, b""), (0, b"ACK")),
            "reconnect": b"\x00" + steps((1, b""), (3, b""), (1, b""), (0, b"ACK")),
            "paired-packets": b"\x03" + steps((0, b"\x01\x02\x03\x04\x05\xf4\x01\x01\xb8\x0b\x00"),
                                               (0, b"FOOTG\xbc\x02\x01\xb8\x0b\x00")),
            "pairing-packets": b"\x04" + steps(*[(0, b"FOOTF" + bytes([k * 20 % 256, 1, 0, 0xb8, 0x0b, 0]))
                                                   for k in range(1, 30)])}


def main(root):
    for target, seeds in (("element_tree", element_tree_seeds()), ("zip_reader", zip_seeds()), ("inflate_reader", inflate_seeds()),
                          ("xml_reader", xml_seeds()), ("text_reader", text_seeds()),
                          ("log_decoder", log_seeds()), ("binary_reader", binary_seeds()),
                          ("expression_file", expression_seeds()), ("registry_file", registry_seeds()),
                          ("ramp_strategy", ramp_seeds()),
                          ("exp_reader", exp_seeds()), ("dst_reader", dst_seeds()),
                          ("inf_reader", inf_seeds()), ("monitor_request", monitor_seeds()),
                          ("serial_peers", serial_peer_seeds()),
                          ("bitmap_stream", bitmap_stream_seeds()),
                          ("html_page", html_page_seeds()),
                          ("npx_messages", npx_message_seeds()),
                          ("tension_messages", tension_message_seeds()),
                          ("pt_config", pt_config_seeds()),
                          ("property_stream", property_stream_seeds()),
                          ("font_file", font_file_seeds()),
                          ("zlt_foot", zlt_foot_seeds()),
                          ("wireless_link", wireless_link_seeds())):
        folder = os.path.join(root, target)
        os.makedirs(folder, exist_ok=True)
        for name, data in seeds.items():
            with open(os.path.join(folder, "seed-" + name), "wb") as f:
                f.write(data)


if __name__ == "__main__":
    main(sys.argv[1])
