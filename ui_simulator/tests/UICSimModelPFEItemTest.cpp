// The emulator item model: what the emulator announces and reports becomes the model's value,
// display value and range, with one notification per real change; the model's own setValue is
// only a request. The angle drawer paints the value as a needle on the in-memory screen.
#include "ui_simulator/tests/UICSimTestSupport.h"

#include "platform/peg/tests/PegTestSupport.h"
#include "ui_framework/UIF/CUIFPanel.h"
#include "ui_simulator/UICSim/CUICSimModelPFEItem.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace
{

using UICSim::CUICSimModelPFEItem;
using UICSimTest::CNotificationCounter;

const char* const kItem = "FootControlSensor";

class UICSimModelPFEItemTest : public UICSimTest::CSimFixture
{
protected:
    // A model of the item on the UI thread, observed by the counter from the start.
    void make(bool angle = false, std::function<void(CUICSimModelPFEItem&)> preset = {})
    {
        onUIThread([&] {
            model = new CUICSimModelPFEItem(kItem, angle);
            if (preset)
                preset(*model);
            model->addObserver(&counter);
        });
    }
    void TearDown() override
    {
        onUIThread([this] {
            if (model)
                model->removeObserver(&counter);
            model = nullptr;
        });
        UICSimTest::CSimFixture::TearDown();
    }

    UIF::TUIFRef<CUICSimModelPFEItem> model;
    CNotificationCounter counter;
};

TEST_F(UICSimModelPFEItemTest, AnnouncementsAndReportsOfItsOwnItemSetValueRangeAndNotifyOnChange)
{
    struct Step
    {
        bool announcement;
        const char* itemId;
        double value;
        double factor; // announcements only
    };
    struct Case
    {
        const char* what;
        float presetMaximum; // 1.0: the default range
        std::vector<Step> steps;
        float value, displayValue, minimum, maximum;
        int notifications;
    };
    // Announcements carry the range -5 to 5.
    const Case cases[] = {
        {"factor 0 for its own id", 1.0f, {{true, kItem, 3.0, 0.0}}, 0, 0, 0, 1, 0},
        {"announcement of another id", 1.0f, {{true, "NeedleBar", 3.0, 2.0}}, 0, 0, 0, 1, 0},
        {"factor 2, value 3", 1.0f, {{true, kItem, 3.0, 2.0}}, 3, 6, -5, 5, 1},
        {"preset range kept", 0.8f, {{true, kItem, 3.0, 2.0}}, 3, 6, 0, 0.8f, 1},
        {"report equal to the stored value", 1.0f, {{false, kItem, 0.0, 0}}, 0, 0, 0, 1, 0},
        {"report of another id", 1.0f, {{false, "NeedleBar", 4.0, 0}}, 0, 0, 0, 1, 0},
        {"different report", 1.0f, {{false, kItem, 4.5, 0}}, 4.5f, 4.5f, 0, 1, 1},
        {"reports after an announcement",
         1.0f,
         {{true, kItem, 3.0, 2.0}, {false, kItem, 3.0, 0}, {false, kItem, 5.0, 0}},
         5,
         10,
         -5,
         5,
         2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        make(false, [&c](CUICSimModelPFEItem& m) { m.setMaximum(c.presetMaximum); });
        counter.count = 0;
        for (const Step& step : c.steps)
        {
            if (step.announcement)
                announce(step.itemId, step.value, step.factor, -5.0, 5.0);
            else
                report(step.itemId, step.value);
        }
        onUIThread([&] {
            EXPECT_FLOAT_EQ(model->getValue(), c.value);
            EXPECT_FLOAT_EQ(model->getDisplayValue(), c.displayValue);
            EXPECT_FLOAT_EQ(model->getMinimum(), c.minimum);
            EXPECT_FLOAT_EQ(model->getMaximum(), c.maximum);
            model->removeObserver(&counter);
            model = nullptr;
        });
        EXPECT_EQ(counter.count, c.notifications);
    }
}

TEST_F(UICSimModelPFEItemTest, SetValueOnlyAsksTheEmulatorAndTheModelFollowsItsReport)
{
    recordChangesOf(kItem);
    make();
    onUIThread([this] { model->setValue(0.5f); });
    OXF::waitAllIdle();
    EXPECT_EQ(log.text(), "FootControlSensor=0.5");
    onUIThread([this] { EXPECT_FLOAT_EQ(model->getValue(), 0.0f); });
    EXPECT_EQ(counter.count, 0);

    report(kItem, 0.5);
    onUIThread([this] { EXPECT_FLOAT_EQ(model->getValue(), 0.5f); });
    EXPECT_EQ(counter.count, 1);
}

TEST_F(UICSimModelPFEItemTest, OnlyTheAngleOptionGivesADrawerAndAlwaysTheSameOne)
{
    make(false);
    onUIThread([this] { EXPECT_EQ(model->getBitmapProvider(), nullptr); });
    onUIThread([this] { model = nullptr; });
    make(true);
    onUIThread([this] {
        UIF::IUIFBitmapProvider* drawer = model->getBitmapProvider();
        ASSERT_NE(drawer, nullptr);
        EXPECT_EQ(model->getBitmapProvider(), drawer);
        EXPECT_EQ(drawer->getBitmap(), nullptr);
    });
}

// A 40 x 40 widget at (20, 20): centre (39, 39), radius 40 / 2 - 4 = 16. At the default value the
// angle is 90 degrees (sin 1024, cos 0): the needle runs up to the tip (39, 23); at default + 0.25
// it is 180 degrees (sin 0, cos -1024): left to (23, 39). Halfway along it, outside both 7 x 7
// marks, lies the needle's colour.
TEST_F(UICSimModelPFEItemTest, AngleDrawerPointsUpAtTheDefaultAndLeftAQuarterTurnLater)
{
    make(true);
    PegKit kit(100, 100);
    UIF::CUIFPanel* widget = nullptr;
    const auto draw = [&] {
        onUIThread([&] {
            kit.pm->beginDraw();
            kit.pm->drawRectangle(PegRect(0, 0, 99, 99), PegColor(0xFFFF, 0xFFFF), 0);
            kit.pm->endDraw();
            widget->beginDraw();
            model->getBitmapProvider()->drawMissing(widget);
            widget->endDraw();
        });
    };
    onUIThread([&] {
        widget = new UIF::CUIFPanel(20, 20, 40, 40, model.get());
        kit.pm->add(widget, false);
    });
    struct Pixel
    {
        int x, y;
        uint16_t colour;
    };
    const uint16_t needle = CUICSimModelPFEItem::kNeedleColour;
    const uint16_t centre = CUICSimModelPFEItem::kCentreColour;
    const uint16_t tip = CUICSimModelPFEItem::kTipColour;
    const auto expectPixels = [&](const std::vector<Pixel>& pixels) {
        for (const Pixel& p : pixels)
            EXPECT_EQ(kit.screen.getPixel(p.x, p.y), p.colour) << p.x << "," << p.y;
    };
    draw();
    expectPixels({{39, 39, centre}, {39, 31, needle}, {39, 23, tip}, {31, 39, 0xFFFF}});
    report(kItem, 0.25);
    draw();
    expectPixels({{39, 39, centre}, {31, 39, needle}, {23, 39, tip}, {39, 31, 0xFFFF}});
    onUIThread([&] { kit.pm.reset(); });
}

} // namespace
