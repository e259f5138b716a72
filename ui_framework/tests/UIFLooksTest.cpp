#include "ui_framework/UIF/CUIFColor.h"
#include "ui_framework/UIF/CUIFPlacement.h"
#include "ui_framework/UIF/CUIFSimpleTextProvider.h"
#include "ui_framework/UIF/CUIFVisualLook.h"
#include "ui_framework/UIF/UIFFonts.h"
#include "ui_framework/tests/UIFTestFonts.h"

#include "platform/peg/PegDefaultFonts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

using namespace UIF;

namespace lookstest
{

TEST(CUIFColor, ValuesFlagsAndFillModes)
{
    struct Case
    {
        int r, g, b;
        uint16_t value;
    };
    const Case cases[] = {
        {0, 255, 255, 0xA79E},   {128, 255, 255, 0xA79E}, {0, 255, 254, 0x07FF},
        {255, 255, 255, 0xFFFF}, {8, 4, 8, 0x0821},       {300, -5, 0, 0xF800},
    };
    for (const Case& c : cases)
    {
        CUIFColor color;
        color.setRGB(c.r, c.g, c.b);
        EXPECT_EQ(c.value, color.getRGB565()) << c.r << "," << c.g << "," << c.b;
        EXPECT_TRUE(color.isEnabled() && color.isDefined());
    }
    int r, g, b;
    CUIFColor white(0xFFFF);
    white.getRGB(r, g, b);
    EXPECT_EQ((std::vector<int>{248, 252, 248}), (std::vector<int>{r, g, b}));
    white.setEnabled(false);
    white.getRGB(r, g, b);
    EXPECT_EQ((std::vector<int>{0, 0, 0}), (std::vector<int>{r, g, b}));
    EXPECT_TRUE(white.isDefined());
    EXPECT_EQ(0xFFFF, white.getRGB565());

    CUIFColor empty;
    EXPECT_FALSE(empty.isDefined() || empty.isEnabled());
    empty.setFillMode(CUIFColor::eFillShade);
    EXPECT_TRUE(empty.isEnabled() && empty.isDefined());
    EXPECT_EQ(0, empty.getRGB565()); // drawn black
    EXPECT_EQ(0x11, empty.getScreenFillFlags());
    empty.setFillMode(CUIFColor::eFillWash);
    EXPECT_EQ(0x21, empty.getScreenFillFlags());
    empty.setFillMode(CUIFColor::eFillSolid);
    EXPECT_EQ(0x01, empty.getScreenFillFlags());
}

// A style table may give any number as a fill mode: one that is none of the three modes is drawn
// as solid colour with the plain fill flags and an underlay that lets through what lies below,
// however large, and none of them becomes one of the three when the colour keeps it.
TEST(CUIFColor, AFillModeOfNoneOfTheThreeStaysNoneOfThem)
{
    for (const int mode : {3, -1, 32767, 65536, 65537, 65538, -65536, INT32_MAX, INT32_MIN})
    {
        CUIFColor colour(0x1234);
        colour.setFillMode(mode);
        EXPECT_NE(CUIFColor::eFillSolid, colour.getFillMode()) << mode;
        EXPECT_NE(CUIFColor::eFillWash, colour.getFillMode()) << mode;
        EXPECT_NE(CUIFColor::eFillShade, colour.getFillMode()) << mode;
        EXPECT_EQ(0x01, colour.getScreenFillFlags()) << mode;
        colour.adjustBrightness(10);
        EXPECT_EQ(std::clamp(mode, -32768, 32767), colour.getFillMode()) << mode;
    }
}

TEST(CUIFColor, BrightnessMovesLightnessAndKeepsTheHue)
{
    auto rgb = [](const CUIFColor& c) {
        int r, g, b;
        c.getRGB(r, g, b);
        return std::vector<int>{r, g, b};
    };
    CUIFColor grey(128, 128, 128);
    grey.adjustBrightness(40);
    const auto lighter = rgb(grey);
    EXPECT_EQ(lighter[0], lighter[2]);
    EXPECT_GT(lighter[0], 160);
    CUIFColor white(255, 255, 255);
    white.adjustBrightness(30);
    EXPECT_EQ(0xFFFF, white.getRGB565());
    CUIFColor red(255, 0, 0);
    red.adjustBrightness(-252);
    EXPECT_EQ(0x0000, red.getRGB565());
    CUIFColor blue(0, 0, 200);
    blue.adjustBrightness(0);
    const auto same = rgb(blue);
    EXPECT_LE(same[0], 8);
    EXPECT_LE(same[1], 8);
    EXPECT_NEAR(200, same[2], 8);
    blue.adjustBrightness(40);
    const auto lightBlue = rgb(blue);
    EXPECT_EQ(248, lightBlue[2]);
    EXPECT_GT(lightBlue[0], 16);
    EXPECT_EQ(lightBlue[0], lightBlue[1]);
    CUIFColor none;
    none.adjustBrightness(100);
    EXPECT_FALSE(none.isEnabled());
    EXPECT_EQ(0, none.getRGB565());
}

TEST(CUIFPlacement, AlignmentsOffsetsAndTheRemainingArea)
{
    const PegRect area(10, 20, 109, 69); // 100 x 50
    const PegRect other(0, 0, 5, 5);
    struct Case
    {
        const char* what;
        CUIFPlacement placement;
        int width, height;
        PegRect rect, remaining;
    };
    const Case cases[] = {
        {"left/top", {0, 3, 0, 2, true}, 20, 10, {13, 22, 32, 31}, {32, 20, 109, 69}},
        {"centre/middle", {}, 20, 10, {50, 40, 69, 49}, {69, 49, 109, 69}},
        {"right/bottom", {2, 5, 2, 4, true}, 20, 10, {84, 55, 103, 64}, {10, 20, 84, 69}},
        {"centre/top", {1, 0, 0, 7, true}, 20, 10, {50, 27, 69, 36}, {10, 36, 109, 69}},
        {"centre/bottom", {1, 0, 2, 0, true}, 20, 10, {50, 59, 69, 68}, {10, 20, 109, 59}},
        {"no shrink", {2, 0, 0, 0, false}, 20, 10, {89, 20, 108, 29}, area},
        {"wider than the area", {}, 105, 10, {8, 40, 112, 49}, {112, 49, 109, 69}},
    };
    for (const Case& c : cases)
    {
        PegRect remaining = c.placement.getShrink() ? area : other;
        EXPECT_EQ(c.rect, c.placement.computeRect(area, c.width, c.height, &remaining)) << c.what;
        EXPECT_EQ(c.remaining, remaining) << c.what;
    }
}

struct Provider : IUIFBitmapProvider
{
    PegBitmap* getBitmap() override { return nullptr; }
};

TEST(CUIFVisualAspect, CopiesShareProvidersAndDropMissingDescriptors)
{
    TUIFRef<IUIFBitmapProvider> provider(new Provider());
    TUIFRef<IUIFTextProvider> text(new CUIFSimpleTextProvider("A", false));
    TUIFRef<CUIFVisualAspect> from(new CUIFVisualAspect(eVisualSelected));
    EXPECT_TRUE(from->isEmpty());
    from->getFillColor().setRGB(1, 2, 3);
    from->getKind() = eAspectButton;
    from->getFixedBitmap()->setBitmap(provider.get(), CUIFPlacement(0, 1, 0, 1, false));
    from->getFixedBitmap()->setDrawMode(CUIFBitmapDescriptor::eDrawTiled);
    from->getModelText()->setText(text.get(), CUIFPlacement(), CUIFColor(0xF800), getFont(1));
    EXPECT_EQ(2, provider->getRefCount());

    TUIFRef<CUIFVisualAspect> to(new CUIFVisualAspect(eVisualNormal));
    to->getModelBitmap(); // dropped by the copy: from has none
    to->copyFrom(*from);
    EXPECT_EQ(eVisualSelected, to->getState());
    EXPECT_EQ(eAspectButton, to->getKind());
    EXPECT_EQ(from->getFillColor(), to->getFillColor());
    EXPECT_EQ(nullptr, to->findModelBitmap());
    EXPECT_EQ(nullptr, to->findFixedText());
    ASSERT_NE(from->findFixedBitmap(), to->findFixedBitmap());
    EXPECT_EQ(provider.get(), to->findFixedBitmap()->getProvider());
    EXPECT_EQ(3, provider->getRefCount());
    EXPECT_EQ(CUIFBitmapDescriptor::eDrawNormal, to->findFixedBitmap()->getDrawMode());
    EXPECT_EQ(text.get(), to->findModelText()->getTextProvider());
    EXPECT_EQ(getFont(1), to->findModelText()->getFont());

    // The copy constructor is an empty aspect plus copyFrom.
    TUIFRef<CUIFVisualAspect> copy(new CUIFVisualAspect(*to));
    EXPECT_EQ(4, provider->getRefCount());
    copy = nullptr;
    to = nullptr;
    EXPECT_EQ(2, provider->getRefCount());
}

TEST(CUIFVisualAspect, EmptyMeansNothingToDraw)
{
    TUIFRef<IUIFTextProvider> text(new CUIFSimpleTextProvider("A", false));
    TUIFRef<CUIFVisualAspect> aspect(new CUIFVisualAspect());
    aspect->getFixedBitmap(); // descriptors without content
    aspect->getModelText()->setTextProvider(text.get());
    EXPECT_TRUE(aspect->isEmpty()); // a text without a colour is not drawn
    aspect->getModelText()->setColor(CUIFColor(0x1234));
    EXPECT_FALSE(aspect->isEmpty());
    aspect->getModelText()->getColor().setEnabled(false);
    EXPECT_TRUE(aspect->isEmpty());
    aspect->getFrameColor().setRGB565(0);
    EXPECT_FALSE(aspect->isEmpty());
    EXPECT_TRUE(aspect->hasNoFillColor());

    // Replacing a descriptor releases the old one; the same one again changes nothing.
    TUIFRef<CUIFTextDescriptor> mine(new CUIFTextDescriptor());
    aspect->setFixedTextDescriptor(mine.get());
    aspect->setFixedTextDescriptor(mine.get());
    EXPECT_EQ(2, mine->getRefCount());
    aspect->setFixedTextDescriptor(nullptr);
    EXPECT_EQ(1, mine->getRefCount());
}

TEST(CUIFVisualAspectDeathTest, CopyOntoItselfIsFatal)
{
    TUIFRef<CUIFVisualAspect> aspect(new CUIFVisualAspect());
    EXPECT_DEATH(aspect->copyFrom(*aspect), "copied onto itself");
}

TEST(UIFFonts, TheProviderOrTheDefaultTable)
{
    EXPECT_EQ(pegDefaultFont(2), getFont(2));
    EXPECT_EQ(pegDefaultFont(2), CUIFTextDescriptor().getFont());
    {
        BlockFonts fonts;
        EXPECT_EQ(fonts.getFont(3), getFont(3));
        EXPECT_EQ(getFont(2), getPreviousFont(getFont(3)));
        EXPECT_EQ(getFont(0), getPreviousFont(getFont(0)));
        EXPECT_EQ(getFont(5), getPreviousFont(pegDefaultFont(1)));
        EXPECT_DEATH(BlockFonts(), "registered already");
    }
    EXPECT_EQ(nullptr, getFontProvider());
    EXPECT_EQ(pegDefaultFont(0), getPreviousFont(pegDefaultFont(1)));
}

TEST(UIFFonts, WrapTextBreaksWhereItMayAndAlwaysEnds)
{
    BlockFonts fonts;
    const PegFont& font = *getFont(2); // 6 pixels a character, lines of 9
    struct Case
    {
        const char* text;
        int width;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"one two three", 50, {"one two", "three"}},
        {"embroidery", 30, {"embroidery"}},
        {"embroid-ery", 30, {"embroid-", "ery"}},
        {"embr/oidery", 30, {"embr/", "oidery"}},
        {"ab\\cdefgh", 30, {"ab\\", "cdefgh"}},
        {"abcdef&#233;", 30, {"abcdef", "&#233;"}},
        {"a b", 0, {"a", "b"}},
        // At width 0 an entity at the start of the rest breaks nothing: before, the same rest
        // came back for ever.
        {"&#1;&#2;", 0, {"&#1;", "&#2;"}},
        {"&#1;", 0, {"&#1;"}},
    };
    for (const Case& c : cases)
    {
        int width = c.width, height = 0;
        std::vector<std::string> lines;
        EXPECT_TRUE(wrapText(c.text, font, width, height, lines)) << c.text;
        EXPECT_EQ(c.lines, lines) << c.text;
        size_t widest = 0;
        for (const std::string& l : c.lines)
            widest = std::max(widest, l.size());
        EXPECT_EQ(static_cast<int>(widest) * 6, width) << c.text;
        EXPECT_EQ(static_cast<int>(c.lines.size()) * 9, height) << c.text;
    }
    int width = 100, height = 0;
    std::vector<std::string> lines;
    EXPECT_FALSE(wrapText("short", font, width, height, lines));
    EXPECT_EQ(30, width);
    EXPECT_EQ(9, height);
    EXPECT_TRUE(lines.empty());
}

