// A drawing colour of the embedded GUI stand-in: foreground (lines, frames, text), background
// (fills) and flags. On the 16-bit screen colours are RGB565 values, on the 8-bit screen palette
// indices. Flag 0x01 fills a rectangle; the 16-bit host screen reads the bits 0x10 and 0x20 as
// drawing effects (shade and wash).
#pragma once

#include <cstdint>

struct PegColor
{
    static constexpr uint8_t Fill = 0x01;
    static constexpr uint8_t ShadeBit = 0x10;
    static constexpr uint8_t WashBit = 0x20;

    uint16_t foreground = 0;
    uint16_t background = 0;
    uint8_t flags = 0;

    PegColor() = default;
    PegColor(uint16_t fore, uint16_t back, uint8_t fl = Fill)
        : foreground(fore), background(back), flags(fl)
    {
    }
    bool operator==(const PegColor&) const = default;
};
