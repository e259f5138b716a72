// The presser foot's stepper commands, run by the script engine in virtual time against a fake
// pressure statechart on its own thread that records each move request and, when told to,
// answers it with a state message. The millimetre commands read a variable before a number and
// end on the first state with a position; the step command ends at once on the reported
// position and otherwise only on a state at its own position; the pressure control's last
// on/off is kept from delivery.
#include "presser_foot/PFPI/CMsgPFPControlUnit.h"
#include "presser_foot/PFPI/CMsgPFPStepperMoveToPosition.h"
#include "presser_foot/PFPI/CMsgPFPStepperMoveToPositionMm.h"
#include "presser_foot/PFPI/CMsgPFPStepperStateChanged.h"
#include "presser_foot/PFPI/PFPIRegistration.h"
#include "scripts/tests/CMDITestSupport.h"
#include "scripts/tests/CMDITraceCapture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>

namespace PFPICommandsTest
{

using namespace CMDITest;
using PFPI::CMsgPFPStepperStateChanged;
using Nullable = PARI::CNullableValue<int32_t>;

// The pressure statechart's side: requests as text; with answers on, each is answered by a
// state at the target (39.5 steps per mm about 10.5 mm, as the handler converts).
class CFakePressure
    : public PFPI::CMsgPFPStepperMoveToPositionMm::CMsgPFPStepperMoveToPositionMmReceiver,
      public PFPI::CMsgPFPStepperMoveToPosition::CMsgPFPStepperMoveToPositionReceiver,
      public PFPI::CMsgPFPControlUnit::CMsgPFPControlUnitReceiver
{
public:
    using PFPI::CMsgPFPControlUnit::CMsgPFPControlUnitReceiver::receive;
    using PFPI::CMsgPFPStepperMoveToPosition::CMsgPFPStepperMoveToPositionReceiver::receive;
    using PFPI::CMsgPFPStepperMoveToPositionMm::CMsgPFPStepperMoveToPositionMmReceiver::receive;

    void receive(const PFPI::CMsgPFPControlUnit&) override {}

    void receive(const PFPI::CMsgPFPStepperMoveToPositionMm& m) override
    {
        char text[48];
        std::snprintf(text, sizeof text, "mm %g", m.getPositionMm());
        take(text, static_cast<int32_t>((m.getPositionMm() - 10.5) * 39.5));
    }
    void receive(const PFPI::CMsgPFPStepperMoveToPosition& m) override
    {
        take("steps " + std::to_string(m.getPositionSteps()), m.getPositionSteps());
    }

    void report(const Nullable& position, const Nullable& next)
    {
        m_states.send(position, next, -434, 130);
    }

    std::string requests()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return std::exchange(m_requests, {});
    }

    std::atomic<bool> answers{true};

private:
    void take(const std::string& text, int32_t target)
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_requests += (m_requests.empty() ? "" : "; ") + text;
        }
        if (answers.load())
            report(Nullable(target), Nullable());
    }

    std::mutex m_mutex;
    std::string m_requests;
    CMsgPFPStepperStateChanged::CMsgPFPStepperStateChangedSender m_states;
};

std::string toVariableMm(const std::string& text)
{
    return element("CCmdPFPStepperMoveToVariableMm", "<PositionMm>\"" + text + "\"</PositionMm>");
}
std::string toPositionMm(const std::string& mm)
{
    return element("CCmdPFPStepperMoveToPositionMm", "<PositionMm>" + mm + "</PositionMm>");
}
std::string toPosition(int32_t steps)
{
    return element("CCmdPFPStepperMoveToPosition",
                   "<PositionSteps>" + std::to_string(steps) + "</PositionSteps>");
}
std::string setVariable(const std::string& name, const std::string& value)
{
    return element("CCmdSetVariable", "<Name>\"" + name + "\"</Name><Value>" + value + "</Value>");
}

