// The segment's repeat condition on real element levels: which mode's condition a segment
// builds, the exact condition trees and labels, the repeat count and remainder, and the end of
// counter and LMS recordings.
#include "parameters/PARI/EParameterId.h"
#include "parameters/PARI/EParameterLayer.h"
#include "pattern_model/USP/CConstantOperation.h"
#include "pattern_model/USP/CControlLink.h"
#include "pattern_model/USP/CRepeatConditionCompared.h"
#include "pattern_model/USP/CRepeatConditionCountedAscending.h"
#include "pattern_model/USP/CRepeatConditionCountedDescending.h"
#include "pattern_model/USP/CRepeatConditionObserved.h"
#include "pattern_model/USP/CRepeatConditionSwitched.h"
#include "pattern_model/USP/CRepeatConditionTriggered.h"
#include "pattern_model/tests/USPLevelSupport.h"
#include "pattern_model/tests/USPProcessingSupport.h"

#include <string>
#include <vector>

using namespace USPTest;

namespace segment_repeat_test
{

// In the text form each condition is its kind with the label in parentheses. A switched one adds
// its three parts in brackets, separated by semicolons, and a lone dash stands for no condition.
std::string describe(const USP::IRepeatConditionPtr& condition)
{
    return describeCondition(condition);
}

USP::IOperandPtr link(int id, double value)
{
    return USP::IOperandPtr(new USP::CControlLink(makeParameter(id, value)));
}

} // namespace segment_repeat_test

using namespace segment_repeat_test;

// The segment's own properties decide which repeat condition is built, while links on the segment
// and the combination supply operands and the control mode. The constructor provides the links
// with value 0, so most tests differ only in the properties they set.
class SegmentRepeatTest : public LevelTest
{
protected:
    SegmentRepeatTest() : root(factory->createCombination())
    {
        p = pattern(root.get(), "P", 1);
        s = static_cast<USP::CSegment*>(segment(p, "S", 2));
        for (int id : {PARI::SEW_SEGMENT_CHANGE, PARI::SEW_SEGMENT_REPEAT_COUNT,
                       PARI::SEW_LMS_CURRENT_LENGTH, PARI::SEW_MM_COUNTER_AMOUNT,
                       PARI::SEW_STITCH_COUNTER_AMOUNT, PARI::SEW_SEGMENT_LENGTH,
                       PARI::SEW_SEGMENT_ACCUMULATED_LENGTH})
        {
            s->addControlLink(id, link(id, 0));
        }
        // These outputs hold the counted side of each pair. Two tests take one away again to see
        // what the count becomes without it.
        for (int id : {PARI::SEW_SEGMENT_REPEAT_REMAINDER, PARI::SEW_LMS_LENGTH_TEMP,
                       PARI::SEW_MM_COUNTER_AMOUNT_TEMP, PARI::SEW_STITCH_COUNTER_AMOUNT_TEMP})
        {
            s->addStateOutputLink(id, link(id, 0));
        }
    }

    // The default value 1 suits tests where the presence of the property matters; setting an id
    // again replaces the earlier value.
    void own(int id, double value = 1) { s->setProperty(makeParameter(id, value)); }
    // The mode sits on the combination and reaches the segment from above. It must be linked
    // before createRepeatCondition, which reads it while choosing.
    void manualMode()
    {
        root->addControlLink(PARI::SEW_LENGTH_CONTROL_MODE, link(PARI::SEW_LENGTH_CONTROL_MODE, 4));
    }

    // The table test replaces root for every row and then has to renew p and s, because both point
    // into the old tree.
    USP::AElementPtr root;
    USP::AElement* p = nullptr;
    USP::CSegment* s = nullptr;
};

