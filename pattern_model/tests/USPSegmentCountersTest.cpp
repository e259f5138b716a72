// A segment's counters, recording and tapering length on real element levels, driven as the
// processor does: the combination carries the machine's links, the segment's links are built by
// its own builders, and the owner records every published value (and takes it over into the
// tree's links, as the processor's would).
#include "parameters/PARI/EParameterId.h"
#include "parameters/PARI/EParameterLayer.h"
#include "pattern_model/USP/CControlLink.h"
#include "pattern_model/USP/CElementPointer.h"
#include "pattern_model/USP/CMachineDefaultFactory.h"
#include "pattern_model/tests/USPLevelSupport.h"
#include "pattern_model/tests/USPProcessingSupport.h"

#include <cmath>
#include <string>
#include <vector>

using namespace USPTest;

namespace segment_counters_test
{

using CounterCalls = std::vector<std::string>;

USP::IOperandPtr counterLink(int id, double value, double min, double max)
{
    return USP::IOperandPtr(new USP::CControlLink(makeParameter(id, value, min, max)));
}

// Reads TEMP with fallback to the lower layers. A parameter without any value gives NaN, which
// equals nothing, so a comparison fails instead of a null pointer being read.
double counterTemp(const USP::IOperandPtr& operand)
{
    const PARI::CVariant* value = operand->getParameter()->getValue(PARI::TEMP, true);
    return value != nullptr ? value->getDouble() : std::nan("");
}

} // namespace segment_counters_test

using namespace segment_counters_test;

// Sets up a combination with the machine's links, one pattern and a recording owner. The usual
// path of a test is to set the mode, add a segment, give it properties, run process and then
// change a link, after which the owner's list shows what the segment published in answer.
class SegmentCountersTest : public LevelTest
{
protected:
    SegmentCountersTest() : root(factory->createCombination())
    {
        sewable = addProcessingLinks(*root);
        p = pattern(root.get(), "P", 1);
        root->setOwner(&owner);
    }
    ~SegmentCountersTest() override
    {
        root->reset(true, true);
        root->setOwner(nullptr);
        // The recorder is declared after root and would be destroyed before it, so the tree is
        // released here while its owner still exists. The default factory goes last.
        root = USP::AElementPtr();
        USP::CMachineDefaultFactory::destroy();
    }

    // A segment of actions one step up each (0, 1, 2, ...): its scaled Y extent is the sum of
    // the steps after the first.
    USP::CSegment* addSegment(const std::string& title, int actions = 3)
    {
        // The returned pointer is not counted; it is valid until the segment is removed from the
        // pattern or the tree is released.
        auto* s = static_cast<USP::CSegment*>(segment(p, title, actions));
        s->setOwner(&owner);
        return s;
    }
    void own(USP::AElement* e, int id, double value, double min = 0, double max = 9999)
    {
        // The range belongs to the new parameter, so values below 0 need explicit limits, as the
        // offsets and angles of other tests do.
        e->setProperty(makeParameter(id, value, min, max));
    }
    // The length-control mode as property (for the engaged test) and as control input.
    void mode(int value)
    {
        own(root.get(), PARI::SEW_LENGTH_CONTROL_MODE, value, 0, 7);
        root->addControlLink(PARI::SEW_LENGTH_CONTROL_MODE,
                             counterLink(PARI::SEW_LENGTH_CONTROL_MODE, value, 0, 7));
    }
    USP::IOperandPtr input(USP::AElement* e, int id)
    {
        USP::IOperandPtr found;
        e->getEffectiveControlInputOperand(found, id);
        return found;
    }
    USP::IOperandPtr output(USP::AElement* e, int id)
    {
        USP::IOperandPtr found;
        e->getEffectiveStateOutputOperand(found, id);
        return found;
    }
    // Sets the link's TEMP value and tells its observers, as the processor does.
    void change(const USP::IOperandPtr& operand, double value)
    {
        // The value is made in the parameter's own type, so one helper serves flags, modes, counts
        // and lengths alike. It must be in place before notify, because the observers read it from
        // the link.
        operand->getParameter()->setTempValue(
            new PARI::CVariant(static_cast<float>(value), operand->getParameter()->getType()));
        operand->notify();
    }
    void process(USP::CSegment* s)
    {
        // Extents come first, then validation, which builds the links, then the preparation that
        // works with them. A failing assertion leaves this helper but not the calling test.
        ASSERT_TRUE(p->calculateExtents());
        ASSERT_TRUE(s->validate(true)) << ::testing::PrintToString(errors.reports);
        ASSERT_TRUE(s->prepareForProcessing()) << ::testing::PrintToString(errors.reports);
        // Drops what building and preparing published, so a test sees just the effects of its own
        // steps.
        owner.calls.clear();
    }

