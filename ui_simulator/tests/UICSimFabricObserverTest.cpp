// The fabric observer: penetrations become stitches with the fabric's travel since the one
// before, the feed dog moves the fabric only while it is up, a drag with the needle out asks
// the emulator to move the fabric, two clicks measure. The drawer on the in-memory screen
// against golden pictures (ui_simulator/tests/golden/README.txt derives them). The observer
// may go while a panel still holds its model.
#include "ui_simulator/tests/UICSimTestSupport.h"

#include "embroidery/EMMI/CMsgEMMEbyModuleMoved.h"
#include "platform/peg/tests/PegTestSupport.h"
#include "ui_framework/UIF/CUIFPanel.h"
#include "ui_framework/tests/GoldenPicture.h"
#include "ui_simulator/UICSim/CSimFabricObserver.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

using Observer = UICSim::CSimFabricObserver;
using UICSimTest::CNotificationCounter;

const char* const kGolden = "ui_simulator/tests/golden";

class UICSimFabricObserverTest : public UICSimTest::CSimFixture
{
protected:
    void SetUp() override
    {
        UICSimTest::CSimFixture::SetUp();
        onUIThread([this] { observer = std::make_unique<Observer>(); });
    }
    void TearDown() override
    {
        onUIThread([this] {
            if (observer && observer->getFabric())
                observer->getFabric()->removeObserver(&counter);
            observer.reset();
        });
        UICSimTest::CSimFixture::TearDown();
    }

    // The fabric model, observed by the counter.
    void makeFabric()
    {
        onUIThread([this] { observer->getFabric()->addObserver(&counter); });
    }
    // The handlers called as the item observers call them, on the window thread.
    void changed(int index, double value)
    {
        onUIThread([&] { observer->onItemValueChanged(index, value); });
    }
    void hoopMovedTo(int32_t x, int32_t y)
    {
        onEmulator([&] {
            EMMI::CMsgEMMEbyModuleMoved::CMsgEMMEbyModuleMovedSender sender;
            sender.send(true, x, y, 0, false, 0, 0);
        });
        OXF::waitAllIdle();
    }
    // A penetration after the needle went up.
    void stitch()
    {
        report("NeedleBar", 1.0);
        report("NeedleBar", 0.4);
    }
    std::vector<Observer::CStitch> stitches()
    {
        std::vector<Observer::CStitch> out;
        onUIThread([&] { out.assign(observer->beginStitches(), observer->endStitches()); });
        return out;
    }
    std::string measuringText(float scale)
    {
        std::string text;
        onUIThread([&] { text = observer->getMeasuringText(scale); });
        return text;
    }
    void pointer(UIF::IUIFActionPosCB* (Observer::*action)(), int x, int y)
    {
        onUIThread([&] { (observer.get()->*action)()->execute(nullptr, x, y); });
    }
    void click(int x, int y)
    {
        pointer(&Observer::getPressAction, x, y);
        pointer(&Observer::getReleaseAction, x, y);
    }

    std::unique_ptr<Observer> observer;
    CNotificationCounter counter;
};

TEST_F(UICSimFabricObserverTest, ThePenetrationsKeepTheNewest800Stitches)
{
    // The needle position tags each stitch with its number.
    onUIThread([this] {
        for (int i = 1; i <= 801; ++i)
        {
            observer->onItemValueChanged(Observer::eNeedlePosition, i);
            observer->onItemValueChanged(Observer::eNeedleBar, 1.0);
            observer->onItemValueChanged(Observer::eNeedleBar, 0.4);
        }
    });
    const std::vector<Observer::CStitch> all = stitches();
    ASSERT_EQ(all.size(), 800u);
    EXPECT_EQ(all.front().needlePosition, 801.0f);
    EXPECT_EQ(all.back().needlePosition, 2.0f);
}

TEST_F(UICSimFabricObserverTest, TheNeedleEntersAtHalfHeightAndRecordsOneStitchPerEntry)
{
    announce("NeedleBar", 1.0, 1.0, 0, 1);
    report("NeedleBar", 0.5);
    report("NeedleBar", 0.4);
    EXPECT_EQ(stitches().size(), 1u);
    report("NeedleBar", 0.51);
    onUIThread([this] { EXPECT_TRUE(observer->isNeedleOut()); });
    report("NeedleBar", 0.5);
    EXPECT_EQ(stitches().size(), 2u);
}