TEST_F(SegmentRepeatTest, FirstApplyingRuleBuildsItsConditionTree)
{
    // These pieces recur in several rows. The labels are part of the comparison, so changing a
    // label in the segment changes the expected text here.
    const std::string change = "Triggered(PARI::SEW_SEGMENT_CHANGE)";
    const std::string compare = "Compared(COMPARE REPEAT CONDITION)";
    const std::string counted = "CountedDescending(PARI::SEW_SEGMENT_REPEAT_REMAINDER)";
    struct SRow
    {
        std::vector<int> properties;
        bool manual;
        std::string expected;
    };
    // A segment change usually wraps the condition that would apply without it. An active stitch
    // counter with a repeat count gives a plain ascending count; with a segment change it gives a
    // switch that observes the amount, with the change trigger and that same count as its other
    // two parts. Likewise a repeat count alone counts the remainder down, and together with a
    // change it becomes the last part of a switch. Manual mode has outcomes of its own: a repeat
    // count then waits for the change trigger instead of counting.
    const std::vector<SRow> rows = {
        // LMS wins over an active mm counter.
        {{PARI::SEW_LMS_IS_ACTIVE, PARI::SEW_LMS_CURRENT_LENGTH, PARI::SEW_SEGMENT_CHANGE,
          PARI::SEW_MM_COUNTER_IS_ACTIVE, PARI::SEW_MM_COUNTER_AMOUNT},
         false,
         "Switched(MASTER REPEAT CONDITION)[Observed(PARI::SEW_LMS_CURRENT_LENGTH); " + change +
             "; " + compare + "]"},
        {{PARI::SEW_STITCH_COUNTER_IS_ACTIVE, PARI::SEW_STITCH_COUNTER_AMOUNT,
          PARI::SEW_SEGMENT_REPEAT_COUNT},
         false,
         "CountedAscending(PARI::SEW_STITCH_COUNTER_AMOUNT)"},
        {{PARI::SEW_STITCH_COUNTER_IS_ACTIVE, PARI::SEW_STITCH_COUNTER_AMOUNT,
          PARI::SEW_SEGMENT_CHANGE},
         false,
         "Switched(PARI::SEW_STITCH_COUNTER_AMOUNT)[Observed(PARI::SEW_STITCH_COUNTER_AMOUNT); " +
             change + "; CountedAscending(PARI::SEW_STITCH_COUNTER_AMOUNT)]"},
        {{PARI::SEW_MM_COUNTER_IS_ACTIVE, PARI::SEW_MM_COUNTER_AMOUNT, PARI::SEW_SEGMENT_CHANGE},
         false,
         "Switched(MM COUNTER UND MANUAL REPEAT CONDITION)[Observed(PARI::SEW_LENGTH_CONTROL_MODE "
         "is MANUAL?); " +
             change +
             "; Switched(MM COUNTER REPEAT CONDITION)[Observed(PARI::SEW_MM_COUNTER_AMOUNT); " +
             change + "; Compared(PARI::SEW_MM_COUNTER_AMOUNT)]]"},
        {{PARI::SEW_MM_COUNTER_IS_ACTIVE, PARI::SEW_MM_COUNTER_AMOUNT},
         false,
         "Compared(PARI::SEW_MM_COUNTER_AMOUNT_TEMP -> source  PARI::SEW_MM_COUNTER_AMOUNT -> "
         "target)"},
        {{PARI::SEW_TAPERING_IS_ACTIVE, PARI::SEW_SEGMENT_REPEAT_COUNT}, true, compare},
        {{PARI::SEW_SEGMENT_REPEAT_COUNT}, true, change},
        {{PARI::SEW_BREAK_AT_END}, true, "Observed(MANUAL MODE)"},
        {{PARI::SEW_TAPERING_IS_ACTIVE, PARI::SEW_SEGMENT_CHANGE},
         false,
         "Switched(EITHER SEGMENT REPEAT CONDITION OR SEGMENT CHANGE)[" + change + "; " + change +
             "; " + compare + "]"},
        {{PARI::SEW_SEGMENT_CHANGE}, false, change},
        {{PARI::SEW_SEGMENT_REPEAT_COUNT}, false, counted},
        {{PARI::SEW_SEGMENT_REPEAT_COUNT, PARI::SEW_SEGMENT_CHANGE},
         false,
         "Switched(EITHER SEGMENT REPEAT CONDITION OR SEGMENT CHANGE)[" + change + "; " + change +
             "; " + counted + "]"},
        {{}, false, "-"},
    };
    for (const SRow& row : rows)
    {
        // A new tree per row keeps the properties of one row from deciding the next.
        USP::AElementPtr combination(factory->createCombination());
        root = combination;
        p = pattern(root.get(), "P", 1);
        USP::AElement* made = segment(p, "S", 2);
        s = static_cast<USP::CSegment*>(made);
        // The row's segment gets fewer links than the constructor adds, with no LMS or counter
        // inputs and no outputs, so the choice has to follow from the properties and the mode.
        for (int id : {PARI::SEW_SEGMENT_CHANGE, PARI::SEW_SEGMENT_REPEAT_COUNT,
                       PARI::SEW_SEGMENT_LENGTH, PARI::SEW_SEGMENT_ACCUMULATED_LENGTH})
        {
            s->addControlLink(id, link(id, 0));
        }
        for (int id : row.properties)
        {
            own(id);
        }
        // All conditions for the choice must be in place before the build below; nothing set later
        // would be seen by this row.
        if (row.manual)
        {
            manualMode();
        }
        s->createRepeatCondition();
        EXPECT_EQ(describe(s->getOwnRepeatCondition()), row.expected) << row.expected;
    }
}

// In manual mode a break at the end builds a condition only if there is more than one repeat:
// count 1 gives none, count 2 gives the observed one.
TEST_F(SegmentRepeatTest, ManualBreakAtEndWithCountOneHasNoCondition)
{
    manualMode();
    own(PARI::SEW_BREAK_AT_END);
    own(PARI::SEW_SEGMENT_REPEAT_COUNT, 1);
    s->createRepeatCondition();
    EXPECT_EQ(describe(s->getOwnRepeatCondition()), "-");
    own(PARI::SEW_SEGMENT_REPEAT_COUNT, 2);
    // The choice is not updated by setting a property; the condition has to be built again.
    s->createRepeatCondition();
    EXPECT_EQ(describe(s->getOwnRepeatCondition()), "Observed(MANUAL MODE)");
}

