// The 8-bit palette screen of the embedded GUI stand-in: one frame of palette indices in
// memory, rows from the top, and the palette of 256 red, green, blue entries that says what
// they show. Colours drawn on it are palette indices; 16-bit bitmaps are mapped to the default
// 3-3-2 colour cube. Window thread only.
#pragma once

#include "platform/peg/PegScreen.h"

#include <cstdint>
#include <vector>

class L8Screen : public PegScreen
{
public:
    explicit L8Screen(const PegRect& rect);

    void setPalette(int first, int count, const uint8_t* rgb) override;
    // The palette index at (x, y).
    uint16_t getPixel(int x, int y) override;

    const uint8_t* frame() const { return m_frame.data(); }
    // 256 entries of red, green, blue.
    const uint8_t* palette() const { return m_palette; }

protected:
    void hRun(int x0, int x1, int y, uint16_t color) override;
    void vRun(int x, int y0, int y1, uint16_t color) override;
    void bitmapCopy(int dx, int dy, const PegBitmap& bitmap, const PegRect& src) override;
    uint8_t* row(int y) { return m_frame.data() + static_cast<size_t>(y - rect().top) * width(); }

private:
    std::vector<uint8_t> m_frame;
    uint8_t m_palette[256 * 3];
};
