// A font of the embedded GUI stand-in: a chain of pages, each one strike of 1-bit glyphs side by
// side, rows from the top, most significant bit first, each row `bytesPerRow` bytes; on a page,
// glyph c occupies the columns offsets[c - first] to offsets[c - first + 1] - 1. A character is
// measured and drawn from the first page along `next` whose first..last encloses it; a
// character that no page holds has no width and draws nothing. A page without a strike (bitmap
// null) is a metric-only page whose glyphs are all `fixedWidth` wide and draw nothing; tests lay
// out text with it. The text height is the first page's.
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
    // The kind flags and the rows below the baseline, as a font file gives them.
    uint8_t kind = 0;
    uint8_t descent = 0;
    // The following page of the same font, or null.
    const PegFont* next = nullptr;

    // The page that holds c, or null.
    const PegFont* pageOf(unsigned char c) const
    {
        for (const PegFont* page = this; page; page = page->next)
            if (c >= page->first && c <= page->last)
                return page;
        return nullptr;
    }
    // Width in pixels of one character.
    int charWidth(unsigned char c) const
    {
        const PegFont* page = pageOf(c);
        if (!page)
            return 0;
        if (!page->offsets)
            return page->fixedWidth;
        return page->offsets[c - page->first + 1] - page->offsets[c - page->first];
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
    // Whether pixel (x, y) of glyph c is set; rows below its page's height are empty.
    bool pixel(unsigned char c, int x, int y) const
    {
        const PegFont* page = pageOf(c);
        if (!page || !page->bitmap || !page->offsets || x < 0 || y < 0 || y >= page->height)
            return false;
        const int column = page->offsets[c - page->first] + x;
        return (page->bitmap[y * page->bytesPerRow + column / 8] & (0x80 >> (column % 8))) != 0;
    }
};
