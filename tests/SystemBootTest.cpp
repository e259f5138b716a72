// The machine program as a whole: t52sim boots every subsystem manager phase by phase in the
// order of the manager table, terminates them in reverse on SIGTERM or SIGINT, and exits 0.
// Each test runs a copy of the program beside a fresh copy of the data folder in a temporary
// directory, and reads the boot log that T52_BOOT_LOG=1 writes to stderr.
#include "runtime/SYM/CManagerTable.h"
#include "tests/T52ProcessTools.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace
{

namespace fs = std::filesystem;

const char* const BOOT_PHASES[] = {"create",     "resolve relations", "read configuration",
                                   "initialise", "calibrate",         "post-calibrate"};

class SystemBoot : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_FALSE(m_machine.dir.empty()); }

    void start() { ASSERT_TRUE(m_run.start(m_machine.dir)); }
    bool readUntil(const std::string& until) { return m_run.readUntil(until); }
    void signal(int number) { ASSERT_TRUE(m_run.signal(number)); }
    int waitForExit()
    {
        const int status = m_run.waitForExit();
        EXPECT_NE(status, -1) << "the program did not close its output";
        return status;
    }
    const std::vector<std::string>& lines() const { return m_run.lines(); }

    // The names of the managers in the lines "boot: <name> <what>", in log order.
    std::vector<std::string> managersThat(const std::string& what) const
    {
        std::vector<std::string> names;
        for (const auto& line : lines())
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
        const auto& all = lines();
        for (std::size_t i = 0; i < all.size(); ++i)
            if (all[i] == line)
                return i;
        return all.size();
    }

    t52process::CMachineCopy m_machine;
    t52process::CMachineRun m_run;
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
    // How long the termination takes is measured by the boot benchmark, not here: a loaded
    // machine (or a sanitizer) may take longer, and the exit code is what this test is about.
    signal(SIGTERM);
    EXPECT_EQ(waitForExit(), 0);

    const auto order = tableOrder();
    ASSERT_EQ(order.size(), 29u);
    // A manager that asks for another while it resolves its relations has that one resolve
    // right after it, and boot before it from then on: the stitch-regulator subsystem asks for
    // the bus; the lower-thread observer asks for persistence and then for the exception manager
    // (whose bus is resolved by then), so both resolve right after it and boot before it; the
    // presser foot recognition asks for the length measurement; the machine controller asks for
    // the service subsystem. (The upper shaft security's and the main shaft's asks find those
    // resolved.)
    const auto moveBeside = [](std::vector<std::string>& names, const char* moved,
                               const char* beside, int offset) {
        names.erase(std::find(names.begin(), names.end(), moved));
        names.insert(std::find(names.begin(), names.end(), beside) + offset, moved);
    };
    auto resolveOrder = order;
    auto bootOrder = order;
    // Each moved right after the asking one, in reverse of the order they resolve in.
    const std::pair<const char*, const char*> resolveAsks[] = {
        {"ASL", "MSB"}, {"LTO", "EXM"}, {"LTO", "PLA"}, {"PFRKR7", "LMS"}, {"MAC", "SRC"}};
    for (const auto& [asking, asked] : resolveAsks)
        moveBeside(resolveOrder, asked, asking, 1);
    // Each moved right before the asking one, in the order they finish resolving.
    const std::pair<const char*, const char*> bootAsks[] = {
        {"ASL", "MSB"}, {"LTO", "PLA"}, {"LTO", "EXM"}, {"PFRKR7", "LMS"}, {"MAC", "SRC"}};
    for (const auto& [asking, asked] : bootAsks)
        moveBeside(bootOrder, asked, asking, 0);
    std::size_t previousPhaseEnd = 0;
    for (const char* phase : BOOT_PHASES)
    {
        const bool resolved =
            std::string(phase) != "create" && std::string(phase) != "resolve relations";
        EXPECT_EQ(managersThat(phase), resolved                                    ? bootOrder
                                       : std::string(phase) == "resolve relations" ? resolveOrder
                                                                                   : order)
            << phase;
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
    EXPECT_EQ(lines().back(), "boot: SYM terminated");
    // Messages are delivered once every manager has initialised, before the system has started.
    const std::size_t messaging = indexOf("boot: MAC messaging started");
    EXPECT_GT(messaging, indexOf("boot: " + bootOrder.back() + " initialise"));
    EXPECT_LT(messaging, indexOf("boot: SYM started"));
}

