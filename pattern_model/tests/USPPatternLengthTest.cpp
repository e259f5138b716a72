// A pattern sewn to a chosen total length on real element levels: the rounding to repeat units,
// the total shared out among intro, main part and finish, the millimetre-counter result, the
// recording state, and the tapering angle handed to the segments. The pattern's links these
// read are made here by hand; the owner records every published value.
#include "parameters/PARI/EParameterId.h"
#include "parameters/PARI/EParameterLayer.h"
#include "pattern_model/USP/CControlLink.h"
#include "pattern_model/USP/CMachineDefaultFactory.h"
#include "pattern_model/tests/USPLevelSupport.h"
#include "pattern_model/tests/USPProcessingSupport.h"

#include <cmath>
#include <string>
#include <vector>

using namespace USPTest;

namespace pattern_length_test
{

using LengthCalls = std::vector<std::string>;

USP::IOperandPtr lengthLink(int id, double value, double min, double max)
{
    return USP::IOperandPtr(new USP::CControlLink(makeParameter(id, value, min, max)));
}

// The parameter has an id but neither value nor range, which stands for a total that has not been
// set yet.
USP::IOperandPtr emptyLengthLink(int id)
{
    return USP::IOperandPtr(
        new USP::CControlLink(PARI::CParameterHandle(new PARI::CParameter(id))));
}

// A missing value becomes NaN, which equals nothing, so a comparison in a test fails instead of
// passing on a made-up number. The operand and its parameter must exist.
double lengthTemp(const USP::IOperandPtr& operand)
{
    const PARI::CVariant* value = operand->getParameter()->getValue(PARI::TEMP, true);
    return value != nullptr ? value->getDouble() : std::nan("");
}

} // namespace pattern_length_test

using namespace pattern_length_test;

// The usual order in a test is tapered, own, process, then the call under test. tapered sets p, on
// which the other helpers work, and process clears the record so that only later publications are
// compared.
class PatternLengthTest : public LevelTest
{
protected:
    PatternLengthTest() : root(factory->createCombination())
    {
        addProcessingLinks(*root);
        root->setOwner(&owner);
    }
    ~PatternLengthTest() override
    {
        // The tree is reset while its owner is still attached, then detached and released, and the
        // machine factory goes last. The owner member is destroyed before root, so root has to be
        // empty by then.
        root->reset(true, true);
        root->setOwner(nullptr);
        root = USP::AElementPtr();
        USP::CMachineDefaultFactory::destroy();
    }

    // A tapered pattern of the given segments, each 4 long in Y (its repeat unit) and 2 wide.
    USP::AElement* tapered(int segments)
    {
        // Patterns add up under the same combination, numbered from 1, and p moves on to the
        // newest; part, own through part, total and process no longer touch the earlier ones.
        p = pattern(root.get(), "P", static_cast<uint16_t>(root->getChildCount() + 1));
        p->setOwner(&owner);
        p->setProperty(makeParameter(PARI::SEW_TAPERING_IS_ACTIVE, 1, 0, 1));
        for (int i = 0; i < segments; ++i)
        {
            USP::AElement* s = segment(p, "S" + std::to_string(i), 0);
            action(s, 0, 0);
            // The steps are relative: two of 1 by 2 after the start at 0, 0 give the width of 2
            // and the unit of 4.
            action(s, 1, 2);
            action(s, 1, 2);
            s->setOwner(&owner);
        }
        return p;
    }
    USP::AElement* part(int index) { return p->getChild(index); }
    // To be called before process, which turns the segment properties into the links that the
    // tests read through input.
    void own(USP::AElement* e, int id, double value, double min = 0, double max = 9999)
    {
        e->setProperty(makeParameter(id, value, min, max));
    }
    void mode(int value)
    {
        // A later call puts a new link in place of the earlier one under the same id; the loop
        // over all modes depends on that.
        root->addControlLink(PARI::SEW_LENGTH_CONTROL_MODE,
                             lengthLink(PARI::SEW_LENGTH_CONTROL_MODE, value, 0, 7));
    }
    void total(double value)
    {
        // Goes to the current pattern, so tapered must have run before.
        p->addControlLink(PARI::SEW_PATTERN_TAPERING_LENGTH,
                          lengthLink(PARI::SEW_PATTERN_TAPERING_LENGTH, value, 0, 1000));
    }
    void process()
    {
        // The extents give each segment its length and so the repeat unit; they come before the
        // segments are validated and prepared.
        ASSERT_TRUE(p->calculateExtents());
        for (int i = 0; i < p->getChildCount(); ++i)
        {
            ASSERT_TRUE(part(i)->validate(true)) << ::testing::PrintToString(errors.reports);
            ASSERT_TRUE(part(i)->prepareForProcessing());
        }
        // Drops whatever was published during preparation.
        owner.calls.clear();
    }

