// The test scene of the host screen: rectangles in every effect, lines, a transparent and an
// alpha bitmap, greyed and shadowed bitmaps, drawn by one thing over a 320 x 241 screen.
#pragma once

#include "ui_framework/UUIWin32/CPegWinScreen16Bit.h"

#include "platform/peg/PegThing.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

struct ScreenSceneBitmaps
{
    ScreenSceneBitmaps()
    {
        // 12 x 12: a red disc-like diamond on the transparent white.
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 12; ++x)
                diamond.push_back(std::abs(x - 6) + std::abs(y - 6) <= 5 ? 0xF800 : 0xFFFF);
        transparent.flags = PegBitmap::Transparent;
        transparent.width = transparent.height = 12;
        transparent.transparentColor = 0xFFFF;
        transparent.pixels = reinterpret_cast<const uint8_t*>(diamond.data());

        // 16 x 8: blue with alpha rising from 0 at the left to 255 at the right.
        alphaBytes.resize(16 * 8 * 3);
        auto* px = reinterpret_cast<uint16_t*>(alphaBytes.data());
        for (int i = 0; i < 16 * 8; ++i)
        {
            px[i] = 0x001F;
            alphaBytes[16 * 8 * 2 + i] = static_cast<uint8_t>((i % 16) * 17);
        }
        alpha.flags = PegBitmap::Alpha;
        alpha.width = 16;
        alpha.height = 8;
        alpha.pixels = alphaBytes.data();
    }
    std::vector<uint16_t> diamond;
    std::vector<uint8_t> alphaBytes;
    PegBitmap transparent;
    PegBitmap alpha;
};

inline void drawScreenScene(UUIWin32::CPegWinScreen16Bit& screen, PegThing& thing)
{
    using S = UUIWin32::CPegWinScreen16Bit;
    static const ScreenSceneBitmaps bm;
    thing.beginDraw();
    thing.drawRectangle(PegRect(0, 0, 319, 240), PegColor(0, 0xFFFF, PegColor::Fill), 0);
    // Colour bands under the effects.
    const uint16_t bands[] = {0xF800, 0x07E0, 0x001F, 0xFFE0, 0x0000, 0x8410};
    for (int i = 0; i < 6; ++i)
        thing.drawRectangle(PegRect(i * 53, 0, i * 53 + 52, 119),
                            PegColor(0, bands[i], PegColor::Fill), 0);
    thing.drawRectangle(PegRect(10, 10, 309, 30), PegColor(0x001F, 0xF800, 0x21), 2); // wash
    thing.drawRectangle(PegRect(10, 40, 309, 60), PegColor(0x001F, 0xF800, 0x11), 1); // shade
    thing.drawRectangle(PegRect(10, 70, 149, 90), PegColor(0x07E0, 0xF81F, PegColor::Fill), 3);
    thing.drawRectangle(PegRect(170, 70, 309, 90), PegColor(0xF81F, 0, 0), 1); // frame only
    // Lines.
    thing.drawLine(10, 100, 309, 115, PegColor(0x0000, 0), 1);
    thing.drawLine(160, 95, 160, 118, PegColor(0xFFFF, 0), 3);
    thing.drawLine(300, 96, 250, 118, PegColor(0x07FF, 0), 2);
    // Bitmaps: plain, drop shadow, soft shadow, greyed, alpha over two backgrounds.
    screen.bitmapWithEffect(&thing, {20, 140}, bm.transparent, S::eBitmapPlain, false);
    screen.bitmapWithEffect(&thing, {60, 140}, bm.transparent, S::eBitmapDropShadow, false);
    screen.bitmapWithEffect(&thing, {100, 140}, bm.transparent, S::eBitmapSoftShadow, false);
    screen.bitmapWithEffect(&thing, {140, 140}, bm.transparent, S::eBitmapGreyed, false);
    thing.drawRectangle(PegRect(180, 130, 309, 170), PegColor(0, 0x07E0, PegColor::Fill), 0);
    screen.bitmapWithEffect(&thing, {190, 140}, bm.alpha, S::eBitmapPlain, false);
    screen.bitmapWithEffect(&thing, {230, 140}, bm.alpha, S::eBitmapGreyed, false);
    screen.bitmapWithEffect(&thing, {270, 140}, bm.alpha, S::eBitmapDropShadow, false);
    // A washed panel over a bitmap, and the row that is never shown.
    screen.bitmapWithEffect(&thing, {20, 190}, bm.transparent, S::eBitmapPlain, false);
    thing.drawRectangle(PegRect(15, 185, 120, 235), PegColor(0, 0, 0x21), 1);
    thing.drawLine(0, 240, 319, 240, PegColor(0xF800, 0), 1);
    thing.endDraw();
}