TEST_F(SystemBoot, BootsIntoSewingAndExitsZeroOnSigtermInEveryPhase)
{
    // The boot phases, the welcome screen (it shows from the end of booting for 800 ms) and
    // the first run mode.
    const char* const marks[] = {
        "boot: MAC create",     "boot: MAC resolve relations", "boot: MAC read configuration",
        "boot: MAC initialise", "boot: MAC calibrate",         "boot: MAC post-calibrate",
        "boot: SYM started",    "boot: MAC run mode Sewing",
    };
    for (const char* mark : marks)
    {
        SCOPED_TRACE(mark);
        start();
        ASSERT_TRUE(readUntil(mark));
        signal(SIGTERM);
        EXPECT_EQ(waitForExit(), 0);
        ASSERT_FALSE(lines().empty());
        EXPECT_EQ(lines().back(), "boot: SYM terminated");
    }
    // Left alone, the machine shows the welcome and enters Sewing once.
    start();
    ASSERT_TRUE(readUntil("boot: MAC run mode Sewing"));
    signal(SIGTERM);
    EXPECT_EQ(waitForExit(), 0);
    EXPECT_EQ(std::count(lines().begin(), lines().end(), "boot: MAC run mode Sewing"), 1);
    EXPECT_LT(indexOf("boot: SYM started"), indexOf("boot: MAC run mode Sewing"));
}

TEST_F(SystemBoot, SigintDuringBootTerminatesEveryManagerAndExitsZero)
{
    start();
    ASSERT_TRUE(readUntil("boot: ASL create"));
    signal(SIGINT);
    EXPECT_EQ(waitForExit(), 0);

    // Whatever was created when the signal came is terminated, last to first in boot order;
    // managers that were never created are not asked to terminate. Once relations were
    // resolved, the boot order is no longer the creation order: every created manager is
    // terminated once.
    const auto created = managersThat("create");
    ASSERT_FALSE(created.empty());
    auto terminated = managersThat("terminate");
    if (managersThat("resolve relations").empty())
    {
        std::vector<std::string> reversed(created.rbegin(), created.rend());
        EXPECT_EQ(terminated, reversed);
    }
    else
    {
        auto sortedCreated = created;
        std::sort(sortedCreated.begin(), sortedCreated.end());
        std::sort(terminated.begin(), terminated.end());
        EXPECT_EQ(terminated, sortedCreated);
    }
    EXPECT_EQ(lines().back(), "boot: SYM terminated");
}

TEST_F(SystemBoot, AFreshDataFolderImportsTheClassCatalogOnceAndThenKeepsItInTheArchive)
{
    const fs::path importFile = m_machine.dir / "AppData" / "EmulatorKR7_V28.45.90_1.xml";
    const fs::path archive = m_machine.dir / "AppData" / "ClassCatalog.oba";
    ASSERT_TRUE(fs::exists(importFile));
    ASSERT_FALSE(fs::exists(archive));
    for (int run = 0; run < 2; ++run)
    {
        start();
        ASSERT_TRUE(readUntil("boot: SYM started")) << "run " << run;
        signal(SIGTERM);
        EXPECT_EQ(waitForExit(), 0);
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
    const fs::path machine = m_machine.dir / "AppData" / "V" / "PFE" / "Machine1.xml";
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
        start();
        EXPECT_EQ(waitForExit(), 1);
        bool reported = false;
        for (const std::string& line : lines())
            reported = reported || line.find(c.expected) != std::string::npos;
        EXPECT_TRUE(reported) << c.expected;
    }
}

} // namespace
