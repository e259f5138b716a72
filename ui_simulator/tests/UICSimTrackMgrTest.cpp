// The value tracks: each track keeps its newest 5000 samples, hidden or not; only visible ones
// ask for a repaint, and the 200 ms timer turns the requests into at most one notification per
// period (virtual time). The visibility lives in a registry file of the test's own. Negative
// values trim and then restart the histories. The drawing against a golden picture
// (ui_simulator/tests/golden/README.txt derives it).
#include "ui_simulator/tests/UICSimTestSupport.h"

#include "platform/peg/tests/PegTestSupport.h"
#include "platform/win/WinRegistry.h"
#include "platform/win/WinTickCount.h"
#include "ui_framework/UIF/CUIFPanel.h"
#include "ui_framework/UIF/IUIFTextProvider.h"
#include "ui_framework/tests/GoldenPicture.h"
#include "ui_framework/tests/WindowThreadSupport.h"
#include "ui_simulator/UICSim/CUICSimTrackMgr.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using Manager = UICSim::CUICSimTrackMgr;
using Track = Manager::CTrack;
using UICSimTest::CNotificationCounter;

const char* const kLabels[] = {"Wheel", "CNS", "TTA", "NBC",   "NPX",
                               "FFY",   "FFX", "UFY", "Brake", "Speed"};

class UICSimTrackMgrTest : public UICSimTest::CSimFixture
{
protected:
    void SetUp() override
    {
        registry = windowthread::useFreshRegistry("uicsim-tracks");
        UICSimTest::CSimFixture::SetUp();
        make();
    }
    void TearDown() override
    {
        drop();
        UICSimTest::CSimFixture::TearDown();
        windowthread::dropRegistry(registry);
    }

    // A manager on the window thread, observed by the counter.
    void make()
    {
        onUIThread([this] {
            manager = new Manager();
            manager->addObserver(&counter);
        });
    }
    void drop()
    {
        onUIThread([this] {
            if (manager)
                manager->removeObserver(&counter);
            manager = nullptr;
        });
    }
    std::vector<bool> visibility()
    {
        std::vector<bool> out;
        onUIThread([&] {
            for (int i = 0; i < manager->getTrackCount(); ++i)
                out.push_back(manager->getTrack(i)->isTrackVisible());
        });
        return out;
    }
    std::vector<uint32_t> stamps(int track)
    {
        std::vector<uint32_t> out;
        onUIThread([&] {
            for (const Track::CHistory* s = manager->getTrack(track)->getOldestSample(); s;
                 s = s->m_next)
                out.push_back(s->m_time);
        });
        return out;
    }

    std::string registry;
    UIF::TUIFRef<Manager> manager;
    CNotificationCounter counter;
};

TEST_F(UICSimTrackMgrTest, TheTracksAreTheItemsOfTheModelByTruncatedValue)
{
    onUIThread([this] {
        ASSERT_EQ(manager->getTrackCount(), 10);
        for (int i = 0; i < 10; ++i)
            EXPECT_STREQ(manager->getTrack(i)->getTextProvider()->getText(), kLabels[i]);
        EXPECT_EQ(manager->getMaximum(), 9.0f);
        EXPECT_EQ(manager->getDefaultValue(), -1.0f);
        struct Case
        {
            float value;
            int track; // -1: none
        };
        for (const Case c :
             {Case{9.9f, 9}, Case{-0.5f, 0}, Case{0.0f, 0}, Case{10.0f, -1}, Case{-1.0f, -1}})
            EXPECT_EQ(manager->getItem(c.value), c.track < 0 ? nullptr : manager->getTrack(c.track))
                << c.value;
        // The colours as the screen draws them.
        EXPECT_EQ(manager->getTrack(1)->getColour().getRGB565(), 0xD680);
        EXPECT_EQ(manager->getTrack(6)->getColour().getRGB565(), 0x7E59);
    });
}

TEST_F(UICSimTrackMgrTest, TheVisibilityStartsFromTheRegistryAndSwitchingStoresOneByte)
{
    // A fresh store: only the rotary wheel shows.
    std::vector<bool> expected(10, false);
    expected[0] = true;
    EXPECT_EQ(visibility(), expected);

    onUIThread([this] {
        manager->setValue(1.5f);
        manager->setValue(0.0f);
    });
    expected[0] = false;
    expected[1] = true;
    EXPECT_EQ(visibility(), expected);
    onUIThread([this] { EXPECT_TRUE(manager->getTrack(1)->isHighlighted()); });

    WinRegistryKey key;
    ASSERT_EQ(key.open("Software\\Quallex\\Tav\\UICSimKR7\\Track\\CNS"), WinRegistryResult::Ok);
    uint32_t type = 0;
    uint8_t bytes[4] = {9, 9, 9, 9};
    uint32_t size = sizeof bytes;
    ASSERT_EQ(key.queryValue("Visible", type, bytes, size), WinRegistryResult::Ok);
    EXPECT_EQ(type, REG_DWORD);
    EXPECT_EQ(size, 1u);
    EXPECT_EQ(bytes[0], 1);

    // A value of another size does not fit the one-byte read and counts as absent.
    ASSERT_EQ(key.create("Software\\Quallex\\Tav\\UICSimKR7\\Track\\Speed"), WinRegistryResult::Ok);
    const uint32_t word = 1;
    ASSERT_EQ(key.setValue("Visible", REG_DWORD, &word, sizeof word), WinRegistryResult::Ok);

    drop();
    make();
    EXPECT_EQ(visibility(), expected);
}

