// The fabric feeds on the whole machine booted in this process on the virtual clock: the boot
// calibration leaves the emulated stepper "stFabricFeedY" at 0.0 mm; a work feed the sewing
// controller sends waits for the main shaft to enter "FFY_Enable" and lands at its millimetres
// (the graph reads millimetres); an announced range of long feeds caps the speed the
// minimum-time manager passes to the position controller, and a range of short ones lifts it.
// The test arms the upper shaft security as the panel does and moves the shaft from window to
// window by script. The fabric feed X and the upper feed exist as interfaces only:
// nothing receives their work feeds, nothing sends the fabric feed X's state.
#include "actuators/FFXI/CMsgFFXSetWorkFeedMm.h"
#include "actuators/FFXI/CMsgFFXWorkFeedStateChanged.h"
#include "actuators/FFYI/CMsgFFYSetMaxTraversingRangeMm.h"
#include "actuators/FFYI/CMsgFFYSetWorkFeedMm.h"
#include "actuators/FFYI/CMsgFFYWorkFeedStateChanged.h"
#include "actuators/UFYI/CMsgUFYSetWorkFeedMm.h"
#include "main_shaft/UMS/CMinTimeManager.h"
#include "main_shaft/UMS/CUpperMainShaftMGR.h"
#include "tests/RoadTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

#include <functional>
#include <memory>
#include <string>

namespace FFYRoad
{

using t52road::graph;

// What the sewing controller's feed axis sends.
struct CSenders
{
    FFYI::CMsgFFYSetWorkFeedMm::CMsgFFYSetWorkFeedMmSender feed;
    FFYI::CMsgFFYSetMaxTraversingRangeMm::CMsgFFYSetMaxTraversingRangeMmSender range;
};

class FabricFeedYRoad : public t52road::CProbedMachineTest<CSenders>
{
protected:
    void SetUp() override
    {
        // A report of an earlier machine in this process is not this machine's.
        FFYI::CMsgFFYWorkFeedStateChanged::resetLastMessage();
        CProbedMachineTest::SetUp();
        // The test plays the sewing controller's feed axis and moves the shaft itself.
        if (m_started)
            t52road::silenceSewingController();
    }

    static std::string reported()
    {
        MSGI::CMsgPtr<FFYI::CMsgFFYWorkFeedStateChanged> last;
        FFYI::CMsgFFYWorkFeedStateChanged::getLastMessage(last);
        if (last.isNull())
            return "none";
        const PARI::CNullableValue<int32_t> position = last->getWorkFeedSteps();
        return position.isNull() ? "null" : std::to_string(position.getValue());
    }
    static int32_t speedLimit()
    {
        return UMS::CUpperMainShaftMGR::getInstance()->getMinTimeManager()->getSpeedLimitRpm();
    }
};

TEST_F(FabricFeedYRoad, AWorkFeedMovesOnlyInTheFeedWindowAndLongFeedsCapTheShaftSpeed)
{
    // The boot's calibration ran into the lower stop and came back to the target 0; the booted
    // sewing controller's first stitch may have placed the feed since (in its feed window). The
    // report follows the feed, a step being 1/80 mm, which binary fractions only approach.
    // The report reaches the test through the feed's thread: a loaded machine may take a few
    // ticks more.
    const double mmTolerance = 1e-9;
    const auto stepsOf = [](double mm) { return std::to_string(std::lround(mm * 80.0)); };
    for (int tick = 0; tick < 100 && reported() != stepsOf(graph("stFabricFeedY")); ++tick)
        OXF::stepTicks(1);
    const double start = graph("stFabricFeedY");
    const std::string startReported = reported();
    EXPECT_EQ(startReported, stepsOf(start));
    EXPECT_EQ(FFYI::CMsgFFYSetWorkFeedMm::getReceiverCount(), 1) << "the feed is present";

    ASSERT_NO_FATAL_FAILURE(shaftTo("UMS_ObserveHammer"));
    send([](CSenders& s) { s.feed.send(1.5f); });
    OXF::stepMs(200);
    EXPECT_NEAR(graph("stFabricFeedY"), start, mmTolerance) << "outside the window nothing moves";
    EXPECT_EQ(reported(), startReported);
    ASSERT_NO_FATAL_FAILURE(shaftTo("FFY_Enable"));
    EXPECT_NEAR(graph("stFabricFeedY"), 1.5, mmTolerance);
    EXPECT_EQ(reported(), "120");

    // 5 mm feeds: 1000 rpm less 100 per mm beyond 4 mm.
    EXPECT_GT(speedLimit(), 900);
    send([](CSenders& s) { s.range.send(-1.0f, 5.0f, 1.0f); });
    OXF::stepTicks(2);
    EXPECT_EQ(speedLimit(), 900);
    send([](CSenders& s) { s.range.send(0.0f, 3.0f, 1.0f); });
    OXF::stepTicks(2);
    EXPECT_GT(speedLimit(), 900) << "short feeds lift the limit";
}

TEST_F(FabricFeedYRoad, NoFabricFeedXAndNoUpperFeedArePresent)
{
    EXPECT_EQ(FFXI::CMsgFFXSetWorkFeedMm::getReceiverCount(), 0);
    EXPECT_EQ(UFYI::CMsgUFYSetWorkFeedMm::getReceiverCount(), 0);
    EXPECT_EQ(FFXI::CMsgFFXWorkFeedStateChanged::getSenderCount(), 0);
    EXPECT_EQ(FFYI::CMsgFFYSetWorkFeedMm::getReceiverCount(), 1) << "while the fabric feed Y is";
}

} // namespace FFYRoad
