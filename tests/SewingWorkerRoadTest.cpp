// The stitch clock on the whole machine booted in this process on the virtual clock: the main
// shaft turned at 300 rpm by a script (the security armed as the panel's start key does) clocks
// a clock generator made on a probe thread, against a distributor that records its region
// notifications. The window table's "NPX_Enable" (positions 109 to 113 of 144, the needle just
// out of the fabric, which it leaves at 108) gives one relative and then one absolute phase per
// revolution, and it is left (at 114) before "NPX_EnableThin" (116), "FFY_Enable" (120) and
// "NPX_EnableThick" (124) open, so that the needle move and the feed sent at its edges reach
// their handlers no later than the tick in which their windows open.
#include "main_shaft/UMSI/CMsgUMSPositionWindowReached.h"
#include "sewing_control/SWC/CSwcConfiguration.h"
#include "sewing_production/SWC/CSwcClockGenerator.h"
#include "sewing_production/SWC/CSwcCoordDistributor.h"
#include "sewing_production/tests/SWCTestSupport.h"
#include "tests/RoadTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace SewingWorkerRoad
{

using Lines = std::vector<std::string>;

// What the probe saw, in order: the distributor's "relative" and "absolute", and the edges of
// the four windows as "<name> in" or "<name> out" (forward edges only).
class CSeen
{
public:
    void add(const std::string& line)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_lines.push_back(line);
    }
    Lines take()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return std::exchange(m_lines, {});
    }

private:
    std::mutex m_mutex;
    Lines m_lines;
};

CSeen& seen()
{
    static CSeen instance;
    return instance;
}

class CRecordingDistributor : public SWC::CSwcCoordDistributor
{
public:
    using CSwcCoordDistributor::CSwcCoordDistributor;
    void receiveEvSWCNotifyEnterAbsoluteCoordsWindow() override { seen().add("absolute"); }
    void receiveEvSWCNotifyEnterRelativeCoordsWindow() override { seen().add("relative"); }
};

class CWindowProbe : public UMSI::CMsgUMSPositionWindowReached::CMsgUMSPositionWindowReachedReceiver
{
public:
    CWindowProbe()
    {
        for (const char* name : {"FFY_Enable", "NPX_EnableThin", "NPX_EnableThick"})
            registerWindow(name);
    }
    using CMsgUMSPositionWindowReachedReceiver::receive;
    void receive(const UMSI::CMsgUMSPositionWindowReached& message) override
    {
        if (message.getDirection() == 1)
            seen().add(message.getWindowName() + (message.getInWindow() ? " in" : " out"));
    }
};

// Made and deleted on the probe thread, so the clock generator's window receiver and the
// probe's take their messages there.
struct CProbe
{
    CProbe()
    {
        controller.configuration = &configuration;
        distributor = std::make_unique<CRecordingDistributor>(&controller, nullptr,
                                                              OMThread::getCurrentThread());
        distributor->setShouldDelete(false);
        clock = std::make_unique<SWC::CSwcClockGenerator>(&controller, distributor.get(),
                                                          OMThread::getCurrentThread());
        clock->setShouldDelete(false);
        started = clock->startBehavior();
        clock->registerTriggerWindow();
    }
    ~CProbe()
    {
        clock->unregisterTriggerWindow();
        clock.reset();
        distributor.reset();
        // The process-wide axes and command suppliers are the booted sewing controller's too:
        // its termination takes them.
    }

    SWCTest::CFakeProcessor processor;
    SWC::CSwcConfiguration configuration;
    SWCTest::CRecordingSewingController controller;
    std::unique_ptr<CRecordingDistributor> distributor;
    std::unique_ptr<SWC::CSwcClockGenerator> clock;
    CWindowProbe windows;
    bool started = false;
};

class SewingWorkerRoad : public t52road::CProbedMachineTest<CProbe>
{
protected:
    // The probe's processor stands in the pattern package's: it holds no combination.
    bool waitsForBootCombination() const override { return false; }
    void SetUp() override
    {
        CProbedMachineTest::SetUp();
        // The test turns the shaft by script, which the controller's shaft control would refuse.
        if (m_started)
            t52road::releaseSewingControllersShaftControl();
    }
};

TEST_F(SewingWorkerRoad, TheTriggerWindowClocksOneRelativeThenOneAbsolutePhasePerRevolution)
{
    ASSERT_TRUE(m_started);
    bool started = false;
    send([&](CProbe& p) { started = p.started; });
    ASSERT_TRUE(started);

    ASSERT_TRUE(t52road::armSecurity(*m_thread)) << "the upper shaft security armed";
    ASSERT_EQ(runScript(t52road::shaftMoveScript("CCmdUMSStartMoveToWindow", "", 300, 1000), 100),
              1);
    OXF::stepMs(600); // up to speed
    seen().take();
    OXF::stepMs(1000); // five revolutions at 300 rpm
    OXF::waitAllIdle();
    const Lines lines = seen().take();

    Lines phases;
    std::copy_if(lines.begin(), lines.end(), std::back_inserter(phases),
                 [](const std::string& line) { return line == "relative" || line == "absolute"; });
    ASSERT_GE(phases.size(), 8u) << "about five revolutions";
    for (size_t i = 1; i < phases.size(); ++i)
        EXPECT_NE(phases[i], phases[i - 1]) << "at phase " << i;

    // Between the relative phase and the absolute phase of a stitch no band window opens; after
    // the absolute phase all three open before the next relative phase.
    bool inRelative = false;
    int opened = 0;
    bool first = true;
    for (const std::string& line : lines)
    {
        if (line == "relative")
        {
            if (!first)
            {
                EXPECT_EQ(opened, 3) << "every band window opened once since the last stitch";
            }
            first = false;
            inRelative = true;
            opened = 0;
        }
        else if (line == "absolute")
            inRelative = false;
        else if (line.size() > 3 && line.compare(line.size() - 3, 3, " in") == 0)
        {
            EXPECT_FALSE(inRelative) << line << " opened during the relative phase";
            ++opened;
        }
    }

    ASSERT_EQ(runScript(t52road::shaftMoveScript("CCmdUMSMoveToWindow", "STOP", 0, 1000), 100), 1);
}

} // namespace SewingWorkerRoad