    USP::AElementPtr root;
    USP::AElement* p = nullptr;
    USP::IOperandPtr sewable;
    CCallRecorder owner;
};

TEST_F(SegmentCountersTest, RepeatCountChangeMovesTheRemainderWithinItsBounds)
{
    struct SCase
    {
        double from, to, remainder, expected;
    };
    // The remainder moves by the change of the count and is then held within bounds. 4 to 6 turns
    // 2 into 4; 4 to 1 turns 3 into 0, raised to 1, since a counted segment ends at 1. With a
    // count of 0 the result is 0, not -2. An unchanged count still lifts a remainder of 0 to 1.
    const SCase cases[] = {{4, 6, 2, 4}, {4, 1, 3, 1}, {4, 0, 2, 0}, {4, 4, 0, 1}};
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.to);
        USP::CSegment* s = addSegment("S");
        own(s, PARI::SEW_SEGMENT_REPEAT_COUNT, c.from, 0, 50);
        process(s);
        USP::IOperandPtr remainder;
        s->getStateOutputOperand(remainder, PARI::SEW_SEGMENT_REPEAT_REMAINDER);
        // Puts the counter in the middle of a run. Without a notification nothing is recorded for
        // this.
        remainder->getParameter()->setTempValue(new PARI::CVariant(int32_t(c.remainder)));
        USP::IOperandPtr count;
        s->getControlInputOperand(count, PARI::SEW_SEGMENT_REPEAT_COUNT);
        change(count, c.to);
        char published[80];
        // The %g format writes 4.0 as 4, the form in which the recorder lists whole values.
        std::snprintf(published, sizeof published,
                      "changeStateOutputValue SEW_SEGMENT_REPEAT_REMAINDER %g", c.expected);
        EXPECT_EQ(owner.calls,
                  (CounterCalls{published, "stateOutputChanged SEW_SEGMENT_REPEAT_REMAINDER"}));
        // The next case starts with an empty pattern again; s must not be used after this.
        p->removeChild(s);
    }
}

TEST_F(SegmentCountersTest, SnapshotCountsTheRepeatsALengthNeeds)
{
    struct SRow
    {
        const char* name;
        std::vector<std::pair<int, double>> properties;
        int mode; // 0: no length-control mode
        int count;
        double ratio;
    };
    // The count is the ratio rounded up to whole passes, so 2.5 becomes 3. A repeat count of 3 is
    // used in the row without a mode but not in mode 4. The stitch counter's 7 is taken as it
    // stands, without dividing by the segment's extent or its five actions.
    const SRow rows[] = {
        {"change only", {{PARI::SEW_SEGMENT_CHANGE, 0}}, 0, 10, 10.0},
        {"repeat count", {{PARI::SEW_SEGMENT_REPEAT_COUNT, 3}}, 0, 3, 3.0},
        // 0 repeats endlessly; a picture of no pass would show nothing of the segment.
        {"endless repeat count", {{PARI::SEW_SEGMENT_REPEAT_COUNT, 0}}, 0, 1, 1.0},
        {"manual count", {{PARI::SEW_SEGMENT_REPEAT_COUNT, 3}}, 4, 1, 1.0},
        // A flat segment has no scaled length to divide the snapshot length by.
        {"manual, flat", {{PARI::SEW_SEGMENT_CHANGE, 0}}, 4, 4, 4.0},
        // 25 over the extent 1 + 2 + 3 + 4 = 10.
        {"mm counter engaged",
         {{PARI::SEW_MM_COUNTER_IS_ACTIVE, 1}, {PARI::SEW_MM_COUNTER_AMOUNT, 25}},
         6,
         3,
         2.5},
        {"stitch counter",
         {{PARI::SEW_STITCH_COUNTER_IS_ACTIVE, 1}, {PARI::SEW_STITCH_COUNTER_AMOUNT, 7}},
         3,
         7,
         7.0},
    };
    for (const SRow& row : rows)
    {
        SCOPED_TRACE(row.name);
        if (row.mode != 0)
        {
            mode(row.mode);
        }
        // Five actions rise by 0, 1, 2, 3 and 4, which gives the extent 10. A single action has no
        // step after the first, so its extent is 0; that segment is not processed either.
        const bool flat = std::string(row.name) == "manual, flat";
        USP::CSegment* s = addSegment("S", flat ? 1 : 5);
        for (const auto& [id, value] : row.properties)
        {
            own(s, id, value);
        }
        if (!flat)
        {
            process(s);
        }
        // No row expects -1, so a ratio that was left unwritten would show.
        double ratio = -1.0;
        EXPECT_EQ(s->getRepeatCountSnapshot(ratio), row.count);
        EXPECT_DOUBLE_EQ(ratio, row.ratio);
        s->removeControlLinks();
        p->removeChild(s);
        // The mode was set as a property and as a link, and both have to go, or the rows without a
        // mode would still find the previous one on the combination.
        root->removeProperty(PARI::SEW_LENGTH_CONTROL_MODE);
        root->removeControlInputLink(PARI::SEW_LENGTH_CONTROL_MODE);
    }
}

