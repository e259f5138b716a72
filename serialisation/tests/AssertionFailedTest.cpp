/*
 * Checks how a failed assertion is reported and how long its report may wait. The death tests run
 * the handler in a child process and match what it wrote to stderr, so a controller registered
 * inside a death statement stays unknown to the parent. The CAssertionReport tests run in the test
 * process itself and drive the wait through the post callback, whose result tells whether there is
 * anything to wait for.
 */
#include "serialisation/TCSI/assertionFailed.h"
#include "serialisation/TCSI/CAssertionReport.h"
#include "serialisation/TCSI/ITraceController.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <thread>

namespace
{

// A controller that only says on stderr what it was asked to record.
class CStderrTraceController : public TCSI::ITraceController
{
public:
    void drain() override {}
    void logSnapshot(std::vector<TCS::CLogEntry*>&) override {}
    void getLogToFileWriter(RcPtr<BTI::ITypedWriter>&, const char*) override {}
    void getLogWriter(RcPtr<BTI::ITypedWriter>&) override {}
    void getTraceWriter(RcPtr<BTI::ITypedWriter>&) override {}
    bool isLogToFileEnabled() override { return false; }
    bool isTraceActive() override { return false; }
    void assertionFailed(uint32_t threadId, const char* file, int line) override
    {
        // The death tests below match this text, which shows that the controller was reached and
        // with which values.
        std::fprintf(stderr, "controller recorded %s:%d of thread %u\n", file, line, threadId);
    }
    void waitForDisconnect() override {}
};

int assertionFailedCheckPositive(int value)
{
    TCSI_ASSERT(value > 0);
    return value;
}

} // namespace

class AssertionFailed : public ::testing::Test
{
protected:
    // The threadsafe style starts the test binary again for the child and runs the test there up
    // to its death statement, so code before that statement runs in both processes.
    AssertionFailed() { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(AssertionFailed, GeneratedCallReportsQuestionMarkAndEndsProcess)
{
    EXPECT_DEATH(TCSI::assertionFailed("?", 0),
                 "Assertion failed! \\(\\?:0\\) \\[thread [0-9]+\\]");
}

TEST_F(AssertionFailed, MacroReportsRealFileLineAndExpression)
{
    EXPECT_EQ(assertionFailedCheckPositive(3), 3);
    EXPECT_DEATH(assertionFailedCheckPositive(-1),
                 "Assertion failed! \\(.*AssertionFailedTest.cpp:[0-9]+\\) value > 0");
}

TEST_F(AssertionFailed, EndsWithoutRunningExitHandlers)
{
    // The pattern ends at the newline of the report. Had the process ended through exit, the line
    // of the handler registered here would follow and the match would fail.
    EXPECT_DEATH(
        {
            std::atexit([] { std::fputs("exit handler ran\n", stderr); });
            TCSI_FAIL("impossible state");
        },
        "impossible state[^\n]*\n$");
}

TEST_F(AssertionFailed, ReportsThroughRegisteredControllerBeforeEnding)
{
    EXPECT_EQ(TCSI::ITraceController::getInstance(), nullptr);
    // The pattern fixes the order: the handler's own line first, the controller's on the very next
    // line.
    EXPECT_DEATH(
        {
            static CStderrTraceController controller;
            TCSI::ITraceController::setInstance(&controller);
            TCSI::assertionFailed("?", 0);
        },
        "Assertion failed! \\(\\?:0\\)[^\n]*\ncontroller recorded \\?:0 of thread [0-9]+");
}

TEST_F(AssertionFailed, AbortHookReportsWithThreadFfff)
{
    // The hook takes the line before the file, the reverse of assertionFailed. Its fixed id 0xffff
    // prints as 65535.
    EXPECT_DEATH(
        {
            static CStderrTraceController controller;
            TCSI::ITraceController::setInstance(&controller);
            TCSI::assertionAbortHook(12, "abort.cpp");
        },
        "controller recorded abort.cpp:12 of thread 65535");
}

TEST_F(AssertionFailed, RegistrationCanBeRemoved)
{
    CStderrTraceController controller;
    TCSI::ITraceController::setInstance(&controller);
    EXPECT_EQ(TCSI::ITraceController::getInstance(), &controller);
    // No death statement here, so the registration is made in the test process: it must be undone
    // before the local controller goes, or later tests would find a dangling pointer.
    TCSI::ITraceController::setInstance(nullptr);
    EXPECT_EQ(TCSI::ITraceController::getInstance(), nullptr);
}

TEST(AssertionReport, WaitsUntilTheControllerRecorded)
{
    TCSI::CAssertionReport report;
    std::thread controllerThread;
    bool posted = false;
    report.report([&] {
        posted = true;
        // Recording from a second thread lets report return whether recorded() comes before or
        // during the wait. The thread must be joined before its std::thread object is destroyed.
        controllerThread = std::thread([&report] { report.recorded(); });
        return true;
    });
    controllerThread.join();
    EXPECT_TRUE(posted);
}

TEST(AssertionReport, RefusedPostDoesNotWait)
{
    TCSI::CAssertionReport report;
    // A refused post with an unbounded wait would hang this test.
    report.report([] { return false; }, std::chrono::milliseconds::max());
}

TEST(AssertionReport, SecondReportDuringOneReturnsAtOnce)
{
    TCSI::CAssertionReport report;
    TCSI::CAssertionReport other;
    int innerPosts = 0;
    // The inner call uses another object, so the guard is shared between reports. Were its
    // callback run, it would return 1 > 0, true, and wait without limit.
    report.report([&] {
        // An assertion raised while this one is being reported.
        other.report([&] { return ++innerPosts > 0; }, std::chrono::milliseconds::max());
        return false;
    });
    EXPECT_EQ(innerPosts, 0);
    // The guard is clear again afterwards.
    report.report([&] { return ++innerPosts < 0; });
    // The callback ran once and returned 1 < 0, false, so this report had nothing to wait for.
    EXPECT_EQ(innerPosts, 1);
}

TEST(AssertionReport, ControllerThatNeverRecordsIsGivenUpOn)
{
    TCSI::CAssertionReport report;
    bool posted = false;
    // The post is accepted but recorded() is never called, so only the time limit of 0 ms can end
    // the wait.
    report.report(
        [&] {
            posted = true;
            return true;
        },
        std::chrono::milliseconds(0));
    EXPECT_TRUE(posted);
}
