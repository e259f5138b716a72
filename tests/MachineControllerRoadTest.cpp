// The whole machine booted in this process on the virtual clock, in a fresh copy of the data
// folder with a registry file of its own: the machine controller starts messaging, runs the
// start-up scripts and, after the welcome screen, enters the first run mode; then a script turns
// the main motor through the emulated machine and stops it again. The test plays the absent
// upper shaft security by sending its state, and watches the shaft the way a subsystem does:
// a window subscriber, the drive's results and states, the motor's output point and the
// published stitch statistics.
#include "emulator/PFE/CExpression.h"
#include "io/IOPI/IIOPoint.h"
#include "io/IOPI/IIOPointMGR.h"
#include "machine_control/MACI/CMsgMACSystemModeChanged.h"
#include "main_shaft/UMSI/CMsgUMSDriveState.h"
#include "main_shaft/UMSI/CMsgUMSPositionWindowReached.h"
#include "main_shaft/UMSI/CMsgUMSResult.h"
#include "parameters/PARI/CMsgPARParameterChanged.h"
#include "parameters/PARI/CParameter.h"
#include "parameters/PARI/CVariant.h"
#include "parameters/PARI/EParameterLayer.h"
#include "platform/oxf/OXF.h"
#include "platform/win/WinFolders.h"
#include "platform/win/WinRegistry.h"
#include "runtime/SYM/CSystemMGR.h"
#include "runtime/SYM/runApplication.h"
#include "runtime/SYMI/ERunModes.h"
#include "runtime/THM/CThreadMGR.h"
#include "runtime/tests/MSGITestSupport.h"
#include "scripts/CMDI/CCmdExecuter.h"
#include "upper_shaft/USSI/CMsgUSSState.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace
{

namespace fs = std::filesystem;
using MSGITest::CTestThread;

constexpr int BOOT_TICK_LIMIT = 1000;
constexpr int TERMINATION_TICK_LIMIT = 1000;
constexpr int SEWING_STITCHES = 475; // published total of stitches sewn in sewing mode

// The ticks at which the shaft entered the needle's top stop window, and every window event.
class CWindowProbe : public UMSI::CMsgUMSPositionWindowReached::CMsgUMSPositionWindowReachedReceiver
{
public:
    void receive(const UMSI::CMsgUMSPositionWindowReached& message) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        ++m_events;
        if (message.getInWindow())
            m_entries.push_back(OXF::getTicks());
    }
    std::vector<uint64_t> entries()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_entries;
    }
    int events()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_events;
    }

private:
    std::mutex m_mutex;
    std::vector<uint64_t> m_entries;
    int m_events = 0;
};

// The drive's answers, "state/reason" per result, and its states.
class CDriveProbe : public UMSI::CMsgUMSResult::CMsgUMSResultReceiver,
                    public UMSI::CMsgUMSDriveState::CMsgUMSDriveStateReceiver
{
public:
    using UMSI::CMsgUMSDriveState::CMsgUMSDriveStateReceiver::receive;
    using UMSI::CMsgUMSResult::CMsgUMSResultReceiver::receive;
    void receive(const UMSI::CMsgUMSResult& message) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_results.push_back(std::to_string(message.getState()) + "/" +
                            std::to_string(message.getReason()));
    }
    void receive(const UMSI::CMsgUMSDriveState& message) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_states.push_back(message.getState());
    }
    std::vector<std::string> takeResults()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return std::exchange(m_results, {});
    }
    std::vector<int32_t> takeStates()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return std::exchange(m_states, {});
    }

private:
    std::mutex m_mutex;
    std::vector<std::string> m_results;
    std::vector<int32_t> m_states;
};

// A script's outcome: 0 running, 1 succeeded, -1 failed.
class CScriptOutcome : public CMDI::CCmdExecuter::ICmdExecuterCB
{
public:
    void scriptFailed() override { outcome = -1; }
    void scriptSuccessful() override { outcome = 1; }
    std::atomic<int> outcome{0};
};

std::string script(const std::string& commands, int count)
{
    return "<OBJECT>\r\n<CCmdComposite ID=\"0\"><Commands SIZE=\"" + std::to_string(count) + "\">" +
           commands + "</Commands></CCmdComposite>\r\n</OBJECT>\r\n";
}

std::string move(const char* type, const std::string& window, uint32_t speed, int32_t timeoutMs)
{
    return std::string("<Element TYPE=\"") + type + "\"><WindowName>\"" + window +
           "\"</WindowName><SoftStop>0</SoftStop><Direction>1</Direction><Rotations>0</Rotations>"
           "<Speed>" +
           std::to_string(speed) + "</Speed><TimeoutMs>" + std::to_string(timeoutMs) +
           "</TimeoutMs></Element>";
}

