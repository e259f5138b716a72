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


def main(root):
    for target, seeds in (("zip_reader", zip_seeds()), ("inflate_reader", inflate_seeds())):
        folder = os.path.join(root, target)
        os.makedirs(folder, exist_ok=True)
        for name, data in seeds.items():
            with open(os.path.join(folder, "seed-" + name), "wb") as f:
                f.write(data)


if __name__ == "__main__":
    main(sys.argv[1])