TEST_F(SegmentCountersTest, ModeChangeMovesTheDynamicFeedRangeToAnEnd)
{
    mode(2);
    USP::CSegment* s = addSegment("S");
    own(s, PARI::SEW_DYNAMIC_FEED_RANGE, 4, 2, 8);
    // Builds just the length-measuring links, which is enough for the segment to observe the
    // combination's mode link.
    s->createLmsControlLinks();
    const USP::IOperandPtr feed = input(s, PARI::SEW_DYNAMIC_FEED_RANGE);
    ASSERT_FALSE(feed.isNull());
    const USP::IOperandPtr modeLink = input(root.get(), PARI::SEW_LENGTH_CONTROL_MODE);
    // The range link holds 4 within limits of 2 and 8. Mode 5 moves it to the lower end and mode 6
    // to the upper one, whatever value it had before.
    change(modeLink, 5);
    EXPECT_DOUBLE_EQ(counterTemp(feed), 2.0);
    change(modeLink, 6);
    EXPECT_DOUBLE_EQ(counterTemp(feed), 8.0);
}

TEST_F(SegmentCountersTest, StitchCounterCountsFromZeroAfterInitialisation)
{
    mode(2);
    USP::CSegment* s = addSegment("S");
    own(s, PARI::SEW_STITCH_COUNTER_IS_ACTIVE, 1);
    own(s, PARI::SEW_SEGMENT_CHANGE, 0, 0, 1);
    own(s, PARI::SEW_STITCH_COUNTER_AMOUNT, 12);
    process(s);
    // From here the recorder also takes published values over into this segment's links. The
    // second count depends on that: it reaches 2 because the counter then holds 1.
    owner.tree = s;
    // A count left over after the initialisation does not carry into the first count.
    ASSERT_TRUE(root->initializeAllCounters(true, false));
    // Writes a stale count of 5. If it were carried on, the first count would publish 6.
    output(s, PARI::SEW_STITCH_COUNTER_AMOUNT_TEMP)
        ->getParameter()
        ->setTempValue(new PARI::CVariant(int32_t(5)));
    s->releaseOwn();
    s->releaseOwn();
    // The first count publishes 0 and then counts to 1, the second goes straight to 2. After each
    // count the amount's control link follows, so the programmed 12 gives way to the stitches
    // really made.
    EXPECT_EQ(owner.calls, (CounterCalls{
                               "changeStateOutputValue SEW_STITCH_COUNTER_AMOUNT_TEMP 0",
                               "stateOutputChanged SEW_STITCH_COUNTER_AMOUNT_TEMP",
                               "changeStateOutputValue SEW_STITCH_COUNTER_AMOUNT_TEMP 1",
                               "stateOutputChanged SEW_STITCH_COUNTER_AMOUNT_TEMP",
                               "changeControlLinkValue SEW_STITCH_COUNTER_AMOUNT 1",
                               "changeStateOutputValue SEW_STITCH_COUNTER_AMOUNT_TEMP 2",
                               "stateOutputChanged SEW_STITCH_COUNTER_AMOUNT_TEMP",
                               "changeControlLinkValue SEW_STITCH_COUNTER_AMOUNT 2",
                           }));
    // The flag is static and so shared by all segments; left set, it would make an unrelated
    // segment start over at its next count.
    EXPECT_FALSE(USP::CSegment::isFirstCountPending());

    // In replay the counter is cleared quietly.
    owner.calls.clear();
    change(input(root.get(), PARI::SEW_LENGTH_CONTROL_MODE), 3);
    ASSERT_TRUE(s->initializeCounters());
    EXPECT_TRUE(owner.calls.empty()) << ::testing::PrintToString(owner.calls);
    // The counts above had brought the counter to 2, so 0 shows that it was cleared although
    // nothing was published.
    EXPECT_DOUBLE_EQ(counterTemp(output(s, PARI::SEW_STITCH_COUNTER_AMOUNT_TEMP)), 0.0);
}

