// The simulator panel's terminate key ends the machine in order: in a process of its own, the
// machine booted in that process on the virtual clock in a fresh copy of the data folder, the
// panel's terminate action run on the window thread makes every subsystem manager terminate
// (the boot log names each one), the system ends, and the program ends as after any orderly
// termination, with exit code 0.
#include "runtime/SYM/CManagerTable.h"
#include "tests/T52ProcessTools.h"
#include "ui_framework/UIF/IUIFReferenceCounted.h"
#include "ui_framework/UUII/CUUIWinThread.h"
#include "ui_simulator/UICSim/CUISimActionTerminate.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <future>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{

// Where the child finds the parent's copy of the data folder.
const char* const kSharedCopy = "T52_SIM_TERMINATE_COPY";

struct evRunOnWindow : OMEventOf<912>
{
    explicit evRunOnWindow(std::function<void()> f) : fn(std::move(f)) {}
    std::function<void()> fn;
    std::promise<void> done;
};

class CWindowRunner : public OMReactive
{
public:
    CWindowRunner() : OMReactive(UUII::CUUIWinThread::getInstance()) { setShouldDelete(false); }
    bool run(std::function<void()> fn)
    {
        auto* event = new evRunOnWindow(std::move(fn));
        std::future<void> done = event->done.get_future();
        if (!send(event))
            return false;
        done.wait();
        return true;
    }

protected:
    bool takeEvent(OMEvent& event) override
    {
        auto& run = static_cast<evRunOnWindow&>(event);
        run.fn();
        run.done.set_value();
        return true;
    }
};

// The child: the machine's boot log goes to a file beside the data folder; the machine boots,
// the terminate action runs, the clock moves until the system has terminated, everything is
// torn down as at the end of the program, and the process ends as the program does.
[[noreturn]] void bootAndTerminateFromThePanel(const std::string& dir)
{
    const int log = ::open((dir + "/boot.log").c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
    if (log < 0 || ::dup2(log, STDERR_FILENO) < 0)
        std::_Exit(10);
    ::setenv("T52_BOOT_LOG", "1", 1);
    ::setenv("T52_HEADLESS", "1", 1);
    WinFolders::setModulePath(dir + "/t52sim");
    if (!WinFolders::setCurrentFolder(WinFolders::getDataFolder()))
        std::_Exit(11);
    bool started = false;
    t52process::bootMachine(started);
    if (!started || !t52process::isMachineStarted())
        std::_Exit(12);
    {
        CWindowRunner window;
        const bool ran = window.run([] {
            UIF::TUIFRef<UICSim::CUISimActionTerminate> terminate(
                new UICSim::CUISimActionTerminate());
            terminate->execute(nullptr);
        });
        if (!ran)
            std::_Exit(13);
        // The runner's step may still be ending on the window thread.
        OXF::waitAllIdle();
    }
    for (int tick = 0; tick < t52process::TERMINATION_TICK_LIMIT && SYM::CSystemMGR::hasInstance();
         ++tick)
        OXF::stepTicks(1);
    if (SYM::CSystemMGR::hasInstance())
        std::_Exit(14);
    finishApplication();
    std::fflush(nullptr);
    std::_Exit(0);
}

std::vector<std::string> readLines(const std::string& path)
{
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

TEST(SimulatorTerminate, TerminateKeyTerminatesEveryManagerAndTheProgramExitsZero)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    std::unique_ptr<t52process::CMachineCopy> copy;
    std::string dir;
    if (const char* shared = std::getenv(kSharedCopy))
        dir = shared;
    else
    {
        copy = std::make_unique<t52process::CMachineCopy>(
            t52process::CMachineCopy::EContent::eDataOnly);
        ASSERT_FALSE(copy->dir.empty());
        dir = copy->dir.string();
        ::setenv(kSharedCopy, dir.c_str(), 1);
    }
    EXPECT_EXIT(bootAndTerminateFromThePanel(dir), testing::ExitedWithCode(0), "");
    ::unsetenv(kSharedCopy);

    const std::vector<std::string> lines = readLines(dir + "/boot.log");
    std::set<std::string> terminated;
    for (const std::string& line : lines)
    {
        const std::string suffix = " terminate";
        if (line.rfind("boot: ", 0) == 0 && line.size() > 6 + suffix.size() &&
            line.compare(line.size() - suffix.size(), suffix.size(), suffix) == 0)
            terminated.insert(line.substr(6, line.size() - 6 - suffix.size()));
    }
    std::set<std::string> managers;
    for (const auto* entry = SYM::CManagerTable::begin(); entry != SYM::CManagerTable::end();
         ++entry)
        managers.insert(entry->name);
    EXPECT_EQ(terminated, managers);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "boot: SYM terminated");
}

} // namespace
