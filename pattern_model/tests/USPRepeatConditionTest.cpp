/*
 * Drives the repeat conditions through their common interface: restart sets a condition up for a
 * new run, update moves it on by one pass, isDone answers whether the run has ended, and isPending
 * looks ahead by an amount. Counts and lengths live in parameters behind control links, so a test
 * writes the TEMP value and reads the result back through the link it handed to the condition. The
 * switched condition gets scripted conditions instead, which write their calls into one shared log
 * so that the order can be compared. The last test covers the reference count that the handles
 * rely on.
 */
#include "pattern_model/tests/USPTestSupport.h"

#include "parameters/PARI/EParameterId.h"
#include "parameters/PARI/EParameterLayer.h"
#include "pattern_model/USP/CControlLink.h"
#include "pattern_model/USP/CLinkingOperation.h"
#include "pattern_model/USP/CRepeatConditionCompared.h"
#include "pattern_model/USP/CRepeatConditionCountedAscending.h"
#include "pattern_model/USP/CRepeatConditionCountedDescending.h"
#include "pattern_model/USP/CRepeatConditionObserved.h"
#include "pattern_model/USP/CRepeatConditionSwitched.h"
#include "pattern_model/USP/CRepeatConditionTriggered.h"

using namespace USPTest;
using USP::IOperandPtr;
using USP::IRepeatConditionPtr;