TEST_F(SegmentCountersTest, StoredStitchAmountWithoutValueLeavesTheCounterAlone)
{
    mode(2);
    USP::CSegment* s = addSegment("S");
    own(s, PARI::SEW_STITCH_COUNTER_IS_ACTIVE, 1);
    // This parameter has an id but no value in any layer, unlike those from makeParameter.
    s->setProperty(PARI::CParameterHandle(new PARI::CParameter(PARI::SEW_STITCH_COUNTER_AMOUNT)));
    process(s);
    errors.reports.clear();
    // The missing value is reported as a warning and does not make the initialisation fail.
    EXPECT_TRUE(s->initializeCounters());
    ASSERT_EQ(errors.reports.size(), 1U);
    // Searching backwards from position 0 can match only at the start, so this tests the prefix
    // and leaves the rest of the message open.
    EXPECT_EQ(errors.reports[0].rfind(
                  "warning 8 p=" + std::to_string(PARI::SEW_STITCH_COUNTER_AMOUNT), 0),
              0U)
        << errors.reports[0];
    EXPECT_TRUE(owner.calls.empty()) << ::testing::PrintToString(owner.calls);
}

TEST_F(SegmentCountersTest, SegmentChangeEndsAProgrammingSequence)
{
    // Both links sit on the combination, so the two segments below work on the same flag and the
    // same number of sequences, which starts at 2.
    root->addStateOutputLink(PARI::SEW_RECORDING_OF_PATTERN_IS_FINISHED,
                             counterLink(PARI::SEW_RECORDING_OF_PATTERN_IS_FINISHED, 0, 0, 1));
    root->addControlLink(PARI::SEW_NUMBER_OF_COUNTER_PROGAMMING_SEQUENCES,
                         counterLink(PARI::SEW_NUMBER_OF_COUNTER_PROGAMMING_SEQUENCES, 2, 0, 10));
    const USP::IOperandPtr sequences =
        input(root.get(), PARI::SEW_NUMBER_OF_COUNTER_PROGAMMING_SEQUENCES);

    // Stitch counter: a sequence is used up and, while more follow, the counter restarts.
    mode(2);
    USP::CSegment* stitches = addSegment("Stitches");
    own(stitches, PARI::SEW_STITCH_COUNTER_IS_ACTIVE, 1);
    own(stitches, PARI::SEW_SEGMENT_CHANGE, 0, 0, 1);
    own(stitches, PARI::SEW_STITCH_COUNTER_AMOUNT, 12);
    process(stitches);
    change(input(stitches, PARI::SEW_SEGMENT_CHANGE), 1);
    // One of the two sequences is used up. As one remains, the counter is published as 0 for the
    // next round and the recording goes on.
    EXPECT_DOUBLE_EQ(counterTemp(sequences), 1.0);
    EXPECT_EQ(owner.calls, (CounterCalls{"changeStateOutputValue SEW_STITCH_COUNTER_AMOUNT_TEMP 0",
                                         "stateOutputChanged SEW_STITCH_COUNTER_AMOUNT_TEMP"}));
    // Takes the first segment's links down before the mode changes, so that it cannot answer the
    // changes meant for the second one.
    stitches->removeControlLinks();
    p->removeChild(stitches);

    // Millimetre counter: the last sequence marks the recording as finishing, and the next
    // pending change ends it.
    change(input(root.get(), PARI::SEW_LENGTH_CONTROL_MODE), 6);
    USP::CSegment* mm = addSegment("Millimetres");
    own(mm, PARI::SEW_MM_COUNTER_IS_ACTIVE, 1);
    own(mm, PARI::SEW_SEGMENT_CHANGE, 0, 0, 1);
    own(mm, PARI::SEW_MM_COUNTER_AMOUNT, 20);
    process(mm);
    change(input(mm, PARI::SEW_SEGMENT_CHANGE), 1);
    // The last sequence brings the number from 1 to 0. At this point the segment just notes that
    // the recording is to finish; nothing is published yet.
    EXPECT_DOUBLE_EQ(counterTemp(sequences), 0.0);
    EXPECT_TRUE(mm->isRecordingFinishPending());
    EXPECT_TRUE(owner.calls.empty()) << ::testing::PrintToString(owner.calls);
    // Two calls are made and one published change is expected, so the end of the recording must
    // not be announced a second time.
    mm->processPendingChange();
    mm->processPendingChange();
    EXPECT_FALSE(mm->isRecordingFinishPending());
    EXPECT_EQ(owner.calls,
              CounterCalls{"changeStateOutputValue SEW_RECORDING_OF_PATTERN_IS_FINISHED 1"});
}

