// The tests' independent reader of EXP designs: a python3 script, written from the format.
#pragma once

namespace SWCTest
{

// Decodes EXP records: 0x80 0x01 is a colour change and 0x80 0x02 a jump, each followed by its
// move; 0x80 0x81 ends; any other pair is a stitch. Prints one line per record ("kind x y", the
// position reached) and the totals.
inline constexpr const char* EXP_DECODER = R"(import sys
data = open(sys.argv[1], "rb").read()
def s8(b): return b - 256 if b > 127 else b
x = y = 0; i = 0; counts = {"stitch": 0, "jump": 0, "colour": 0, "end": 0}
while i + 1 < len(data):
    a, b = data[i], data[i + 1]; i += 2
    if a == 0x80:
        if b == 0x81:
            counts["end"] += 1; break
        kind = {1: "colour", 2: "jump"}[b]
        a, b = data[i], data[i + 1]; i += 2
    else:
        kind = "stitch"
    x += s8(a); y += s8(b); counts[kind] += 1
    print(kind, x, y)
print("totals", counts["stitch"], counts["jump"], counts["colour"], counts["end"], x, y, len(data) - i)
)";

} // namespace SWCTest
