// Golden command sequences: the smallest combinations that show one rule of stitch generation
// each are built here, handed to a processor as the sewing controller hands them (started,
// set, processed) and walked through one of its sequences. Each walk is compared line by line
// with a table under tests/data/golden/ whose values were worked out by hand, with the working
// written beside them. A mismatch prints the whole walk, expected beside actual.
#include "cmake/TestSourceRoot.h"
#include "parameters/PARI/CParameter.h"
#include "parameters/PARI/CVariant.h"
#include "parameters/PARI/EParameterId.h"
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

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace USPGolden
{

using USP::CCommandPtr;
using USPTest::makeParameter;

// Every error or warning the processor reports, as text; a golden walk reports none.
class CErrors : public USP::IErrorHandler
{
public:
    void error(int id, const char* info) override { add("error", id, info); }
    void error(int id, int, const char* info) override { add("error", id, info); }
    void error(int id, int) override { add("error", id, ""); }
    void error(int id, const PARI::CParameterPtr&) override { add("error", id, ""); }
    void error(int id) override { add("error", id, ""); }
    void warning(int id, const char* info) override { add("warning", id, info); }
    void warning(int id, int, const char* info) override { add("warning", id, info); }
    void warning(int id, int) override { add("warning", id, ""); }
    void warning(int id, const PARI::CParameterPtr&) override { add("warning", id, ""); }
    void warning(int id) override { add("warning", id, ""); }

    std::vector<std::string> log;

private:
    void add(const char* what, int id, const char* info)
    {
        log.push_back(std::string(what) + " " + std::to_string(id) + " [" + info + "]");
    }
};

// A millimetre value to 0.001, without a sign on zero.
std::string mm(double v)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", std::fabs(v) < 0.0005 ? 0.0 : v);
    return text;
}

// kind absX relX feedX feedY break fade flags angle; the flags are C (concatenation stitch),
// N (connecting stitch) and S (securing stitch), '-' where unset.
std::string line(const CCommandPtr& c)
{
    if (c.isNull())
        return "null";
    std::string flags = "---";
    if (c->getMyIsConcatenationStitch())
        flags[0] = 'C';
    if (c->getMyIsConnectingStitch())
        flags[1] = 'N';
    if (c->getMyIsSecuringStitch())
        flags[2] = 'S';
    return std::string(USP::CCommand::commandTypeName(c->getKind())) + ' ' + mm(c->getMyAbsX()) +
           ' ' + mm(c->getMyRelX()) + ' ' + mm(c->getMyFFX()) + ' ' + mm(c->getMyFFY()) + ' ' +
           std::to_string(c->getMyBreakAtEnd()) + ' ' + (c->getMyFadeAndBreak() ? '1' : '0') + ' ' +
           flags + ' ' + mm(c->getMyAngle());
}

// The command lines of a table: '#' starts a comment, blanks separate the fields.
std::vector<std::string> table(const std::string& name)
{
    const char* source = t52test::sourceRoot();
    std::ifstream in(std::string(source != nullptr ? source : ".") +
                     "/pattern_processor/tests/data/golden/" + name);
    EXPECT_TRUE(in.good()) << "no table " << name;
    std::vector<std::string> lines;
    std::string text;
    while (std::getline(in, text))
    {
        std::istringstream fields(text.substr(0, text.find('#')));
        std::string field, joined;
        while (fields >> field)
            joined += (joined.empty() ? "" : " ") + field;
        if (!joined.empty())
            lines.push_back(joined);
    }
    return lines;
}

enum class ESequence
{
    eWithBreak, // the processor's getNextCommand
    eAssembled, // getNextUpdatedAssembledSewCommand, start skips take the next feed only
    eAssembledAbsorbingStart,
    eDualLayered
};

struct Act
{
    float x, y, ffx = 0.0F;
};

class GoldenSequenceTest : public USPTest::ModelTest
{
protected:
    GoldenSequenceTest()
    {
        processor.setErrorHandler(&errors);
        processor.setMachineDefaultFactory(&machine);
        processor.setIteratorPatternMode(false);
        USP::CCommandCreator::setDefaultSecuringData(-4.5, 4.5);
        input(PARI::SEW_MACHINE_RANGE_X, 0, -4.5, 4.5);
    }

    void input(int id, double value, double min, double max)
    {
        machine.inputs[id] = makeParameter(id, value, min, max);
    }
    void flag(std::map<int, PARI::CParameterHandle>& links, int id, bool value)
    {
        links[id] = PARI::CParameterHandle(new PARI::CParameter(
            id, new PARI::CVariant(value), new PARI::CVariant(false), new PARI::CVariant(true)));
    }