    USP::AElementPtr root;
    USP::AElement* p = nullptr;
    CCallRecorder owner;
};

TEST_F(PatternLengthTest, RoundingToRepeatUnits)
{
    struct SCase
    {
        double length, unit;
        bool roundUp;
        double rounded, remainder;
    };
    const SCase cases[] = {
        {5, 2, false, 4, 1},      // half a unit rounds down
        {5.2, 2, false, 6, -0.8}, // more than half rounds up
        {4, 2, true, 6, -2},      // rounding up adds a unit to an exact multiple
        {4, 2, false, 4, 0},      {5, 0, false, 5, 99}, // no unit: nothing changes
        {5, -1, true, 5, 99},
    };
    for (const SCase& c : cases)
    {
        double length = c.length;
        // Starts at a value that no rounding case produces, so with a unit of 0 or less the
        // surviving 99 shows that the remainder was not written.
        double remainder = 99;
        // Length goes in and comes out, and the remainder is the old length minus the new one: 5.2
        // is 2 units and 1.2 over, more than half of 2, so it becomes 6 with 5.2 - 6 = -0.8.
        USP::CPattern::roundToRepeatUnit(length, c.unit, remainder, c.roundUp);
        EXPECT_DOUBLE_EQ(length, c.rounded) << c.length << " by " << c.unit;
        EXPECT_NEAR(remainder, c.remainder, 1e-12) << c.length << " by " << c.unit;
    }
}

TEST_F(PatternLengthTest, TotalLengthIsSharedOutInWholeUnits)
{
    struct SRow
    {
        // Rounded to whole units of 4: 50 is 12.5 units and half rounds down, giving 48. A total
        // too short for the parts is raised: 5 becomes 28, which is 3 units for each end and 1 for
        // the main part.
        double total;
        double ends; // own length of intro and finish, 0 for none
        const char* published;
        // The main part's share less one unit, plus 0.1: a total of 40 leaves 40 - 12 - 12 = 16,
        // hence 16 - 4 + 0.1 = 12.1. With 28 the share is 4, which leaves just 0.1.
        double mainLength;
    };
    // Intro and finish of 10 take 3 units of 4 each, rounded up.
    const SRow rows[] = {
        {50, 0, "changeControlLinkValue SEW_PATTERN_TAPERING_LENGTH 48", 44.1},
        {5, 10, "changeControlLinkValue SEW_PATTERN_TAPERING_LENGTH 28", 0.1},
        {40, 10, "changeControlLinkValue SEW_PATTERN_TAPERING_LENGTH 40", 12.1},
    };
    mode(2);
    for (const SRow& row : rows)
    {
        SCOPED_TRACE(row.total);
        tapered(3);
        // With 0 the ends get no length property at all, and the first row shows that they then
        // take nothing from the total.
        if (row.ends > 0)
        {
            own(part(0), PARI::SEW_SEGMENT_LENGTH, row.ends, 0, 100);
            own(part(2), PARI::SEW_SEGMENT_LENGTH, row.ends, 0, 100);
        }
        // The 1 differs from every expected length, so the check below fails if the main part is
        // left as it was.
        own(part(1), PARI::SEW_SEGMENT_LENGTH, 1, 0, 100);
        total(row.total);
        process();
        p->updatePatternLength(false);
        // The list holds the total alone: the main part's length is written to its link without
        // being announced, although the segments have the same owner.
        EXPECT_EQ(owner.calls, LengthCalls{row.published});
        EXPECT_NEAR(lengthTemp(input(part(1), PARI::SEW_SEGMENT_LENGTH)), row.mainLength, 1e-4);
    }
}

TEST_F(PatternLengthTest, CountedMainPartGivesTheTotalAndTheCounterAmount)
{
    mode(6);
    tapered(3);
    own(part(1), PARI::SEW_MM_COUNTER_IS_ACTIVE, 1, 0, 1);
    own(part(1), PARI::SEW_MM_COUNTER_AMOUNT, 20, 0, 1000);
    total(50);
    process();
    // The counted length replaces the total of 50: 30 is 7.5 units, rounded down to 7, so 28 is
    // published. The amount for the counter is again one unit less plus 0.1, so 28 - 4 + 0.1 =
    // 24.1.
    output(part(1), PARI::SEW_MM_COUNTER_AMOUNT_TEMP)->getParameter()->setTempFloat(30.0F);
    const USP::IOperandPtr amount = input(part(1), PARI::SEW_MM_COUNTER_AMOUNT);
    // The order is part of the check: total, then counter amount, then the finished state.
    const LengthCalls expected = {
        "changeControlLinkValue SEW_PATTERN_TAPERING_LENGTH 28",
        "changeControlLinkValue SEW_MM_COUNTER_AMOUNT 24.1",
        "changeStateOutputValue SEW_RECORDING_OF_PATTERN_IS_FINISHED 1",
    };
    p->updatePatternLength(false);
    EXPECT_EQ(owner.calls, expected);
    EXPECT_DOUBLE_EQ(lengthTemp(amount), 20.0) << "the processor took the clone";

    // A refused amount is kept in the link itself.
    owner.calls.clear();
    // The owner still records each call but now answers that it did not take the value.
    owner.accept = false;
    p->updatePatternLength(false);
    EXPECT_EQ(owner.calls, expected);
    EXPECT_DOUBLE_EQ(lengthTemp(amount), 24.1);
}

