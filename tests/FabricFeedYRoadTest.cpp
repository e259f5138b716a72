// The fabric feeds on the whole machine booted in this process on the virtual clock: the boot
// calibration leaves the emulated stepper "stFabricFeedY" at 0.0 mm; a work feed the sewing
// controller sends waits for the main shaft to enter "FFY_Enable" and lands at its millimetres
// (the graph reads millimetres); an announced range of long feeds caps the speed the
// minimum-time manager passes to the position controller, and a range of short ones lifts it.
// The test plays the absent upper shaft security by sending its state and moves the shaft from
// window to window by script. The fabric feed X and the upper feed exist as interfaces only:
// nothing receives their work feeds, nothing sends the fabric feed X's state.
#include "actuators/FFXI/CMsgFFXSetWorkFeedMm.h"
#include "actuators/FFXI/CMsgFFXWorkFeedStateChanged.h"
#include "actuators/FFYI/CMsgFFYSetMaxTraversingRangeMm.h"
#include "actuators/FFYI/CMsgFFYSetWorkFeedMm.h"
#include "actuators/FFYI/CMsgFFYWorkFeedStateChanged.h"
#include "actuators/UFYI/CMsgUFYSetWorkFeedMm.h"
#include "emulator/PFE/CExpression.h"
#include "io/IOPI/IIOPointMGR.h"
#include "main_shaft/UMS/CMinTimeManager.h"
#include "main_shaft/UMS/CUpperMainShaftMGR.h"
#include "platform/oxf/OXF.h"
#include "runtime/THM/CThreadMGR.h"
#include "runtime/tests/MSGITestSupport.h"
#include "scripts/CMDI/CCmdExecuter.h"
#include "tests/T52ProcessTools.h"
#include "upper_shaft/USSI/CMsgUSSState.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>

namespace FFYRoad
{

using MSGITest::CTestThread;

class CScriptOutcome : public CMDI::CCmdExecuter::ICmdExecuterCB
{
public:
    void scriptFailed() override { outcome = -1; }
    void scriptSuccessful() override { outcome = 1; }
    std::atomic<int> outcome{0};
};

// What the sewing controller's feed axis sends.
struct CSenders
{
    FFYI::CMsgFFYSetWorkFeedMm::CMsgFFYSetWorkFeedMmSender feed;
    FFYI::CMsgFFYSetMaxTraversingRangeMm::CMsgFFYSetMaxTraversingRangeMmSender range;
    USSI::CMsgUSSState::CMsgUSSStateSender security;
};

class FabricFeedYRoad : public t52process::CBootedMachineTest
{
protected:
    void SetUp() override
    {
        // A report of an earlier machine in this process is not this machine's.
        FFYI::CMsgFFYWorkFeedStateChanged::resetLastMessage();
        CBootedMachineTest::SetUp();
        if (!m_started)
            return;
        m_probe = std::make_unique<CTestThread>("RoadProbe", 0);
        THM::CThreadMGR::getInstance()->registerThread(m_probe->get(), "RoadProbe");
        m_probe->run([this] { m_senders = std::make_unique<CSenders>(); });
        OXF::stepMs(1000); // past the welcome screen
    }

    void TearDown() override
    {
        if (m_probe)
        {
            m_probe->run([this] { m_senders.reset(); });
            m_probe.reset();
        }
        CBootedMachineTest::TearDown();
    }

    static double graph(const char* point)
    {
        auto* node =
            dynamic_cast<PFE::CExpression*>(IOPI::IIOPointMGR::getInstance()->getIOPoint(point));
        return node != nullptr ? node->getValue() : -1000.0;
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

    void send(const std::function<void(CSenders&)>& fn)
    {
        m_probe->run([&] { fn(*m_senders); });
        OXF::waitAllIdle();
    }

    // Moves the shaft forward into the window at a slow speed, so that it stops near the
    // window's start; the security is played active first.
    void shaftTo(const std::string& window)
    {
        send([](CSenders& s) { s.security.send(true); });
        const std::string text =
            "<OBJECT>\r\n<CCmdComposite ID=\"0\"><Commands SIZE=\"1\"><Element "
            "TYPE=\"CCmdUMSMoveToWindow\"><WindowName>\"" +
            window +
            "\"</WindowName><SoftStop>0</SoftStop><Direction>1</Direction><Rotations>0</"
            "Rotations><Speed>60</Speed><TimeoutMs>5000</TimeoutMs></Element></Commands></"
            "CCmdComposite>\r\n</OBJECT>\r\n";
        CScriptOutcome outcome;
        m_probe->run([&] {
            auto* executer = new CMDI::CCmdExecuter(m_probe->get());
            ASSERT_TRUE(executer->loadFromString(text));
            executer->execute(&outcome, true);
        });
        for (int tick = 0; tick < 600 && outcome.outcome.load() == 0; ++tick)
            OXF::stepTicks(1);
        ASSERT_EQ(outcome.outcome.load(), 1) << "the shaft reached " << window;
        OXF::stepTicks(5); // the stepper's move and its report
    }

    std::unique_ptr<CTestThread> m_probe;
    std::unique_ptr<CSenders> m_senders;
};

TEST_F(FabricFeedYRoad, AWorkFeedMovesOnlyInTheFeedWindowAndLongFeedsCapTheShaftSpeed)
{
    // The boot's calibration ran into the lower stop and came back to the target 0.
    // A step is 1/80 mm, which binary fractions only approach.
    const double mmTolerance = 1e-9;
    EXPECT_NEAR(graph("stFabricFeedY"), 0.0, mmTolerance);
    EXPECT_EQ(reported(), "0");
    EXPECT_EQ(FFYI::CMsgFFYSetWorkFeedMm::getReceiverCount(), 1) << "the feed is present";

    ASSERT_NO_FATAL_FAILURE(shaftTo("UMS_ObserveHammer"));
    send([](CSenders& s) { s.feed.send(1.5f); });
    OXF::stepMs(200);
    EXPECT_NEAR(graph("stFabricFeedY"), 0.0, mmTolerance) << "outside the window nothing moves";
    EXPECT_EQ(reported(), "0");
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
