#!/usr/bin/env python3
"""Writes the stitch-regulator foot's shipped application image as Intel HEX.

The machine ships one application image for the emulated foot, named after its revision
(application 00.33 -> ZLTApplication0033.hex). The bytes are a fixed pseudo-random sequence
(a 32-bit linear congruential generator), so the file is the same on every run; the emulated
foot does not execute it, it only stores and reads back what it is sent. Records of 16 data
bytes from address 0, CR LF line ends, the end-of-file record last.

    tools/zlt/make_image.py data/ZLTApplication0033.hex
"""
import sys

SIZE = 3000


def image_bytes(size=SIZE):
    state = 0x0033
    out = bytearray()
    for _ in range(size):
        state = (state * 1103515245 + 12345) & 0xFFFFFFFF
        out.append((state >> 16) & 0xFF)
    return bytes(out)


def record(address, kind, data):
    fields = bytes([len(data), address >> 8, address & 0xFF, kind]) + data
    checksum = (-sum(fields)) & 0xFF
    return ":" + (fields + bytes([checksum])).hex().upper() + "\r\n"


def main(path):
    data = image_bytes()
    text = "".join(record(at, 0, data[at:at + 16]) for at in range(0, len(data), 16))
    text += record(0, 1, b"")
    with open(path, "w", newline="") as out:
        out.write(text)


if __name__ == "__main__":
    main(sys.argv[1])
