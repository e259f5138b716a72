// The lower-thread subsystem on the whole machine booted in this process on the virtual clock,
// with the microcontroller link reading the emulator's bobbin counter (the panel item
// "LowerThreadCounter"). The machine sews (its first run mode), the test asks for the lower
// thread monitor on as the setup page's switch does (the lower-thread set answers) and tells a
// work feed of 2.5 mm per stitch, as the fabric feed does once the sewing controller sets it, and
// the main motor turns at 300 rpm by a script (the security armed as the panel's start key does).
// The test lists each stitch the detection judges (its count of windows "LTO_ObservingTrigger"
// entered turning forward), each followed by the changes of LowerThreadInserted that the probe
// heard meanwhile.
//
// Expected, from the shipped configuration (sewing ignores the first 5 stitches after each start;
// one detector that finds a break when the last 5 stitches of 2.5 mm brought fewer than 5
// increments in all): a counter that advances every stitch reports nothing; a counter that
// stands while the motor turns on reports LowerThreadInserted false at the fifth stitch without
// an increment; and after a restart with the counter still standing, at the sixth stitch, the
// first after the ignore count.
#include "actuators/FFYI/CMsgFFYWorkFeedStateChanged.h"
#include "emulator/PFEI/CMsgPFEChangeItemValue.h"
#include "machine_control/CCVI/CMsgCCVConditionItemStateChanged.h"
#include "machine_control/CCVI/CMsgCCVConditionItemUserCancelled.h"
#include "parameters/PARI/CMsgPARChangeParameter.h"
#include "sensors_inputs/LTOI/ILowerThreadObserverMGR.h"
#include "sensors_inputs/LTOKR7/CLowerThreadObserver.h"
#include "sensors_inputs/LTOKR7/CLowerThreadObserverMGR.h"
#include "sensors_inputs/LTOKR7/CThreadBreakDetection.h"
#include "tests/RoadTestSupport.h"

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace LTORoad
{

using Lines = std::vector<std::string>;

class CProbe
    : public CCVI::CMsgCCVConditionItemStateChanged::CMsgCCVConditionItemStateChangedReceiver
{
public:
    void receive(const CCVI::CMsgCCVConditionItemStateChanged& message) override
    {
        if (message.getConditionItem() == CCVI::LowerThreadInserted)
            add(std::string("LowerThreadInserted ") + (message.getFulFilled() ? "1" : "0"));
    }

    Lines take()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return std::exchange(m_lines, {});
    }

    PFEI::CMsgPFEChangeItemValue::CMsgPFEChangeItemValueSender panel;
    PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender parameters;
    FFYI::CMsgFFYWorkFeedStateChanged::CMsgFFYWorkFeedStateChangedSender feed;
    CCVI::CMsgCCVConditionItemUserCancelled::CMsgCCVConditionItemUserCancelledSender cancel;

private:
    void add(std::string line)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_lines.push_back(std::move(line));
    }

    std::mutex m_mutex;
    Lines m_lines;
};

class LowerThreadRoad : public t52road::CProbedMachineTest<CProbe>
{
protected:
    static LTOKR7::CLowerThreadObserverMGR* manager()
    {
        return dynamic_cast<LTOKR7::CLowerThreadObserverMGR*>(
            LTOI::ILowerThreadObserverMGR::getInstance());
    }

    // Read while every thread is idle.
    std::string observerState()
    {
        if (manager() == nullptr || manager()->getObserver() == nullptr)
            return "none";
        OXF::waitAllIdle();
        return manager()->getObserver()->getCurrentStateName();
    }

    void turn(uint32_t speed)
    {
        if (speed != 0)
        {
            ASSERT_TRUE(t52road::armSecurity(*m_thread));
            // The drive's start begins the detection's count anew.
            m_judged = 0;
        }
        ASSERT_EQ(runScript(t52road::shaftMoveScript(speed == 0 ? "CCmdUMSMoveToWindow"
                                                                : "CCmdUMSStartMoveToWindow",
                                                     speed == 0 ? "STOP" : "", speed, 1000),
                            100),
                  1);
    }

    // The stitches the detection has judged since the motor's last start.
    uint32_t judged()
    {
        OXF::waitAllIdle();
        return manager()->getObserver()->getThreadBreakDetection().getStitchCount();
    }

    // Steps the clock until the detection has judged the stitches; a line "stitch" for each,
    // followed by what the probe heard meanwhile. With advance, the counter moves on by 20
    // increments after each stitch.
    Lines sew(int stitches, bool advance)
    {
        Lines seen;
        int counted = 0;
        for (int tick = 0; tick < stitches * 40 && counted < stitches; ++tick)
        {
            OXF::stepTicks(1);
            const uint32_t now = judged();
            const int more = static_cast<int>(now >= m_judged ? now - m_judged : now);
            m_judged = now;
            for (int k = 0; k < more; ++k)
                seen.emplace_back("stitch");
            counted += more;
            for (std::string& line : m_probe->take())
                seen.push_back(std::move(line));
            if (advance && more > 0)
            {
                m_counter = (m_counter + 20 * more) % 256;
                const double value = m_counter;
                send([value](CProbe& p) { p.panel.send("LowerThreadCounter", value); });
            }
        }
        EXPECT_EQ(counted, stitches);
        return seen;
    }

    int m_counter = 0;
    uint32_t m_judged = 0;
};

TEST_F(LowerThreadRoad, AStandingBobbinCounterIsReportedAfterTheIgnoredStitches)
{
    ASSERT_TRUE(m_started);
    ASSERT_EQ(observerState(), "Deactivated");
    send([](CProbe& p) {
        EXPECT_TRUE(p.parameters.sendBool(PARI::TAV_LOWER_THREAD_MONITOR_IS_ON, true));
        p.feed.send(PARI::CNullableValue<int32_t>(), PARI::CNullableValue<double>(2.5), -400, 400,
                    -5.0f, 5.0f, 0, 0.0f);
    });
    ASSERT_EQ(observerState(), "MotorStopped");
    m_probe->take();

    // The stitches of the start count from the drive's start: the probe's list is not taken
    // before sewing.
    ASSERT_NO_FATAL_FAILURE(turn(300));
    EXPECT_EQ(observerState(), "MotorRunning");
    // Advancing every stitch: nothing to report.
    EXPECT_EQ(sew(12, true), Lines(12, "stitch"));

    // Standing: the first held stitch still reads the last advance (the link polls the counter
    // every 100 ms, a stitch takes 200 ms), so the sixth is the fifth without an increment.
    Lines expected(6, "stitch");
    expected.push_back("LowerThreadInserted 0");
    EXPECT_EQ(sew(6, false), expected);
    EXPECT_EQ(sew(3, false), Lines(3, "stitch"));
    ASSERT_NO_FATAL_FAILURE(turn(0));
    EXPECT_EQ(observerState(), "MotorStopped");
    m_probe->take();

    // The user cancels; after a restart the counter still stands: the five ignored stitches
    // report nothing, the sixth does.
    send([](CProbe& p) { p.cancel.send(CCVI::LowerThreadInserted); });
    EXPECT_EQ(m_probe->take(), Lines({"LowerThreadInserted 1"}));
    ASSERT_NO_FATAL_FAILURE(turn(300));
    expected = Lines(6, "stitch");
    expected.push_back("LowerThreadInserted 0");
    EXPECT_EQ(sew(6, false), expected);
    ASSERT_NO_FATAL_FAILURE(turn(0));
}

} // namespace LTORoad
