// The machine program run as a whole on a copy of its data folder: the program and a fresh
// data folder copied from the build into a temporary directory, started with the boot log on,
// taken to the end of boot and ended with SIGTERM; or the machine booted inside the test's
// process on the virtual clock, in a fresh copy of the data folder, and terminated in order.
#pragma once

#include "platform/oxf/OXF.h"
#include "platform/win/WinFolders.h"
#include "platform/win/tests/WinTestFolder.h"
#include "runtime/MSGI/CPendingMessages.h"
#include "runtime/OSSI/IOSServiceMGR.h"
#include "runtime/SYM/CSystemMGR.h"
#include "runtime/SYM/runApplication.h"
#include "tests/T52MachineFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <poll.h>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

extern char** environ;

namespace t52process
{

// A file's bytes, empty when it cannot be read.
inline std::string readWholeFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    return content.str();
}

// Writes a file whole, making its folders.
inline void writeWholeFile(const std::filesystem::path& path, const std::string& content)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << content;
}

// A script file of COUNT commands run one after the other, as the card's autorun holds it.
inline std::string compositeScript(const std::string& commands, int count)
{
    return "<OBJECT>\r\n<CCmdComposite ID=\"0\"><Commands SIZE=\"" + std::to_string(count) + "\">" +
           commands + "</Commands></CCmdComposite>\r\n</OBJECT>\r\n";
}

class CMachineCopy
{
public:
    // A machine booted inside the test's process needs no program of its own.
    enum class EContent
    {
        eProgramAndData,
        eDataOnly
    };

    explicit CMachineCopy(EContent content = EContent::eProgramAndData)
        : dir(copyMachineFolder("t52copy", content == EContent::eProgramAndData ? "t52sim" : ""))
    {
    }
    ~CMachineCopy()
    {
        m_previousFolder.reset();
        std::error_code ignored;
        if (!dir.empty())
            std::filesystem::remove_all(dir, ignored);
    }
    CMachineCopy(const CMachineCopy&) = delete;
    CMachineCopy& operator=(const CMachineCopy&) = delete;

    std::filesystem::path data() const { return dir / "AppData"; }

    // Boots a run of the copy, then ends it with SIGTERM and reads to the end. Answers the exit
    // status, or -1 when the boot stopped at a fatal error (the run is then terminated) or did
    // not end within the bound (the program is then killed).
    // log holds the error output.
    int bootAndTerminate(std::string& log);

    std::filesystem::path dir;

private:
    // A test that enters the copy is back in its own folder before the copy goes.
    std::optional<WinCurrentFolderGuard> m_previousFolder{std::in_place};
};

// One run of a machine copy with the boot log on: its error output read line by line, under a
// generous bound for a loaded machine (the boot time is measured in bench/). A run still going
// when the object goes is killed.
class CMachineRun
{
public:
    static constexpr int TIMEOUT_MS = 30000;
    // A run told to keep waiting while it works: processor time of at least a quarter of the
    // silent time shows it still at work.
    static constexpr int WORKING_SHARE = 4;

