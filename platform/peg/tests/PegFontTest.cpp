#include "platform/peg/PegDefaultFonts.h"
#include "platform/peg/tests/PegTestSupport.h"

#include <gtest/gtest.h>

namespace
{

TEST(PegDefaultFonts, SixFontsGrowingWithTheIndex)
{
    ASSERT_EQ(6, pegDefaultFontCount());
    EXPECT_EQ(nullptr, pegDefaultFont(6));
    EXPECT_EQ(nullptr, pegDefaultFont(-1));
    int lastHeight = 0, lastWidth = 0;
    for (int i = 0; i < 6; ++i)
    {
        const PegFont& font = *pegDefaultFont(i);
        EXPECT_GT(font.textHeight(), lastHeight) << i;
        EXPECT_GT(font.textWidth("Stitch"), lastWidth) << i;
        lastHeight = font.textHeight();
        lastWidth = font.textWidth("Stitch");
        EXPECT_GT(font.ascent, 0) << i;
        EXPECT_LT(font.ascent, font.height) << i;
    }
    const PegFont& font = *pegDefaultFont(2);
    EXPECT_EQ(font.charWidth('A') + font.charWidth('b'), font.textWidth("Ab"));
    EXPECT_EQ(font.charWidth('A'), font.textWidth("Ab", 1));
    EXPECT_GT(font.charWidth(0xE9), 0); // Latin-1 as Windows-1252: "é"
    EXPECT_EQ(0, font.charWidth(0x1F)); // a control code: no width
    EXPECT_EQ(0, font.charWidth(0x81)); // unassigned in Windows-1252: no width
    EXPECT_GT(font.charWidth(' '), 0);
}

TEST(PegScreenText, GlyphsAreDrawnInTheirCellsOnly)
{
    PegKit kit(64, 32);
    const PegFont& font = *pegDefaultFont(3);
    PegThing thing(PegRect(0, 0, 63, 31));
    const uint16_t ink = L16Screen::rgb565(255, 0, 0);
    const uint16_t paper = L16Screen::rgb565(0, 0, 255);
    thing.drawText({5, 4}, "Hg", PegColor(ink, paper, 0), font);
    // Every pixel is the font's own: ink where the glyph has a pixel, untouched elsewhere.
    int inked = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 64; ++x)
        {
            bool set = false;
            const int hx = x - 5, gx = x - 5 - font.charWidth('H'), row = y - 4;
            if (row >= 0 && row < font.height)
            {
                if (hx >= 0 && hx < font.charWidth('H'))
                    set = font.pixel('H', hx, row);
                else if (gx >= 0 && gx < font.charWidth('g'))
                    set = font.pixel('g', gx, row);
            }
            EXPECT_EQ(set ? ink : 0, kit.screen.getPixel(x, y)) << x << "," << y;
            inked += set;
        }
    EXPECT_GT(inked, 10);

    // With Fill the cells take the background first; the length limits the text.
    thing.drawText({5, 4}, "Hg", PegColor(ink, paper, PegColor::Fill), font, 1);
    const int wH = font.charWidth('H');
    for (int row = 0; row < font.height; ++row)
        for (int x = 0; x < wH; ++x)
            EXPECT_EQ(font.pixel('H', x, row) ? ink : paper, kit.screen.getPixel(5 + x, 4 + row));
    EXPECT_EQ(0, kit.screen.getPixel(5 + wH, 4)); // the g's cell is not touched
}

} // namespace
