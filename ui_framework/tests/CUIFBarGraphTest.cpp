// Bar graphs on the kit: the bar's extent by value and scale, the default value, the
// indicators and the indicator widget, and a golden picture of the looks.
#include "ui_framework/UIF/CUIFBarGraph.h"

#include "ui_framework/UIF/CUIFBitmapDescriptor.h"
#include "ui_framework/UIF/CUIFButton.h"
#include "ui_framework/UIF/CUIFDefaultValueModel.h"
#include "ui_framework/UIF/CUIFPanel.h"
#include "ui_framework/UIF/CUIFStreamedBitmapProvider.h"
#include "ui_framework/UIF/UIFKit.h"
#include "ui_framework/tests/GoldenPicture.h"
#include "ui_framework/tests/KitWindow.h"

#include "platform/peg/tests/PegTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

using namespace UIF;

namespace bargraphtest
{

// A value model is highlighted while its value is off its default: the bar then takes the bar
// aspect's frame colour (blue) instead of its fill (red).
constexpr uint16_t kBar = 0x001F;
constexpr uint16_t kAtDefault = 0xF800;

class BarGraphTest : public kitwindow::KitWindowTest
{
protected:
    void SetUp() override
    {
        KitWindowTest::SetUp();
        auto* white = new CUIFVisualAspect(eVisualNormal);
        white->getKind() = eAspectFill;
        white->getFillColor() = CUIFColor(200, 200, 200);
        window->addVisualAspect(white);
    }

    CUIFBarGraph* graph(int x, int y, int w, int h, float minimum, float maximum, float value,
                        int barKind = eAspectFill)
    {
        model = new CUIFDefaultValueModel;
        model->setMinimum(minimum);
        model->setMaximum(maximum);
        model->setValue(value);
        auto* g = new CUIFBarGraph(static_cast<int16_t>(x), static_cast<int16_t>(y),
                                   static_cast<uint16_t>(w), static_cast<uint16_t>(h), model.get());
        auto* normal = new CUIFVisualAspect(eVisualNormal);
        normal->getKind() = eAspectFrame;
        normal->getFillColor() = CUIFColor(255, 255, 255);
        normal->getFrameColor() = CUIFColor(0, 0, 0);
        g->addVisualAspect(normal);
        auto* bar = new CUIFVisualAspect(eVisualHighlighted);
        bar->getKind() = barKind;
        bar->getFillColor() = CUIFColor(255, 0, 0);
        bar->getFrameColor() = CUIFColor(0, 0, 255);
        g->addVisualAspect(bar);
        window->add(g, false);
        return g;
    }
    // The pixels of a row from x0 to x1 that have the colour.
    std::vector<int> columnsOf(int y, int x0, int x1, uint16_t colour)
    {
        std::vector<int> out;
        for (int x = x0; x <= x1; ++x)
            if (kit.screen.getPixel(x, y) == colour)
                out.push_back(x);
        return out;
    }
    void render()
    {
        flushPendingRedraw();
        kit.pm->draw();
    }
    // First and last x of the bar colour in row y, or {-1, -1}.
    std::pair<int, int> barSpan(int y)
    {
        const auto xs = columnsOf(y, 0, 319, kBar);
        return xs.empty() ? std::make_pair(-1, -1) : std::make_pair(xs.front(), xs.back());
    }

