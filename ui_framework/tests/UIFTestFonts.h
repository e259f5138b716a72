// A font provider of the looks' tests: six fixed-width fonts whose glyphs are solid blocks
// (every column but the last, every row), so where a text went can be read off the screen.
// Font i is 4 + i pixels wide and 6 + i high.
#pragma once

#include "platform/peg/PegFont.h"
#include "ui_framework/UIF/UIFFonts.h"

#include <vector>

class BlockFonts : public UIF::IUIFFontProvider
{
public:
    BlockFonts()
    {
        for (int i = 0; i < 6; ++i)
        {
            Data& d = m_data[i];
            const int w = 4 + i, h = 6 + i, count = 126 - 32 + 1;
            for (int c = 0; c <= count; ++c)
                d.offsets.push_back(static_cast<uint16_t>(c * w));
            const int bytesPerRow = (count * w + 7) / 8;
            d.bits.assign(static_cast<size_t>(bytesPerRow) * h, 0);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < count * w; ++x)
                    if (x % w != w - 1)
                        d.bits[y * bytesPerRow + x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
            m_fonts[i] = PegFont{static_cast<uint8_t>(h),
                                 static_cast<uint8_t>(h - 1),
                                 32,
                                 126,
                                 static_cast<uint16_t>(bytesPerRow),
                                 d.offsets.data(),
                                 d.bits.data(),
                                 0};
        }
    }
    const PegFont* getFont(int index) override
    {
        return index >= 0 && index < 6 ? &m_fonts[index] : nullptr;
    }

private:
    struct Data
    {
        std::vector<uint16_t> offsets;
        std::vector<uint8_t> bits;
    };
    Data m_data[6];
    PegFont m_fonts[6];
};