TEST_F(SegmentRepeatTest, RepeatCountAndRemainder)
{
    // The handle is kept because the segment shares this parameter: the temporary value 3 set
    // through it is what getRepeatCount returns, not the initial 5.
    PARI::CParameterHandle count = makeParameter(PARI::SEW_SEGMENT_REPEAT_COUNT, 5);
    s->setProperty(count);
    count->setTempLong(3);
    USP::IOperandPtr remainder;
    s->getStateOutputOperand(remainder, PARI::SEW_SEGMENT_REPEAT_REMAINDER);
    remainder->getParameter()->setTempLong(2);
    EXPECT_EQ(s->getRepeatCount(), 3);
    EXPECT_EQ(s->getRepeatRemainder(), 2);

    // Count 0 repeats without end.
    count->setTempLong(0);
    // A remainder of 0 would normally mean that nothing is left; with count 0 it is reported as
    // 9999 as well.
    remainder->getParameter()->setTempLong(0);
    EXPECT_EQ(s->getRepeatCount(), 9999);
    EXPECT_EQ(s->getRepeatRemainder(), 9999);

    // A segment change decides alone: 0 once it fired.
    PARI::CParameterHandle change = makeParameter(PARI::SEW_SEGMENT_CHANGE, 0);
    s->setProperty(change);
    EXPECT_EQ(s->getRepeatCount(), 9999);
    EXPECT_EQ(s->getRepeatRemainder(), 9999);
    // Only the flag changes here. The remainder drops from 9999 to 0 although neither the count
    // nor the remainder output was touched.
    change->setTempBool(true);
    EXPECT_EQ(s->getRepeatRemainder(), 0);

    // Without its remainder output the segment has no count.
    s->removeStateOutputLink(PARI::SEW_SEGMENT_REPEAT_REMAINDER);
    // The change property has to go too, since it would otherwise decide alone and hide the
    // missing output. The result 0 means no count, in contrast to 9999 for endless.
    s->removeProperty(PARI::SEW_SEGMENT_CHANGE);
    EXPECT_EQ(s->getRepeatCount(), 0);
    EXPECT_EQ(s->getRepeatRemainder(), 0);
}

TEST_F(SegmentRepeatTest, CountsThatCannotBeDeterminedAreEndless)
{
    // LMS measurement before its operands exist.
    own(PARI::SEW_SEGMENT_CHANGE);
    // The length property together with a segment change selects the LMS case, but no length
    // operand has been set yet, so both queries fall back to 9999.
    own(PARI::SEW_LMS_CURRENT_LENGTH, 0);
    EXPECT_EQ(s->getRepeatCount(), 9999);
    EXPECT_EQ(s->getRepeatRemainder(), 9999);
    // While the LMS measures.
    s->setLmsCurrentLengthOperand(new USP::CConstantOperation(0.5));
    EXPECT_EQ(s->getRepeatCount(), 9999);
    // Both properties are removed so that the stitch counter below is the one that decides.
    s->removeProperty(PARI::SEW_SEGMENT_CHANGE);
    s->removeProperty(PARI::SEW_LMS_CURRENT_LENGTH);

    // A stitch counter without its counted output is a warning.
    own(PARI::SEW_STITCH_COUNTER_AMOUNT, 20);
    // Takes away the output that the constructor added, leaving an amount of 20 with nothing
    // counted against it.
    s->removeStateOutputLink(PARI::SEW_STITCH_COUNTER_AMOUNT_TEMP);
    EXPECT_EQ(s->getRepeatCount(), 9999);
    // The list was not cleared before, so a single report also shows that the LMS queries above
    // reported nothing.
    ASSERT_EQ(errors.reports.size(), 1U);
    EXPECT_EQ(errors.reports[0].rfind(
                  "warning 8 p=" + std::to_string(PARI::SEW_STITCH_COUNTER_AMOUNT_TEMP), 0),
              0U);
}

// The method returns true on the call that brings the number to 0: from 2 to 1 it returns false,
// from 1 to 0 true. Without a link it returns false as well.
TEST_F(SegmentRepeatTest, ProgrammingSequencesCountDownToTheEndOfRecording)
{
    EXPECT_FALSE(s->countDownProgrammingSequences()) << "no sequences to count";
    PARI::CParameterHandle sequences =
        makeParameter(PARI::SEW_NUMBER_OF_COUNTER_PROGAMMING_SEQUENCES, 2, 0, 10);
    // The link is on the combination, and the segment counts down its parameter directly; the
    // handle kept in the test therefore sees each step.
    root->addControlLink(PARI::SEW_NUMBER_OF_COUNTER_PROGAMMING_SEQUENCES,
                         USP::IOperandPtr(new USP::CControlLink(sequences)));
    EXPECT_FALSE(s->countDownProgrammingSequences());
    EXPECT_EQ(sequences->getValue(PARI::TEMP, true)->getLong(), 1);
    EXPECT_TRUE(s->countDownProgrammingSequences());
    EXPECT_EQ(sequences->getValue(PARI::TEMP, true)->getLong(), 0);
}
