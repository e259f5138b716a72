#!/usr/bin/env python3
"""Writes the fabric advisor's data: data/V/SewFabrisor1.xml from the table below.

    python3 tools/fabrisor/make_fabrisor.py [<output file>]

The file is one serialised object "SewFabrisor" (object id 1) in the XML form of the
serialisation layer: a collection "Fabrics" of "Fabric" elements (label, image, techniques),
each technique a "CTechnic" element with its label, image and parameter set. The fabrics are
listed in the order of the dialog's buttons, three per row under the headings light, medium
and heavy fabrics. The advisor reads the file from "V:" (no class-catalog entry: the store has
no such class and answers no).

Stitch numbers are SEW_COMBINATION_NUMBER values of the shipped stitch catalogs (Practical from
1, Buttonhole from 51, Quilt from 71, Decorative from 101; data/README.md); the feet are named
as the presser-foot recognition names them (tools/presser_foot/make_foot_data.py). Each help
page is data/ui_language/english/<page>. The picture tool draws one "presser_foot_<name>" for
every foot this table recommends (RECOMMENDED_FEET).
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "..", "data", "V", "SewFabrisor1.xml")

# Parameter ids (parameters/PARI/ParameterKeys.def) and their variant types: 2 long, 3 float,
# 4 string.
THREAD_TENSION, COMBINATION_NUMBER, SCALE_X = 14, 43, 215
FOOT, ALTERNATIVES, NEEDLE, HELP = 217, 218, 220, 386
TYPES = {THREAD_TENSION: 3, COMBINATION_NUMBER: 2, SCALE_X: 3, FOOT: 4, ALTERNATIVES: 4,
         NEEDLE: 4, HELP: 4}


def technique(label, stitch, foot, alternatives, needle, page, tension=None, width=None):
    params = {COMBINATION_NUMBER: stitch, FOOT: foot, ALTERNATIVES: alternatives,
              NEEDLE: needle, HELP: page}
    if tension is not None:
        params[THREAD_TENSION] = tension
    if width is not None:
        params[SCALE_X] = width
    return (label, params)


# (label, techniques); row by row: light, medium, heavy.
FABRICS = [
    ("Batiste", [
        technique("Seam", 1, "1A", "2B", "70 universal", "fb_seam.htm", tension=3.5),
        technique("Overcast", 2, "2B", "1A", "70 universal", "fb_overcast.htm", width=0.6),
        technique("Buttonhole", 51, "5E", "none", "70 universal", "fb_buttonhole.htm"),
    ]),
    ("Cotton", [
        technique("Seam", 1, "1A", "2B", "80 universal", "fb_seam.htm", tension=4.0),
        technique("Overcast", 2, "2B", "1A", "80 universal", "fb_overcast.htm", width=0.8),
        technique("Quilting", 71, "9XZ", "1A", "80 quilting", "fb_quilting.htm"),
        technique("Decorative", 101, "6F", "2B", "80 embroidery", "fb_decorative.htm",
                  tension=3.0),
    ]),
    ("Denim", [
        technique("Seam", 1, "1A", "9XZ", "100 jeans", "fb_seam.htm", tension=5.0),
        technique("Overcast", 2, "2B", "1A", "100 jeans", "fb_overcast.htm", tension=4.5,
                  width=1.0),
        technique("Buttonhole", 52, "5E", "none", "100 jeans", "fb_buttonhole.htm"),
    ]),
    ("Silk", [
        technique("Seam", 1, "1A", "2B", "60 microtex", "fb_seam.htm", tension=3.0),
        technique("Decorative", 102, "6F", "2B", "60 microtex", "fb_decorative.htm"),
    ]),
    ("Linen", [
        technique("Seam", 1, "1A", "2B", "90 universal", "fb_seam.htm", tension=4.0),
        technique("Overcast", 2, "2B", "1A", "90 universal", "fb_overcast.htm", width=0.8),
        technique("Buttonhole", 53, "5E", "none", "90 universal", "fb_buttonhole.htm"),
    ]),
    ("Canvas", [
        technique("Seam", 1, "1A", "9XZ", "110 jeans", "fb_seam.htm", tension=5.5),
        technique("Quilting", 71, "9XZ", "1A", "110 jeans", "fb_quilting.htm", tension=5.0),
    ]),
]

# The stitch numbers the shipped catalogs hold.
CATALOG_NUMBERS = {1, 2, 51, 52, 53, 54, 55, 56, 71, 101, 102}
RECOMMENDED_FEET = sorted({params[FOOT] for _, techniques in FABRICS
                           for _, params in techniques})
HELP_PAGES = sorted({params[HELP] for _, techniques in FABRICS for _, params in techniques})


def value(pid, v):
    kind = TYPES[pid]
    if kind == 4:
        assert '"' not in v and "<" not in v and "&" not in v, v
        text = '"%s"' % v
    elif kind == 3:
        text = repr(float(v))
    else:
        text = str(int(v))
    return "<VARIANT_TYPE>%d </VARIANT_TYPE><VARIANT_VALUE>%s </VARIANT_VALUE>" % (kind, text)


def parameter(pid, v):
    empty = "<VARIANT_TYPE>0 </VARIANT_TYPE>"
    return ('            <Element TYPE="Parameter"><PARAM_ID>%d </PARAM_ID>\n'
            '              <MIN_VALUE TYPE="VARIANT">%s</MIN_VALUE>\n'
            '              <VALUE TYPE="VARIANT">%s</VALUE>\n'
            '              <MAX_VALUE TYPE="VARIANT">%s</MAX_VALUE>\n'
            '            </Element>\n' % (pid, empty, value(pid, v), empty))


def technique_xml(label, params):
    assert params[COMBINATION_NUMBER] in CATALOG_NUMBERS, params[COMBINATION_NUMBER]
    content = "".join(parameter(pid, params[pid]) for pid in sorted(params))
    return ('      <Element TYPE="CTechnic">\n'
            '        <Label>"%s"</Label>\n'
            '        <Image>""</Image>\n'
            '        <Parameters TYPE="ParameterSet">\n'
            '          <Content SIZE="%d ">\n%s          </Content>\n'
            '        </Parameters>\n'
            '      </Element>\n' % (label, len(params), content))


def fabric_xml(label, techniques):
    body = "".join(technique_xml(t, p) for t, p in techniques)
    return ('  <Element TYPE="Fabric">\n'
            '    <Label>"%s"</Label>\n'
            '    <Image>""</Image>\n'
            '    <Technics SIZE="%d ">\n%s    </Technics>\n'
            '  </Element>\n' % (label, len(techniques), body))


def document():
    body = "".join(fabric_xml(label, techniques) for label, techniques in FABRICS)
    return ('<?xml version="1.0" encoding="ISO-8859-1"?>\n<OBJECT>\n'
            '<SewFabrisor ID="1 " VERSION="0 ">\n'
            ' <Fabrics SIZE="%d ">\n%s </Fabrics>\n</SewFabrisor>\n</OBJECT>\n'
            % (len(FABRICS), body))


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else OUT
    pages = os.path.join(HERE, "..", "..", "data", "ui_language", "english")
    for page in HELP_PAGES:
        assert os.path.exists(os.path.join(pages, page)), page
    with open(out, "w", newline="\n") as f:
        f.write(document())


if __name__ == "__main__":
    main()
