// The machine program as a whole: t52sim boots every subsystem manager phase by phase in the
// order of the manager table, terminates them in reverse on SIGTERM or SIGINT, and exits 0.
// Each test runs a copy of the program beside a fresh copy of the data folder in a temporary
// directory, and reads the boot log that T52_BOOT_LOG=1 writes to stderr.
#include "runtime/SYM/CManagerTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace
{

namespace fs = std::filesystem;

// A generous bound for a loaded machine; the speed itself is measured in bench/boot_time.
constexpr int PROCESS_TIMEOUT_MS = 30000;
// The termination ends with a pause of 500 ms; everything else of it must fit in one second more.
constexpr auto TERMINATION_BOUND = std::chrono::milliseconds(1500);

const char* const BOOT_PHASES[] = {"create",     "resolve relations", "read configuration",
                                   "initialise", "calibrate",         "post-calibrate"};

class SystemBoot : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The program and its data folder are built beside this test.
        const fs::path buildDir = fs::read_symlink("/proc/self/exe").parent_path();
        std::string pattern = (fs::temp_directory_path() / "t52boot.XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_dir = pattern;
        fs::copy_file(buildDir / "t52sim", m_dir / "t52sim");
        fs::copy(buildDir / "AppData", m_dir / "AppData", fs::copy_options::recursive);
    }

    void TearDown() override
    {
        if (m_pid > 0)
        {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
        if (m_fd >= 0)
            ::close(m_fd);
        std::error_code ignored;
        fs::remove_all(m_dir, ignored);
    }

    void start()
    {
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDERR_FILENO);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        posix_spawn_file_actions_addclose(&actions, fds[1]);
        std::vector<std::string> env{"T52_BOOT_LOG=1"};
        for (char** e = environ; *e != nullptr; ++e)
            if (std::string(*e).rfind("T52_BOOT_LOG=", 0) != 0)
                env.emplace_back(*e);
        std::vector<char*> envp;
        for (auto& e : env)
            envp.push_back(e.data());
        envp.push_back(nullptr);
        std::string program = (m_dir / "t52sim").string();
        char* argv[] = {program.data(), nullptr};
        ASSERT_EQ(::posix_spawn(&m_pid, program.c_str(), &actions, nullptr, argv, envp.data()), 0);
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[1]);
        m_fd = fds[0];
    }

    // Reads boot-log lines until one equals `until` (or, with an empty `until`, to the end).
    // False when the bound passed first.
    bool readUntil(const std::string& until)
    {
        for (;;)
        {
            std::size_t eol;
            while ((eol = m_pending.find('\n')) != std::string::npos)
            {
                std::string line = m_pending.substr(0, eol);
                m_pending.erase(0, eol + 1);
                m_lines.push_back(line);
                if (!until.empty() && line == until)
                    return true;
            }
            pollfd p{m_fd, POLLIN, 0};
            if (::poll(&p, 1, PROCESS_TIMEOUT_MS) <= 0)
                return false;
            char buffer[4096];
            ssize_t n = ::read(m_fd, buffer, sizeof buffer);
            if (n <= 0)
                return until.empty();
            m_pending.append(buffer, static_cast<std::size_t>(n));
        }
    }

    int waitForExit()
    {
        EXPECT_TRUE(readUntil("")) << "the program did not close its output";
        int status = 0;
        EXPECT_EQ(::waitpid(m_pid, &status, 0), m_pid);
        m_pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

    // The names of the managers in the lines "boot: <name> <what>", in log order.
    std::vector<std::string> managersThat(const std::string& what) const
    {
        std::vector<std::string> names;
        for (const auto& line : m_lines)
        {
            const std::string prefix = "boot: ";
            const std::string suffix = " " + what;
            if (line.rfind(prefix, 0) == 0 && line.size() > prefix.size() + suffix.size() &&
                line.compare(line.size() - suffix.size(), suffix.size(), suffix) == 0)
                names.push_back(
                    line.substr(prefix.size(), line.size() - prefix.size() - suffix.size()));
        }
        return names;
    }

    std::size_t indexOf(const std::string& line) const
    {
        for (std::size_t i = 0; i < m_lines.size(); ++i)
            if (m_lines[i] == line)
                return i;
        return m_lines.size();
    }

    fs::path m_dir;
    pid_t m_pid = -1;
    int m_fd = -1;
    std::string m_pending;
    std::vector<std::string> m_lines;
};

std::vector<std::string> tableOrder()
{
    std::vector<std::string> names;
    for (const auto* entry = SYM::CManagerTable::begin(); entry != SYM::CManagerTable::end();
         ++entry)
        names.emplace_back(entry->name);
    return names;
}

