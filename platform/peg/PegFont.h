// A font of the embedded GUI stand-in: one strike of 1-bit glyphs side by side, rows from the
// top, most significant bit first, each row `bytesPerRow` bytes; glyph c occupies the columns
// offsets[c - first] to offsets[c - first + 1] - 1. Characters outside first..last have no
// width and draw nothing. A font without a strike (bitmap null) is a metric-only font whose
// glyphs are all `fixedWidth` wide and draw nothing; tests lay out text with it.
//
// Plain data that its owner keeps; any thread may measure, the window thread draws.
#pragma once

#include <cstdint>

struct PegFont
{
    uint8_t height = 0;
    // The rows above the baseline.
    uint8_t ascent = 0;
    uint16_t first = 0;
    uint16_t last = 0;
    uint16_t bytesPerRow = 0;
    const uint16_t* offsets = nullptr;
    const uint8_t* bitmap = nullptr;
    uint8_t fixedWidth = 0;

    // Width in pixels of one character.
    int charWidth(unsigned char c) const
    {
        if (c < first || c > last)
            return 0;
        if (!offsets)
            return fixedWidth;
        return offsets[c - first + 1] - offsets[c - first];
    }
    // Width of the first `length` characters of text (all of it with a negative length).
    int textWidth(const char* text, int length = -1) const
    {
        int width = 0;
        for (int i = 0; text && text[i] && (length < 0 || i < length); ++i)
            width += charWidth(static_cast<unsigned char>(text[i]));
        return width;
    }
    int textHeight() const { return height; }
    // Whether pixel (x, y) of glyph c is set.
    bool pixel(unsigned char c, int x, int y) const
    {
        if (!bitmap || !offsets || c < first || c > last)
            return false;
        const int column = offsets[c - first] + x;
        return (bitmap[y * bytesPerRow + column / 8] & (0x80 >> (column % 8))) != 0;
    }
};