    // A pattern of segments of actions (x, y), appended to the combination.
    USP::CPattern* pattern(const std::vector<std::vector<Act>>& segments)
    {
        auto* p = new USP::CPattern(0.0F, 0.0F);
        combination->addChild(p);
        for (const auto& actions : segments)
        {
            auto* s = new USP::CSegment(0.0F, 0.0F);
            p->addChild(s);
            for (const Act& a : actions)
            {
                auto* action = new USP::CAction(a.x, a.y, false);
                action->setFfx(a.ffx);
                s->addChild(action);
            }
        }
        return p;
    }
    static USP::AElement* action(USP::AElement* p, int segment, int index)
    {
        return p->getChild(segment)->getChild(index);
    }

    // Starts the processor, sets and processes the combination, takes as many commands from
    // the sequence as the table has lines and compares them.
    void expectTable(const std::string& name, ESequence sequence, bool rewound = false)
    {
        const std::vector<std::string> expected = table(name);
        ASSERT_FALSE(expected.empty());
        processor.start(false);
        ASSERT_TRUE(processor.setCombination(combinationHandle));
        ASSERT_TRUE(processor.process(false));
        if (rewound)
        {
            ASSERT_TRUE(processor.rewind(-1, -1, -1));
        }
        USP::CProcessor::CCommandIterator& it = *processor.getIterator();
        std::vector<std::string> actual;
        for (std::size_t i = 0; i < expected.size(); ++i)
        {
            CCommandPtr c;
            bool lastPattern = false, lastAction = false, lastActionOfPattern = false;
            switch (sequence)
            {
            case ESequence::eWithBreak:
                c = processor.getNextCommand();
                break;
            case ESequence::eAssembled:
                it.getNextUpdatedAssembledSewCommand(c, false, lastPattern, lastAction,
                                                     lastActionOfPattern);
                break;
            case ESequence::eAssembledAbsorbingStart:
                it.getNextUpdatedAssembledSewCommand(c, true, lastPattern, lastAction,
                                                     lastActionOfPattern);
                break;
            case ESequence::eDualLayered:
                it.getNextDualLayeredCommand(c, false, lastPattern, lastAction,
                                             lastActionOfPattern);
                break;
            }
            actual.push_back(line(c));
        }
        std::ostringstream report;
        bool same = true;
        for (std::size_t i = 0; i < expected.size(); ++i)
        {
            const bool match = expected[i] == actual[i];
            same = same && match;
            report << (match ? "   " : " ! ") << i + 1 << ": " << expected[i];
            if (!match)
                report << "   | actual: " << actual[i];
            report << '\n';
        }
        EXPECT_TRUE(same) << name << " (expected | actual):\n" << report.str();
        EXPECT_TRUE(errors.log.empty()) << errors.log.front();
    }

    USPTest::CFakeMachine machine;
    CErrors errors;
    USP::CProcessor processor;
    USP::CCombination* combination = new USP::CCombination(0.0F, 0.0F);
    USP::AElementPtr combinationHandle{combination};
};

// The zigzag -1, +2, -1 spans [-1, 1]: placed at the centre of [-4.5, 4.5], the needle
// stands at the design X itself.
const std::vector<Act> ZIGZAG{{-1.0F, 1.0F}, {2.0F, 2.0F}, {-1.0F, 3.0F}};

TEST_F(GoldenSequenceTest, ZigzagAloneRepeatsItsPattern)
{
    pattern({ZIGZAG});
    expectTable("zigzag_two_passes.txt", ESequence::eWithBreak);
}

TEST_F(GoldenSequenceTest, AssembledSequenceFoldsOriginsAndSkipsOfTwoSegments)
{
    pattern({ZIGZAG, {{1.0F, 4.0F}, {-1.0F, 5.0F}}});
    expectTable("assembled_two_segments.txt", ESequence::eAssembled);
}

TEST_F(GoldenSequenceTest, AssembledSequenceAbsorbingTheStartTakesTheNextStitch)
{
    pattern({ZIGZAG, {{1.0F, 4.0F}, {-1.0F, 5.0F}}});
    expectTable("assembled_absorb_start.txt", ESequence::eAssembledAbsorbingStart);
}

