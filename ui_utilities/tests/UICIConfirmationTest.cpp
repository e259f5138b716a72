// Confirmation handles: when a tree of handles completes into its step token, what a failed
// handle reports, and what pointer copies and assignments do to the count.
#include "UICITestSupport.h"

#include "runtime/OSSI/IOSServiceMGR.h"
#include "runtime/OSSWin32/COSServiceMGR.h"
#include "runtime/SYMI/CStepToken.h"

#include <gtest/gtest.h>

#include <latch>
#include <thread>

namespace
{

using UICI::CUIConfirmation;
using UICI::CUIConfirmationPtr;
using UICITest::CHandleCB;
using UICITest::CLog;

// The step token's outcome, in the same log as the handles.
class CStepLog : public SYMI::IManagerCB
{
public:
    explicit CStepLog(CLog& log) : m_log(log) {}
    void onDone() override { m_log.add("step done"); }
    void onFatalError() override { m_log.add("step failed"); }

private:
    CLog& m_log;
};

class UICIConfirmation : public ::testing::Test
{
protected:
    // The service manager is process-wide, so it is installed only when no earlier suite has done
    // so.
    static void SetUpTestSuite()
    {
        if (!OSSI::IOSServiceMGR::hasInstance())
            OSSI::IOSServiceMGR::setInstance(new OSSWin32::COSServiceMGR());
    }

    // Declared first because the step and both callbacks below keep a reference to it.
    CLog log;
    CStepLog step{log};
    CHandleCB first{"first", log};
    CHandleCB second{"second", log};
};

TEST_F(UICIConfirmation, RootCompletesTheStepAfterBothChildrenAndTheRootPointer)
{
    CUIConfirmationPtr root =
        CUIConfirmation::create(SYMI::CStepTokenPtr(new SYMI::CStepToken(&step)), nullptr);
    CUIConfirmationPtr a = CUIConfirmation::create(root, &first);
    CUIConfirmationPtr b = CUIConfirmation::create(root, &second);
    // One reference from the root pointer itself and one from each child.
    EXPECT_EQ(root->getReferenceCount(), 3);

    a.release();
    // The root's own pointer is gone, but b still holds the root, so the step stays open.
    root.release();
    EXPECT_EQ(log.text(), "first done");
    b.release();
    EXPECT_EQ(log.text(), "first done, second done, step done");
}

TEST_F(UICIConfirmation, FailedHandleReportsOnceAndNeverDone)
{
    CUIConfirmationPtr root =
        CUIConfirmation::create(SYMI::CStepTokenPtr(new SYMI::CStepToken(&step)), nullptr);
    CUIConfirmationPtr child = CUIConfirmation::create(root, &first);
    child->fail();
    EXPECT_TRUE(child->isFailed());
    // A failure stays with the child's own callback and isn't passed up to the parent.
    EXPECT_FALSE(root->isFailed());
    // The last release of a failed handle adds no "first done" to the log.
    child.release();
    // The parent is not failed: it completes the step when released.
    root.release();
    EXPECT_EQ(log.text(), "first failed, step done");
}

TEST_F(UICIConfirmation, FailedRootFailsTheStepAtOnce)
{
    CUIConfirmationPtr root =
        CUIConfirmation::create(SYMI::CStepTokenPtr(new SYMI::CStepToken(&step)), &first);
    // With a step token in hand, fail reports to the callback and then to the token at once,
    // without waiting for the release.
    root->fail();
    EXPECT_EQ(log.text(), "first failed, step failed");
    // The release must add neither a "done" nor a second failure.
    root.release();
    EXPECT_EQ(log.text(), "first failed, step failed");
}

TEST_F(UICIConfirmation, CopiesAndAssignmentsKeepTheCountRight)
{
    CUIConfirmationPtr a = CUIConfirmation::create(&first);
    CUIConfirmationPtr none;
    CUIConfirmationPtr alsoNone(none);
    EXPECT_TRUE(alsoNone.isNull());
    alsoNone.addRef(); // nothing held, nothing counted
    EXPECT_EQ(a->getReferenceCount(), 1);

    // The assignment goes through a reference to the same pointer. Letting go of the old handle
    // before taking the new one would complete it here, as its count is 1.
    CUIConfirmationPtr& self = a;
    a = self;
    EXPECT_EQ(a->getReferenceCount(), 1);

    CUIConfirmationPtr b(a);
    b = a; // already held
    EXPECT_EQ(a->getReferenceCount(), 2);
    // Building from a raw pointer takes a reference of its own, so the count rises from 2 to 3.
    CUIConfirmationPtr raw(a.get());
    EXPECT_EQ(a->getReferenceCount(), 3);
    raw = none;
    b = none;
    EXPECT_TRUE(b.isNull());
    EXPECT_EQ(a->getReferenceCount(), 1);
    // The count never reached zero in all these steps, so nothing was reported.
    EXPECT_EQ(log.text(), "");

    // Overwriting the last pointer completes the handle.
    a = CUIConfirmation::create(&second);
    EXPECT_EQ(log.text(), "first done");
    a.release();
    // The second release finds the pointer empty and must not report again.
    a.release();
    EXPECT_EQ(log.text(), "first done, second done");
}

TEST_F(UICIConfirmation, ChildrenReleasedOnFourThreadsAtOnceCompleteTheRootOnce)
{
    // Declared before the children so that the callbacks outlive them; the unique pointers keep
    // each callback's address fixed while the vector grows.
    std::vector<std::unique_ptr<CHandleCB>> callbacks;
    std::vector<CUIConfirmationPtr> children;
    {
        // The root pointer lives only in this block. After it the four children alone hold the
        // root, and whichever goes last completes it.
        CUIConfirmationPtr root =
            CUIConfirmation::create(SYMI::CStepTokenPtr(new SYMI::CStepToken(&step)), nullptr);
        for (int i = 0; i < 4; ++i)
        {
            callbacks.push_back(std::make_unique<CHandleCB>("child", log));
            children.push_back(CUIConfirmation::create(root, callbacks.back().get()));
        }
    }
    // Holds the threads back until all are created, so that their releases overlap as far as
    // possible.
    std::latch go(1);
    std::vector<std::thread> threads;
    for (auto& child : children)
        threads.emplace_back([&child, &go] {
            go.wait();
            child.release();
        });
    go.count_down();
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(log.count("child done"), 4);
    EXPECT_EQ(log.count("step done"), 1);
    // The order of the children is open, but the step may only follow the last of them.
    EXPECT_EQ(log.get().back(), "step done");
}

} // namespace
