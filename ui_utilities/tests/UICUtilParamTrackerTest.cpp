// The trace-parameter graph and the colour palette, drawn onto panels over an in-memory 16-bit
// screen, with a parameter owner that publishes the curves. Expected pixels are worked out here
// from the drawing rules: plot area inset 15/30/15/15, x step (plot width) / (N - 1), y scale
// (plot height) / (range), coordinates truncated.
#include "UICIParamTestSupport.h"

#include "parameters/PARI/CParameterKeyTable.h"
#include "platform/peg/PegDefaultFonts.h"
#include "platform/peg/tests/PegTestSupport.h"
#include "ui_framework/UIF/CUIFButton.h"
#include "ui_framework/UIF/CUIFColor.h"
#include "ui_framework/UIF/CUIFPanel.h"
#include "ui_framework/UIF/IUIFTextProvider.h"
#include "ui_utilities/UICUtil/CUIModel332ColorPalette.h"
#include "ui_utilities/UICUtil/CUIParamTracker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace trackertest
{

using UICUtil::CUIParamTracker;

class UICUtilParamTrackerTest : public UICIParamTest::CParamFixture
{
protected:
    void SetUp() override
    {
        UICIParamTest::CParamFixture::SetUp();
        onWin([this] {
            m_kit = std::make_unique<PegKit>();
            m_tracker = new CUIParamTracker();
            m_tracker->addObserver(&m_observer);
        });
    }
    void TearDown() override
    {
        onWin([this] {
            m_tracker->removeObserver(&m_observer);
            m_tracker = nullptr;
            m_kit.reset();
        });
        UICIParamTest::CParamFixture::TearDown();
    }

    void publishSamples(int id, std::vector<double> samples)
    {
        publish(UICIParamTest::makeParameter<std::vector<double>>(id, std::move(samples)));
    }
    // Draws the graph through the model's bitmap provider onto a fresh widget of the area.
    template <class Widget> void draw(int left, int top, int width, int height)
    {
        onWin([&] {
            std::fill(m_kit->screen.frame(), m_kit->screen.frame() + 320 * 240, 0);
            auto* widget = new Widget(left, top, width, height);
            m_kit->pm->add(widget);
            widget->beginDraw();
            m_tracker->getBitmapProvider()->drawMissing(widget);
            widget->endDraw();
            // Taking the widget away repaints its area: the picture is kept first.
            m_frame.assign(m_kit->screen.frame(), m_kit->screen.frame() + 320 * 240);
            m_kit->pm->remove(widget);
            delete widget;
        });
    }
    uint16_t pixel(int x, int y) const { return m_frame[static_cast<size_t>(y * 320 + x)]; }
    // Pixels of the colour in the rows top..bottom (inclusive).
    int countInRows(uint16_t color, int top, int bottom)
    {
        int count = 0;
        for (int y = top; y <= bottom; ++y)
            for (int x = 0; x < 320; ++x)
                count += pixel(x, y) == color ? 1 : 0;
        return count;
    }

    std::unique_ptr<PegKit> m_kit;
    // The screen as the last draw left it, row by row.
    std::vector<uint16_t> m_frame;
    UIF::TUIFRef<CUIParamTracker> m_tracker;
    UICIParamTest::CCountingObserver m_observer;
};

TEST_F(UICUtilParamTrackerTest, EveryTraceKeyIsATrackInIdOrder)
{
    const std::vector<std::string> expected = {
        "TR_LTO_INCREMENTS", "TR_LTO_ADJ_INCREMENTS", "TR_UTO_ACTUAL",       "TR_UTO_ERROR_MIN",
        "TR_UTO_ERROR_MAX",  "TR_UTO_WARNING_MIN",    "TR_UTO_WARNING_MAX",  "TR_UTO_LAST_ERROR",
        "TR_UMS_SPEED",      "TR_UMS_BRAKE",          "TR_PCS_PRESSURE_REF", "TR_PCS_PRESSURE_REAL",
        "TR_PCS_POSITION"};
    onWin([&] {
        EXPECT_EQ(m_tracker->getMinimum(), 0.0f);
        EXPECT_EQ(m_tracker->getMaximum(), 12.0f);
        std::vector<std::string> names;
        for (int i = 0; i <= 12; ++i)
            names.push_back(
                m_tracker->getItem(static_cast<float>(i))->getTextProvider()->getText());
        EXPECT_EQ(names, expected);
        EXPECT_EQ(m_tracker->getItem(13), nullptr);
        EXPECT_EQ(m_tracker->getItem(-1), nullptr);
    });
}

TEST_F(UICUtilParamTrackerTest, ChoosingATrackShowsItAndFollowsItsParameterUntilHidden)
{
    const int id = PARI::CParameterKeyTable::getIdByName("TR_UTO_ERROR_MIN");
    auto shown = [&] {
        bool highlighted = false;
        onWin([&] { highlighted = m_tracker->getItem(3)->isHighlighted(); });
        return highlighted;
    };
    onWin([&] { m_tracker->setValue(3); });
    EXPECT_TRUE(shown());
    EXPECT_EQ(PARI::CMsgPARParameterChanged::getReceiverCount(id), 1);
    EXPECT_EQ(m_observer.count, 1);
    publishSamples(id, {1, 2});
    EXPECT_EQ(m_observer.count, 2) << "a new curve redraws";
    onWin([&] { m_tracker->setValue(3.9f); });
    EXPECT_FALSE(shown());
    EXPECT_EQ(PARI::CMsgPARParameterChanged::getReceiverCount(id), 0);
    publishSamples(id, {1, 3});
    EXPECT_EQ(m_observer.count, 3) << "hidden: no redraw for its curve";
    onWin([&] { m_tracker->setValue(13); });
    EXPECT_EQ(m_observer.count, 4) << "no track there, still told";
}

TEST_F(UICUtilParamTrackerTest, AShownCurveIsDrawnOnTheCommonRangeWithItsLegend)
{
    // TR_LTO_INCREMENTS (411): blue. Panel (10, 20) 200 x 130: real 10..209 x 20..149, plot
    // 25..194 x 50..134; x step 169 / 2 = 84.5; range -1..2, y scale 84 / 3 = 28.
    // 0.5 -> (25, 92); 2 -> (109, 50); -1 -> (194, 134).
    const uint16_t blue = UIF::CUIFColor(0, 0, 255).getRGB565();
    publishSamples(411, {0.5, 2, -1});
    onWin([&] { m_tracker->setValue(0); });
    draw<UIF::CUIFPanel>(10, 20, 200, 130);
    EXPECT_EQ(pixel(25, 92), blue);
    EXPECT_EQ(pixel(109, 50), blue);
    EXPECT_EQ(pixel(194, 134), blue);
    EXPECT_EQ(pixel(67, 71), blue) << "on the first line";
    EXPECT_EQ(pixel(25, 134), 0);

    // The legend stands at the top right: right edge 209 - 4, top 20 + 4.
    const PegFont& font = *pegBuiltinFont13();
    const int width = font.textWidth("TR_LTO_INCREMENTS (-1.0..2.0)");
    int legendPixels = 0;
    int outside = 0;
    for (int y = 20; y < 50; ++y)
        for (int x = 10; x <= 209; ++x)
        {
            const bool inLegend =
                x >= 209 - 4 - width && x < 209 - 4 && y >= 24 && y < 24 + font.textHeight();
            if (pixel(x, y) == blue)
                ++(inLegend ? legendPixels : outside);
        }
    EXPECT_GT(legendPixels, 20);
    EXPECT_EQ(outside, 0);

    // Another widget than a panel shows nothing.
    draw<UIF::CUIFActionButton>(10, 20, 200, 130);
    EXPECT_EQ(countInRows(blue, 0, 239), 0);
}

TEST_F(UICUtilParamTrackerTest, ASingleSampleDrawsNothingButKeepsItsLegendLine)
{
    // 411 with one sample and 414 (teal) with a curve inside 0..1: the range stays 0..1 and the
    // legend of 414 takes the second line.
    const uint16_t teal = UIF::CUIFColor(0, 130, 130).getRGB565();
    const uint16_t blue = UIF::CUIFColor(0, 0, 255).getRGB565();
    publishSamples(411, {5});
    publishSamples(414, {0.25, 0.75});
    onWin([&] {
        m_tracker->setValue(0);
        m_tracker->setValue(3);
    });
    draw<UIF::CUIFPanel>(0, 0, 320, 240);
    const int height = pegBuiltinFont13()->textHeight();
    EXPECT_EQ(countInRows(blue, 0, 239), 0);
    EXPECT_EQ(countInRows(teal, 4, 4 + height - 1), 0) << "the first line stays empty";
    EXPECT_GT(countInRows(teal, 4 + height, 4 + 2 * height - 1), 20);
    // Plot 15..304 x 30..224 on 0..1: 0.25 -> (15, 175), 0.75 -> (304, 78).
    EXPECT_EQ(pixel(15, 175), teal);
    EXPECT_EQ(pixel(304, 78), teal);
}

TEST_F(UICUtilParamTrackerTest, ThePaletteFillsSixteenBySixteenCellsWithTheColourCodes)
{
    // Client 320 x 240: cells of 20 x 15, code k = row * 16 + column, framed in code 0.
    onWin([&] {
        UIF::TUIFRef<UICUtil::CUIModel332ColorPalette> palette(
            new UICUtil::CUIModel332ColorPalette());
        std::fill(m_kit->screen.frame(), m_kit->screen.frame() + 320 * 240, 0xFFFF);
        auto* panel = new UIF::CUIFPanel(0, 0, 320, 240);
        m_kit->pm->add(panel);
        panel->beginDraw();
        palette->getBitmapProvider()->drawMissing(panel);
        palette->drawPalette(nullptr);
        panel->endDraw();
        for (int row = 0; row < 16; ++row)
            for (int column = 0; column < 16; ++column)
            {
                const int left = column * 20;
                const int top = row * 15;
                EXPECT_EQ(m_kit->screen.getPixel(left + 10, top + 7), row * 16 + column)
                    << row << "," << column;
                EXPECT_EQ(m_kit->screen.getPixel(left, top + 7), 0) << row << "," << column;
                EXPECT_EQ(m_kit->screen.getPixel(left + 10, top), 0) << row << "," << column;
            }
        m_kit->pm->remove(panel);
        delete panel;
    });
}

} // namespace trackertest