    TUIFRef<CUIFDefaultValueModel> model;
};

TEST_F(BarGraphTest, HorizontalBarGrowsWithTheValueOverItsScale)
{
    CUIFBarGraph* g = graph(10, 20, 100, 10, 0, 10, 5);
    struct Case
    {
        const char* what;
        float minimum, maximum, value, scaleMin, scaleMax;
        std::pair<int, int> span;
    };
    const Case cases[] = {
        {"half", 0, 10, 5, 0, 0, {10, 59}},
        {"past the maximum: full", 0, 10, 12, 0, 0, {10, 109}},
        {"empty range: nothing", 5, 5, 5, 0, 0, {-1, -1}},
        {"reversed limits", 10, 0, 5, 0, 0, {10, 59}},
        {"own scale ignores the model's limits", 0, 10, 50, 0, 100, {10, 59}},
    };
    for (const Case& c : cases)
    {
        model->setMinimum(c.minimum);
        model->setMaximum(c.maximum);
        model->setValue(c.value);
        g->setScale(c.scaleMin, c.scaleMax);
        render();
        EXPECT_EQ(barSpan(25), c.span) << c.what;
    }

    // At its default value the bar takes the bar aspect's fill.
    g->setScale(0, 0);
    model->setMinimum(0);
    model->setMaximum(10);
    model->setDefaultValue(5);
    model->setValue(5);
    render();
    EXPECT_EQ(columnsOf(25, 0, 319, kAtDefault), columnsOf(25, 10, 59, kAtDefault));
    EXPECT_EQ(columnsOf(25, 10, 59, kAtDefault).size(), 50u);
}

TEST_F(BarGraphTest, VerticalBarShowsTheDefaultValueWhenAsked)
{
    CUIFBarGraph* g = graph(10, 20, 10, 100, 0, 100, 80);
    model->setDefaultValue(25);
    render();
    // Rows 39..119 (80 of 100, from the bottom at 119).
    EXPECT_EQ(kit.screen.getPixel(15, 40), kBar);
    EXPECT_NE(kit.screen.getPixel(15, 39), kBar);
    g->setShowDefaultValue(true);
    render();
    EXPECT_EQ(kit.screen.getPixel(15, 95), kBar);
    EXPECT_NE(kit.screen.getPixel(15, 94), kBar);
    EXPECT_EQ(kit.screen.getPixel(15, 119), kBar);
}

TEST_F(BarGraphTest, IndicatorsSlideAndTheIndicatorWidgetFollows)
{
    // A 4 x 4 green bitmap as the value indicator, centred across.
    std::vector<uint8_t> stream{'p', 'e', 'g', 0, 16, 4, 0, 4, 0, 0, 0, 0, 0};
    for (int i = 0; i < 16; ++i)
        stream.insert(stream.end(), {0xE0, 0x07});
    TUIFRef<CUIFStreamedBitmapProvider> provider(new CUIFStreamedBitmapProvider);
    provider->setData(stream.data(), static_cast<int32_t>(stream.size()));
    CUIFBarGraph* g = graph(10, 20, 100, 10, 0, 10, 5);
    g->findVisualAspect(eVisualHighlighted)
        ->getModelBitmap()
        ->setBitmap(provider.get(), CUIFPlacement(1, 0, 1, 0, false));
    auto* indicator = new CUIFActionButton(0, 40, 10, 10, 77);
    window->add(indicator, false);
    g->setIndicatorId(77);
    g->setMode(true);
    render();
    // x = 10 + (100 - 4) * 0.5 = 58, y = 20 + (10 - 4) / 2 = 23; no bar.
    EXPECT_EQ(columnsOf(24, 0, 319, 0x07E0), (std::vector<int>{58, 59, 60, 61}));
    EXPECT_EQ(barSpan(25), std::make_pair(-1, -1));
    // The indicator widget's centre at the value: 10 + 50 - 5.
    EXPECT_EQ(indicator->mReal.left, 55);
    EXPECT_EQ(indicator->mReal.top, 40);
    // Kept inside its parent at the maximum.
    window->resize(PegRect(0, 0, 112, 239));
    model->setValue(10);
    render();
    EXPECT_EQ(indicator->mReal.right, 112);
}

// The indicator widget is placed by the graph's scale, not by the model's range: model 0..10,
// scale 0..40, width 100 from x 10, indicator 10 wide (left = 10 + 100 * f - 5).
TEST_F(BarGraphTest, TheIndicatorWidgetFollowsTheGraphsScale)
{
    CUIFBarGraph* g = graph(10, 20, 100, 10, 0, 10, 5);
    auto* indicator = new CUIFActionButton(0, 40, 10, 10, 77);
    window->add(indicator, false);
    g->setIndicatorId(77);
    g->setScale(0, 40);
    const std::pair<float, int> cases[] = {
        {5, 17},  // f = 5 / 40 = 0.125: 10 + 12.5 - 5 = 17.5, truncated
        {10, 30}, // f = 0.25: 10 + 25 - 5
        {30, 30}, // clamped to the model's maximum 10 first
        {0, 5},   // f = 0: 10 - 5
    };
    for (const auto& [value, left] : cases)
    {
        model->setValue(value);
        render();
        EXPECT_EQ(indicator->mReal.left, left) << value;
    }
}

TEST_F(BarGraphTest, LooksMatchTheGoldenPicture)
{
    graph(10, 10, 200, 20, 0, 10, 3);
    graph(10, 40, 200, 20, 0, 10, 7, eAspectFrame);
    graph(230, 10, 20, 150, 0, 100, 60);
    CUIFBarGraph* framed = graph(260, 10, 20, 150, 0, 100, 30, eAspectFrame);
    framed->findVisualAspect(eVisualNormal)->getFrameColor().setEnabled(false);
    graph(10, 80, 40, 40, 0, 10, 5);
    CUIFBarGraph* atDefault = graph(10, 160, 200, 20, 0, 10, 4);
    static_cast<CUIFDefaultValueModel*>(atDefault->getValueModel())->setDefaultValue(4);
    render();
    goldenpicture::expectGoldenPicture(kit.screen.frame(), "bar_graphs");
}

} // namespace bargraphtest
