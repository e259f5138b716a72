// The whole machine, booted in this process by the start-up routine on the virtual clock, in a
// fresh copy of the data folder: what a component of the running machine relies on once the
// system is initialised. Typed messages are delivered (not parked) and message timers count.
// The probes are framework threads named at the thread manager, as a subsystem's would be. A
// burst past a message pool is told and the machine goes on; termination ends a modal window.
#include "ExternalSource/PrecompiledHeader/CMemoryPool.h"
#include "ExternalSource/tests/CMemoryPoolTestSupport.h"
#include "embroidery/EMMI/CMsgEMMEbyHoopStatus.h"
#include "machine_control/CCVI/CMsgCCVConditionItemStateChanged.h"
#include "machine_control/MACI/CMsgMACSystemModeChanged.h"
#include "parameters/PARI/CMsgPARParameterChanged.h"
#include "parameters/PARI/CParameter.h"
#include "parameters/PARI/EParameterId.h"
#include "platform/peg/PegPresentationManager.h"
#include "platform/peg/PegWindow.h"
#include "runtime/MSGI/CMsgTimer.h"
#include "runtime/SYM/CSystemMGR.h"
#include "runtime/SYMI/ERunModes.h"
#include "runtime/THM/CThreadMGR.h"
#include "runtime/tests/MSGITestSupport.h"
#include "serialisation/EXMI/CExceptionHandler.h"
#include "serialisation/EXMI/IException.h"
#include "serialisation/EXMI/IExmMGR.h"
#include "tests/T52ProcessTools.h"
#include "ui_framework/UIF/UIFKit.h"
#include "ui_framework/tests/WindowThreadSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <memory>
#include <mutex>
#include <string>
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

// Every exception that reaches it, as "<id> <severity> <text>", on its own thread.
class CExceptionProbe : public EXMI::CExceptionHandler
{
public:
    using EXMI::CExceptionHandler::CExceptionHandler;
    ~CExceptionProbe() override { setRegistered(false); }
    void handleException(EXMI::IException& exception) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_entries.push_back(std::to_string(exception.getId()) + " " +
                            std::to_string(exception.getSeverity()) + " " + exception.getText());
    }
    std::vector<std::string> entries()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_entries;
    }

private:
    std::mutex m_mutex;
    std::vector<std::string> m_entries;
};

