// The whole machine booted in this process on the virtual clock, in a fresh copy of the data
// folder with a registry file of its own: the machine controller starts messaging, runs the
// start-up scripts and, after the welcome screen, enters the first run mode; then a script turns
// the main motor through the emulated machine and stops it again, and the stitches counted are
// still there after a restart. Before each run the test arms the upper shaft security as the
// panel does for a start key, and watches the shaft the way a subsystem does: window
// subscriptions, the drive's results and states, the motor's output point and the published
// stitch statistics.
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
#include "runtime/MSBI/CMsgEnterInitialMode.h"
#include "runtime/MSBI/IMsgBus.h"
#include "runtime/MSBI/IMsgBusMGR.h"
#include "runtime/SYM/CSystemMGR.h"
#include "runtime/SYM/runApplication.h"
#include "runtime/SYMI/ERunModes.h"
#include "runtime/THM/CThreadMGR.h"
#include "runtime/tests/MSGITestSupport.h"
#include "scripts/CMDI/CCmdExecuter.h"
#include "tests/RoadTestSupport.h"
#include "tests/T52ProcessTools.h"
#include "upper_shaft/USSI/CMsgUSSState.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

namespace
{

namespace fs = std::filesystem;
using MSGITest::CTestThread;

constexpr int SEWING_STITCHES = 475; // published total of stitches sewn in sewing mode
const char* const NEEDLE_TOP = "USC_NeedleStopTop";
const char* const STITCH_COUNTER = "MAC_Stitchcounter"; // the machine controller's window

// The ticks at which the shaft entered each subscribed window, and the count of every window event.
class CWindowProbe : public UMSI::CMsgUMSPositionWindowReached::CMsgUMSPositionWindowReachedReceiver
{
public:
    void receive(const UMSI::CMsgUMSPositionWindowReached& message) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        ++m_events;
        if (message.getInWindow())
            m_entries[message.getWindowName()].push_back(OXF::getTicks());
    }
    std::vector<uint64_t> takeEntries(const std::string& window)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return std::exchange(m_entries[window], {});
    }
    int events()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_events;
    }

private:
    std::mutex m_mutex;
    std::map<std::string, std::vector<uint64_t>> m_entries;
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

// Runs a shell command, true when it exits 0.
bool shell(const std::string& command)
{
    return std::system(command.c_str()) == 0;
}