namespace
{

class RepeatConditionTest : public ModelTest
{
protected:
    // A control link on a new parameter of the key, with its DEFAULT value and wide limits.
    static IOperandPtr link(int id, double value)
    {
        return new USP::CControlLink(makeParameter(id, value, -100000, 100000));
    }
    static int32_t valueOf(const IOperandPtr& link)
    {
        // With true the lookup falls back from TEMP to the DEFAULT value, so a link that was never
        // written still reads as the value it was made with.
        return link->getParameter()->getValue(PARI::TEMP, true)->getLong();
    }
    static void setValue(const IOperandPtr& link, double value)
    {
        // Writes the TEMP layer, so the DEFAULT given to link() stays underneath. The counts used
        // here are small whole numbers, which a float holds exactly.
        link->getParameter()->setTempFloat(static_cast<float>(value));
    }
};

// A condition whose answers a test sets, recording what it was asked to do.
class CScriptedCondition : public USP::IRepeatCondition
{
public:
    // The log is kept by reference, so it must outlive the condition; the test using it declares
    // the log before the handles.
    CScriptedCondition(std::string name, std::vector<std::string>& log)
        : IRepeatCondition("SCRIPTED"), m_name(std::move(name)), m_log(log)
    {
    }
    // Not logged, so the expected logs below hold updates and restarts alone.
    bool isDone() override { return done; }
    void restart() override { m_log.push_back("restart " + m_name); }
    void trace() override {}
    bool update() override
    {
        m_log.push_back("update " + m_name);
        // Since this is false throughout, a true from the switched condition's update is its own
        // answer and not one passed on from here.
        return false;
    }
    bool done = false;

private:
    std::string m_name;
    std::vector<std::string>& m_log;
};

TEST_F(RepeatConditionTest, CountedDescendingRunsFromStartToOneAndStartsOver)
{
    IOperandPtr counter = link(PARI::SEW_SEGMENT_REPEAT_REMAINDER, 0);
    IRepeatConditionPtr condition(new USP::CRepeatConditionCountedDescending(
        counter, link(PARI::SEW_SEGMENT_REPEAT_COUNT, 3), "COUNT"));
    condition->restart();
    EXPECT_EQ(valueOf(counter), 3);
    EXPECT_FALSE(condition->isDone());

    // The count goes 3, 2, 1 and is done at 1, which makes three passes for a start of 3. The next
    // update does not go to 0 but loads the start again, hence 3 and then 2.
    const int32_t expected[] = {2, 1, 3, 2};
    for (int32_t value : expected)
    {
        EXPECT_TRUE(condition->update());
        EXPECT_EQ(valueOf(counter), value);
        EXPECT_EQ(condition->isDone(), value == 1);
    }
    // The counter stands at 2, one update before the end, and a counted condition still reports
    // nothing as pending.
    EXPECT_FALSE(condition->isPending(1.0));
}

TEST_F(RepeatConditionTest, CountedDescendingWithoutStartRunsDownToZeroAndStays)
{
    IOperandPtr counter = link(PARI::SEW_SEGMENT_REPEAT_REMAINDER, 5);
    IRepeatConditionPtr condition(new USP::CRepeatConditionCountedDescending(
        counter, link(PARI::SEW_SEGMENT_REPEAT_COUNT, 0), "COUNT"));
    // A start of 0 leaves nothing to load again, so the counter just runs down: 5 to 4 answers
    // true, 1 to 0 answers false, and at 0 it stays. As the end is reached at 1, a counter at 0 is
    // not done.
    EXPECT_TRUE(condition->update());
    EXPECT_EQ(valueOf(counter), 4);
    setValue(counter, 1);
    EXPECT_FALSE(condition->update());
    EXPECT_EQ(valueOf(counter), 0);
    EXPECT_FALSE(condition->update());
    EXPECT_EQ(valueOf(counter), 0);
    EXPECT_FALSE(condition->isDone());
}

TEST_F(RepeatConditionTest, CountedAscendingCountsUpToTheLimit)
{
    // The 7 is a leftover that restart must replace by 0.
    IOperandPtr counter = link(PARI::SEW_STITCH_COUNTER_AMOUNT, 7);
    IOperandPtr limit = link(PARI::SEW_SEGMENT_REPEAT_COUNT, 3);
    IRepeatConditionPtr condition(
        new USP::CRepeatConditionCountedAscending(counter, limit, "ASCENDING"));
    condition->restart();
    EXPECT_EQ(valueOf(counter), 0);
    for (int32_t value : {1, 2, 3})
    {
        EXPECT_TRUE(condition->update());
        EXPECT_EQ(valueOf(counter), value);
    }
    EXPECT_TRUE(condition->isDone());
    // Done at the limit 3, the next update wraps to 0 instead of going on to 4.
    EXPECT_TRUE(condition->update());
    EXPECT_EQ(valueOf(counter), 0);

    // The limit is read afresh after construction, and 0 means no limit: from 0, five updates
    // reach 5 without being done.
    setValue(limit, 0);
    for (int i = 0; i < 5; ++i)
    {
        EXPECT_TRUE(condition->update());
        EXPECT_FALSE(condition->isDone());
    }
    EXPECT_EQ(valueOf(counter), 5);
}

TEST_F(RepeatConditionTest, CounterFieldsRefuseOperandsThatAreNoControlLinks)
{
    IOperandPtr target = link(PARI::SEW_SEGMENT_REPEAT_REMAINDER, 2);
    // The linking operation wraps a control link without being one, and the condition does not
    // look through it.
    IOperandPtr linking(new USP::CLinkingOperation(target));
    IRepeatConditionPtr descending(new USP::CRepeatConditionCountedDescending(
        linking, link(PARI::SEW_SEGMENT_REPEAT_COUNT, 3), "COUNT"));
    EXPECT_FALSE(descending->isDone());
    EXPECT_FALSE(descending->update());
    descending->restart();
    // A restart that reached the wrapped link would have written the start value 3 here.
    EXPECT_EQ(valueOf(target), 2);

    IRepeatConditionPtr ascending(new USP::CRepeatConditionCountedAscending(
        new CTestOperand(0, 1.0), link(PARI::SEW_SEGMENT_REPEAT_COUNT, 3), "ASCENDING"));
    EXPECT_FALSE(ascending->update());
    IRepeatConditionPtr triggered(new USP::CRepeatConditionTriggered(linking, "TRIGGER"));
    EXPECT_FALSE(triggered->isDone());
}

TEST_F(RepeatConditionTest, ComparedIsDoneWithinTheToleranceInTheGivenDirection)
{
    struct Case
    {
        double source, target, direction;
        bool done;
    };
    // Direction 1 is done from just below the target upwards: 9.995 is short by 0.005 and passes,
    // 9.98 is short by 0.02 and fails, 10.5 has gone past. Direction -1 mirrors this from above.
    const Case cases[] = {
        {9.995, 10.0, 1.0, true},   {9.98, 10.0, 1.0, false},   {10.5, 10.0, 1.0, true},
        {10.005, 10.0, -1.0, true}, {10.02, 10.0, -1.0, false}, {9.0, 10.0, -1.0, true},
    };
    for (const Case& c : cases)
    {
        IRepeatConditionPtr condition(new USP::CRepeatConditionCompared(
            link(PARI::SEW_LMS_CURRENT_LENGTH, c.source), new CTestOperand(0, c.target),
            new CTestOperand(0, c.direction), "COMPARE REPEAT CONDITION"));
        EXPECT_EQ(condition->isDone(), c.done)
            << c.source << " to " << c.target << " dir " << c.direction;
        EXPECT_FALSE(condition->update());
    }
}

TEST_F(RepeatConditionTest, ComparedIsPendingByTheSignOfTheAmount)
{
    IRepeatConditionPtr condition(new USP::CRepeatConditionCompared(
        link(PARI::SEW_LMS_CURRENT_LENGTH, 9.5), new CTestOperand(0, 10.0),
        new CTestOperand(0, -1.0), "COMPARE"));
    // A positive amount asks whether 9.5 plus the amount reaches 10: 0.5 does, 0.4 stops at 9.9. A
    // negative one asks whether the result is at or below 10, as 9.1 is. The direction operand of
    // -1 has no say, or 9.9 would pass too.
    EXPECT_TRUE(condition->isPending(0.5));
    EXPECT_FALSE(condition->isPending(0.4));
    EXPECT_TRUE(condition->isPending(-0.4));

    IRepeatConditionPtr noSource(new USP::CRepeatConditionCompared(
        IOperandPtr(), new CTestOperand(0, 10.0), new CTestOperand(0, 1.0), "COMPARE"));
    EXPECT_FALSE(noSource->isDone());
    EXPECT_FALSE(noSource->isPending(100.0));
}

TEST_F(RepeatConditionTest, ObservedAndTriggered)
{
    IOperandPtr length = link(PARI::SEW_LMS_CURRENT_LENGTH, 0.0);
    IRepeatConditionPtr observed(new USP::CRepeatConditionObserved(length, "OBSERVED"));
    EXPECT_FALSE(observed->isDone());
    // A value other than zero counts as done, even one that would round to 0.
    setValue(length, 0.001);
    EXPECT_TRUE(observed->isDone());
    EXPECT_FALSE(IRepeatConditionPtr(new USP::CRepeatConditionObserved(IOperandPtr(), "OBSERVED"))
                     ->isDone());

    IOperandPtr change = new USP::CControlLink(makeParameter(PARI::SEW_SEGMENT_CHANGE, 0));
    IRepeatConditionPtr triggered(
        new USP::CRepeatConditionTriggered(change, "PARI::SEW_SEGMENT_CHANGE"));
    EXPECT_FALSE(triggered->isDone());
    change->getParameter()->setTempBool(true);
    EXPECT_TRUE(triggered->isDone());
    triggered->restart();
    EXPECT_FALSE(triggered->isDone());
    // Restart writes false into the TEMP layer and does not clear that layer; reading without
    // fallback shows the value is really there.
    EXPECT_TRUE(change->getParameter()->isLayerSet(PARI::TEMP));
    EXPECT_FALSE(change->getParameter()->getValue(PARI::TEMP, false)->getBool());
    EXPECT_STREQ(triggered->getLabel(), "PARI::SEW_SEGMENT_CHANGE");
}

TEST_F(RepeatConditionTest, SwitchedLetsTheSelectorChooseTheDecidingCondition)
{
    std::vector<std::string> log;
    auto* selector = new CScriptedCondition("selector", log);
    auto* after = new CScriptedCondition("after", log);
    auto* before = new CScriptedCondition("before", log);
    // The condition takes the raw pointers into counted handles, so they stay usable below for as
    // long as it lives.
    IRepeatConditionPtr condition(new USP::CRepeatConditionSwitched(
        selector, after, before, IOperandPtr(), IOperandPtr(), "SWITCHED"));
    after->done = true;
    // The selector is not done, so "before" decides; that "after" is done makes no difference.
    EXPECT_FALSE(condition->isDone());
    EXPECT_TRUE(condition->update());
    EXPECT_EQ(log, (std::vector<std::string>{"update selector", "update before"}));

    log.clear();
    selector->done = true;
    EXPECT_TRUE(condition->isDone());
    EXPECT_TRUE(condition->update());
    condition->restart();
    // An update goes to the selector and the chosen condition, while a restart reaches all three,
    // the selector last.
    EXPECT_EQ(log, (std::vector<std::string>{"update selector", "update after", "restart after",
                                             "restart before", "restart selector"}));

    // With one of the two choices missing, neither query nor update gets anywhere: even the
    // selector, which is done and would choose the missing one, is not updated.
    IRepeatConditionPtr incomplete(new USP::CRepeatConditionSwitched(
        selector, IRepeatConditionPtr(), before, IOperandPtr(), IOperandPtr(), "X"));
    log.clear();
    EXPECT_FALSE(incomplete->isDone());
    EXPECT_FALSE(incomplete->update());
    EXPECT_TRUE(log.empty());
}

TEST_F(RepeatConditionTest, ConditionsAreCounted)
{
    IRepeatConditionPtr first(new USP::CRepeatConditionObserved(IOperandPtr(), "OBSERVED"));
    IRepeatConditionPtr second = first;
    EXPECT_EQ(first->getRefCount(), 2);
    // The block runs in a child process, so its abort does not end the test. No handle ever held
    // the object, so its count is 0 when release is called. The pattern accepts any line number.
    EXPECT_DEATH(
        {
            USP::CRepeatConditionObserved unowned(IOperandPtr(), "X");
            unowned.release();
        },
        "IRepeatCondition\\.cpp:[0-9]+\\) m_refCount != 0");
}

} // namespace
