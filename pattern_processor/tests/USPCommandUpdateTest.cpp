// The processor's compiled commands (dual-layered replay commands and securing data) and its
// command updates: the pending sew command handed out in feed steps, and the pair of update
// commands for the position the walk has just left.
#include "parameters/PARI/EParameterId.h"
#include "pattern_model/USP/CAction.h"
#include "pattern_model/USP/CCombination.h"
#include "pattern_model/USP/CControlLink.h"
#include "pattern_model/USP/CPattern.h"
#include "pattern_model/USP/CSegment.h"
#include "pattern_model/USP/IMachineDefaultFactory.h"
#include "pattern_model/tests/USPTestSupport.h"
#include "pattern_processor/USP/CProcessor.h"
#include "pattern_processor/tests/USPProcessorSupport.h"

#include <gtest/gtest.h>

#include <list>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace
{

using USP::CCommandPtr;
using USPTest::CFakeMachine;
using USPTest::CTestElement;
using USPTest::makeParameter;

// Kind, feed X and feed Y of a command: what one feed step shows the machine.
std::string step(const CCommandPtr& c)
{
    if (c.isNull())
        return "null";
    std::ostringstream out;
    out.setf(std::ios::fixed);
    out.precision(3);
    out << USP::CCommand::commandTypeName(c->getKind()) << ' ' << c->getMyFFX() << ' '
        << c->getMyFFY();
    return out.str();
}

// Kind, absolute X, relative X, feed Y, feed X and break of a compiled command.
std::string compiled(const CCommandPtr& c)
{
    std::ostringstream out;
    out << USP::CCommand::commandTypeName(c->getKind()) << " abs " << c->getMyAbsX() << " rel "
        << c->getMyRelX() << " ffy " << c->getMyFFY() << " ffx " << c->getMyFFX() << " break "
        << c->getMyBreakAtEnd();
    return out.str();
}

template <typename Container> std::vector<std::string> compiledLines(const Container& commands)
{
    std::vector<std::string> lines;
    for (const CCommandPtr& c : commands)
        lines.push_back(compiled(c));
    return lines;
}

struct SAction
{
    float x, y, ffx;
};

class CommandUpdateTest : public USPTest::ModelTest
{
protected:
    CommandUpdateTest()
    {
        processor.setErrorHandler(&errors);
        processor.setMachineDefaultFactory(&machine);
        for (int id : {PARI::SEW_ELEMENT_COMBINATION_INDEX, PARI::SEW_ELEMENT_PATTERN_INDEX,
                       PARI::SEW_ELEMENT_SEGMENT_INDEX, PARI::SEW_ELEMENT_ACTION_INDEX})
        {
            machine.outputs[id] = makeParameter(id, -1, -1, 9999);
        }
        machine.inputs[PARI::SEW_MACHINE_RANGE_X] =
            makeParameter(PARI::SEW_MACHINE_RANGE_X, 0, -4.5, 4.5);
        machine.inputs[PARI::SEW_MACHINE_RANGE_Y] =
            makeParameter(PARI::SEW_MACHINE_RANGE_Y, 0, -5, 5);
        setFeedXRange(-3.0, 3.0);
    }
    ~CommandUpdateTest() override
    {
        USP::CCommandCreator::setDefaultSecuringData(-10000.0, 10000.0);
    }

    void setFeedXRange(double min, double max)
    {
        machine.inputs[PARI::SEW_MACHINE_RANGE_FFX] =
            makeParameter(PARI::SEW_MACHINE_RANGE_FFX, 0, min, max);
    }

    // C > P > S > the actions.
    USP::AElementPtr tree(const std::vector<SAction>& actions)
    {
        auto* c = new USP::CCombination(0.0F, 0.0F);
        pattern = new USP::CPattern(0.0F, 0.0F);
        c->addChild(pattern);
        segment = new USP::CSegment(0.0F, 0.0F);
        pattern->addChild(segment);
        for (const SAction& a : actions)
        {
            auto* action = new USP::CAction(a.x, a.y, false);
            action->setFfx(a.ffx);
            segment->addChild(action);
        }
        return USP::AElementPtr(c);
    }

    // Started, combination set, processed and rewound to the start.
    void ready(const USP::AElementPtr& combination)
    {
        processor.start(false);
        ASSERT_TRUE(processor.setCombination(combination));
        ASSERT_TRUE(processor.process(false));
        ASSERT_TRUE(processor.rewind(-1, -1, -1));
        errors.log.clear();
    }

    std::vector<std::string> steps(int n)
    {
        std::vector<std::string> lines;
        for (int i = 0; i < n; ++i)
            lines.push_back(step(processor.getUpdatedSewCommand(false)));
        return lines;
    }

    CFakeMachine machine;
    USPTest::CErrorLog errors;
    USP::CProcessor processor;
    USP::CPattern* pattern = nullptr;
    USP::CSegment* segment = nullptr;
};

using Lines = std::vector<std::string>;

// ---- compilers ----

TEST_F(CommandUpdateTest, CompilersFollowTheActionsOfTheFirstSegment)
{
    const USP::AElementPtr c = tree({{1, 0.5F, 0}, {2, 1, 0.25F}, {3, 1.5F, 0.5F}});
    // A second pattern is ignored.
    c->addChild(new USP::CPattern(0.0F, 0.0F));

    ASSERT_TRUE(processor.compileToSecuringData(c));
    EXPECT_EQ(
        compiledLines(USP::CCommandCreator::securingData()),
        (Lines{"eSew abs 3 rel 2 ffy 1 ffx 0 break 0", "eSew abs 6 rel 3 ffy 1.5 ffx 0 break 0"}));

    std::list<CCommandPtr> commands{USP::CCommand::create(USP::eMove, 9, 9, 9, -10, 10, 9)};
    ASSERT_TRUE(processor.compileToDualLayeredCommands(c, commands));
    EXPECT_EQ(compiledLines(commands), (Lines{"eSew abs 1 rel 1 ffy 1 ffx 0.25 break 0",
                                              "eSew abs 3 rel 2 ffy 1.5 ffx 0.5 break 0"}));
    EXPECT_TRUE(errors.log.empty());
}

TEST_F(CommandUpdateTest, EveryRepetitionRestartsAndEndsWithThePatternsBreak)
{
    const USP::AElementPtr c = tree({{1, 0.5F, 0}, {2, 1, 0}, {3, 1.5F, 0}});
    segment->setProperty(makeParameter(PARI::SEW_SEGMENT_REPEAT_COUNT, 2));
    pattern->setProperty(makeParameter(PARI::SEW_BREAK_AT_END, 5));

    ASSERT_TRUE(processor.compileToSecuringData(c));
    EXPECT_EQ(
        compiledLines(USP::CCommandCreator::securingData()),
        (Lines{"eSew abs 3 rel 2 ffy 1 ffx 0 break 0", "eSew abs 6 rel 3 ffy 1.5 ffx 0 break 5",
               "eSew abs 3 rel 2 ffy 1 ffx 0 break 0", "eSew abs 6 rel 3 ffy 1.5 ffx 0 break 5"}));

    std::list<CCommandPtr> commands;
    ASSERT_TRUE(processor.compileToDualLayeredCommands(c, commands));
    EXPECT_EQ(
        compiledLines(commands),
        (Lines{"eSew abs 1 rel 1 ffy 1 ffx 0 break 0", "eSew abs 3 rel 2 ffy 1.5 ffx 0 break 5",
               "eSew abs 1 rel 1 ffy 1 ffx 0 break 0", "eSew abs 3 rel 2 ffy 1.5 ffx 0 break 5"}));
}

// A combination that cannot be compiled is reported with the element that falls short, and
// neither the caller's list nor the securing data in use changes.
TEST_F(CommandUpdateTest, UncompilableCombinationsKeepListAndSecuringData)
{
    struct Case
    {
        int depth; // levels below the combination: 0 none, 1 pattern, 2 segment, 3 one action
        std::string dualInfo;
    };
    const Case cases[] = {
        {-1, "CProcessor::compileToDualLayeredCommands()  pCombination.isNull() == true"},
        {0, "C || CProcessor::compileToDualLayeredCommands()   "},
        {1, "C || P || CProcessor::compileToDualLayeredCommands()   "},
        {2, "C || P || S || CProcessor::compileToDualLayeredCommands()   "},
        {3, "C || P || S || CProcessor::compileToDualLayeredCommands()   "},
    };
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.depth);
        USP::AElementPtr c;
        if (k.depth >= 0)
        {
            auto* root = new CTestElement(1, "C");
            c = USP::AElementPtr(root);
            CTestElement* level = root;
            const char* titles[] = {"P", "S", "A"};
            for (int i = 0; i < k.depth; ++i)
                level = level->add(new CTestElement(2 + i, titles[i]));
        }
        const std::vector<CCommandPtr> before = USP::CCommandCreator::securingData();
        std::list<CCommandPtr> commands{USP::CCommand::create(USP::eMove, 9, 9, 9, -10, 10, 9)};
        const CCommandPtr kept = commands.front();
        errors.log.clear();
        EXPECT_FALSE(processor.compileToDualLayeredCommands(c, commands));
        EXPECT_FALSE(processor.compileToSecuringData(c));
        EXPECT_EQ(errors.log, (Lines{"error 55 [" + k.dualInfo + "]",
                                     "error 55 [CProcessor::compileToSecuringData()]"}));
        ASSERT_EQ(commands.size(), 1U);
        EXPECT_TRUE(commands.front() == kept);
        EXPECT_EQ(USP::CCommandCreator::securingData(), before);
    }
}

