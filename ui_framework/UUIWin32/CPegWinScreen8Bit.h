// The 8-bit palette screen on the host: the GUI kit's palette screen whose changed area is
// shown in the host window through its palette. The window loop always takes the 16-bit screen;
// this one is kept for hosts with a palette display. Window thread only.
#pragma once

#include "platform/peg/L8Screen.h"

#include <cstdint>
#include <vector>

class WinHostWindow;

namespace UUIWin32
{

class CPegWinScreen8Bit : public L8Screen
{
public:
    CPegWinScreen8Bit(const PegRect& rect, WinHostWindow* window);

    // Replaces the palette entries and re-shows the whole shown screen through the new ones.
    void setPalette(int first, int count, const uint8_t* rgb) override;
    // The shown picture, as RGB565 through the palette.
    const uint16_t* displayFrame() const { return m_display.data(); }

protected:
    void memoryToScreen() override;

private:
    void showArea(const PegRect& r);

    WinHostWindow* m_window;
    std::vector<uint16_t> m_display;
};

} // namespace UUIWin32
