// The whole machine, booted in this process by the start-up routine on the virtual clock, in a
// fresh copy of the data folder: what a component of the running machine relies on once the
// system is initialised. Typed messages are delivered (not parked) and message timers count.
// The probes are framework threads named at the thread manager, as a subsystem's would be.
#include "parameters/PARI/CMsgPARParameterChanged.h"
#include "parameters/PARI/CParameter.h"
#include "parameters/PARI/EParameterId.h"
#include "platform/win/WinFolders.h"
#include "runtime/MSGI/CMsgTimer.h"
#include "runtime/SYM/CSystemMGR.h"
#include "runtime/SYM/runApplication.h"
#include "runtime/THM/CThreadMGR.h"
#include "runtime/tests/MSGITestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <vector>

namespace
{

namespace fs = std::filesystem;
using MSGITest::CTestThread;
using PARI::CMsgPARParameterChanged;

// Ticks the boot may take at most (it needs none unless a manager waits on a timeout).
constexpr int BOOT_TICK_LIMIT = 1000;
// Ticks the termination may take at most: its closing pause is 500 ms.
constexpr int TERMINATION_TICK_LIMIT = 1000;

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

class RunningMachine : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const fs::path buildDir = fs::read_symlink("/proc/self/exe").parent_path();
        std::string pattern = (fs::temp_directory_path() / "t52machine.XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_dir = pattern;
        fs::copy(buildDir / "AppData", m_dir / "AppData", fs::copy_options::recursive);
        // The data folder is found beside the program, as t52sim finds its own.
        WinFolders::setModulePath((m_dir / "t52sim").string());
        ASSERT_TRUE(WinFolders::setCurrentFolder(WinFolders::getDataFolder()));

        ASSERT_TRUE(startApplication(0, nullptr, OXF::Clock::Virtual));
        m_started = true;
        for (int tick = 0; tick < BOOT_TICK_LIMIT && !isStarted(); ++tick)
            OXF::stepTicks(1);
        ASSERT_TRUE(isStarted()) << "the system did not finish booting";
        m_sender = makeProbe("ProbeSender");
        m_receiver = makeProbe("ProbeReceiver");
    }

    void TearDown() override
    {
        m_sender.reset();
        m_receiver.reset();
        if (m_started)
        {
            SYM::CSystemMGR::requestTermination();
            for (int tick = 0; tick < TERMINATION_TICK_LIMIT && SYM::CSystemMGR::hasInstance();
                 ++tick)
                OXF::stepTicks(1);
            EXPECT_FALSE(SYM::CSystemMGR::hasInstance()) << "the system did not terminate";
            finishApplication();
        }
        std::error_code ignored;
        fs::remove_all(m_dir, ignored);
    }

    // Every framework thread is idle, so the system manager's state holds still while read.
    static bool isStarted()
    {
        OXF::waitAllIdle();
        return SYM::CSystemMGR::getInstance()->isIn("Started");
    }

    static std::unique_ptr<CTestThread> makeProbe(const char* name)
    {
        auto probe = std::make_unique<CTestThread>(name, 0);
        THM::CThreadMGR::getInstance()->registerThread(probe->get(), name);
        return probe;
    }

    fs::path m_dir;
    bool m_started = false;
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