TEST_F(GoldenSequenceTest, FinalizedPatternBreaksAfterItsClosingStitch)
{
    flag(machine.outputs, PARI::SEW_FINALIZE_PATTERN, true);
    USP::CPattern* p = pattern({ZIGZAG});
    action(p, 0, 2)->setProperty(makeParameter(PARI::SEW_BREAK_AT_END, 2));
    expectTable("finalized_break_two.txt", ESequence::eWithBreak);
}

TEST_F(GoldenSequenceTest, InsertedSecuringStitchesAtTheSecondAndLastAction)
{
    pattern({ZIGZAG})->setProperty(makeParameter(PARI::SEW_INSERT_SECURING_STITCHES, 1));
    expectTable("insert_securing.txt", ESequence::eWithBreak);
}

TEST_F(GoldenSequenceTest, SkippedActionsMove)
{
    USP::CPattern* p = pattern({{{-1.0F, 1.0F}, {1.0F, 2.0F}, {1.0F, 3.0F}, {-1.0F, 4.0F}}});
    action(p, 0, 1)->setProperty(makeParameter(PARI::SEW_ACTION_SKIP, 1));
    action(p, 0, 3)->setProperty(makeParameter(PARI::SEW_ACTION_SKIP, 1));
    expectTable("skipped_actions.txt", ESequence::eWithBreak);
}

TEST_F(GoldenSequenceTest, DualLayeredSkipsEveryOtherTwoAndTurnsByNinetyDegrees)
{
    input(PARI::SEW_SKIP_STITCHES_COUNT, 2, 0, 10);
    input(PARI::SEW_PATTERN_ORIENTATION_ANGLE, 90, 0, 360);
    pattern({{{-1.0F, 1.0F}, {2.0F, 2.0F, 0.5F}, {-1.0F, 3.0F}}});
    expectTable("dual_skip2_angle90.txt", ESequence::eDualLayered);
}

TEST_F(GoldenSequenceTest, DualLayeredAfterARewindStartsWithAMove)
{
    input(PARI::SEW_SKIP_STITCHES_COUNT, 2, 0, 10);
    pattern({ZIGZAG});
    expectTable("dual_skip2_after_rewind.txt", ESequence::eDualLayered, true);
}

TEST_F(GoldenSequenceTest, ConnectingStitchPatternMovesOnItsConcatenationAndTurnsByThirty)
{
    input(PARI::SEW_PATTERN_ORIENTATION_ANGLE, 30, 0, 360);
    USP::CPattern* p = pattern({ZIGZAG});
    p->setProperty(makeParameter(PARI::SEW_PATTERN_TYPE, 44));
    action(p, 0, 2)->setProperty(makeParameter(PARI::SEW_BREAK_AT_END, 2));
    expectTable("dual_connecting_angle30.txt", ESequence::eDualLayered);
}

TEST_F(GoldenSequenceTest, FadeLooksTwoCommandsAheadAtDistanceThree)
{
    input(PARI::TAV_FADE_DISTANCE_TO_STOP, 3, 0, 10);
    USP::CPattern* p =
        pattern({{{-1.0F, 1.0F}, {1.0F, 2.0F}, {1.0F, 3.0F}, {-1.0F, 4.0F}, {0.0F, 5.0F}},
                 {{1.0F, 6.0F}, {-1.0F, 7.0F}}});
    action(p, 0, 4)->setProperty(makeParameter(PARI::SEW_BREAK_AT_END, 1));
    expectTable("fade_distance3.txt", ESequence::eDualLayered);
}

TEST_F(GoldenSequenceTest, CombinationModeSkipsSecuringPatternAndWrapsAtTypeThirtyFive)
{
    flag(machine.inputs, PARI::SEW_MODE_IS_COMBINATION, true);
    pattern({{{-1.0F, 1.0F}, {2.0F, 1.0F}, {-1.0F, 1.0F}}});
    pattern({{{0.0F, 1.0F}, {0.0F, 1.0F}}})->setProperty(makeParameter(PARI::SEW_PATTERN_TYPE, 31));
    pattern({{{-1.0F, 2.0F}, {2.0F, 2.0F}, {-1.0F, 2.0F}}});
    pattern({{{0.0F, 1.0F}, {0.0F, 1.0F}}})->setProperty(makeParameter(PARI::SEW_PATTERN_TYPE, 35));
    expectTable("combination_securing.txt", ESequence::eWithBreak);
}