TEST_F(SegmentCountersTest, LmsLengthReachingTheCuttingSpaceEndsTheRecording)
{
    mode(5);
    // The link has the value 2 and the limits -10 and 12. The recording does not end at the value
    // itself: 11.5 is well past 2 and still not enough, while 12 is.
    root->addControlLink(PARI::SEW_PATTERN_CUTTING_SPACE_LENGTH,
                         counterLink(PARI::SEW_PATTERN_CUTTING_SPACE_LENGTH, 2, -10, 12));
    USP::CSegment* s = addSegment("S");
    own(s, PARI::SEW_LMS_IS_ACTIVE, 1);
    own(s, PARI::SEW_SEGMENT_CHANGE, 0, 0, 1);
    own(s, PARI::SEW_LMS_CURRENT_LENGTH, 0, 0, 1000);
    process(s);
    const USP::IOperandPtr current = input(s, PARI::SEW_LMS_CURRENT_LENGTH);
    change(current, 11.5);
    EXPECT_FALSE(s->isRecordingFinishPending()) << "below the cutting space's end";
    change(current, 12);
    // As with the counters, reaching the end sets a pending mark first, and processPendingChange
    // publishes it.
    EXPECT_TRUE(s->isRecordingFinishPending());
    s->processPendingChange();
    EXPECT_EQ(owner.calls,
              CounterCalls{"changeStateOutputValue SEW_RECORDING_OF_PATTERN_IS_FINISHED 1"});

    s->resetLmsCurrentLength();
    // The reset takes the TEMP layer away instead of writing 0 into it, so reads fall back to the
    // value below.
    EXPECT_FALSE(current->getParameter()->isLayerSet(PARI::TEMP));

    // The machine may end an LMS recording itself.
    owner.calls.clear();
    // Publishes at once, without a pending mark and without processPendingChange.
    s->finishLmsRecording();
    EXPECT_EQ(owner.calls,
              CounterCalls{"changeStateOutputValue SEW_RECORDING_OF_PATTERN_IS_FINISHED 1"});
}

TEST_F(SegmentCountersTest, AccumulatedLengthIsTheCountedLengthUntilReset)
{
    mode(6);
    USP::CSegment* s = addSegment("S");
    own(s, PARI::SEW_MM_COUNTER_IS_ACTIVE, 1);
    own(s, PARI::SEW_MM_COUNTER_AMOUNT, 20);
    process(s);
    const USP::IOperandPtr accumulated = input(s, PARI::SEW_SEGMENT_ACCUMULATED_LENGTH);
    const USP::IOperandPtr counted = output(s, PARI::SEW_MM_COUNTER_AMOUNT_TEMP);
    // The accumulated length is an input from the machine. Its notification makes the segment copy
    // 7.5 into its own counter output.
    change(accumulated, 7.5);
    EXPECT_DOUBLE_EQ(counterTemp(counted), 7.5);
    s->resetCounters();
    EXPECT_DOUBLE_EQ(counterTemp(counted), 0.0);
    // The reset clears the source too; otherwise the next accumulated length would still contain
    // the 7.5.
    EXPECT_DOUBLE_EQ(counterTemp(accumulated), 0.0);
    // One entry stems from the change and one from the reset. The segment sets its output itself
    // and reports it as changed, so no changeStateOutputValue is recorded.
    EXPECT_EQ(owner.calls, (CounterCalls{"stateOutputChanged SEW_MM_COUNTER_AMOUNT_TEMP",
                                         "stateOutputChanged SEW_MM_COUNTER_AMOUNT_TEMP"}));

    // Manual sewing counts nothing.
    change(input(root.get(), PARI::SEW_LENGTH_CONTROL_MODE), 4);
    // The mode is read when the length arrives: in mode 4 the 3.0 stays on the input and the
    // counter keeps its 0.
    change(accumulated, 3.0);
    EXPECT_DOUBLE_EQ(counterTemp(counted), 0.0);
}