    ~CMachineRun()
    {
        if (m_pid > 0 && !m_reaped)
        {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
        if (m_fd >= 0)
            ::close(m_fd);
    }

    // Starts the program of the copy in dir, with the variables of extra ("NAME=value") in the
    // place of the test's own; false when it could not be started.
    bool start(const std::filesystem::path& dir, const std::vector<std::string>& extra = {})
    {
        int fds[2];
        if (::pipe(fds) != 0)
            return false;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDERR_FILENO);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        posix_spawn_file_actions_addclose(&actions, fds[1]);
        // The copy's own data folder: no drive of the caller's environment.
        // The host channel on a port the system picks, so that parallel boots never collide.
        std::vector<std::string> env{"T52_BOOT_LOG=1", "T52_HOST_PORT=0"};
        env.insert(env.end(), extra.begin(), extra.end());
        // The copy's own registry, unless the test names one: runs side by side, and the user's
        // own registry, stay apart.
        const char* registry = std::getenv("T52_REGISTRY");
        if ((registry == nullptr || *registry == '\0') &&
            std::none_of(extra.begin(), extra.end(), [](const std::string& variable) {
                return variable.rfind("T52_REGISTRY=", 0) == 0;
            }))
            env.push_back("T52_REGISTRY=" + (dir / "registry").string());
        auto isSet = [&env](const std::string& variable) {
            const std::string name = variable.substr(0, variable.find('=') + 1);
            return name == "T52_DRIVE_V=" ||
                   std::any_of(env.begin(), env.end(),
                               [&name](const std::string& set) { return set.rfind(name, 0) == 0; });
        };
        for (char** e = environ; *e != nullptr; ++e)
            if (!isSet(*e))
                env.emplace_back(*e);
        std::vector<char*> envp;
        for (auto& e : env)
            envp.push_back(e.data());
        envp.push_back(nullptr);
        std::string program = (dir / "t52sim").string();
        char* argv[] = {program.data(), nullptr};
        const int spawned =
            ::posix_spawn(&m_pid, program.c_str(), &actions, nullptr, argv, envp.data());
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[1]);
        if (spawned != 0)
        {
            m_pid = -1;
            ::close(fds[0]);
            return false;
        }
        m_fd = fds[0];
        m_lines.clear();
        m_pending.clear();
        m_stop.clear();
        m_reaped = false;
        m_status = 0;
        return true;
    }

    bool signal(int number) { return m_pid > 0 && ::kill(m_pid, number) == 0; }

    // From now on a silence of TIMEOUT_MS ends a read only when the program did not work
    // meanwhile: for output that a long piece of work (a huge archive read) precedes, whose
    // length depends on the build (a checker's slowdown), not on a fault. A program that hangs
    // still ends the read.
    void waitWhileWorking() { m_whileWorking = true; }

    // Reads lines until one equals until (or, with an empty until, to the end of the output).
    // False when the bound passed first.
    bool readUntil(const std::string& until)
    {
        return until.empty() ? readUntilAny({}) : readUntilAny({until});
    }
    // Reads lines until one equals any of the lines (or, with none, to the end of the output).
    bool readUntilAny(const std::vector<std::string>& lines)
    {
        long workedMark = workedTicks();
        for (;;)
        {
            std::size_t eol;
            while ((eol = m_pending.find('\n')) != std::string::npos)
            {
                std::string line = m_pending.substr(0, eol);
                m_pending.erase(0, eol + 1);
                m_lines.push_back(line);
                if (std::find(lines.begin(), lines.end(), line) != lines.end())
                    return true;
            }
            pollfd p{m_fd, POLLIN, 0};
            if (::poll(&p, 1, TIMEOUT_MS) <= 0)
            {
                const long worked = workedTicks();
                const long share =
                    static_cast<long>(::sysconf(_SC_CLK_TCK)) * TIMEOUT_MS / 1000 / WORKING_SHARE;
                const bool working = m_whileWorking && worked - workedMark >= share;
                workedMark = worked;
                if (working)
                    continue;
                m_stop = "[the program said nothing for " + std::to_string(TIMEOUT_MS / 1000) +
                         " s and still runs]";
                return false;
            }
            char buffer[4096];
            ssize_t n = ::read(m_fd, buffer, sizeof buffer);
            if (n <= 0)
            {
                if (!lines.empty())
                    noteEnd();
                return lines.empty();
            }
            m_pending.append(buffer, static_cast<std::size_t>(n));
        }
    }

    // Reads to the end of the output and reaps the program: its exit status, 128 + the signal
    // that ended it, or -1 when its output did not end within the bound (it is then killed).
    int waitForExit()
    {
        const bool ended = readUntil("");
        if (!ended)
            ::kill(m_pid, SIGKILL);
        int status = m_status;
        if (!m_reaped)
            ::waitpid(m_pid, &status, 0);
        m_pid = -1;
        ::close(m_fd);
        m_fd = -1;
        if (!ended)
            return -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

    const std::vector<std::string>& lines() const { return m_lines; }
    // The output read so far, lines and an unfinished rest; after a read that stopped short of
    // the line it waited for, a last line in brackets says why (silence or the program's end).
    std::string text() const
    {
        std::string all;
        for (const auto& line : m_lines)
            all += line + "\n";
        all += m_pending;
        if (!m_stop.empty())
            all += (all.empty() || all.back() == '\n' ? "" : "\n") + m_stop + "\n";
        return all;
    }

private:
    // The processor time the program has used (all its threads), in clock ticks; 0 once gone.
    long workedTicks() const
    {
        if (m_pid <= 0)
            return 0;
        std::ifstream stat("/proc/" + std::to_string(m_pid) + "/stat");
        std::string text;
        std::getline(stat, text);
        // The fields after the command's name in parentheses: state is the third, user and
        // system time the 14th and 15th.
        const std::size_t close = text.rfind(')');
        if (close == std::string::npos)
            return 0;
        std::istringstream fields(text.substr(close + 1));
        std::string field;
        long ticks = 0;
        for (int index = 3; index <= 15 && fields >> field; ++index)
            if (index >= 14)
                ticks += std::atol(field.c_str());
        return ticks;
    }

    // The output ended before the line waited for: the program's end, reaped here when it came.
    void noteEnd()
    {
        int status = 0;
        for (int i = 0; i < 1000 && !m_reaped; ++i)
        {
            if (::waitpid(m_pid, &status, WNOHANG) == m_pid)
            {
                m_reaped = true;
                m_status = status;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        if (!m_reaped)
            m_stop = "[the program closed its output and still runs]";
        else if (WIFEXITED(status))
            m_stop =
                "[the program ended with exit status " + std::to_string(WEXITSTATUS(status)) + "]";
        else
            m_stop = "[the program ended on signal " + std::to_string(WTERMSIG(status)) + "]";
    }

    std::string m_stop;
    bool m_whileWorking = false;
    bool m_reaped = false;
    int m_status = 0;
    pid_t m_pid = -1;
    int m_fd = -1;
    std::string m_pending;
    std::vector<std::string> m_lines;
};

inline int CMachineCopy::bootAndTerminate(std::string& log)
{
    CMachineRun run;
    if (!run.start(dir))
        return -1;
    // A boot stopped by a fatal error waits for its termination too: it is ended at once.
    const bool ended = run.readUntilAny({"boot: SYM started", "boot: SYM fatal error"});
    const bool booted = ended && run.lines().back() == "boot: SYM started";
    run.signal(ended ? SIGTERM : SIGKILL);
    const int status = run.waitForExit();
    log = run.text();
    return booted ? status : -1;
}

// While it lives, the registry of a machine booted in this process is the file "registry" of
// its folder, unless the test's environment names one: the machine keeps emulator values and its
// clock's offset there, which test programs run side by side must not share, nor leave in the
// user's own registry.
class CFolderRegistry
{
public:
    explicit CFolderRegistry(const std::filesystem::path& dir)
    {
        const char* named = std::getenv("T52_REGISTRY");
        if (named != nullptr && *named != '\0')
            return;
        m_file = (dir / "registry").string();
        ::setenv("T52_REGISTRY", m_file.c_str(), 1);
    }
    ~CFolderRegistry()
    {
        const char* named = std::getenv("T52_REGISTRY");
        if (!m_file.empty() && named != nullptr && m_file == named)
            ::unsetenv("T52_REGISTRY");
    }
    CFolderRegistry(const CFolderRegistry&) = delete;
    CFolderRegistry& operator=(const CFolderRegistry&) = delete;

private:
    std::string m_file;
};

// Every framework thread is idle, so the system manager's state holds still while read. A boot
// that the autorun file takes straight into a mode is past Started by the time it is looked at.
inline bool isMachineStarted()
{
    OXF::waitAllIdle();
    SYM::CSystemMGR* manager = SYM::CSystemMGR::getInstance();
    return manager->isIn("Started") || manager->isIn("SettingRunMode") ||
           manager->isIn("RunModeSet") || manager->isIn("PrepareModeChange");
}

// Ticks the boot may take at most (it needs none unless a manager waits on a timeout).
constexpr int BOOT_TICK_LIMIT = 1000;
// Ticks the termination may take at most: its closing pause is 500 ms.
constexpr int TERMINATION_TICK_LIMIT = 1000;

// Starts the machine in this process on the virtual clock, in the current data folder, and
// steps the clock until the system manager has started it. started tells whether
// finishApplication is owed.
// The host channel listens on hostPort ("0": a port the system picks, so that parallel boots
// never collide; the machine's own port only for a test that holds its lock file).
inline void bootMachine(bool& started, const char* hostPort = "0")
{
    ::setenv("T52_HOST_PORT", hostPort, 1);
    // As at program start: what an earlier test of this process left behind belongs to no
    // machine. The start-up routine installs the machine's own service manager, and messages
    // sent while the managers are made wait until messaging starts, so that a receiver made
    // later in the boot still gets them.
    if (OSSI::IOSServiceMGR::hasInstance())
        OSSI::IOSServiceMGR::deleteInstance();
    MSGI::CPendingMessages::getInstance().resetForTest();
    ASSERT_TRUE(startApplication(0, nullptr, OXF::Clock::Virtual));
    started = true;
    for (int tick = 0; tick < BOOT_TICK_LIMIT && !isMachineStarted(); ++tick)
        OXF::stepTicks(1);
    ASSERT_TRUE(isMachineStarted()) << "the system did not finish booting";
}

// Asks the system to terminate, steps the clock until it has, and tears the machine down.
inline void terminateMachine()
{
    SYM::CSystemMGR::requestTermination();
    for (int tick = 0; tick < TERMINATION_TICK_LIMIT && SYM::CSystemMGR::hasInstance(); ++tick)
        OXF::stepTicks(1);
    EXPECT_FALSE(SYM::CSystemMGR::hasInstance()) << "the system did not terminate";
    finishApplication();
}

// The whole machine booted in this process by the start-up routine on the virtual clock, in a
// fresh copy of the data folder, and terminated in order at teardown. The test runs on its own
// thread beside the machine's framework threads and moves the time itself.
//
// A suite whose cases each leave the machine as they found it may share one boot: its fixture
// answers true from sharesBoot(). The suite's first case boots the machine and the later ones
// find it running (bootedHere() tells which); the suite's end terminates it. A case that fails
// leaves a machine in a state nobody knows, so it is terminated then and the next case boots
// anew. Such a suite is run by CTest as one entry (T52_SHARED_BOOT_SUITES in its tests.cmake).
class CBootedMachineTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_FALSE(m_machine.dir.empty()) << "no temporary folder for the data";
        m_sharing = sharesBoot();
        SSharedBoot& shared = sharedBoot();
        if (m_sharing && !shared.dir.empty())
        {
            // The running machine's folder replaces this case's fresh copy.
            std::error_code ignored;
            std::filesystem::remove_all(m_machine.dir, ignored);
            m_machine.dir = std::exchange(shared.dir, {});
            m_started = true;
            enterFolder(m_machine.dir);
            m_registry.emplace(m_machine.dir);
            return;
        }
        enterFolder(m_machine.dir);
        m_registry.emplace(m_machine.dir);
        m_bootedHere = true;
        bootMachine(m_started, hostPort());
    }

    // The host channel's port for this boot (see bootMachine).
    virtual const char* hostPort() const { return "0"; }

    // Whether the suite's cases share one boot (see the class's comment).
    virtual bool sharesBoot() const { return false; }
    // Whether this case's SetUp booted the machine (false: it found its suite's boot running).
    bool bootedHere() const { return m_bootedHere; }

    void TearDown() override
    {
        if (m_sharing && m_started && !HasFailure() && SYM::CSystemMGR::hasInstance())
        {
            OXF::waitAllIdle();
            sharedBoot().dir = std::exchange(m_machine.dir, {});
            m_registry.reset();
            return;
        }
        if (m_started)
            terminateMachine();
        m_registry.reset();
    }

    // The end of a suite that shared its boot: the machine is terminated in its own folder.
    static void TearDownTestSuite()
    {
        SSharedBoot& shared = sharedBoot();
        if (shared.dir.empty())
            return;
        {
            WinCurrentFolderGuard back;
            enterFolder(shared.dir);
            CFolderRegistry registry(shared.dir);
            terminateMachine();
        }
        std::error_code ignored;
        std::filesystem::remove_all(shared.dir, ignored);
        shared.dir.clear();
    }

    static bool isStarted() { return isMachineStarted(); }

    CMachineCopy m_machine{CMachineCopy::EContent::eDataOnly};
    bool m_started = false;

private:
    // The folder of the machine a suite's cases share, while it runs between two cases.
    struct SSharedBoot
    {
        std::filesystem::path dir;
    };
    static SSharedBoot& sharedBoot()
    {
        static SSharedBoot shared;
        return shared;
    }
    // The data folder is found beside the program, as t52sim finds its own.
    static void enterFolder(const std::filesystem::path& dir)
    {
        WinFolders::setModulePath((dir / "t52sim").string());
        ASSERT_TRUE(WinFolders::setCurrentFolder(WinFolders::getDataFolder()));
    }

    bool m_sharing = false;
    bool m_bootedHere = false;
    std::optional<CFolderRegistry> m_registry;
};

} // namespace t52process
