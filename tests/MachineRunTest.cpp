// The spawned machine's reader: a read that stops short of the line it waits for says why in
// the run's text, so a failing boot test shows whether the program ended (and how) or hung.
#include "tests/T52ProcessTools.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace
{

namespace fs = std::filesystem;

TEST(MachineRun, AReadStoppedByTheProgramsEndSaysHowItEnded)
{
    struct Case
    {
        const char* script;
        const char* said;
        int status;
    };
    // A stand-in program in the place of the machine: it writes a line to its error output and
    // ends by its own exit status or by a signal, before the line the reader waits for.
    const Case cases[] = {
        {"echo 'boot: begun' >&2; exit 3", "[the program ended with exit status 3]", 3},
        {"echo 'boot: begun' >&2; kill -9 $$", "[the program ended on signal 9]", 128 + 9},
    };
    const fs::path dir =
        fs::temp_directory_path() / ("t52-machine-run-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.script);
        {
            std::ofstream program(dir / "t52sim", std::ios::trunc);
            program << "#!/bin/sh\n" << c.script << "\n";
        }
        fs::permissions(dir / "t52sim", fs::perms::owner_all);
        t52process::CMachineRun run;
        ASSERT_TRUE(run.start(dir));
        EXPECT_FALSE(run.readUntil("boot: SYM started"));
        EXPECT_EQ(run.text(), std::string("boot: begun\n") + c.said + "\n");
        EXPECT_EQ(run.waitForExit(), c.status) << "the status reaped by the read is kept";
    }
    fs::remove_all(dir);
}

} // namespace
