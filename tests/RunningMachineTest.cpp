// The whole machine, booted in this process by the start-up routine on the virtual clock, in a
// fresh copy of the data folder: what a component of the running machine relies on once the
// system is initialised. Typed messages are delivered (not parked) and message timers count.
// The probes are framework threads named at the thread manager, as a subsystem's would be.
#include "parameters/PARI/CMsgPARParameterChanged.h"
#include "parameters/PARI/CParameter.h"
#include "parameters/PARI/EParameterId.h"
#include "runtime/MSGI/CMsgTimer.h"
#include "runtime/THM/CThreadMGR.h"
#include "runtime/tests/MSGITestSupport.h"
#include "tests/T52ProcessTools.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <vector>

namespace
{

using MSGITest::CTestThread;
using PARI::CMsgPARParameterChanged;

class CChangedProbe : public CMsgPARParameterChanged::CMsgPARParameterChangedReceiver
{
public:
    void receive(const CMsgPARParameterChanged& message) override
    {
        values.push_back(message.getParameter()->getValue(PARI::TEMP, true)->getLong());
    }
    std::vector<int32_t> values;
};

class CTimerProbe : public MSGI::CMsgTimer::CMsgTimerReceiver
{
public:
    void receive(const MSGI::CMsgTimer&) override { expiries.fetch_add(1); }
    std::atomic<int> expiries{0};
};

class RunningMachine : public t52process::CBootedMachineTest
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(CBootedMachineTest::SetUp());
        m_sender = makeProbe("ProbeSender");
        m_receiver = makeProbe("ProbeReceiver");
    }

    void TearDown() override
    {
        m_sender.reset();
        m_receiver.reset();
        CBootedMachineTest::TearDown();
    }

    static std::unique_ptr<CTestThread> makeProbe(const char* name)
    {
        auto probe = std::make_unique<CTestThread>(name, 0);
        THM::CThreadMGR::getInstance()->registerThread(probe->get(), name);
        return probe;
    }

    std::unique_ptr<CTestThread> m_sender;
    std::unique_ptr<CTestThread> m_receiver;
};

TEST_F(RunningMachine, AParameterChangeReachesItsReceiverOnItsOwnThread)
{
    std::unique_ptr<CChangedProbe> probe;
    m_receiver->run([&probe] {
        probe = std::make_unique<CChangedProbe>();
        probe->subscribe(PARI::SEW_MAX_SPEED, true);
    });
    m_sender->run([] {
        CMsgPARParameterChanged::CMsgPARParameterChangedSender sender;
        sender.send(PARI::CParameterPtr(
            new PARI::CParameter(PARI::SEW_MAX_SPEED, new PARI::CVariant(int32_t{850}))));
    });
    OXF::waitAllIdle();
    m_receiver->run([&probe] {
        EXPECT_EQ(probe->values, std::vector<int32_t>{850});
        probe.reset();
    });
}

TEST_F(RunningMachine, AMessageTimerFiresWhenItsTimeHasPassed)
{
    std::unique_ptr<CTimerProbe> probe;
    m_receiver->run([&probe] {
        probe = std::make_unique<CTimerProbe>();
        EXPECT_TRUE(probe->startOneShotTimer(50));
    });
    OXF::stepTicks(4);
    EXPECT_EQ(probe->expiries.load(), 0);
    OXF::stepTicks(2);
    EXPECT_EQ(probe->expiries.load(), 1);
    OXF::stepTicks(10);
    EXPECT_EQ(probe->expiries.load(), 1) << "a one-shot timer fires once";
    m_receiver->run([&probe] { probe.reset(); });
}

} // namespace