class MachineControllerRoad : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const fs::path buildDir = fs::read_symlink("/proc/self/exe").parent_path();
        std::string pattern = (fs::temp_directory_path() / "t52road.XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_dir = pattern;
        fs::copy(buildDir / "AppData", m_dir / "AppData", fs::copy_options::recursive);
        ::setenv("T52_REGISTRY", (m_dir / "registry").c_str(), 1);
        WinRegistry::reset();
        WinFolders::setModulePath((m_dir / "t52sim").string());
        ASSERT_TRUE(WinFolders::setCurrentFolder(WinFolders::getDataFolder()));
        MACI::CMsgMACSystemModeChanged::resetLastSystemMode();

        ASSERT_TRUE(startApplication(0, nullptr, OXF::Clock::Virtual));
        m_started = true;
        for (int tick = 0; tick < BOOT_TICK_LIMIT && !isStarted(); ++tick)
            OXF::stepTicks(1);
        ASSERT_TRUE(isStarted()) << "the system did not finish booting";
        m_probe = std::make_unique<CTestThread>("RoadProbe", 0);
        THM::CThreadMGR::getInstance()->registerThread(m_probe->get(), "RoadProbe");
        m_probe->run([this] {
            m_window = std::make_unique<CWindowProbe>();
            m_window->registerWindow("USC_NeedleStopTop");
            m_drive = std::make_unique<CDriveProbe>();
        });
        OXF::waitAllIdle();
    }

    void TearDown() override
    {
        if (m_probe)
        {
            m_probe->run([this] {
                m_window.reset();
                m_drive.reset();
            });
            m_probe.reset();
        }
        if (m_started)
        {
            SYM::CSystemMGR::requestTermination();
            for (int tick = 0; tick < TERMINATION_TICK_LIMIT && SYM::CSystemMGR::hasInstance();
                 ++tick)
                OXF::stepTicks(1);
            EXPECT_FALSE(SYM::CSystemMGR::hasInstance()) << "the system did not terminate";
            finishApplication();
        }
        ::unsetenv("T52_REGISTRY");
        WinRegistry::reset();
        std::error_code ignored;
        fs::remove_all(m_dir, ignored);
    }

    static bool isStarted()
    {
        OXF::waitAllIdle();
        return SYM::CSystemMGR::getInstance()->isIn("Started");
    }

    // Loads the script on the probe thread and starts it; it ends itself when done.
    void runScript(const std::string& text, CScriptOutcome& outcome)
    {
        m_probe->run([&] {
            auto* executer = new CMDI::CCmdExecuter(m_probe->get());
            ASSERT_TRUE(executer->loadFromString(text));
            executer->execute(&outcome, true);
        });
        OXF::waitAllIdle();
    }

    void sendSecurityActive()
    {
        m_probe->run([] {
            USSI::CMsgUSSState::CMsgUSSStateSender sender;
            sender.send(true);
        });
        OXF::waitAllIdle();
    }

    static double mainMotorOutput()
    {
        auto* point = dynamic_cast<PFE::CExpression*>(
            IOPI::IIOPointMGR::getInstance()->getIOPoint("aoMainMotor"));
        return point != nullptr ? point->getValue() : -1.0;
    }

    static int32_t lastPublished(int id)
    {
        const PARI::CParameterPtr p = PARI::CMsgPARParameterChanged::getLastParameter(id);
        return p.isNull() || !p->hasNumericValue(PARI::TEMP, true)
                   ? -1
                   : p->getValue(PARI::TEMP, true)->getLong();
    }

    fs::path m_dir;
    bool m_started = false;
    std::unique_ptr<CTestThread> m_probe;
    std::unique_ptr<CWindowProbe> m_window;
    std::unique_ptr<CDriveProbe> m_drive;
};

TEST_F(MachineControllerRoad, AScriptTurnsTheMainMotorAtThreeHundredRpmAndStopsIt)
{
    sendSecurityActive();
    CScriptOutcome start;
    runScript(script(move("CCmdUMSStartMoveToWindow", "", 300, 1000), 1), start);
    OXF::stepTicks(5);
    ASSERT_EQ(start.outcome.load(), 1) << "the start of the move";
    EXPECT_EQ(m_drive->takeStates(), std::vector<int32_t>{1});
    EXPECT_GT(mainMotorOutput(), 0.0);

    // A turn takes 200 ms at 300 rpm: the needle's top window comes every 20 ticks, give or
    // take one.
    OXF::stepTicks(2000);
    const std::vector<uint64_t> entries = m_window->entries();
    ASSERT_GE(entries.size(), 9u);
    for (size_t i = 1; i < entries.size(); ++i)
    {
        const int64_t period = static_cast<int64_t>(entries[i] - entries[i - 1]);
        EXPECT_GE(period, 19) << "entry " << i;
        EXPECT_LE(period, 21) << "entry " << i;
    }

    m_drive->takeResults();
    CScriptOutcome stop;
    runScript(script(move("CCmdUMSMoveToWindow", "STOP", 0, 1000), 1), stop);
    OXF::stepTicks(2);
    EXPECT_EQ(stop.outcome.load(), 1);
    const std::vector<std::string> results = m_drive->takeResults();
    ASSERT_FALSE(results.empty());
    EXPECT_EQ(results.back(), "0/0") << "the stop's answer";
    EXPECT_EQ(m_drive->takeStates(), std::vector<int32_t>{0});
    EXPECT_EQ(mainMotorOutput(), 0.0);

    const int eventsAtStop = m_window->events();
    OXF::stepTicks(100);
    EXPECT_EQ(m_window->events(), eventsAtStop) << "the shaft stands";
}

} // namespace
