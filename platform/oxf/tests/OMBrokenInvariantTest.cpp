// A statechart built or driven against the framework's rules is a programming error: the
// framework reports it through the assertion handler, which ends the process, instead of
// printing and going on with a chart in an unknown state.
#include "platform/oxf/tests/OxfTestSupport.h"

#include <string>

namespace
{

using BrokenInvariantDeathTest = OxfTest;

// One rule violation: name labels a failure through SCOPED_TRACE, report becomes part of the
// expected stderr pattern, and run must end the process, because a run that returns fails its
// EXPECT_DEATH.
struct BrokenCase
{
    const char* name;
    const char* report;
    std::function<void()> run;
};

TEST_F(BrokenInvariantDeathTest, EachBrokenRuleEndsInTheAssertionHandler)
{
    // Set before the first EXPECT_DEATH: in this style the child process starts the test binary
    // afresh and runs this test up to the statement, instead of forking while other threads may
    // hold locks.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const BrokenCase cases[] = {
        {"transition into another chart's state", "not a state of this statechart",
         [] {
             OMLeafState* foreign = nullptr;
             // The builder has to run while other is being constructed, since foreign is
             // dereferenced below without other ever being started.
             TestChart other([&foreign](TestChart& c) { foreign = &c.root().leaf("Foreign"); });
             TestChart chart([](TestChart& c) { c.root().leaf("Idle"); });
             chart.transitionTo(*foreign);
         }},
        {"second transition during a transition", "second transition during a transition",
         [] {
             TestChart chart([](TestChart& c) {
                 OMLeafState& start = c.root().leaf("Start");
                 OMLeafState& left = c.root().leaf("Left");
                 OMLeafState& right = c.root().leaf("Right");
                 start.onEntry([&c, &left, &right] {
                     c.transitionTo(left);
                     // The request for Left is still pending when this one arrives, as both come
                     // from the same entry action.
                     c.transitionTo(right);
                 });
             });
             chart.startBehavior();
         }},
        {"endless completion chain", "endless chain of transitions",
         [] {
             TestChart chart([](TestChart& c) {
                 OMLeafState& ping = c.root().leaf("Ping");
                 OMLeafState& pong = c.root().leaf("Pong");
                 ping.onEntry([&c, &pong] { c.transitionTo(pong); });
                 pong.onEntry([&c, &ping] { c.transitionTo(ping); });
             });
             chart.startBehavior();
         }},
        {"default state that is not a sub-state", "default state is not a sub-state",
         [] {
             TestChart chart([](TestChart& c) {
                 OMOrState& outer = c.root().orState("Outer");
                 OMLeafState& inner = outer.leaf("Inner");
                 // Inner's parent is Outer, not the root, so the chart dies while being built and
                 // needs no startBehavior.
                 c.root().setDefault(inner);
             });
         }},
    };
    for (const BrokenCase& broken : cases)
    {
        SCOPED_TRACE(broken.name);
        EXPECT_DEATH(broken.run(), std::string("Assertion failed! .*") + broken.report);
    }
}

} // namespace