TEST_F(UICSimFabricObserverTest, TheFeedDogMovesTheFabricOnlyWhileItIsUp)
{
    struct Case
    {
        double height;
        float expected; // travel of the feed dog's 1.5 on both axes
    };
    const Case cases[] = {{-0.01, 0.0f}, {0.0, 1.5f}, {0.3, 1.5f}};
    double at = 0.0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.height);
        announce("FeedDogZPosition", c.height, 1.0, -1, 1);
        at += 1.5;
        report("FeedDogXPosition", at);
        report("FeedDogYPosition", at);
        stitch();
        const Observer::CStitch newest = stitches().front();
        EXPECT_EQ(newest.dx, c.expected);
        EXPECT_EQ(newest.dy, c.expected);
    }
    // The hoop's position counts in tenths with the sign reversed, and adds to the feed.
    hoopMovedTo(-100, 50);
    stitch();
    const Observer::CStitch newest = stitches().front();
    EXPECT_EQ(newest.dx, 10.0f);
    EXPECT_EQ(newest.dy, -5.0f);
}

TEST_F(UICSimFabricObserverTest, FabricMovesCountOnlyWithAModelAndStartAStitchOnAnEmptyList)
{
    announce("FabricPositionY", 0.25, 1.0, 0, 1000);
    // Nobody shows the fabric yet: the move is dropped whole, its position too.
    report("FabricPositionY", 0.5);
    EXPECT_TRUE(stitches().empty());

    makeFabric();
    report("NeedlePosition", 3.0);
    counter.count = 0;
    report("FabricPositionY", 0.252);
    std::vector<Observer::CStitch> all = stitches();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_FLOAT_EQ(all[0].dx, 0.0f);
    EXPECT_FLOAT_EQ(all[0].dy, 2.0f);
    EXPECT_EQ(all[0].needlePosition, 0.0f);
    EXPECT_EQ(counter.count, 1);
    // Later moves add to the newest stitch.
    report("FabricPositionX", -0.001);
    all = stitches();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_FLOAT_EQ(all[0].dx, -1.0f);
}

TEST_F(UICSimFabricObserverTest, SetValueClearsTheStitchesButKeepsNeedleAndTravel)
{
    makeFabric();
    announce("FeedDogZPosition", 0.5, 1.0, -1, 1);
    stitch();
    report("FeedDogYPosition", 0.75);
    hoopMovedTo(-20, 0);
    report("NeedleBar", 1.0);
    onUIThread([this] { observer->getFabric()->setValue(0.3f); });
    EXPECT_TRUE(stitches().empty());
    onUIThread([this] {
        EXPECT_TRUE(observer->isNeedleOut());
        EXPECT_EQ(observer->getFeedTravelY(), 0.75);
        EXPECT_EQ(observer->getHoopTravelX(), 2.0);
    });
}

TEST_F(UICSimFabricObserverTest, ADragWithTheNeedleOutAsksTheEmulatorToMoveTheFabric)
{
    recordChangesOf("FabricPositionX");
    recordChangesOf("FabricPositionY");
    makeFabric();
    announce("FabricPositionX", 0.5, 1.0, 0, 1000);
    announce("FabricPositionY", 0.25, 1.0, 0, 1000);
    announce("NeedleBar", 0.0, 1.0, 0, 1);

    // Needle in: nothing is sent and the reference point stays at the press.
    pointer(&Observer::getPressAction, 100, 100);
    pointer(&Observer::getMoveAction, 103, 100);
    OXF::waitAllIdle();
    EXPECT_EQ(log.text(), "");

    // Needle out: 6 pixels right from the press, then 6 up. The observer's positions follow only
    // the emulator's reports, which this emulator does not send.
    report("NeedleBar", 1.0);
    pointer(&Observer::getMoveAction, 106, 100);
    pointer(&Observer::getMoveAction, 106, 94);
    OXF::waitAllIdle();
    EXPECT_EQ(log.text(), "FabricPositionX=0.501, FabricPositionY=0.25, FabricPositionX=0.5, "
                          "FabricPositionY=0.251");

    log.clear();
    pointer(&Observer::getReleaseAction, 106, 94);
    pointer(&Observer::getMoveAction, 120, 94);
    OXF::waitAllIdle();
    EXPECT_EQ(log.text(), "");
}

TEST_F(UICSimFabricObserverTest, TwoClicksMeasureAndAThirdClears)
{
    // Without a model the actions do nothing.
    click(20, 40);
    EXPECT_EQ(measuringText(5.0f), "Click to measure");
    makeFabric();
    // A point at (0, 0) is no point.
    click(0, 0);
    EXPECT_EQ(measuringText(5.0f), "Click to measure");
    click(20, 40);
    EXPECT_EQ(measuringText(5.0f), "Click next point");
    // The second point follows the pointer until it is clicked.
    pointer(&Observer::getMoveAction, 45, 40);
    EXPECT_EQ(measuringText(5.0f), "dX=5.00, dY=0.00");
    click(70, 40);
    EXPECT_EQ(measuringText(5.0f), "dX=10.00, dY=0.00");
    pointer(&Observer::getMoveAction, 90, 90);
    EXPECT_EQ(measuringText(5.0f), "dX=10.00, dY=0.00");
    click(90, 90);
    EXPECT_EQ(measuringText(5.0f), "Click to measure");

    // A drag away from the points ends a measurement.
    click(20, 40);
    pointer(&Observer::getPressAction, 70, 40);
    pointer(&Observer::getMoveAction, 70, 40);
    EXPECT_EQ(measuringText(5.0f), "dX=10.00, dY=0.00");
    pointer(&Observer::getMoveAction, 75, 45);
    EXPECT_EQ(measuringText(5.0f), "Click to measure");
}