class PFPICommands : public CMDIFixture
{
protected:
    void SetUp() override
    {
        CMDIFixture::SetUp();
        PFPI::registerMessageCreators();
        PFPI::registerCommandCreators();
        CMsgPFPStepperStateChanged::resetLastMessage();
        PFPI::CMsgPFPControlUnit::resetActive();
        m_pfp = std::make_unique<MSGITest::CTestThread>("PFP", 22);
        m_pfp->run([this] { m_pressure = std::make_unique<CFakePressure>(); });
    }
    void TearDown() override
    {
        OXF::waitAllIdle();
        m_pfp->run([this] { m_pressure.reset(); });
        m_pfp.reset();
        CMsgPFPStepperStateChanged::resetLastMessage();
        PFPI::CMsgPFPControlUnit::resetActive();
        CMDIFixture::TearDown();
    }

    void report(const Nullable& position, const Nullable& next = Nullable())
    {
        m_pfp->run([&] { m_pressure->report(position, next); });
        OXF::waitAllIdle();
    }

    std::unique_ptr<MSGITest::CTestThread> m_pfp;
    std::unique_ptr<CFakePressure> m_pressure;
};

TEST_F(PFPICommands, TheMillimetreTextIsAVariableFirstThenTheNumberItStartsWith)
{
    EXPECT_EQ(run(script(toVariableMm("12.5") + toVariableMm("12.5abc") + toPositionMm("8.0"), 3)),
              "=S");
    EXPECT_EQ(m_pressure->requests(), "mm 12.5; mm 12.5; mm 8");
    // A variable named like a number wins over the number.
    EXPECT_EQ(run(script(setVariable("12.5", "3.25") + toVariableMm("12.5"), 2)), "=S");
    EXPECT_EQ(m_pressure->requests(), "mm 3.25");

    CTraceCapture traces;
    for (const char* text : {"abc", "nan", "-inf"})
    {
        EXPECT_EQ(run(script(toVariableMm(text), 1)), "=F") << text;
        EXPECT_EQ(traces.take("CCmdPFPStepperMoveToVariableMm"),
                  std::string("2 CCmdPFPStepperMoveToVariableMm: Position-Variable: ") + text +
                      " not defined!");
    }
    EXPECT_EQ(m_pressure->requests(), "");
}

TEST_F(PFPICommands, AMillimetreMoveEndsOnTheFirstStateWithAPositionWhateverItIs)
{
    m_pressure->answers = false;
    CResult result;
    ASSERT_NE(start(script(toPositionMm("12.0"), 1), &result), nullptr);
    OXF::waitAllIdle();
    EXPECT_EQ(m_pressure->requests(), "mm 12");
    // A move under way shows no position: the command goes on waiting.
    report(Nullable(), Nullable(59));
    EXPECT_EQ(CMDITest::CLog::take(), "");
    // The statechart may have limited the height: any position ends it.
    report(Nullable(40));
    EXPECT_EQ(CMDITest::CLog::take(), "=S");
}

TEST_F(PFPICommands, TheStepMoveEndsOnlyAtItsOwnPosition)
{
    report(Nullable(-98));
    // Already there: nothing is sent.
    EXPECT_EQ(run(script(toPosition(-98), 1)), "=S");
    EXPECT_EQ(m_pressure->requests(), "");

    m_pressure->answers = false;
    CResult result;
    ASSERT_NE(start(script(toPosition(20), 1), &result), nullptr);
    OXF::waitAllIdle();
    EXPECT_EQ(m_pressure->requests(), "steps 20");
    report(Nullable(10));
    report(Nullable(), Nullable(20));
    EXPECT_EQ(CMDITest::CLog::take(), "");
    report(Nullable(20));
    EXPECT_EQ(CMDITest::CLog::take(), "=S");
}

TEST_F(PFPICommands, ThePressureControlsLastOnOffIsKeptFromDelivery)
{
    EXPECT_FALSE(PFPI::CMsgPFPControlUnit::isActive());
    const std::string on =
        element("CCmdMsg", "<Message TYPE=\"CMsgPFPControlUnit\"><Active>1</Active></Message>");
    const std::string off =
        element("CCmdMsg", "<Message TYPE=\"CMsgPFPControlUnit\"><Active>0</Active></Message>");
    EXPECT_EQ(run(script(on, 1)), "=S");
    EXPECT_TRUE(PFPI::CMsgPFPControlUnit::isActive());
    EXPECT_EQ(run(script(off, 1)), "=S");
    EXPECT_FALSE(PFPI::CMsgPFPControlUnit::isActive());
}

} // namespace PFPICommandsTest