TEST_F(SystemBoot, BootsEveryManagerPhaseByPhaseAndExitsCleanlyOnSigterm)
{
    start();
    ASSERT_TRUE(readUntil("boot: SYM started")) << "the system did not finish booting";
    const auto signalled = std::chrono::steady_clock::now();
    ASSERT_EQ(::kill(m_pid, SIGTERM), 0);
    EXPECT_EQ(waitForExit(), 0);
    EXPECT_LT(std::chrono::steady_clock::now() - signalled, TERMINATION_BOUND);

    const auto order = tableOrder();
    ASSERT_EQ(order.size(), 29u);
    // The exception manager asks for the bus while it resolves its relations: from then on the
    // bus manager goes first.
    auto bootOrder = order;
    const auto exm = std::find(bootOrder.begin(), bootOrder.end(), "EXM");
    const auto msb = std::find(bootOrder.begin(), bootOrder.end(), "MSB");
    ASSERT_TRUE(exm != bootOrder.end() && msb == exm + 1);
    std::iter_swap(exm, msb);
    std::size_t previousPhaseEnd = 0;
    for (const char* phase : BOOT_PHASES)
    {
        const bool resolved =
            std::string(phase) != "create" && std::string(phase) != "resolve relations";
        EXPECT_EQ(managersThat(phase), resolved ? bootOrder : order) << phase;
        // A phase begins only after every manager finished the one before.
        std::size_t first = indexOf("boot: " + order.front() + " " + phase);
        std::size_t last = indexOf("boot: " + order.back() + " " + phase);
        if (phase != BOOT_PHASES[0])
        {
            EXPECT_GT(first, previousPhaseEnd) << phase;
        }
        previousPhaseEnd = last;
    }
    std::vector<std::string> reversed(bootOrder.rbegin(), bootOrder.rend());
    EXPECT_EQ(managersThat("prepare-terminate"), reversed);
    EXPECT_EQ(managersThat("terminate"), reversed);
    // Every manager prepared before the first one terminates.
    EXPECT_LT(indexOf("boot: " + order.front() + " prepare-terminate"),
              indexOf("boot: " + order.back() + " terminate"));
    EXPECT_LT(indexOf("boot: SYM started"),
              indexOf("boot: " + order.back() + " prepare-terminate"));
    EXPECT_EQ(m_lines.back(), "boot: SYM terminated");
    // Messages are delivered once every manager has initialised, before the system has started.
    const std::size_t messaging = indexOf("boot: MAC messaging started");
    EXPECT_GT(messaging, indexOf("boot: " + bootOrder.back() + " initialise"));
    EXPECT_LT(messaging, indexOf("boot: SYM started"));
}

TEST_F(SystemBoot, SigintDuringBootTerminatesEveryManagerAndExitsZero)
{
    start();
    ASSERT_TRUE(readUntil("boot: ASL create"));
    ASSERT_EQ(::kill(m_pid, SIGINT), 0);
    EXPECT_EQ(waitForExit(), 0);

    // Whatever was created when the signal came is terminated, last to first; managers that
    // were never created are not asked to terminate.
    const auto created = managersThat("create");
    ASSERT_FALSE(created.empty());
    std::vector<std::string> reversed(created.rbegin(), created.rend());
    EXPECT_EQ(managersThat("terminate"), reversed);
    EXPECT_EQ(m_lines.back(), "boot: SYM terminated");
}

TEST_F(SystemBoot, AFreshDataFolderImportsTheClassCatalogOnceAndThenKeepsItInTheArchive)
{
    const fs::path importFile = m_dir / "AppData" / "EmulatorKR7_V28.45.90_1.xml";
    const fs::path archive = m_dir / "AppData" / "ClassCatalog.oba";
    ASSERT_TRUE(fs::exists(importFile));
    ASSERT_FALSE(fs::exists(archive));
    for (int run = 0; run < 2; ++run)
    {
        m_lines.clear();
        start();
        ASSERT_TRUE(readUntil("boot: SYM started")) << "run " << run;
        ASSERT_EQ(::kill(m_pid, SIGTERM), 0);
        EXPECT_EQ(waitForExit(), 0);
        ::close(m_fd);
        m_fd = -1;
        EXPECT_FALSE(fs::exists(importFile)) << "run " << run;
        EXPECT_TRUE(fs::exists(archive)) << "run " << run;
    }
}

} // namespace

namespace
{

// A broken expression file ends the start before any manager exists: its fault on stderr and
// exit code 1, never a wait for an emulator that will not come.
TEST_F(SystemBoot, ABrokenExpressionFileEndsTheStartWithItsFault)
{
    const struct
    {
        const char* what;
        std::string from;
        std::string to;
        const char* expected;
    } cases[] = {
        {"unknown type", "TYPE=\"Rotor\"", "TYPE=\"Rotator\"", "TYPE \"Rotator\""},
        {"missing reference", "<Value>\"MotorSpeed\"</Value>", "<Value>\"Nowhere\"</Value>",
         "names no top-level node"},
        {"cycle", "<Value>\"aoMainMotor\"</Value>", "<Value>\"MotorRpm\"</Value>",
         "may not depend on itself"},
    };
    const fs::path machine = m_dir / "AppData" / "V" / "PFE" / "Machine1.xml";
    std::ifstream in(machine);
    std::stringstream original;
    original << in.rdbuf();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::string text = original.str();
        const std::size_t at = text.find(c.from);
        ASSERT_NE(at, std::string::npos);
        text.replace(at, c.from.size(), c.to);
        std::ofstream(machine, std::ios::trunc) << text;
        m_lines.clear();
        start();
        EXPECT_EQ(waitForExit(), 1);
        ::close(m_fd);
        m_fd = -1;
        bool reported = false;
        for (const std::string& line : m_lines)
            reported = reported || line.find(c.expected) != std::string::npos;
        EXPECT_TRUE(reported) << c.expected;
    }
}

} // namespace