// Two fabric widgets of 140 x 180 at scale 5, the right one reporting clicks: the seam and the
// needle in both, the measurement in the right one only.
class UICSimFabricDrawerTest : public UICSimFabricObserverTest
{
protected:
    void SetUp() override
    {
        UICSimFabricObserverTest::SetUp();
        onUIThread([this] {
            for (int i = 0; i < 2; ++i)
            {
                auto* widget = new UIF::CUIFPanel(static_cast<int16_t>(10 + 160 * i), 10, 140, 180,
                                                  observer->getFabric());
                widget->setUserValue(5);
                if (i == 1)
                    widget->setSignals(Observer::kClickedSignal);
                // The look shows the model's picture, which the drawer paints.
                widget->getVisualAspect(0)->getModelBitmap();
                kit.pm->add(widget, false);
                widgets.push_back(widget);
            }
        });
    }
    void TearDown() override
    {
        onUIThread([this] { kit.pm.reset(); });
        UICSimFabricObserverTest::TearDown();
    }
    void draw()
    {
        onUIThread([this] {
            kit.pm->beginDraw();
            kit.pm->drawRectangle(PegRect(0, 0, 319, 239), PegColor(kGround, kGround), 0);
            kit.pm->endDraw();
            for (UIF::CUIFPanel* widget : widgets)
            {
                widget->beginDraw();
                widget->getModel()->getBitmapProvider()->drawMissing(widget);
                widget->endDraw();
            }
        });
    }
    // A zigzag of four stitches, 2 units apart along the seam, the needle at 1 at the end.
    void sewZigzag()
    {
        onUIThread([this] {
            observer->onItemInitialized(Observer::eFeedDogZ, 0.5);
            observer->onItemInitialized(Observer::eNeedleBar, 1.0);
            const double positions[] = {0, 2, 0, -2};
            for (int i = 0; i < 4; ++i)
            {
                observer->onItemValueChanged(Observer::eNeedlePosition, positions[i]);
                observer->onItemValueChanged(Observer::eFeedDogY, 2.0 * (i + 1));
                observer->onItemValueChanged(Observer::eNeedleBar, 0.4);
                observer->onItemValueChanged(Observer::eNeedleBar, 1.0);
            }
            observer->onItemValueChanged(Observer::eNeedlePosition, 1.0);
        });
    }

    static constexpr uint16_t kGround = 0xC618;
    PegKit kit{320, 240};
    std::vector<UIF::CUIFPanel*> widgets;
};

TEST_F(UICSimFabricDrawerTest, ASeamWithTheMeasurementOnlyWhereTheWidgetReportsClicks)
{
    sewZigzag();
    click(200, 60);
    click(250, 60);
    draw();
    goldenpicture::expectGoldenPicture(kit.screen.frame(), "fabric_seam", kGolden);
}

TEST_F(UICSimFabricDrawerTest, WithoutStitchesOnlyTheNeedleIsDrawn)
{
    sewZigzag();
    onUIThread([this] {
        observer->onItemValueChanged(Observer::eNeedleBar, 0.4);
        observer->getFabric()->setValue(0);
    });
    draw();
    goldenpicture::expectGoldenPicture(kit.screen.frame(), "fabric_no_stitches", kGolden);
}

TEST_F(UICSimFabricDrawerTest, APanelOutlivesItsObserverAndDrawsNothingThen)
{
    sewZigzag();
    UIF::TUIFRef<UIF::IUIFActionPosCB> press;
    onUIThread([&] {
        press = observer->getPressAction();
        observer.reset();
    });
    // The panels repaint through their own drawing, which asks the model for its drawer.
    onUIThread([this] {
        kit.pm->beginDraw();
        kit.pm->drawRectangle(PegRect(0, 0, 319, 239), PegColor(kGround, kGround), 0);
        kit.pm->endDraw();
        for (UIF::CUIFPanel* widget : widgets)
        {
            widget->invalidate();
            widget->beginDraw();
            widget->draw();
            widget->endDraw();
        }
    });
    onUIThread([&] {
        auto* fabric = dynamic_cast<Observer::CFabric*>(widgets[0]->getModel());
        ASSERT_NE(fabric, nullptr);
        EXPECT_TRUE(fabric->isDetached());
        fabric->setValue(1.0f);
        press->execute(widgets[0], 20, 20);
        press = nullptr;
    });
    for (int y = 0; y < 240; ++y)
        for (int x = 0; x < 320; ++x)
            ASSERT_EQ(kit.screen.getPixel(x, y), kGround) << x << "," << y;
}

} // namespace
