// The palette-index frame and its writers.
#include "platform/peg/L8Screen.h"

#include <algorithm>

// A zero or negative side gives an empty frame instead of wrapping to a huge size_t; pixels start
// at index 0.
L8Screen::L8Screen(const PegRect& rect)
    : PegScreen(rect), m_frame(static_cast<size_t>(std::max(rect.width(), 0)) *
                               static_cast<size_t>(std::max(rect.height(), 0)))
{
    // m_palette has no initialiser, so this fills all 256 entries before palette() can hand them
    // out.
    setPalette(0, 256, nullptr);
}

void L8Screen::setPalette(int first, int count, const uint8_t* rgb)
{
    for (int i = 0; i < count && first + i < 256; ++i)
    {
        // Entries below 0 are skipped, yet i still counts them, which keeps rgb in step: with
        // first -2, entry 0 takes the third triple, at rgb + 6.
        if (first + i < 0)
            continue;
        if (rgb)
            std::copy_n(rgb + 3 * i, 3, m_palette + 3 * (first + i));
        else
            defaultPaletteEntry(first + i, m_palette + 3 * (first + i));
    }
}

uint16_t L8Screen::getPixel(int x, int y)
{
    if (!rect().contains(x, y))
        return 0;
    return row(y)[x - rect().left];
}

// Runs include both ends and are not clipped here, so the caller must keep them inside rect().
void L8Screen::hRun(int x0, int x1, int y, uint16_t color)
{
    uint8_t* p = row(y) + (x0 - rect().left);
    std::fill(p, p + (x1 - x0 + 1), static_cast<uint8_t>(color));
    markChanged(PegRect(x0, y, x1, y));
}

void L8Screen::vRun(int x, int y0, int y1, uint16_t color)
{
    for (int y = y0; y <= y1; ++y)
        row(y)[x - rect().left] = static_cast<uint8_t>(color);
    markChanged(PegRect(x, y0, x, y1));
}

void L8Screen::bitmapCopy(int dx, int dy, const PegBitmap& bm, const PegRect& src)
{
    for (int sy = src.top; sy <= src.bottom; ++sy)
    {
        uint8_t* out = row(dy + sy - src.top) + (dx - rect().left);
        for (int sx = src.left; sx <= src.right; ++sx, ++out)
        {
            uint32_t value;
            if (bm.bitsPerPixel == 16)
            {
                // Only alpha 0 is skipped; any other alpha value is drawn opaque.
                if (bm.hasAlpha() && bm.alpha(sx, sy) == 0)
                    continue;
                // Transparency is tested on the RGB565 value before it is reduced; pure red 0xF800
                // then becomes index 0xE0.
                value = bm.pixel16(sx, sy);
                if (bm.isTransparent() && value == bm.transparentColor)
                    continue;
                // RGB565 to the 3-3-2 cube: the top bits of each channel.
                value = ((value >> 13) << 5) | (((value >> 8) & 7) << 2) | ((value >> 3) & 3);
            }
            else
            {
                value = bm.pixels[static_cast<size_t>(sy) * bm.width + sx];
                if (bm.isTransparent() && value == bm.transparentColor)
                    continue;
            }
            *out = static_cast<uint8_t>(value);
        }
    }
    markChanged(PegRect(dx, dy, dx + src.width() - 1, dy + src.height() - 1));
}