TEST_F(PatternLengthTest, MissingModeOrSegmentsStopQuietly)
{
    // No length-control mode anywhere.
    tapered(3);
    own(part(1), PARI::SEW_SEGMENT_LENGTH, 1, 0, 100);
    total(50);
    process();
    p->updatePatternLength(false);
    EXPECT_TRUE(owner.calls.empty()) << ::testing::PrintToString(owner.calls);

    // A stored tapered pattern of two segments.
    mode(6);
    tapered(2);
    own(part(1), PARI::SEW_SEGMENT_LENGTH, 1, 0, 100);
    total(50);
    // Mode, total, angle, centre line and recording output are all present here, so the silence
    // can only come from the missing third segment.
    p->addControlLink(PARI::SEW_PATTERN_TAPERING_ANGLE,
                      lengthLink(PARI::SEW_PATTERN_TAPERING_ANGLE, 30, -90, 90));
    p->addControlLink(PARI::SEW_PATTERN_TAPERING_CENTER_LINE_POSITION,
                      lengthLink(PARI::SEW_PATTERN_TAPERING_CENTER_LINE_POSITION, 0.5, -1, 1));
    p->addStateOutputLink(PARI::SEW_RECORDING_OF_PATTERN_IS_FINISHED,
                          lengthLink(PARI::SEW_RECORDING_OF_PATTERN_IS_FINISHED, 1, 0, 1));
    process();
    p->updatePatternLength(false);
    // Each way into the length and tapering code is tried in turn, and none may publish or reach
    // for a segment that is not there.
    p->updatePatternTaperingLengthRecordingResult(true);
    p->updateSegmentLengths();
    p->controlLinkChanged(PARI::SEW_PATTERN_TAPERING_ANGLE);
    p->controlLinkChanged(PARI::SEW_PATTERN_TAPERING_CENTER_LINE_POSITION);
    p->controlLinkChanged(PARI::SEW_PATTERN_TAPERING_LENGTH);
    EXPECT_TRUE(owner.calls.empty()) << ::testing::PrintToString(owner.calls);
}

TEST_F(PatternLengthTest, RecordingStateFollowsTheMode)
{
    tapered(3);
    root->addStateOutputLink(PARI::SEW_RECORDING_OF_PATTERN_IS_FINISHED,
                             lengthLink(PARI::SEW_RECORDING_OF_PATTERN_IS_FINISHED, 0, 0, 1));
    const char* finished = "changeStateOutputValue SEW_RECORDING_OF_PATTERN_IS_FINISHED ";
    const LengthCalls open = {std::string(finished) + "0"};
    const LengthCalls done = {std::string(finished) + "1"};
    // The index is the mode: 2, 5 and 6 leave the recording open, 0, 1, 3 and 7 count as finished,
    // and 4 publishes nothing.
    const LengthCalls expected[] = {done, done, open, done, {}, open, open, done};
    for (int m = 0; m < 8; ++m)
    {
        owner.calls.clear();
        mode(m);
        p->updateRecordingState();
        EXPECT_EQ(owner.calls, expected[m]) << "mode " << m;
    }

    // The last programming sequence of a counter recording finishes it.
    p->addControlLink(PARI::SEW_NUMBER_OF_COUNTER_PROGAMMING_SEQUENCES,
                      lengthLink(PARI::SEW_NUMBER_OF_COUNTER_PROGAMMING_SEQUENCES, 2, 0, 10));
    struct SCase
    {
        int mode;
        double sequences;
        LengthCalls calls;
    };
    // The sequences left decide in modes 2 and 6 only: 2 left keeps mode 2 open, 0 left finishes
    // it. Modes 3 and 5 ignore the notice, although updateRecordingState does publish for them.
    const SCase cases[] = {{2, 2, open}, {2, 0, done}, {6, 0, done}, {3, 0, {}}, {5, 0, {}}};
    for (const SCase& c : cases)
    {
        owner.calls.clear();
        mode(c.mode);
        input(p, PARI::SEW_NUMBER_OF_COUNTER_PROGAMMING_SEQUENCES)
            ->getParameter()
            ->setTempValue(new PARI::CVariant(static_cast<int32_t>(c.sequences)));
        p->controlLinkChanged(PARI::SEW_NUMBER_OF_COUNTER_PROGAMMING_SEQUENCES);
        EXPECT_EQ(owner.calls, c.calls) << "mode " << c.mode << ", " << c.sequences << " left";
    }
}