TEST_F(GoldenSequenceTest, ScaledAndTranslatedDesignOffTheCentreIsPlacedWithinTheRange)
{
    USP::CPattern* p = pattern({{{1.0F, 1.0F}, {2.0F, 1.0F, 0.4F}, {-1.0F, 1.0F}}});
    p->getChild(0)->setProperty(makeParameter(PARI::SEW_SEGMENT_SCALE_X, 0.5, 0.0, 100.0));
    p->getChild(0)->setProperty(makeParameter(PARI::SEW_SEGMENT_OFFSET_X, 0.5, -1.0, 1.0));
    expectTable("offcentre_scaled_translated.txt", ESequence::eWithBreak);
}

// An unfinalized pattern through two sequences: the processor's updating walk makes no
// concatenation stitch; the sewing walk makes it where the needle stands, and its look-ahead,
// silent, sees the break of the last action itself.
TEST_F(GoldenSequenceTest, UnfinalizedPatternBreaksAtItsLastActionInTheUpdatingWalk)
{
    flag(machine.outputs, PARI::SEW_FINALIZE_PATTERN, false);
    USP::CPattern* p = pattern({ZIGZAG});
    action(p, 0, 2)->setProperty(makeParameter(PARI::SEW_BREAK_AT_END, 2));
    expectTable("unfinalized_break_two.txt", ESequence::eWithBreak);
}

TEST_F(GoldenSequenceTest, UnfinalizedPatternThroughTheDualLayeredSequence)
{
    flag(machine.outputs, PARI::SEW_FINALIZE_PATTERN, false);
    USP::CPattern* p = pattern({ZIGZAG});
    action(p, 0, 2)->setProperty(makeParameter(PARI::SEW_BREAK_AT_END, 2));
    expectTable("unfinalized_dual.txt", ESequence::eDualLayered);
}

// The fade look-ahead meets a break that an action in the middle of a long segment carries:
// the commands before it fade as far ahead as the distance reaches, and no further. The sewing
// walk raises the pattern's temporary break with the first fading command, keeps it while the
// commands fade and lowers it with the break's own command, so after each command the
// temporary break reads as the fade flags do.
class FadeBeforeMiddleBreakTest : public GoldenSequenceTest,
                                  public ::testing::WithParamInterface<std::pair<int, std::string>>
{
};

TEST_P(FadeBeforeMiddleBreakTest, FadesAsFarAheadAsTheDistanceReaches)
{
    const int distance = GetParam().first; // 0: no fade distance link, one command ahead
    if (distance > 0)
    {
        input(PARI::TAV_FADE_DISTANCE_TO_STOP, distance, 0, 10);
    }
    std::vector<Act> actions;
    for (int i = 0; i < 9; ++i)
    {
        actions.push_back({i % 2 == 0 ? -1.0F : 1.0F, 1.0F});
    }
    input(PARI::SEW_PATTERN_TEMPORARY_BREAK_AT_END, 0, 0, 3);
    USP::CPattern* p = pattern({actions});
    action(p, 0, 5)->setProperty(makeParameter(PARI::SEW_BREAK_AT_END, 1));
    processor.start(false);
    ASSERT_TRUE(processor.setCombination(combinationHandle));
    ASSERT_TRUE(processor.process(false));
    USP::CProcessor::CCommandIterator& it = *processor.getIterator();
    // The first command takes actions 0 and 1, each further one the next action.
    std::string fades;
    std::string breaks;
    std::string temporary;
    for (int i = 0; i < 5; ++i)
    {
        CCommandPtr command;
        bool lastPattern = false, lastAction = false, lastActionOfPattern = false;
        it.getNextDualLayeredCommand(command, false, lastPattern, lastAction, lastActionOfPattern);
        ASSERT_FALSE(command.isNull());
        fades += command->getMyFadeAndBreak() ? '1' : '0';
        breaks += std::to_string(command->getMyBreakAtEnd());
        USP::IOperandPtr link = processor.findControlLink(PARI::SEW_PATTERN_TEMPORARY_BREAK_AT_END);
        ASSERT_FALSE(link.isNull());
        const PARI::CVariant* value = link->getParameter()->getValue(PARI::TEMP, true);
        ASSERT_NE(value, nullptr);
        temporary += std::to_string(value->getLong());
    }
    EXPECT_EQ(fades, GetParam().second);
    EXPECT_EQ(breaks, "00001");
    EXPECT_EQ(temporary, GetParam().second);
}

INSTANTIATE_TEST_SUITE_P(Distances, FadeBeforeMiddleBreakTest,
                         ::testing::Values(std::make_pair(0, std::string("00010")),
                                           std::make_pair(3, std::string("00110")),
                                           std::make_pair(4, std::string("01110"))));
} // namespace USPGolden