// ---- feed steps ----

// The walk's first sew command folds the origins, A1 and A2: feed X 7, feed Y 1. With the
// feed X range [-3, 3] it takes k = floor(7 / 3) + 1 = 3 steps of 2.333; the feed handed out
// reaches 2.333, 4.666 and 6.999, which passes 7 - 0.01 only with the third step. Feed Y (1)
// fits the range and goes with the first step. Then A3's 2 mm fit in one step.
TEST_F(CommandUpdateTest, FeedBeyondTheRangeGoesOutInEqualSteps)
{
    ready(tree({{0, 0.5F, 0}, {0, 0.5F, 7}, {0, 0.5F, 2}, {0, 0.5F, 0}}));
    EXPECT_EQ(steps(4), (Lines{"eMoveDualLayered 2.333 1.000", "eMoveDualLayered 2.333 0.000",
                               "eSewDualLayered 2.333 0.000", "eSewDualLayered 2.000 0.500"}));
}

// A machine without a feed X range, or with one too narrow to hold a step on the 0.001 mm
// grid, hands every feed out in one step.
TEST_F(CommandUpdateTest, UnusableFeedRangeMeansOneStep)
{
    struct Case
    {
        bool present;
        double bound;
    };
    for (const Case& k : {Case{false, 0.0}, Case{true, 0.0}, Case{true, 0.0004}})
    {
        SCOPED_TRACE(k.bound);
        machine.inputs.erase(PARI::SEW_MACHINE_RANGE_FFX);
        if (k.present)
            setFeedXRange(-k.bound, k.bound);
        ready(tree({{0, 0.5F, 0}, {0, 0.5F, 7}, {0, 0.5F, -2}, {0, 0.5F, 0}}));
        EXPECT_EQ(steps(2), (Lines{"eSewDualLayered 7.000 1.000", "eSewDualLayered -2.000 0.500"}));
    }
}

