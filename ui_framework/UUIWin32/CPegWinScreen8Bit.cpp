// The palette screen's copy into the host window.
#include "ui_framework/UUIWin32/CPegWinScreen8Bit.h"

#include "platform/peg/L16Screen.h"
#include "platform/win/WinHostWindow.h"

#include <algorithm>

namespace UUIWin32
{

// The base is built first, so its width and height can size the buffer; a negative extent counts
// as 0 and leaves it empty.
CPegWinScreen8Bit::CPegWinScreen8Bit(const PegRect& rect, WinHostWindow* window)
    : L8Screen(rect), m_window(window), m_display(static_cast<size_t>(std::max(width(), 0)) *
                                                  static_cast<size_t>(std::max(height(), 0)))
{
}

void CPegWinScreen8Bit::setPalette(int first, int count, const uint8_t* rgb)
{
    L8Screen::setPalette(first, count, rgb);
    // The buffer holds finished RGB565 values, so new palette entries show only after every pixel
    // is converted again.
    if (!m_display.empty())
        showArea(PegRect(0, 0, width() - 1, height() - 1));
}

void CPegWinScreen8Bit::memoryToScreen()
{
    PegRect r = changedRect();
    // Pixel indexes start at the screen's own corner: with left at 10, a changed column 12 becomes
    // 2.
    r.shift(-rect().left, -rect().top);
    showArea(r & PegRect(0, 0, width() - 1, height() - 1));
}

void CPegWinScreen8Bit::showArea(const PegRect& r)
{
    if (r.isEmpty())
        return;
    const uint8_t* pal = palette();
    for (int y = r.top; y <= r.bottom; ++y)
        for (int x = r.left; x <= r.right; ++x)
        {
            const size_t at = static_cast<size_t>(y) * width() + x;
            const uint8_t* e = pal + 3 * frame()[at];
            m_display[at] = L16Screen::rgb565(e[0], e[1], e[2]);
        }
    // As on the 16-bit screen, the bottom row of the screen is never shown.
    int h = r.height();
    // With height 241, rows 200 to 240 give 41, cut to 40; the last row alone gives 0 and presents
    // nothing, though its pixels were converted.
    if (r.top + h == height())
        --h;
    if (h > 0 && m_window)
        m_window->present(m_display.data(), width(), r.left, r.top, r.width(), h, r.left, r.top);
}

} // namespace UUIWin32