TEST_F(PatternLengthTest, RecordingResultAddsTheCountedMainPart)
{
    mode(6);
    tapered(3);
    own(part(1), PARI::SEW_MM_COUNTER_IS_ACTIVE, 1, 0, 1);
    own(part(1), PARI::SEW_MM_COUNTER_AMOUNT, 21, 0, 1000);
    process();
    // The output is placed on the pattern itself, with the value 0 for a recording still under
    // way.
    p->addStateOutputLink(PARI::SEW_RECORDING_OF_PATTERN_IS_FINISHED,
                          lengthLink(PARI::SEW_RECORDING_OF_PATTERN_IS_FINISHED, 0, 0, 1));
    const char* published = "changeControlLinkValue SEW_PATTERN_TAPERING_LENGTH ";

    // No total yet: 0, whether or not the recording is finished.
    p->addControlLink(PARI::SEW_PATTERN_TAPERING_LENGTH,
                      emptyLengthLink(PARI::SEW_PATTERN_TAPERING_LENGTH));
    p->updatePatternTaperingLengthRecordingResult(false);
    EXPECT_EQ(owner.calls, LengthCalls{std::string(published) + "0"});

    owner.calls.clear();
    // Replaces the empty total, so from here on the finished flag decides whether a result is
    // published.
    total(50);
    p->updatePatternTaperingLengthRecordingResult(false);
    EXPECT_TRUE(owner.calls.empty()) << "the recording is not finished";

    // 29 counted is 7 units; the final result takes the programmed 21, rounded up to 6 units.
    output(p, PARI::SEW_RECORDING_OF_PATTERN_IS_FINISHED)->getParameter()->setTempBool(true);
    const USP::IOperandPtr counted = output(part(1), PARI::SEW_MM_COUNTER_AMOUNT_TEMP);
    counted->getParameter()->setTempFloat(29.0F);
    p->updatePatternTaperingLengthRecordingResult(false);
    p->updatePatternTaperingLengthRecordingResult(true);
    EXPECT_EQ(owner.calls,
              (LengthCalls{std::string(published) + "28", std::string(published) + "24"}));
    // The final call also puts the programmed 21 in place of the counted 29, in the temporary and
    // in the default value, and does so unrounded although 24 was published.
    EXPECT_DOUBLE_EQ(lengthTemp(counted), 21.0);
    EXPECT_DOUBLE_EQ(counted->getParameter()->getValue(PARI::DEFAULT, false)->getDouble(), 21.0);
}

TEST_F(PatternLengthTest, TaperingAngleGoesToIntroFinishAndFourthSegment)
{
    tapered(4);
    // Needed first, because the angle is handed to links of the segments that preparation creates.
    process();
    p->addControlLink(PARI::SEW_PATTERN_TAPERING_ANGLE,
                      lengthLink(PARI::SEW_PATTERN_TAPERING_ANGLE, 10, -90, 90));
    p->controlLinkChanged(PARI::SEW_PATTERN_TAPERING_ANGLE);
    std::vector<double> angles;
    for (int i = 0; i < 4; ++i)
    {
        angles.push_back(lengthTemp(input(part(i), PARI::SEW_SEGMENT_TAPERING_ANGLE)));
    }
    // The intro and the fourth segment get the angle as it is, the finish gets it with the sign
    // reversed, and the main part keeps its 45.
    EXPECT_EQ(angles, (std::vector<double>{10, 45, -10, 10}));

    // The centre line goes to every segment.
    p->addControlLink(PARI::SEW_PATTERN_TAPERING_CENTER_LINE_POSITION,
                      lengthLink(PARI::SEW_PATTERN_TAPERING_CENTER_LINE_POSITION, -0.5, -1, 1));
    p->controlLinkChanged(PARI::SEW_PATTERN_TAPERING_CENTER_LINE_POSITION);
    for (int i = 0; i < 4; ++i)
    {
        // Unlike the angle, the position keeps its sign in the finish and reaches the main part
        // too.
        EXPECT_DOUBLE_EQ(
            lengthTemp(input(part(i), PARI::SEW_SEGMENT_TAPERING_CENTER_LINE_POSITION)), -0.5);
    }
    EXPECT_TRUE(owner.calls.empty()) << "no total to share out";
}