TEST_F(UICSimTrackMgrTest, AHistoryKeepsItsNewest5000SamplesAndOnlyVisibleOnesAskForARepaint)
{
    onUIThread([this] {
        Track* wheel = manager->getTrack(0);
        for (uint32_t t = 1; t <= 5001; ++t)
            wheel->addSample(0.1, t);
        EXPECT_EQ(wheel->getSampleCount(), 5000);
        uint32_t first = 0;
        uint32_t last = 0;
        ASSERT_TRUE(wheel->getSpan(first, last));
        EXPECT_EQ(first, 2u);
        EXPECT_EQ(last, 5001u);
        EXPECT_TRUE(manager->isRepaintRequested());
    });
    OXF::stepMs(200);
    EXPECT_EQ(counter.count, 1);
    onUIThread([this] {
        EXPECT_FALSE(manager->isRepaintRequested());
        // A hidden track samples on without asking.
        Track* cns = manager->getTrack(1);
        cns->addSample(0.5, 10);
        cns->addSample(0.6, 20);
        EXPECT_FALSE(manager->isRepaintRequested());
        // Switched on, its whole history is there to be drawn, and the switch notifies.
        manager->setValue(1.0f);
        EXPECT_EQ(cns->getSampleCount(), 2);
    });
    EXPECT_EQ(counter.count, 2);
}

TEST_F(UICSimTrackMgrTest, AValueChangingEveryTickRepaintsAtMostEvery200Ms)
{
    // "Handwheel" belongs to the visible wheel track; its announcement is the first sample.
    announce("Handwheel", 0.0, 1.0, 0, 1);
    counter.count = 0;
    for (int tick = 1; tick <= 100; ++tick)
    {
        report("Handwheel", tick / 100.0);
        OXF::stepTicks(1);
    }
    onUIThread([this] { EXPECT_EQ(manager->getTrack(0)->getSampleCount(), 101); });
    // One second: five periods of the timer.
    EXPECT_LE(counter.count, 5);
    EXPECT_GE(counter.count, 4);
    // Another item's announcement is no sample.
    announce("NeedleBar", 0.0, 1.0, 0, 1);
    onUIThread([this] { EXPECT_EQ(manager->getTrack(0)->getSampleCount(), 101); });
}

TEST_F(UICSimTrackMgrTest, NegativeValuesTrimToFourSecondsAndThenRestartFromTheLastValue)
{
    // Each history down to one sample is stamped now: at or after before, at or before after.
    const auto expectOneStampedNow = [this](int track, uint32_t before, uint32_t after) {
        SCOPED_TRACE(track);
        const std::vector<uint32_t> left = stamps(track);
        ASSERT_EQ(left.size(), 1u);
        EXPECT_LE(left[0] - before, after - before);
    };
    uint32_t before = WinTickCount::get();
    onUIThread([this] {
        for (uint32_t t : {1000u, 3000u, 6000u, 9000u})
            manager->getTrack(0)->addSample(0.25, t);
        manager->getTrack(4)->addSample(0.1, 4000);
        manager->getTrack(4)->addSample(0.2, 5500);
        manager->getTrack(4)->addSample(0.3, 4800);
        manager->getTrack(3)->addSample(1.0, 2000);
        manager->setValue(-1.0f);
    });
    uint32_t after = WinTickCount::get();
    // The newest sample of all is at 9000: the samples before 5000 go from the oldest on, while
    // more than one is left; a history left with one sample has it stamped now.
    EXPECT_EQ(stamps(0), (std::vector<uint32_t>{6000, 9000}));
    EXPECT_EQ(stamps(4), (std::vector<uint32_t>{5500, 4800}));
    expectOneStampedNow(3, before, after);

    before = WinTickCount::get();
    onUIThread([this] { manager->setValue(-0.5f); });
    after = WinTickCount::get();
    for (int track : {0, 3, 4})
        expectOneStampedNow(track, before, after);
    onUIThread([this] {
        EXPECT_EQ(manager->getTrack(0)->getNewestSample()->m_value, 0.25);
        EXPECT_EQ(manager->getTrack(4)->getNewestSample()->m_value, 0.3);
        EXPECT_EQ(manager->getTrack(1)->getSampleCount(), 0);
    });
}

// Two visible tracks, the wheel and "CNS", on a widget of 300 x 220 at (10, 10).
TEST_F(UICSimTrackMgrTest, TwoVisibleTracksDrawnAsCurvesWithTheirLabels)
{
    PegKit kit(320, 240);
    onUIThread([&] {
        manager->setValue(1.0f);
        Track* wheel = manager->getTrack(0);
        for (const auto& [t, v] : std::vector<std::pair<uint32_t, double>>{
                 {1000, 0.0}, {1200, 0.25}, {1400, 0.5}, {1600, 0.75}, {1800, 1.0}, {2600, 0.5}})
            wheel->addSample(v, t);
        Track* cns = manager->getTrack(1);
        for (const auto& [t, v] : std::vector<std::pair<uint32_t, double>>{
                 {1000, -1.0}, {1500, 0.0}, {2000, 1.0}, {2600, 0.5}})
            cns->addSample(v, t);

        auto* widget = new UIF::CUIFPanel(10, 10, 300, 220, manager.get());
        kit.pm->add(widget, false);
        kit.pm->beginDraw();
        kit.pm->drawRectangle(PegRect(0, 0, 319, 239), PegColor(0xFFFF, 0xFFFF), 0);
        kit.pm->endDraw();
        widget->beginDraw();
        manager->getBitmapProvider()->drawMissing(widget);
        widget->endDraw();
    });
    goldenpicture::expectGoldenPicture(kit.screen.frame(), "tracks_two_visible",
                                       "ui_simulator/tests/golden");
    onUIThread([&] { kit.pm.reset(); });
}

} // namespace