// Without a processed combination the update operations hand out the templates.
TEST_F(CommandUpdateTest, UpdatesWithoutACombinationAreTemplates)
{
    processor.start(false);
    for (bool silent : {true, false})
        EXPECT_EQ(step(processor.getUpdatedSewCommand(silent)), "eSewDualLayered 0.000 0.000");
    std::list<CCommandPtr> commands;
    processor.getUpdateCommands(commands);
    EXPECT_EQ(commands.size(), 2U);
}

// The machine's default feed X range [-1.08, 1.08] and Y range [-5, 5]; all X are 0, so the
// needle stays at 0 and only the feeds matter. The actions (Y, FFX): A1 (1, 0) start,
// A2 (1, 2.5), A3 (-2, -1.5), A4 (1, 0) stop. The dual-layered walk yields:
//   C1 = origins (0) + A1 + A2: feed X 2.5, feed Y 2
//   C2 = A3: feed X -1.5, feed Y -2
//   C3 = A4 + the pattern's and segment's origins + A1 (the stop-skip run ends at the start
//        skip): feed X 0, feed Y 2
//   C4 = A2: feed X 2.5, feed Y 1, and so on.
// Steps (P = feed handed out of the pending command, reset to 0 with each new one):
//   C1 X: q 2.5 > 1.08, k = floor(2.31) + 1 = 3, s = 0.833; P 0.833, 1.666, 2.499 (> 2.49 only
//         at the third). Y: q 2 fits, one step of 2 (P 2 > 1.99), then 0.
//   C2 X: q -1.5 < -1.08, k = floor(1.39) + 1 = 2, s = -0.75; P -0.75, -1.5 (< -1.49 at the
//         second). Y: one step of -2 (P -2 < -1.99), then 0.
//   C3 X: q 0, P 0 >= -0.01: reached, 0. Y: one step of 2: complete at once.
//   C4 X: as C1; Y: one step of 1.
TEST_F(CommandUpdateTest, FeedStepsWithinTheMachineDefaultRange)
{
    setFeedXRange(-1.08, 1.08);
    ready(tree({{0, 1, 0}, {0, 1, 2.5F}, {0, -2, -1.5F}, {0, 1, 0}}));
    EXPECT_EQ(steps(9), (Lines{
                            "eMoveDualLayered 0.833 2.000",   // C1
                            "eMoveDualLayered 0.833 0.000",   //
                            "eSewDualLayered 0.833 0.000",    //
                            "eMoveDualLayered -0.750 -2.000", // C2
                            "eSewDualLayered -0.750 0.000",   //
                            "eSewDualLayered 0.000 2.000",    // C3
                            "eMoveDualLayered 0.833 1.000",   // C4
                            "eMoveDualLayered 0.833 0.000",   //
                            "eSewDualLayered 0.833 0.000",    //
                        }));
}

