#include "parameters/PARI/CReadParamSet.h"
#include "parameters/PARI/CVariant.h"
#include "parameters/PARI/EParameterId.h"
#include "parameters/PARI/EParameterLayer.h"
#include "pattern_model/USP/CAction.h"
#include "pattern_model/USP/CCombination.h"
#include "pattern_model/USP/CControlLink.h"
#include "pattern_model/USP/CPattern.h"
#include "pattern_model/USP/CSegment.h"
#include "pattern_model/USP/IErrorHandler.h"
#include "pattern_model/USP/IMachineDefaultFactory.h"
#include "pattern_model/tests/USPTestSupport.h"
#include "pattern_processor/USP/CProcessor.h"
#include "pattern_processor/tests/USPProcessorSupport.h"
#include "runtime/MSBI/CSewCombinationStitches.h"

#include <gtest/gtest.h>

#include <list>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace
{

using USPTest::makeParameter;
using Lines = std::vector<std::string>;
using Segment = std::vector<std::pair<float, float>>;

// One line per record: "P index repeat", "S index repeat", and a stitch "x y bx by s|m".
Lines lines(const MSBI::CSewCombinationStitches& records)
{
    return USPTest::snapshotLines(records, true);
}

class SnapshotTest : public USPTest::ModelTest
{
protected:
    SnapshotTest()
    {
        processor.setErrorHandler(&errors);
        processor.setMachineDefaultFactory(&machine);
        machine.inputs[PARI::SEW_MACHINE_RANGE_X] =
            makeParameter(PARI::SEW_MACHINE_RANGE_X, 0, -4, 5);
    }

    USP::CPattern* addPattern(const std::vector<Segment>& segments)
    {
        auto* pattern = new USP::CPattern(0.0F, 0.0F);
        combination->addChild(pattern);
        for (const Segment& actions : segments)
        {
            auto* segment = new USP::CSegment(0.0F, 0.0F);
            pattern->addChild(segment);
            for (const auto& [x, y] : actions)
                segment->addChild(new USP::CAction(x, y, false));
        }
        return pattern;
    }

    void ready()
    {
        processor.start(false);
        ASSERT_TRUE(processor.setCombination(root));
        ASSERT_TRUE(processor.process(false));
    }

    Lines visual(int pattern, int segment, bool* inRange = nullptr,
                 PARI::CParameterPtr range = PARI::CParameterPtr())
    {
        records = MSBI::CSewCombinationStitchesPtr(new MSBI::CSewCombinationStitches);
        bool flag = true;
        EXPECT_TRUE(processor.getVisualStitchSnapshot(pattern, segment, records.get(), range,
                                                      inRange ? inRange : &flag, nullptr, nullptr));
        return lines(*records);
    }

    Lines commands(int pattern)
    {
        std::list<USP::CCommandPtr> list;
        EXPECT_TRUE(processor.getSnapshot(list, pattern, -1, -1));
        Lines out;
        for (const USP::CCommandPtr& c : list)
        {
            std::ostringstream line;
            line << USP::CCommand::commandTypeName(c->getKind()) << ' ' << c->getMyAbsX() << ' '
                 << c->getMyRelX() << ' ' << c->getMyFFX() << ' ' << c->getMyFFY() << " r"
                 << c->getMyRepeatCount();
            out.push_back(line.str());
        }
        return out;
    }

    USPTest::CFakeMachine machine;
    USPTest::CErrorLog errors;
    USP::CProcessor processor;
    USP::CCombination* combination = new USP::CCombination(0.0F, 0.0F);
    USP::AElementPtr root{combination};
    MSBI::CSewCombinationStitchesPtr records;
};

USP::IOperandPtr link(int id, double value)
{
    return USP::IOperandPtr(new USP::CControlLink(makeParameter(id, value)));
}

// The segment of the examples: the machine's X range [-4, 5] places its design [0, 1] so that
// the walk gives "eStartSkip" at X 0, "eSew" at X 1.0 with feed Y 2.0 and "eStopSkip" at 0.
const Segment kThree = {{0.0F, 0.0F}, {1.0F, 2.0F}, {-1.0F, 0.0F}};

TEST_F(SnapshotTest, ThreeCommandSegmentNotLastAndLastOfAFinalizedPattern)
{
    // S0 gives start-skip X 0.5 feed 0.5, stitch X 1.0 feed 1.0, stop-skip X 0.
    addPattern({{{0.5F, 0.5F}, {0.5F, 1.0F}, {-1.0F, 0.0F}}, kThree});
    ready();
    EXPECT_EQ(commands(0),
              (Lines{"ePatternOrigin 0 0 0 0 r1", "eSegmentOrigin 0 0 0 0 r1",
                     "eStartSkip 0.5 0.5 0 0.5 r1", "eSew 1 0.5 0 1 r1", "eStopSkip 0 -1 0 0 r1",
                     "eSegmentOrigin 0 0 0 0 r1", "eStartSkip 0 0 0 0 r1", "eSew 1 1 0 2 r1",
                     "eStopSkip 0 -1 0 0 r1"}));
    EXPECT_EQ(visual(0, -1), (Lines{"P 0 1", "S 0 1",
                                    // first segment: firstX, firstY = 500, 500
                                    "500 500 0 0 m", "500 1000 0 0 s",
                                    // accumulator 500 + 500 - 1000 = 0: no correction
                                    "-1000 0 0 0 m",
                                    // the three-command segment, last of the pattern
                                    "S 1 1", "0 0 0 0 m", "1000 2000 0 0 s",
                                    // (-1000 + firstX, 0 + firstY) and back
                                    "-500 500 0 0 s", "-500 -500 0 0 m"}));
    // Not last: the stop-skip moves back without closing.
    auto* notFinalized = static_cast<USP::AElement*>(combination->getChild(0));
    notFinalized->setProperty(makeParameter(PARI::SEW_FINALIZE_PATTERN, 0));
    const Lines last = visual(0, -1);
    ASSERT_EQ(last.size(), 9U);
    EXPECT_EQ(last[8], "-1000 0 0 0 m");
    EXPECT_FALSE(processor.isSnapshotMode());
    EXPECT_EQ(processor.getIterator()->getPosition().getPatternIndex(), -1);
}

// A tapered first segment does not note the pattern's first-start deltas, so the closing
// stitch of its pattern must not take those an earlier snapshot noted.
TEST_F(SnapshotTest, FirstStartDeltasBelongToTheSnapshot)
{
    const Segment first = {{0.5F, 0.5F}, {0.5F, 1.0F}, {-1.0F, 0.0F}};
    addPattern({first, kThree});
    USP::CPattern* tapered = addPattern({first, kThree});
    tapered->getChild(0)->setProperty(makeParameter(PARI::SEW_TAPERING_IS_ACTIVE, 1));
    ready();
    ASSERT_EQ(visual(0, -1).back(), "-500 -500 0 0 m");
    // Without tapering links the taper keeps X; every kind but "eSew" moves.
    EXPECT_EQ(visual(1, -1),
              (Lines{"P 1 1", "S 0 1", "500 500 0 0 m", "500 1000 0 0 s", "-1000 0 0 0 m", "S 1 1",
                     "0 0 0 0 m", "1000 2000 0 0 s", "-1000 0 0 0 s", "0 0 0 0 m"}));
}

TEST_F(SnapshotTest, TaperedRepeatedSegmentIsExpanded)
{
    machine.inputs[PARI::SEW_TAPERING_IS_ACTIVE] = makeParameter(PARI::SEW_TAPERING_IS_ACTIVE, 1);
    USP::CPattern* pattern = addPattern({kThree});
    pattern->getChild(0)->setProperty(makeParameter(PARI::SEW_SEGMENT_REPEAT_COUNT, 3));
    ready();
    // Three passes over (start-skip, stitch, stop-skip); the stop-skips of the first two make
    // nothing, the start-skips after them fold into stitches back from X 1 to 0.
    EXPECT_EQ(visual(0, -1), (Lines{"P 0 1", "S 0 1", "0 0 0 0 m", "1000 2000 0 0 s",
                                    "-1000 0 0 0 s", "1000 2000 0 0 s", "-1000 0 0 0 s",
                                    "1000 2000 0 0 s", "-1000 0 0 0 s", "0 0 0 0 m"}));
    // Without the tapering link the segment keeps its repeat count.
    machine.inputs.erase(PARI::SEW_TAPERING_IS_ACTIVE);
    ready();
    EXPECT_EQ(visual(0, -1), (Lines{"P 0 1", "S 0 3", "0 0 0 0 m", "1000 2000 0 0 s",
                                    "-1000 0 0 0 s", "0 0 0 0 m"}));
}

TEST_F(SnapshotTest, ConnectingPatternTakesTheOffsetsOfTheNextRealPattern)
{
    USP::CPattern* connecting = addPattern({kThree});
    connecting->setProperty(makeParameter(PARI::SEW_PATTERN_TYPE, 44));
    connecting->getChild(0)->setProperty(makeParameter(PARI::SEW_SEGMENT_REPEAT_COUNT, 3));
    USP::CPattern* securing = addPattern({kThree});
    securing->setProperty(makeParameter(PARI::SEW_PATTERN_TYPE, 31));
    USP::CPattern* next = addPattern({kThree});
    // Processing makes the links anew: these come after it.
    ready();
    for (USP::CPattern* p : {securing, next})
    {
        const double scale = p == securing ? 2.0 : 1.0;
        p->addControlLink(PARI::SEW_CHANGE_PATTERN_OFFSET_X,
                          link(PARI::SEW_CHANGE_PATTERN_OFFSET_X, 250 * scale));
        p->addControlLink(PARI::SEW_CHANGE_PATTERN_OFFSET_Y,
                          link(PARI::SEW_CHANGE_PATTERN_OFFSET_Y, 500 * scale));
        p->addControlLink(PARI::SEW_CHANGE_PATTERN_OFFSET_BALANCE_X,
                          link(PARI::SEW_CHANGE_PATTERN_OFFSET_BALANCE_X, 20 * scale));
        p->addControlLink(PARI::SEW_CHANGE_PATTERN_OFFSET_BALANCE_Y,
                          link(PARI::SEW_CHANGE_PATTERN_OFFSET_BALANCE_Y, -10 * scale));
    }
    // The stitch and the stop-skip get feed (0.25, 0.5) and balances (20, -10); the
    // start-skip keeps its own. Stitch: x = 1000 + 250. Stop-skip: x = -1000 + 250, the
    // accumulator 1250 - 750 = 500 is taken off: -1250; then closed with firstX, firstY = 0.
    EXPECT_EQ(visual(0, -1), (Lines{"P 0 1", "S 0 1", "0 0 0 0 m", "1250 500 20 -10 s",
                                    "-1250 500 20 -10 s", "0 0 0 0 m"}));
    MSBI::CSewCombinationStitches::CPatternIterator it;
    records->getFirstPattern(it);
    MSBI::CSewPatternStitchesPtr record;
    ASSERT_TRUE(records->getNextPattern(it, record));
    EXPECT_EQ(record->getPatternType(), 44);
}

TEST_F(SnapshotTest, VerticallyMirroredPatternNumbersItsSegmentsFromTheEnd)
{
    USP::CPattern* pattern = addPattern({kThree, kThree, kThree});
    ready();
    pattern->addControlLink(PARI::SEW_PATTERN_MIRROR_VERTICAL,
                            link(PARI::SEW_PATTERN_MIRROR_VERTICAL, 1));
    Lines indices;
    for (const std::string& line : visual(0, -1))
        if (line[0] == 'S')
            indices.push_back(line);
    EXPECT_EQ(indices, (Lines{"S 2 1", "S 1 1", "S 0 1"}));
}

TEST_F(SnapshotTest, NeedleBarRangeIsOnlyEverCleared)
{
    // Design [-0.5, 3.0] in the machine range [-3.25, 5.75]: the needle goes to 0, 1.0004
    // (1.000 on the 0.001 grid), -0.5, 3.0, 0.5 and back to 0.
    machine.inputs[PARI::SEW_MACHINE_RANGE_X] =
        makeParameter(PARI::SEW_MACHINE_RANGE_X, 0, -3.25, 5.75);
    addPattern({{{0.0F, 0.0F},
                 {1.0004F, 0.0F},
                 {-1.5004F, 0.0F},
                 {3.5F, 0.0F},
                 {-2.5F, 0.0F},
                 {-0.5F, 0.0F}}});
    ready();
    struct Case
    {
        std::vector<double> ranges;
        bool before, after;
    };
    const Case cases[] = {
        {{-2, 2}, true, false},              // 3.0 clears it, 0.5 after it does not set it
        {{-2, 3}, true, true},               // 3.0 on the border is inside
        {{-2, 1, 2.5, 3}, true, true},       // 1.0004 counts as 1.000
        {{-2, 0.9995, 2.5, 3}, true, false}, // ... and not as 0.9995
        {{}, true, true},                    // no ranges, no check
        {{-10, 10}, false, false},           // never set
    };
    for (const Case& c : cases)
    {
        PARI::CParameterPtr range(
            new PARI::CParameter(PARI::TAV_ALLOWED_NEEDLE_BAR_RANGE, new PARI::CVariant(c.ranges)));
        bool flag = c.before;
        visual(0, -1, &flag, range);
        EXPECT_EQ(flag, c.after) << c.ranges.size() << " borders, first "
                                 << (c.ranges.empty() ? 0.0 : c.ranges[0]);
    }
    bool flag = true;
    visual(0, -1, &flag);
    EXPECT_TRUE(flag);
}

TEST_F(SnapshotTest, SkipStitchRestartsThePass)
{
    USP::CPattern* pattern = addPattern({kThree});
    ready();
    pattern->addControlLink(PARI::SEW_SKIP_STITCHES_COUNT, link(PARI::SEW_SKIP_STITCHES_COUNT, 2));
    // k = 2: only counts 0, 3, 6 ... stitch. The stop-skip at count 2 and 4 restarts the
    // pass; at 6 it closes the pattern.
    EXPECT_EQ(visual(0, -1), (Lines{"P 0 1", "S 0 1", "0 0 0 0 m", // n 0
                                    "1000 2000 0 0 m",             // n 1; stop-skip at 2: restart
                                    "-1000 0 0 0 m", "1000 2000 0 0 s", // n 2, 3; at 4: restart
                                    "-1000 0 0 0 m", "1000 2000 0 0 m", // n 4, 5
                                    "-1000 0 0 0 s", "0 0 0 0 m"}));    // n 6: closing
}

// A stop-skip that moves makes a stitch in every pass, so in the expanded segment the count at
// it stays odd and k = 3 never lets it through: after four restarts the pass goes on.
TEST_F(SnapshotTest, SkipStitchRestartsAreBounded)
{
    machine.inputs[PARI::SEW_TAPERING_IS_ACTIVE] = makeParameter(PARI::SEW_TAPERING_IS_ACTIVE, 1);
    USP::CPattern* pattern = addPattern({kThree});
    USP::AElement* segment = pattern->getChild(0);
    segment->setProperty(makeParameter(PARI::SEW_SEGMENT_REPEAT_COUNT, 2));
    segment->getChild(2)->setProperty(makeParameter(PARI::SEW_ACTION_SKIP, 1));
    ready();
    pattern->addControlLink(PARI::SEW_SKIP_STITCHES_COUNT, link(PARI::SEW_SKIP_STITCHES_COUNT, 3));
    const Lines pair = {"-1000 0 0 0 m", "1000 2000 0 0 m"};
    Lines expected = {
        "P 0 1", "S 0 1",
        // pass 1: n 0, 1; restart at 2; n 2, 3; the stop-skip move at 4
        "0 0 0 0 m", "1000 2000 0 0 m", "-1000 0 0 0 m", "1000 2000 0 0 m", "-1000 0 0 0 m",
        // pass 2: n 5, 6; restarts at 7, 9, 11, 13 (n 8 and 12 stitch)
        "0 0 0 0 m", "1000 2000 0 0 m", "-1000 0 0 0 m", "1000 2000 0 0 s", "-1000 0 0 0 m",
        "1000 2000 0 0 m", "-1000 0 0 0 m", "1000 2000 0 0 s", "-1000 0 0 0 m", "1000 2000 0 0 m",
        // n 15: the fifth restart is refused; the turned move ends the pass
        "-1000 0 0 0 m"};
    EXPECT_EQ(visual(0, -1), expected);
}

// The sewing walk hands a feed of 7 mm out in three steps of 2.333 (feed X range [-3, 3]); a
// snapshot taken after the first step rewinds only its own iterator and leaves the rest.
TEST_F(SnapshotTest, SnapshotBetweenFeedStepsKeepsThePendingStep)
{
    machine.inputs[PARI::SEW_MACHINE_RANGE_X] =
        makeParameter(PARI::SEW_MACHINE_RANGE_X, 0, -4.5, 4.5);
    machine.inputs[PARI::SEW_MACHINE_RANGE_Y] = makeParameter(PARI::SEW_MACHINE_RANGE_Y, 0, -5, 5);
    machine.inputs[PARI::SEW_MACHINE_RANGE_FFX] =
        makeParameter(PARI::SEW_MACHINE_RANGE_FFX, 0, -3, 3);
    USP::CPattern* pattern = addPattern({{{0.0F, 0.5F}, {0.0F, 0.5F}, {0.0F, 0.5F}, {0.0F, 0.5F}}});
    static_cast<USP::CAction*>(pattern->getChild(0)->getChild(1))->setFfx(7.0F);
    static_cast<USP::CAction*>(pattern->getChild(0)->getChild(2))->setFfx(2.0F);
    ready();
    ASSERT_TRUE(processor.rewind(-1, -1, -1));
    auto step = [this] {
        USP::CCommandPtr c = processor.getUpdatedSewCommand(false);
        std::ostringstream line;
        line.setf(std::ios::fixed);
        line.precision(3);
        line << USP::CCommand::commandTypeName(c->getKind()) << ' ' << c->getMyFFX();
        return line.str();
    };
    EXPECT_EQ(step(), "eMoveDualLayered 2.333");
    EXPECT_FALSE(visual(0, -1).empty());
    EXPECT_FALSE(commands(0).empty());
    EXPECT_EQ(step(), "eMoveDualLayered 2.333");
    EXPECT_EQ(step(), "eSewDualLayered 2.333");
    EXPECT_EQ(step(), "eSewDualLayered 2.000");
}

// A silent walk counts no repeat: the snapshot takes a repeated segment once and shows its
// repeat count, and goes on to the next segment.
TEST_F(SnapshotTest, RepeatedSegmentIsTakenOnceWithItsCount)
{
    USP::CPattern* pattern = addPattern({kThree, kThree});
    pattern->getChild(0)->setProperty(makeParameter(PARI::SEW_SEGMENT_REPEAT_COUNT, 3));
    ready();
    EXPECT_EQ(visual(0, -1),
              (Lines{"P 0 1", "S 0 3", "0 0 0 0 m", "1000 2000 0 0 s", "-1000 0 0 0 m", "S 1 1",
                     "0 0 0 0 m", "1000 2000 0 0 s", "-1000 0 0 0 s", "0 0 0 0 m"}));
    EXPECT_TRUE(errors.log.empty());
}

// Stitches that swing between needle positions (X 0, 0.5 and 1 in the range [-4, 5]) and come
// back to positions and feeds met before, the latest or an earlier one: each step is the
// difference to the stitch before it.
TEST_F(SnapshotTest, PositionsAndFeedsThatComeBackGiveEachStitchItsOwnStep)
{
    addPattern({{{0.0F, 0.0F},
                 {0.5F, 1.0F},
                 {-0.5F, 1.0F},
                 {0.5F, 2.0F},
                 {0.5F, 1.0F},
                 {-0.5F, 1.0F},
                 {-0.5F, 0.0F}}});
    ready();
    EXPECT_EQ(visual(0, -1), (Lines{"P 0 1", "S 0 1", "0 0 0 0 m", "500 1000 0 0 s",
                                    "-500 1000 0 0 s", "500 2000 0 0 s", "500 1000 0 0 s",
                                    "-500 1000 0 0 s", "-500 0 0 0 s", "0 0 0 0 m"}));
    EXPECT_TRUE(errors.log.empty());
}

// A straight stitch repeated endlessly (repeat count 0) is shown with one pass: its steps of
// 2.5 mm forward give the view a seam 0..7500 um long, not an empty picture.
TEST_F(SnapshotTest, AnEndlessSegmentIsShownWithOnePass)
{
    USP::CPattern* pattern =
        addPattern({{{0.0F, 0.0F}, {0.0F, 2.5F}, {0.0F, 2.5F}, {-0.0F, 2.5F}}});
    pattern->getChild(0)->setProperty(makeParameter(PARI::SEW_SEGMENT_REPEAT_COUNT, 0));
    ready();
    // The machine's X range [-4, 5] puts the seam at X 0.5 mm: the start-skip moves there, two
    // stitches forward, the stop-skip closes X and adds the first start back, and the move back.
    EXPECT_EQ(visual(0, -1), (Lines{"P 0 1", "S 0 1", "500 0 0 0 m", "0 2500 0 0 s", "0 2500 0 0 s",
                                    "0 2500 0 0 s", "-500 0 0 0 m"}));
    EXPECT_TRUE(errors.log.empty());
}

// Outside combination mode a pattern starts over at its end, so the walk of the whole
// combination never meets the last pattern: it ends when it comes back to the first.
TEST_F(SnapshotTest, OutsideCombinationModeTheWholeWalkEndsWhereTheFirstPatternStartsOver)
{
    addPattern({kThree});
    addPattern({kThree});
    ready();
    EXPECT_EQ(visual(-1, -1), (Lines{"P 0 1", "S 0 1", "0 0 0 0 m", "1000 2000 0 0 s",
                                     "-1000 0 0 0 s", "0 0 0 0 m"}));
    // The combination origin, then the pattern's five.
    EXPECT_EQ(commands(-1).size(), 6U);
    EXPECT_TRUE(errors.log.empty());
}

TEST_F(SnapshotTest, UnprocessedCombinationIsLeftUntouched)
{
    addPattern({kThree});
    processor.start(false);
    ASSERT_TRUE(processor.setCombination(root));
    MSBI::CSewCombinationStitchesPtr kept(new MSBI::CSewCombinationStitches);
    kept->addPattern(7, 1, PARI::CReadParamSet());
    bool flag = true;
    double a = 1.5, b = 2.5;
    PARI::CParameterPtr range(new PARI::CParameter(PARI::TAV_ALLOWED_NEEDLE_BAR_RANGE,
                                                   new PARI::CVariant(std::vector<double>{5, 6})));
    EXPECT_FALSE(processor.getVisualStitchSnapshot(0, -1, kept.get(), range, &flag, &a, &b));
    std::list<USP::CCommandPtr> list;
    EXPECT_FALSE(processor.getSnapshot(list, 0, -1, -1));
    EXPECT_EQ(kept->getPatternCount(), 1);
    EXPECT_TRUE(flag);
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(errors.log, (Lines{"error 26 [CProcessor::getVisualStitchSnapshot()]",
                                 "error 26 [CProcessor::getSnapshot()]"}));
    ASSERT_TRUE(processor.process(false));
    // Indices that do not resolve give false and leave the records as they are, too.
    EXPECT_FALSE(processor.getVisualStitchSnapshot(5, -1, kept.get(), range, &flag, &a, &b));
    EXPECT_EQ(kept->getPatternCount(), 1);
    EXPECT_TRUE(processor.getVisualStitchSnapshot(0, -1, kept.get(), range, &flag, &a, &b));
    EXPECT_FALSE(flag);
    EXPECT_EQ(a, 1.5);
    EXPECT_EQ(b, 2.5);
}

TEST_F(SnapshotTest, BrokenInvariants)
{
    addPattern({kThree});
    ready();
    std::list<USP::CCommandPtr> list;
    EXPECT_DEATH(processor.getSnapshot(list, 0, -1, 0), "actionIndex");
    EXPECT_DEATH(processor.getSewCommandUpdate(), "getSewCommandUpdate");
}

} // namespace
