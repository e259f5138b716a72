// The tests' closure runner: a closure that throws on the runner's thread fails only the test
// that ran it. The exception comes back to the caller of run, a posted closure's with the next
// run, and the thread goes on running closures.
#include "runtime/tests/MSGITestSupport.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace closurerunnertest
{

class ClosureRunner : public MSGITest::CMessagingFixture
{
};

TEST_F(ClosureRunner, AThrowingClosureThrowsOnTheCallersThreadAndTheThreadGoesOn)
{
    MSGITest::CTestThread thread("Runner", 0);
    std::vector<int> ran;
    EXPECT_THROW(thread.run([] { throw std::out_of_range("no such row"); }), std::out_of_range);
    thread.run([&] { ran.push_back(1); });

    // A posted closure's exception comes with the next run, once.
    thread.post([] { throw std::logic_error("no page device"); });
    EXPECT_THROW(thread.run([&] { ran.push_back(2); }), std::logic_error);
    thread.run([&] { ran.push_back(3); });
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
}

} // namespace closurerunnertest
