// The needle position on the whole machine booted in this process on the virtual clock: the
// boot calibration leaves the emulated stepper "stNeedlePositionX" at 0.0 mm; a needle position
// the sewing controller sends waits for the main shaft to enter the window of the fabric
// thickness ("NPX_EnableThin" for the thickness 0, "NPX_EnableThick" once the presser foot
// publishes 2.5 mm) and goes to the stepper unlimited by the device range. The test plays the
// absent upper shaft security by sending its state, moves the shaft from window to window by
// script, and reads the stepper's graph value and the handler's state reports.
#include "actuators/NPXI/CMsgNPXMoveToPositionMm.h"
#include "actuators/NPXI/CMsgNPXStateChanged.h"
#include "emulator/PFE/CExpression.h"
#include "io/IOPI/IIOPointMGR.h"
#include "io/IOPI/IMachinePosition.h"
#include "parameters/PARI/CMsgPARParameterChanged.h"
#include "parameters/PARI/CParameter.h"
#include "parameters/PARI/CVariant.h"
#include "parameters/PARI/EParameterId.h"
#include "platform/oxf/OXF.h"
#include "runtime/THM/CThreadMGR.h"
#include "runtime/tests/MSGITestSupport.h"
#include "scripts/CMDI/CCmdExecuter.h"
#include "tests/T52ProcessTools.h"
#include "upper_shaft/USSI/CMsgUSSState.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>

namespace NPXRoad
{

using MSGITest::CTestThread;

class CScriptOutcome : public CMDI::CCmdExecuter::ICmdExecuterCB
{
public:
    void scriptFailed() override { outcome = -1; }
    void scriptSuccessful() override { outcome = 1; }
    std::atomic<int> outcome{0};
};

// What the sewing controller's needle-position axis and the presser foot send.
struct CSenders
{
    NPXI::CMsgNPXMoveToPositionMm::CMsgNPXMoveToPositionMmSender needle;
    PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender parameters;
    USSI::CMsgUSSState::CMsgUSSStateSender security;
};

class NeedlePositionXRoad : public t52process::CBootedMachineTest
{
protected:
    void SetUp() override
    {
        // A report of an earlier machine in this process is not this machine's.
        NPXI::CMsgNPXStateChanged::resetLastMessage();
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
    static int32_t shaftPosition()
    {
        auto* point = IOPI::IMachinePosition::castFrom(
            IOPI::IIOPointMGR::getInstance()->getIOPoint("IO_MachinePosition"));
        int position = -1;
        if (point != nullptr)
            static_cast<void>(point->getPosition(position));
        return position;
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
    EXPECT_EQ(reported(), "384");

    // Standing in the window, a move beyond the device range (3.5 mm) goes at once, unlimited.
    send([](CSenders& s) { s.needle.send(3.6f, 0); });
    OXF::stepMs(50);
    EXPECT_EQ(reported(), "922");
    EXPECT_EQ(graph("stNeedlePositionX"), 922.0 / 256.0);

    // The presser foot measures 2.5 mm: the thick band's window, which the shaft has not
    // reached.
    send([](CSenders& s) {
        s.parameters.send(PARI::CParameterPtr(
            new PARI::CParameter(PARI::TAV_PRESSER_FOOT_POSITION, new PARI::CVariant(2.5f))));
    });
    send([](CSenders& s) { s.needle.send(-1.0f, 0); });
    OXF::stepMs(200);
    EXPECT_EQ(reported(), "922");
    ASSERT_NO_FATAL_FAILURE(shaftTo("USC_NeedleStopTop"));
    EXPECT_EQ(reported(), "-256");
    EXPECT_EQ(graph("stNeedlePositionX"), -1.0);
}

} // namespace NPXRoad
