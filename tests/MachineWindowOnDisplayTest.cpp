// The whole program on a real X server (CTest runs this under xvfb-run), in a copy of its data
// folder: whatever size the host gives the simulator window, the window shows what fits and the
// machine ends in order on SIGTERM; a display that goes away under the window (its client
// killed, the window destroyed) ends the machine in order too.
#include "tests/DisplayTestSkip.h"
#include "tests/T52ProcessTools.h"
#include "tests/XServerWindowTools.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

namespace
{

// The simulator window's title, as xdotool searches for it.
const char* const kSearchWindow =
    "xdotool search --name '^QUALLEX T52 Simulator V1.1$' 2>/dev/null";

// The id of the simulator window, once the X server has it ("" when it never came).
std::string simulatorWindow()
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < deadline)
    {
        // A search that meets a window closing meanwhile fails with an X error: asked again.
        FILE* search = ::popen(kSearchWindow, "r");
        char line[64] = {};
        const bool found = search != nullptr && std::fgets(line, sizeof line, search) != nullptr;
        if (search != nullptr)
            ::pclose(search);
        if (found)
            return std::string(line, std::strlen(line) - (line[std::strlen(line) - 1] == '\n'));
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return "";
}

class MachineWindowOnDisplay : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (const std::string missing = t52process::xServerMissing(); !missing.empty())
            T52_DISPLAY_TEST_CANNOT_RUN(missing);
        ASSERT_FALSE(m_machine.dir.empty());
        ASSERT_TRUE(
            m_run.start(m_machine.dir, {"T52_HEADLESS=0",
                                        "T52_REGISTRY=" + (m_machine.dir / "registry").string()}));
        ASSERT_TRUE(m_run.readUntil("boot: SYM started")) << m_run.text();
        m_window = simulatorWindow();
        ASSERT_FALSE(m_window.empty()) << "no simulator window";
    }

    t52process::CMachineCopy m_machine;
    t52process::CMachineRun m_run;
    std::string m_window;
};

// Smaller than the picture, and one pixel short of it each way: the window shows what fits (it
// once wrote past its surface and ended with SIGSEGV at the next picture), and SIGTERM ends the
// machine with exit code 0.
TEST_F(MachineWindowOnDisplay, AWindowOfAnySizeShowsWhatFitsAndTheMachineEndsInOrder)
{
    for (const char* size : {"400 300", "929 574", "200 100"})
    {
        SCOPED_TRACE(size);
        ASSERT_EQ(0, std::system(("xdotool windowsize --sync " + m_window + " " + size).c_str()));
        std::string shown = size;
        shown[shown.find(' ')] = 'x';
        ASSERT_TRUE(m_run.readUntil("boot: UUI window resized to " + shown)) << m_run.text();
    }
    ASSERT_TRUE(m_run.signal(SIGTERM));
    EXPECT_EQ(m_run.waitForExit(), 0) << m_run.text();
    EXPECT_NE(m_run.text().find("boot: SYM terminated"), std::string::npos);
}

// The display goes away under the machine: its X client killed (the connection cut) or its
// window destroyed by another client. The host library's error handlers once ended the process
// with the machine's threads running; the machine says why and ends in order, exit code 0.
TEST_F(MachineWindowOnDisplay, ALostDisplayEndsTheMachineInOrder)
{
    ASSERT_EQ(0, std::system(("xdotool windowkill " + m_window).c_str()));
    EXPECT_EQ(m_run.waitForExit(), 0) << m_run.text();
    const std::string log = m_run.text();
    EXPECT_NE(log.find("host window: the connection to the display is lost; the machine ends"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("boot: SYM terminated"), std::string::npos);
}

TEST_F(MachineWindowOnDisplay, AWindowDestroyedByAnotherClientEndsTheMachineInOrder)
{
    ASSERT_EQ(0, std::system(("xdotool windowclose " + m_window).c_str()));
    EXPECT_EQ(m_run.waitForExit(), 0) << m_run.text();
    const std::string log = m_run.text();
    EXPECT_NE(log.find("host window: the window was destroyed; the machine ends"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("boot: SYM terminated"), std::string::npos);
}

} // namespace