std::string quoted(const fs::path& path)
{
    return "'" + path.string() + "'";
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
        // A start-up archive packed by zip: the machine's own script, one that leaves a mark,
        // and two members that must not run (a leading underscore, not ".xml").
        const fs::path members = m_dir / "members";
        fs::create_directories(members);
        ASSERT_TRUE(shell("cd " + quoted(members) + " && unzip -q " +
                          quoted(m_dir / "AppData" / "startupscripts.zip")));
        for (const char* name : {"mark.xml", "_mark.xml", "mark.txt"})
            std::ofstream(members / name) << script(copyFile(std::string("started-") + name), 1);
        fs::remove(m_dir / "AppData" / "startupscripts.zip");
        ASSERT_TRUE(shell("cd " + quoted(members) + " && zip -q " +
                          quoted(m_dir / "AppData" / "startupscripts.zip") + " *"));
        std::ofstream(m_dir / "AppData" / "mark-source.txt") << "started";
        editData(m_dir / "AppData");
        ::setenv("T52_REGISTRY", (m_dir / "registry").c_str(), 1);
        WinRegistry::reset();
        WinFolders::setModulePath((m_dir / "t52sim").string());
        ASSERT_TRUE(WinFolders::setCurrentFolder(WinFolders::getDataFolder()));
        boot();
    }

    void TearDown() override
    {
        terminate();
        ::unsetenv("T52_REGISTRY");
        WinRegistry::reset();
        std::error_code ignored;
        fs::remove_all(m_dir, ignored);
    }

    // A case's own changes to the data folder before the machine starts.
    virtual void editData(const fs::path&) {}

    static std::string copyFile(const std::string& destination)
    {
        return "<Element TYPE=\"CCmdCopyFile\"><SourcePath>\"mark-source.txt\"</SourcePath>"
               "<DestinationPath>\"" +
               destination + "\"</DestinationPath></Element>";
    }

    // Starts the machine and steps the virtual clock until the system manager has started it.
    void boot()
    {
        MACI::CMsgMACSystemModeChanged::resetLastSystemMode();
        ASSERT_NO_FATAL_FAILURE(t52process::bootMachine(m_started));
        m_probe = std::make_unique<CTestThread>("RoadProbe", 0);
        THM::CThreadMGR::getInstance()->registerThread(m_probe->get(), "RoadProbe");
        m_probe->run([this] {
            m_window = std::make_unique<CWindowProbe>();
            m_window->registerWindow(NEEDLE_TOP);
            m_window->registerWindow(STITCH_COUNTER);
            m_drive = std::make_unique<CDriveProbe>();
        });
        OXF::waitAllIdle();
    }

    void terminate()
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
            m_started = false;
            t52process::terminateMachine();
        }
    }

    static std::string lastSystemMode()
    {
        int32_t runMode = -1;
        int32_t subMode = -1;
        MACI::CMsgMACSystemModeChanged::getLastSystemMode(runMode, subMode);
        return std::to_string(runMode) + "/" + std::to_string(subMode);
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

    // The security falls back after a run's STOP: each run arms it anew.
    void armSecurity() { ASSERT_TRUE(t52road::armSecurity(*m_probe)) << "the security armed"; }

    // Turns the motor at 300 rpm for the ticks, then stops it; answers how often the shaft
    // passed the stitch counter's window.
    size_t turnAndStop(uint32_t ticks)
    {
        armSecurity();
        m_window->takeEntries(NEEDLE_TOP);
        m_window->takeEntries(STITCH_COUNTER);
        CScriptOutcome start;
        runScript(script(move("CCmdUMSStartMoveToWindow", "", 300, 1000), 1), start);
        OXF::stepTicks(ticks);
        EXPECT_EQ(start.outcome.load(), 1);
        CScriptOutcome stop;
        runScript(script(move("CCmdUMSMoveToWindow", "STOP", 0, 1000), 1), stop);
        OXF::stepTicks(10);
        EXPECT_EQ(stop.outcome.load(), 1);
        return m_window->takeEntries(STITCH_COUNTER).size();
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

    // Back in the test's own folder when the copy goes.
    WinCurrentFolderGuard m_previousFolder;
    fs::path m_dir;
    bool m_started = false;
    std::unique_ptr<CTestThread> m_probe;
    std::unique_ptr<CWindowProbe> m_window;
    std::unique_ptr<CDriveProbe> m_drive;
};

TEST_F(MachineControllerRoad, StartUpScriptsRunAndSewingFollowsTheWelcomeScreen)
{
    // The system manager has just started the system: the welcome screen shows.
    EXPECT_EQ(lastSystemMode(),
              std::to_string(SYMI::LAST_RUNMODE) + "/" + std::to_string(SYMI::LAST_SUBMODE));
    OXF::stepMs(780);
    EXPECT_EQ(lastSystemMode(),
              std::to_string(SYMI::LAST_RUNMODE) + "/" + std::to_string(SYMI::LAST_SUBMODE));
    OXF::stepMs(40);
    EXPECT_EQ(lastSystemMode(), std::to_string(SYMI::Sewing) + "/" + std::to_string(SYMI::Default));

    const fs::path data = m_dir / "AppData";
    EXPECT_TRUE(fs::exists(data / "started-mark.xml"));
    EXPECT_FALSE(fs::exists(data / "started-_mark.xml"));
    EXPECT_FALSE(fs::exists(data / "started-mark.txt"));
}

// The debug word as the welcome text ("ZEMRA", no setting names another) holds the welcome
// screen for 10 s; the user interface's request for the initial mode on the message bus ends it
// early.
class MachineControllerDebugWelcomeRoad : public MachineControllerRoad
{
protected:
    void editData(const fs::path& data) override
    {
        const fs::path set = data / "V" / "MAC1.xml";
        std::ifstream in(set);
        std::stringstream text;
        text << in.rdbuf();
        std::string xml = text.str();
        const std::string from = "<VARIANT_VALUE>\"Welcome\"</VARIANT_VALUE>";
        const size_t at = xml.find(from);
        ASSERT_NE(at, std::string::npos);
        xml.replace(at, from.size(), "<VARIANT_VALUE>\"ZEMRA\"</VARIANT_VALUE>");
        std::ofstream(set, std::ios::trunc) << xml;
    }
};

TEST_F(MachineControllerDebugWelcomeRoad, TheBusRequestForTheInitialModeEndsTheLongWelcome)
{
    const std::string none =
        std::to_string(SYMI::LAST_RUNMODE) + "/" + std::to_string(SYMI::LAST_SUBMODE);
    OXF::stepMs(3000);
    EXPECT_EQ(lastSystemMode(), none);
    m_probe->run([] {
        MSBI::IMsgBus* bus = MSBI::IMsgBusMGR::findMsgBus();
        ASSERT_NE(bus, nullptr);
        bus->sendMsg(new MSBI::CMsgEnterInitialMode());
    });
    OXF::stepTicks(2);
    EXPECT_EQ(lastSystemMode(), std::to_string(SYMI::Sewing) + "/" + std::to_string(SYMI::Default));
}

TEST_F(MachineControllerRoad, CountedStitchesAreStoredAtTheExitAndReadBackAtTheNextStart)
{
    OXF::stepMs(1000); // Sewing
    const int32_t before = lastPublished(SEWING_STITCHES);
    ASSERT_GE(before, 0);
    const size_t first = turnAndStop(200);
    ASSERT_GT(first, 5u);
    EXPECT_EQ(lastPublished(SEWING_STITCHES), before + static_cast<int32_t>(first));
    terminate();

    boot();
    OXF::stepMs(1000);
    const size_t second = turnAndStop(100);
    ASSERT_GT(second, 2u);
    EXPECT_EQ(lastPublished(SEWING_STITCHES),
              before + static_cast<int32_t>(first) + static_cast<int32_t>(second));
}

TEST_F(MachineControllerRoad, AScriptTurnsTheMainMotorAtThreeHundredRpmAndStopsIt)
{
    OXF::stepMs(1000); // past the welcome screen: Sewing
    armSecurity();
    const int32_t stitchesBefore = lastPublished(SEWING_STITCHES);
    // A new subscriber is told the window's state at once: the shaft stands in it.
    m_window->takeEntries(NEEDLE_TOP);
    m_window->takeEntries(STITCH_COUNTER);
    CScriptOutcome start;
    runScript(script(move("CCmdUMSStartMoveToWindow", "", 300, 1000), 1), start);
    OXF::stepTicks(5);
    ASSERT_EQ(start.outcome.load(), 1) << "the start of the move";
    EXPECT_EQ(m_drive->takeStates(), std::vector<int32_t>{1});
    EXPECT_GT(mainMotorOutput(), 0.0);

    // A turn takes 200 ms at 300 rpm: the needle's top window comes every 20 ticks, give or
    // take one.
    OXF::stepTicks(2000);
    const std::vector<uint64_t> entries = m_window->takeEntries(NEEDLE_TOP);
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
    const auto turns =
        static_cast<int32_t>(entries.size() + m_window->takeEntries(NEEDLE_TOP).size());
    const auto passes = static_cast<int32_t>(m_window->takeEntries(STITCH_COUNTER).size());
    OXF::stepTicks(100);
    EXPECT_EQ(m_window->events(), eventsAtStop) << "the shaft stands";
    // The stitch counter's window passes once a turn (one less when the shaft stopped between
    // the needle's top and the counter), and the count is published at the stop.
    EXPECT_NEAR(passes, turns, 1);
    EXPECT_EQ(lastPublished(SEWING_STITCHES) - stitchesBefore, passes);
}

// The road as a script: the operator's start key arms the upper shaft security (the panel's key
// sense); the script waits until the security says Active, starts the shaft at 300 rpm, waits
// for two entries of the needle's top window, stops with "STOP" and checks that the drive
// stands.
TEST_F(MachineControllerRoad, AScriptArmsTheSecurityTurnsTheShaftTwiceThroughTheTopAndStops)
{
    OXF::stepMs(1000); // Sewing
    ASSERT_FALSE(USSI::CMsgUSSState::getLastActive()) << "no move before the key arms it";
    m_drive->takeStates();
    m_window->takeEntries(NEEDLE_TOP);
    const std::string road =
        "<Element TYPE=\"CCmdUSSCheckState\"><TimeoutMs>500</TimeoutMs><Active>1</Active>"
        "</Element>"
        "<Element TYPE=\"CCmdUMSContextWindowRegister\"><WindowName>\"" +
        std::string(NEEDLE_TOP) + "\"</WindowName><Register>1</Register></Element>" +
        move("CCmdUMSStartMoveToWindow", "", 300, 1000) +
        "<Element TYPE=\"CCmdUMSContextWindowReached\"><InWindow>1</InWindow>"
        "<TimeoutMs>1000</TimeoutMs></Element>"
        "<Element TYPE=\"CCmdUMSContextWindowReached\"><InWindow>1</InWindow>"
        "<TimeoutMs>1000</TimeoutMs></Element>" +
        move("CCmdUMSMoveToWindow", "STOP", 0, 1000) +
        "<Element TYPE=\"CCmdUMSCheckDriveState\"><TimeoutMs>1000</TimeoutMs><State>0</State>"
        "</Element>";
    CScriptOutcome outcome;
    runScript(script(road, 7), outcome);
    // The script waits for the security until the key arms it.
    OXF::stepMs(100);
    EXPECT_EQ(outcome.outcome.load(), 0);
    EXPECT_EQ(m_drive->takeStates(), std::vector<int32_t>{}) << "nothing moves before";
    armSecurity();
    // Two turns of 200 ms and the stop: well within 100 ticks.
    for (int tick = 0; tick < 100 && outcome.outcome.load() == 0; ++tick)
        OXF::stepTicks(1);
    ASSERT_EQ(outcome.outcome.load(), 1);
    EXPECT_TRUE(USSI::CMsgUSSState::getLastActive());
    EXPECT_EQ(m_drive->takeStates(), (std::vector<int32_t>{1, 0}));
    EXPECT_EQ(mainMotorOutput(), 0.0);
    const size_t entries = m_window->takeEntries(NEEDLE_TOP).size();
    EXPECT_GE(entries, 2u);
    EXPECT_LE(entries, 3u) << "stopped soon after the second entry";
    const int eventsAtStop = m_window->events();
    OXF::stepTicks(50);
    EXPECT_EQ(m_window->events(), eventsAtStop) << "the shaft stands";
}

} // namespace
