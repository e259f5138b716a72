// Step tokens and their pointers: when a step completes, fails, and what is a broken invariant.
#include "runtime/OSSI/IOSServiceMGR.h"
#include "runtime/OSSWin32/COSServiceMGR.h"
#include "runtime/SYMI/CStepTokenPtr.h"

#include <gtest/gtest.h>

#include <atomic>
#include <latch>
#include <thread>
#include <vector>

namespace
{

// Counts the reports of a token. The counters are atomic because the last release, and with it
// onDone(), can happen on any thread.
struct CountingCB : SYMI::IManagerCB
{
    std::atomic<int> done{0};
    std::atomic<int> fatal{0};
    void onDone() override { ++done; }
    void onFatalError() override { ++fatal; }
};

class SYMIStepToken : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // A second setInstance() ends the process, so a manager that is already installed is kept.
        if (!OSSI::IOSServiceMGR::hasInstance())
            OSSI::IOSServiceMGR::setInstance(new OSSWin32::COSServiceMGR());
    }
    CountingCB cb;
};

// What a manager does with the pointer it is given when it keeps no copy.
void stepThatKeepsNothing(SYMI::CStepTokenPtr) {}

TEST_F(SYMIStepToken, StepCompletesWhenTheOperationKeepsNoCopy)
{
    {
        SYMI::CStepTokenPtr runnerPtr(new SYMI::CStepToken(&cb));
        stepThatKeepsNothing(runnerPtr);
        // The by-value parameter was a second holder and is gone by now; runnerPtr still holds the
        // token, so the step is open until the block ends.
        EXPECT_EQ(cb.done, 0);
    }
    EXPECT_EQ(cb.done, 1);
    EXPECT_EQ(cb.fatal, 0);
}

TEST_F(SYMIStepToken, StepCompletesOnlyWhenTheLastCopyIsReleasedOnAnyThread)
{
    // Holds the workers back until runnerPtr has gone out of scope, so that the last release is
    // bound to happen on one of them.
    std::latch go(1);
    std::vector<std::thread> threads;
    {
        SYMI::CStepTokenPtr runnerPtr(new SYMI::CStepToken(&cb));
        for (int i = 0; i < 8; ++i)
            threads.emplace_back([copy = runnerPtr, &go]() mutable {
                go.wait();
                copy = nullptr;
            });
    }
    EXPECT_EQ(cb.done, 0);
    go.count_down();
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(cb.done, 1);
}

TEST_F(SYMIStepToken, FailedTokenReportsAtOnceAndNothingWhenReleased)
{
    SYMI::CStepTokenPtr kept;
    {
        SYMI::CStepTokenPtr runnerPtr(new SYMI::CStepToken(&cb));
        kept = runnerPtr;
        // Two pointers hold the token here, yet the failure is reported without waiting for either
        // to let go.
        kept.get()->fail();
        EXPECT_EQ(cb.fatal, 1);
    }
    kept = nullptr;
    EXPECT_EQ(cb.fatal, 1);
    EXPECT_EQ(cb.done, 0);
}

TEST_F(SYMIStepToken, AssignmentKeepsCountsRight)
{
    // The count lives in the token, so several pointers made from the same raw pointer share it.
    auto* token = new SYMI::CStepToken(&cb);
    SYMI::CStepTokenPtr a(token);
    SYMI::CStepTokenPtr b;
    EXPECT_TRUE(b.isNull());
    b = token; // same token held twice
    b = token; // no change
    b = b;     // self
    a = b;
    a = nullptr;
    // The token had two holders after the assignments; a has let go and b still holds it. A count
    // one too low would have completed the step already.
    EXPECT_EQ(cb.done, 0);
    b = SYMI::CStepTokenPtr();
    EXPECT_EQ(cb.done, 1);
}

TEST_F(SYMIStepToken, BrokenInvariantsEndTheProcess)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The pattern accepts any line number but ties the message to the source file and the
    // condition.
    EXPECT_DEATH(SYMI::CStepToken(nullptr), "CStepToken\\.cpp:[0-9]+\\) m_callback != nullptr");
    EXPECT_DEATH(
        {
            auto* token = new SYMI::CStepToken(&cb);
            token->release();
        },
        "CStepToken\\.cpp:[0-9]+\\) OSSI::loadUnlocked\\(m_count\\) != 0");
    // One reference is still held when the token is deleted, so the destructor's check has to
    // fire.
    EXPECT_DEATH(
        {
            auto* token = new SYMI::CStepToken(&cb);
            token->addRef();
            delete token;
        },
        "CStepToken\\.cpp:[0-9]+\\) m_count == 0");
}

} // namespace
