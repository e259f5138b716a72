// Floods of outside making that once ended the machine on a full queue: the program run on a
// copy of its data folder whose memory card's autorun names a trusted script (one the machine
// holds) that traces in an endless loop. The loop traces faster than the log can take, for as
// long as the machine runs; the machine goes on and ends in order when asked. Ten boots in one
// test, each until the binary log has turned over twice under the loop.
#include "tests/T52ProcessTools.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace queueflood
{

namespace fs = std::filesystem;

void writeFile(const fs::path& path, const std::string& content)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << content;
}

// CCmdRepeat with RepeatCount 0 runs until stopped; CCmdTrace at Error level reaches the log.
const char* const kTraceLoop =
    "<OBJECT>\n<CCmdComposite ID=\"0\"><Commands SIZE=\"1\">"
    "<Element TYPE=\"CCmdRepeat\"><RepeatCount>0</RepeatCount><AbortOnFailure>0</AbortOnFailure>"
    "<CommandRepeat TYPE=\"CCmdTrace\"><Level>\"Error\"</Level><Text>\"flood of trace lines "
    "from the card's autorun\"</Text></CommandRepeat></Element>"
    "</Commands></CCmdComposite>\n</OBJECT>\n";

TEST(QueueFloodRoad, AnEndlessTracingAutorunScriptNeverEndsTheMachine)
{
    for (int boot = 0; boot < 10; ++boot)
    {
        SCOPED_TRACE("boot " + std::to_string(boot));
        t52process::CMachineCopy machine;
        ASSERT_FALSE(machine.dir.empty());
        writeFile(machine.data() / "V" / "traceloop.xml", kTraceLoop);
        writeFile(machine.data() / "PC_CARD" / "AppData" / "autorun.xml",
                  "<OBJECT>\n<autorunner ID=\"1 \" VERSION=\"0 \">\n<MainMode>\"\"</MainMode>\n"
                  "<SubMode>\"\"</SubMode>\n<Script>\"traceloop.xml\"</Script>\n"
                  "</autorunner>\n</OBJECT>\n");
        const fs::path backup = machine.data() / "logData.bak";
        std::error_code ignored;
        fs::remove(backup, ignored);

        t52process::CMachineRun program;
        ASSERT_TRUE(program.start(machine.dir));
        ASSERT_TRUE(program.readUntilAny({"boot: MAC run mode Sewing", "boot: SYM fatal error"}))
            << program.text();
        ASSERT_EQ(program.text().find("boot: SYM fatal error"), std::string::npos)
            << program.text();
        // The loop has written at least two log files' worth: the log turned over (at 64 KB)
        // and then again. Waited for with a bound, as the program runs in real time.
        const auto stamp = [&] {
            std::error_code error;
            return fs::exists(backup, error) ? fs::last_write_time(backup, error)
                                             : fs::file_time_type{};
        };
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        fs::file_time_type first{};
        bool loggedTwice = false;
        while (!loggedTwice && std::chrono::steady_clock::now() < deadline && program.signal(0))
        {
            const fs::file_time_type now = stamp();
            if (first == fs::file_time_type{})
                first = now;
            else
                loggedTwice = now != first;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        EXPECT_TRUE(loggedTwice) << "the loop did not fill the log";
        ASSERT_TRUE(program.signal(SIGTERM));
        EXPECT_EQ(program.waitForExit(), 0) << program.text();
        EXPECT_EQ(program.text().find("Assertion failed"), std::string::npos) << program.text();
    }
}

} // namespace queueflood