TEST_F(SegmentCountersTest, EveryReferenceOperandIsResolvedEvenAfterARefusal)
{
    USP::CSegment* s = addSegment("S");
    auto* offset = new CTestOperand(0, 0.0, true);
    // The last argument decides whether the operand accepts being resolved. The refusing one
    // stands in the middle, so stopping at the first refusal would leave the height unresolved.
    auto* extent = new CTestOperand(0, 0.0, false);
    auto* height = new CTestOperand(0, 0.0, true);
    s->setRefOffX(offset);
    s->setRefExtX(extent);
    s->setRefExtY(height);
    USP::CElementPointer target(root.get(), false);
    target.setIndices(0, 0, -1);
    EXPECT_FALSE(s->selectElementPointer(target, 0));
    // One call for each operand, although the result as a whole is false. The raw pointers can be
    // read here because the segment still holds the operands.
    EXPECT_EQ(offset->resolveCalls + extent->resolveCalls + height->resolveCalls, 3);
    // A reference that is not set does not count as a refusal, so the selection succeeds. The
    // segment gives up its hold on extent here, so that pointer must not be used any more.
    s->setRefExtX(USP::IOperandPtr());
    EXPECT_TRUE(s->selectElementPointer(target, 0));
    EXPECT_TRUE(s->selectAll());
}

TEST_F(SegmentCountersTest, TaperingLengthFollowsWidthAngleAndCentreLine)
{
    own(p, PARI::SEW_TAPERING_IS_ACTIVE, 1, 0, 1);
    // Steps of 3 in X: 6 wide.
    USP::CSegment* s = addSegment("S", 0);
    action(s, 0, 0);
    action(s, 3, 1);
    action(s, 3, 1);
    own(s, PARI::SEW_SEGMENT_LENGTH, 1, 0, 100);
    process(s);
    double width = 0.0;
    ASSERT_TRUE(s->getCurrentWidth(width));
    ASSERT_DOUBLE_EQ(width, 6.0);

    struct SCase
    {
        double angle, centre, length;
    };
    // The centre line is set first, under the angle before; an angle of (almost) 0 leaves the
    // length as that made it.
    const SCase cases[] = {{45, 0, 3.0},   {45, 1, 6.0}, {45, -1, 6.0},   {-45, 0, 3.0},
                           {-45, -1, 6.0}, {0, 0, 3.0},  {0.0005, 1, 3.0}};
    PARI::CParameterHandle length;
    // The handle refers to the segment's own parameter, so it shows each new length without being
    // fetched again.
    s->getOwnProperty(length, PARI::SEW_SEGMENT_LENGTH);
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.angle << " " << c.centre);
        s->updateTaperingCenterLine(c.centre);
        s->updateTaperingAngle(c.angle);
        EXPECT_NEAR(length->getValue(PARI::TEMP, true)->getDouble(), c.length, 1e-4);
        // The length is written to both layers, so it remains when TEMP is cleared. The DEFAULT is
        // read without fallback to check that layer by itself.
        EXPECT_NEAR(length->getValue(PARI::DEFAULT, false)->getDouble(), c.length, 1e-4);
    }

    // A changed sewable range works the length out again.
    s->updateTaperingAngle(45);
    // A wrong value in TEMP makes the recalculation visible. The centre line is still at 1 from
    // the last row, so 45 degrees give the full width of 6.
    length->setTempFloat(99.0F);
    sewable->notify();
    EXPECT_NEAR(length->getValue(PARI::TEMP, true)->getDouble(), 6.0, 1e-4);
    owner.calls.clear();

    // Without its own angle link the segment takes the pattern's.
    s->removeControlInputLink(PARI::SEW_SEGMENT_TAPERING_ANGLE);
    s->updateTaperingCenterLine(0);
    p->addControlLink(PARI::SEW_PATTERN_TAPERING_ANGLE,
                      counterLink(PARI::SEW_PATTERN_TAPERING_ANGLE, 45, -90, 90));
    // The pattern's 45 degrees and the centre line at 0 give half the width, 3, where the length
    // was 6 before.
    s->updateTaperingLength();
    EXPECT_NEAR(length->getValue(PARI::TEMP, true)->getDouble(), 3.0, 1e-4);
    // Working the length out changes the segment's property without publishing anything to the
    // owner.
    EXPECT_TRUE(owner.calls.empty()) << ::testing::PrintToString(owner.calls);
}
