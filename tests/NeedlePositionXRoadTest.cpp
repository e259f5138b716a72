// The needle position on the whole machine booted in this process on the virtual clock: the
// boot calibration leaves the emulated stepper "stNeedlePositionX" at 0.0 mm; a needle position
// the sewing controller sends waits for the main shaft to enter the window of the fabric
// thickness ("NPX_EnableThin" for the thickness 0, "NPX_EnableThick" once the presser foot
// publishes 2.5 mm) and goes to the stepper unlimited by the device range. The test arms the
// upper shaft security as the panel does, moves the shaft from window to window by script, and
// reads the stepper's graph value and the handler's state reports.
#include "actuators/NPXI/CMsgNPXMoveToPositionMm.h"
#include "actuators/NPXI/CMsgNPXStateChanged.h"
#include "parameters/PARI/CMsgPARParameterChanged.h"
#include "parameters/PARI/CParameter.h"
#include "parameters/PARI/CVariant.h"
#include "parameters/PARI/EParameterId.h"
#include "tests/RoadTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace NPXRoad
{

using t52road::graph;
using t52road::shaftPosition;

// What the sewing controller's needle-position axis and the presser foot send.
struct CSenders
{
    NPXI::CMsgNPXMoveToPositionMm::CMsgNPXMoveToPositionMmSender needle;
    PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender parameters;
};

class NeedlePositionXRoad : public t52road::CProbedMachineTest<CSenders>
{
protected:
    void SetUp() override
    {
        // A report of an earlier machine in this process is not this machine's.
        NPXI::CMsgNPXStateChanged::resetLastMessage();
        CProbedMachineTest::SetUp();
        // The test plays the sewing controller's needle axis and moves the shaft itself.
        if (m_started)
            t52road::silenceSewingController();
    }

    static std::string reported()
    {
        MSGI::CMsgPtr<NPXI::CMsgNPXStateChanged> last;
        NPXI::CMsgNPXStateChanged::getLastMessage(last);
        if (last.isNull())
            return "none";
        const PARI::CNullableValue<int32_t> position = last->getPositionSteps();
        return position.isNull() ? "null" : std::to_string(position.getValue());
    }
};

TEST_F(NeedlePositionXRoad, EachMoveWaitsForTheWindowOfTheFabricThickness)
{
    // The boot's calibration ran into the lower stop and came back to the target 0.
    EXPECT_EQ(graph("stNeedlePositionX"), 0.0);
    EXPECT_EQ(reported(), "0");
    EXPECT_EQ(NPXI::CMsgNPXMoveToPositionMm::getReceiverCount(), 1) << "the axis is present";

    ASSERT_NO_FATAL_FAILURE(shaftTo("UMS_ObserveHammer"));
    send([](CSenders& s) { s.needle.send(1.5f, 0); });
    OXF::stepMs(200);
    EXPECT_EQ(graph("stNeedlePositionX"), 0.0) << "outside the window nothing moves";
    ASSERT_NO_FATAL_FAILURE(shaftTo("NPX_EnableThin"));
    const int32_t stop = shaftPosition();
    ASSERT_TRUE(stop >= 116 && stop < 124) << "stopped at " << stop << ", not before the thick "
                                           << "window";
    EXPECT_EQ(graph("stNeedlePositionX"), 1.5);
    EXPECT_EQ(reported(), "96");

    // Standing in the window, a move beyond the device range (3.5 mm) goes at once, unlimited.
    send([](CSenders& s) { s.needle.send(3.6f, 0); });
    OXF::stepMs(50);
    EXPECT_EQ(reported(), "230");
    EXPECT_EQ(graph("stNeedlePositionX"), 230.0 / 64.0);

    // The presser foot measures 2.5 mm: the thick band's window, which the shaft has not
    // reached.
    send([](CSenders& s) {
        s.parameters.send(PARI::CParameterPtr(
            new PARI::CParameter(PARI::TAV_PRESSER_FOOT_POSITION, new PARI::CVariant(2.5f))));
    });
    send([](CSenders& s) { s.needle.send(-1.0f, 0); });
    OXF::stepMs(200);
    EXPECT_EQ(reported(), "230");
    ASSERT_NO_FATAL_FAILURE(shaftTo("USC_NeedleStopTop"));
    EXPECT_EQ(reported(), "-64");
    EXPECT_EQ(graph("stNeedlePositionX"), -1.0);
}

} // namespace NPXRoad