// A break keeps every character once: at a blank the blank goes (the rows with a blank between
// them are the text), at "-", "/", "\\" or "_" the character ends the first row. 6 pixels a
// character: width 30 holds five, width 42 seven.
TEST(UIFFonts, AWrappedTextKeepsEveryCharacterOnce)
{
    BlockFonts fonts;
    const PegFont& font = *getFont(2);
    struct Case
    {
        const char* text;
        int width;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        // Backwards from the fitting prefix, each break character.
        {"ab-cdefgh", 30, {"ab-", "cdefgh"}},
        {"ab/cdefgh", 30, {"ab/", "cdefgh"}},
        {"ab\\cdefgh", 30, {"ab\\", "cdefgh"}},
        {"ab_cdefgh", 30, {"ab_", "cdefgh"}},
        {"ab cdefgh", 30, {"ab", "cdefgh"}},
        // The break character as the last that fits: the row is full.
        {"abcd-efgh", 30, {"abcd-", "efgh"}},
        {"abcd\\efgh", 30, {"abcd\\", "efgh"}},
        // Where a kept break character would be one too many, an earlier break is taken.
        {"a bcd-efg", 30, {"a", "bcd-", "efg"}},
        // Forwards, past the fitting prefix.
        {"abcdefg-hi", 30, {"abcdefg-", "hi"}},
        {"abcdefg_hi", 30, {"abcdefg_", "hi"}},
        {"abcdefg hi", 30, {"abcdefg", "hi"}},
        // The texts the machine shows: a path and a message on the log page.
        {"from v:\\USC1.xml", 42, {"from", "v:\\", "USC1.xml"}},
        {"Params.oba read from V:\\Params.oba",
         60,
         {"Params.oba", "read from", "V:\\", "Params.oba"}},
    };
    for (const Case& c : cases)
    {
        int width = c.width, height = 0;
        std::vector<std::string> lines;
        EXPECT_TRUE(wrapText(c.text, font, width, height, lines)) << c.text;
        EXPECT_EQ(c.lines, lines) << c.text;
        // Every character once: the rows, with the blank each blank break took back between.
        const std::string text = c.text;
        std::string joined;
        size_t at = 0;
        for (const std::string& line : lines)
        {
            if (at < text.size() && text[at] == ' ' && !joined.empty())
            {
                joined += ' ';
                ++at;
            }
            joined += line;
            at += line.size();
        }
        EXPECT_EQ(text, joined) << c.text;
    }
}

} // namespace lookstest