class CHoopStatusProbe : public EMMI::CMsgEMMEbyHoopStatus::CMsgEMMEbyHoopStatusReceiver
{
public:
    void receive(const EMMI::CMsgEMMEbyHoopStatus&) override { received.fetch_add(1); }
    std::atomic<int> received{0};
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

TEST_F(RunningMachine, ABurstPastAMessagePoolIsToldOnceAndTheMachineGoesOn)
{
    CMemoryPool& pool = EMMI::CMsgEMMEbyHoopStatus::getMemoryPool();
    // The class keeps its last delivered message in a block of the pool, past the machine that
    // sent it: a machine booted before in this process leaves one, and so does this burst.
    struct CForgetLast
    {
        CForgetLast() { EMMI::CMsgEMMEbyHoopStatus::resetLastMessage(); }
        ~CForgetLast() { EMMI::CMsgEMMEbyHoopStatus::resetLastMessage(); }
    } forgetLast;
    // A repeat of this test finds the heap blocks of the runs before.
    CMemoryPoolTest::bringToOneBeforeTheNextReport(pool);
    const uint32_t report = pool.getHeapAllocationCount() + 1;
    ASSERT_EQ(pool.getUsedCount(), 0) << "the burst has the pool to itself";
    const auto watcher = makeProbe("ProbeExceptions");
    std::unique_ptr<CExceptionProbe> exceptions;
    watcher->run([&] {
        exceptions = std::make_unique<CExceptionProbe>(watcher->get());
        ASSERT_TRUE(exceptions->start());
        exceptions->setRegistered(true);
    });
    std::unique_ptr<CHoopStatusProbe> statuses;
    m_receiver->run([&statuses] { statuses = std::make_unique<CHoopStatusProbe>(); });

    // The receiver's thread is held, so the whole burst is alive at once: 36 hoop states
    // against the pool's 32 blocks.
    constexpr int BURST = 36;
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    m_receiver->post([released] { released.wait(); });
    m_sender->run([] {
        EMMI::CMsgEMMEbyHoopStatus::CMsgEMMEbyHoopStatusSender sender;
        for (int i = 0; i < BURST; ++i)
            sender.send(1, 0, i, i, true, true, 0, i);
    });
    EXPECT_GE(pool.getHeapAllocationCount(), report);
    ASSERT_LT(pool.getHeapAllocationCount(), report * 10) << "told at the first heap block only";
    release.set_value();
    OXF::waitAllIdle();

    EXPECT_EQ(statuses->received.load(), BURST);
    EXPECT_EQ(exceptions->entries(),
              std::vector<std::string>{"10 0 Memory Pool empty: CMsgEMMEbyHoopStatus"});
    EXPECT_FALSE(EXMI::IExmMGR::findInstance()->hasFatalError());
    EXPECT_FALSE(SYM::CSystemMGR::getInstance()->isIn("FatalErrorOccured"));
    m_receiver->run([&statuses] { statuses.reset(); });
    watcher->run([&exceptions] { exceptions.reset(); });
    // The handler's automaton ends on the terminate event its destructor queued; let the
    // watcher take it before its thread stops (a stopped thread drops what is still queued).
    watcher->run([] {});
}

// SIGTERM and closing the host window both ask the system manager to terminate: with a modal
// window open (a message box, the hoop selection) the run ends as cancelled when the window
// loop closes, and the machine terminates and is torn down.
TEST_F(RunningMachine, TerminationEndsAModalWindowAsCancelledAndTheMachineEnds)
{
    auto opener = std::make_unique<windowthread::WindowRunner>();
    std::atomic<int> result{-1};
    opener->run([&result] {
        PegPresentationManager* pm = UIF::getPresentationManager();
        auto* window = new PegWindow(PegRect(40, 40, 279, 199));
        pm->add(window);
        result = window->execute();
    });
    OXF::waitAllIdle();
    EXPECT_EQ(result.load(), -1) << "the window runs modally";

    m_sender.reset();
    m_receiver.reset();
    SYM::CSystemMGR::requestTermination();
    int ticks = 0;
    while (ticks < t52process::TERMINATION_TICK_LIMIT && SYM::CSystemMGR::hasInstance())
    {
        OXF::stepTicks(1);
        ++ticks;
    }
    EXPECT_FALSE(SYM::CSystemMGR::hasInstance());
    EXPECT_EQ(result.load(), 0) << "cancelled when the window loop closed";
    // The closing pause, and one tick for each manager's 5 ms after its termination.
    EXPECT_LE(ticks, 50 + 29 + 2);
    opener.reset();
    m_started = false;
    finishApplication();
}

// What the machine's messages told last stays readable process-wide while it runs: the system
// mode, the condition items' states, the published parameters, the last message of a state
// class. Its end forgets all of it, so that a next machine in this process neither starts from
// this one's states nor has a first state equal to this one's last withheld from its receivers.
TEST_F(RunningMachine, ItsEndLeavesNothingItsMessagesToldForTheNextMachine)
{
    using CCVI::CMsgCCVConditionItemStateChanged;
    const CCVI::ECCVConditionItem item = CCVI::OpticalFilterSet;
    m_sender->run([item] {
        MACI::CMsgMACSystemModeChanged::CMsgMACSystemModeChangedSender mode;
        mode.send(SYMI::Sewing, SYMI::Default);
        EMMI::CMsgEMMEbyHoopStatus::CMsgEMMEbyHoopStatusSender hoop;
        hoop.send(1, 0, 0, 0, true, true, 0, 0);
        CMsgCCVConditionItemStateChanged::CMsgCCVConditionItemStateChangedSender state;
        state.send(item, false, true);
    });
    OXF::waitAllIdle();
    auto told = [item](int32_t& runMode, int& parameters, bool& hoop) {
        int32_t subMode = -1;
        MACI::CMsgMACSystemModeChanged::getLastSystemMode(runMode, subMode);
        parameters = 0;
        for (int id = 1; id < PARI::PARAMETER_ID_COUNT; ++id)
            parameters += CMsgPARParameterChanged::getLastParameter(id).isNull() ? 0 : 1;
        MSGI::CMsgPtr<EMMI::CMsgEMMEbyHoopStatus> last;
        EMMI::CMsgEMMEbyHoopStatus::getLastMessage(last);
        hoop = !last.isNull();
        return !CMsgCCVConditionItemStateChanged::getLastFulFilled(item) &&
               CMsgCCVConditionItemStateChanged::getLastNeedsUserConfirmation(item);
    };
    int32_t runMode = -1;
    int parameters = 0;
    bool hoop = false;
    ASSERT_TRUE(told(runMode, parameters, hoop));
    ASSERT_EQ(runMode, SYMI::Sewing);
    ASSERT_GT(parameters, 0);
    ASSERT_TRUE(hoop);

    m_sender.reset();
    m_receiver.reset();
    t52process::terminateMachine();
    m_started = false;
    EXPECT_FALSE(told(runMode, parameters, hoop)) << "the condition item's state";
    EXPECT_EQ(runMode, SYMI::LAST_RUNMODE);
    EXPECT_EQ(parameters, 0);
    EXPECT_FALSE(hoop);
}

} // namespace
