// Font files written byte by byte from their format, for the tests of the font loader and of the
// fonts that use it: pages consistent by default, each field open to a wrong value.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace UICUtilFontTest
{

using Bytes = std::vector<uint8_t>;

inline void put16(Bytes& out, uint32_t value)
{
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

// One page; by default consistent: N = last - first + 2, D = height x bytes per line, glyph c
// `width` columns wide with its first column set on every row.
struct SPage
{
    uint8_t kind = 1;
    uint8_t ascent = 6;
    uint8_t descent = 2;
    uint8_t height = 8;
    uint16_t bytesPerLine = 0; // 0: as the glyphs need
    uint16_t first = 'A';
    uint16_t last = 'C';
    int width = 3;
    int count = -1;           // N; -1: as it should be
    int64_t glyphBytes = -1;  // D; -1: as it should be
    std::vector<int> offsets; // empty: width apart
    uint8_t filler = 0;       // bytes 10 to 23

    Bytes bytes() const
    {
        const int glyphs = last - first + 1;
        std::vector<int> table = offsets;
        if (table.empty())
            for (int i = 0; i <= glyphs; ++i)
                table.push_back(i * width);
        const int bpl = bytesPerLine != 0 ? bytesPerLine : (glyphs * width + 7) / 8;
        Bytes glyphBits(static_cast<size_t>(height) * static_cast<size_t>(bpl), 0);
        for (int g = 0; g < glyphs && g + 1 < static_cast<int>(table.size()); ++g)
            for (int y = 0; y < height; ++y)
            {
                const int x = table[static_cast<size_t>(g)];
                if (x / 8 < bpl)
                    glyphBits[static_cast<size_t>(y * bpl + x / 8)] |=
                        static_cast<uint8_t>(0x80 >> (x % 8));
            }
        Bytes out{kind, ascent, descent, height};
        put16(out, static_cast<uint32_t>(bpl));
        put16(out, first);
        put16(out, last);
        out.insert(out.end(), 14, filler);
        put16(out, static_cast<uint32_t>(count >= 0 ? count : static_cast<int>(table.size())));
        for (int offset : table)
            put16(out, static_cast<uint32_t>(offset));
        const uint32_t d = glyphBytes >= 0 ? static_cast<uint32_t>(glyphBytes)
                                           : static_cast<uint32_t>(glyphBits.size());
        put16(out, d & 0xFFFF);
        put16(out, d >> 16);
        out.insert(out.end(), glyphBits.begin(), glyphBits.end());
        return out;
    }
};

inline Bytes fontFile(const std::vector<SPage>& pages, const Bytes& tail = {})
{
    Bytes out{0x34, 0x12};
    out.insert(out.end(), 144, 0xEE);
    for (const SPage& page : pages)
    {
        const Bytes b = page.bytes();
        out.insert(out.end(), b.begin(), b.end());
    }
    out.insert(out.end(), tail.begin(), tail.end());
    return out;
}

} // namespace UICUtilFontTest