// Rewinding an iterator that is not the processor's own (a look-ahead, a snapshot, the one of
// getNextCommands) leaves the feed step in progress alone; the processor's rewind drops it.
TEST_F(CommandUpdateTest, OnlyTheProcessorsOwnRewindDropsThePendingFeedSteps)
{
    ready(tree({{0, 0.5F, 0}, {0, 0.5F, 7}, {0, 0.5F, 2}, {0, 0.5F, 0}}));
    EXPECT_EQ(steps(1), (Lines{"eMoveDualLayered 2.333 1.000"}));

    USP::CProcessor::CCommandIterator other(*processor.getIterator());
    EXPECT_TRUE(other.rewind(-1, -1, -1, true));
    EXPECT_TRUE(other.rewind(0, 0, 2, false));
    std::list<CCommandPtr> ahead;
    EXPECT_TRUE(processor.getNextCommands(ahead, 2));
    EXPECT_EQ(steps(2), (Lines{"eMoveDualLayered 2.333 0.000", "eSewDualLayered 2.333 0.000"}));

    EXPECT_EQ(steps(1), (Lines{"eSewDualLayered 2.000 0.500"}));
    ASSERT_TRUE(processor.rewind(-1, -1, -1));
    // The walk starts over: the first command again, from its first step.
    EXPECT_EQ(steps(1), (Lines{"eMoveDualLayered 2.333 1.000"}));
}

// ---- update commands ----

// Without look-back copies both update commands are the plain templates.
TEST_F(CommandUpdateTest, UpdateCommandsWithoutLookBackAreTemplates)
{
    ready(tree({{0, 1, 0}, {0, 1, 2.5F}, {0, -2, -1.5F}, {0, 1, 0}}));
    std::list<CCommandPtr> commands{USP::CCommand::create(USP::eMove, 9, 9, 9, -10, 10, 9)};
    processor.getUpdateCommands(commands);
    std::vector<std::string> lines;
    for (const CCommandPtr& c : commands)
        lines.push_back(step(c));
    EXPECT_EQ(lines, (Lines{"eSewDualLayered 0.000 0.000", "eSewDualLayered 0.000 0.000"}));
}

// After C1 and C2 (tree of the table above) the second look-back copy stands at the start and
// the look-back copy after C1. previous: the start copy's assembled command with absorbStart
// false (action index -1): the origins and A1 take A2's feed (2.5, 1) instead of adding it.
// current: A3 (-1.5, -2), split against the feed handed out so far (none): the first of two
// steps of -0.75 with Y's one step of -2, a move.
TEST_F(CommandUpdateTest, UpdateCommandsReissueTheStitchesLeft)
{
    setFeedXRange(-1.08, 1.08);
    ready(tree({{0, 1, 0}, {0, 1, 2.5F}, {0, -2, -1.5F}, {0, 1, 0}}));
    EXPECT_EQ(step(processor.computeNextSewCommand(false)), "eSewDualLayered 2.500 2.000");
    EXPECT_EQ(step(processor.computeNextSewCommand(false)), "eSewDualLayered -1.500 -2.000");
    std::list<CCommandPtr> commands;
    processor.getUpdateCommands(commands);
    std::vector<std::string> lines;
    for (const CCommandPtr& c : commands)
        lines.push_back(step(c));
    EXPECT_EQ(lines, (Lines{"eSewDualLayered 2.500 1.000", "eMoveDualLayered -0.750 -2.000"}));
    EXPECT_EQ(processor.getIterator()->getLastAbsX(), commands.back()->getMyAbsX());
}

} // namespace
