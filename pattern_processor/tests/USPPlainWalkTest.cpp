// The walk's short way through the plain actions of a segment (actions with nothing of their own)
// must make exactly the commands the full way makes. Each case walks two copies of the same
// combination: in one the actions are plain, in the other each carries a property of no
// meaning to stitch making (a pattern type, read on patterns only), which sends every step the
// full way. The dual-layered sequence, including values that an observer changes between two
// commands in the middle of a segment, and the snapshot sequence must match line by line.
#include "parameters/PARI/CParameter.h"
#include "parameters/PARI/CVariant.h"
#include "parameters/PARI/EParameterId.h"
#include "pattern_model/USP/CAction.h"
#include "pattern_model/USP/CCombination.h"
#include "pattern_model/USP/CPattern.h"
#include "pattern_model/USP/CSegment.h"
#include "pattern_model/tests/USPTestSupport.h"
#include "pattern_processor/USP/CProcessor.h"
#include "pattern_processor/USP/IProcessorObserver.h"
#include "pattern_processor/tests/USPProcessorSupport.h"
#include "runtime/MSBI/CSewCombinationStitches.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <list>
#include <sstream>
#include <string>
#include <vector>

namespace
{

using USP::CCommandPtr;
using USPTest::makeParameter;

std::string line(const CCommandPtr& c)
{
    if (c.isNull())
    {
        return "null";
    }
    char text[200];
    std::snprintf(text, sizeof text, "%d %.6f %.6f %.6f %.6f %d %d %d%d%d %.6f", c->getKind(),
                  c->getMyAbsX(), c->getMyRelX(), c->getMyFFX(), c->getMyFFY(),
                  c->getMyBreakAtEnd(), c->getMyFadeAndBreak() ? 1 : 0,
                  c->getMyIsConcatenationStitch() ? 1 : 0, c->getMyIsConnectingStitch() ? 1 : 0,
                  c->getMyIsSecuringStitch() ? 1 : 0, c->getMyAngle());
    return text;
}

// One line per record of a visual snapshot: patterns, segments and stitches with balances.
std::vector<std::string> records(const MSBI::CSewCombinationStitches& stitches)
{
    return USPTest::snapshotLines(stitches, false);
}

// Calls the test's change after each command the processor delivers.
class CChanger : public USP::IProcessorObserver
{
public:
    void commandDelivered(const CCommandPtr&) override
    {
        if (change)
        {
            change(++delivered);
        }
    }
    void processed(const bool&) override {}
    void resetDone() override {}
    void rewound(const bool&) override {}
    void started() override {}

    std::function<void(int)> change;
    int delivered = 0;
};

struct SWalk
{
    USPTest::CFakeMachine machine;
    USPTest::CErrorLog errors;
    USP::CProcessor processor;
    CChanger changer;
    USP::AElementPtr tree;
};

class PlainWalkTest : public USPTest::ModelTest
{
protected:
    // Two patterns of three segments; the actions zigzag with uneven steps and feeds.
    static USP::AElementPtr makeTree(bool marked, int actionsPerSegment)
    {
        auto* combination = new USP::CCombination(0.0F, 0.0F);
        int n = 0;
        for (int p = 0; p < 2; ++p)
        {
            auto* pattern = new USP::CPattern(0.0F, 0.0F);
            combination->addChild(pattern);
            for (int s = 0; s < 3; ++s)
            {
                auto* segment = new USP::CSegment(0.0F, 0.0F);
                pattern->addChild(segment);
                for (int a = 0; a < actionsPerSegment; ++a, ++n)
                {
                    const float x = static_cast<float>((n * 7) % 5) * 0.5F - 1.0F;
                    auto* action = new USP::CAction(x, 0.25F + static_cast<float>(n % 3), false);
                    action->setFfx(static_cast<float>(n % 4) * 0.1F);
                    if (marked)
                    {
                        action->setProperty(makeParameter(PARI::SEW_PATTERN_TYPE, 0));
                    }
                    segment->addChild(action);
                }
            }
        }
        return USP::AElementPtr(combination);
    }

    void start(SWalk& walk, bool marked, int actionsPerSegment)
    {
        auto input = [&](int id, double value, double min, double max) {
            walk.machine.inputs[id] = makeParameter(id, value, min, max);
        };
        input(PARI::SEW_MACHINE_RANGE_X, 0, -4.5, 4.5);
        input(PARI::SEW_SKIP_STITCHES_COUNT, 0, 0, 10);
        input(PARI::SEW_PATTERN_ORIENTATION_ANGLE, 30, 0, 360);
        input(PARI::TAV_FADE_DISTANCE_TO_STOP, 3, 0, 10);
        input(PARI::SEW_BALANCE_X, 2, -10, 10);
        input(PARI::SEW_BALANCE_Y, -3, -10, 10);
        input(PARI::SEW_MACHINE_RANGE_FFX, 0, -1, 1);
        input(PARI::SEW_MACHINE_RANGE_Y, 0, -1, 1);
        walk.processor.setErrorHandler(&walk.errors);
        walk.processor.setMachineDefaultFactory(&walk.machine);
        walk.processor.setIteratorPatternMode(false);
        USP::CCommandCreator::setDefaultSecuringData(-4.5, 4.5);
        walk.tree = makeTree(marked, actionsPerSegment);
        walk.processor.start(false);
        ASSERT_TRUE(walk.processor.setCombination(walk.tree));
        ASSERT_TRUE(walk.processor.process(false));
        walk.processor.addProcessorObserver(&walk.changer);
    }

    // The machine link's value, set as the sewing controller sets a temporary value.
    static void setLink(USP::CProcessor& processor, int id, double value)
    {
        USP::IOperandPtr link = processor.findControlLink(id);
        ASSERT_FALSE(link.isNull()) << id;
        link->getParameter()->setTempValue(
            new PARI::CVariant(static_cast<float>(value),
                               PARI::CParameterKeyTable::getTypeById(static_cast<int16_t>(id))));
    }

    static std::vector<std::string> dualLayered(SWalk& walk, int limit)
    {
        std::vector<std::string> lines;
        USP::CProcessor::CCommandIterator& it = *walk.processor.getIterator();
        for (int i = 0; i < limit; ++i)
        {
            CCommandPtr c;
            bool lastPattern = false;
            bool lastAction = false;
            bool lastActionOfPattern = false;
            it.getNextDualLayeredCommand(c, false, lastPattern, lastAction, lastActionOfPattern);
            lines.push_back(line(c) + (lastPattern ? " P" : "") + (lastAction ? " A" : "") +
                            (lastActionOfPattern ? " E" : ""));
        }
        return lines;
    }

    static void expectSame(const std::vector<std::string>& plain,
                           const std::vector<std::string>& full)
    {
        ASSERT_EQ(plain.size(), full.size());
        for (std::size_t i = 0; i < plain.size(); ++i)
        {
            EXPECT_EQ(plain[i], full[i]) << "command " << i + 1;
        }
    }
};

// With values changed by an observer between commands in the middle of segments: the skip
// count, the orientation angle, the fade distance and the machine's needle range.
TEST_F(PlainWalkTest, DualLayeredWalkMatchesTheFullWayWhileValuesChange)
{
    for (int actions : {4, 9})
    {
        SCOPED_TRACE(actions);
        SWalk plain;
        SWalk full;
        start(plain, false, actions);
        start(full, true, actions);
        for (SWalk* walk : {&plain, &full})
        {
            USP::CProcessor& processor = walk->processor;
            walk->changer.change = [&processor](int delivered) {
                switch (delivered)
                {
                case 5:
                    setLink(processor, PARI::SEW_SKIP_STITCHES_COUNT, 1);
                    break;
                case 7:
                    setLink(processor, PARI::SEW_PATTERN_ORIENTATION_ANGLE, 90);
                    break;
                case 12:
                    setLink(processor, PARI::TAV_FADE_DISTANCE_TO_STOP, 1);
                    break;
                case 15:
                    setLink(processor, PARI::SEW_SKIP_STITCHES_COUNT, 0);
                    setLink(processor, PARI::SEW_PATTERN_ORIENTATION_ANGLE, 0);
                    break;
                default:
                    break;
                }
            };
        }
        const int limit = 2 * 3 * actions * 2 + 8;
        const std::vector<std::string> plainLines = dualLayered(plain, limit);
        const std::vector<std::string> fullLines = dualLayered(full, limit);
        expectSame(plainLines, fullLines);
        EXPECT_GT(plain.changer.delivered, 15);
        EXPECT_TRUE(plain.errors.log.empty());
        EXPECT_TRUE(full.errors.log.empty());
    }
}

// A break given to an action in the middle of a segment after the walk has looked past it:
// the walk takes it as the full way does, what it kept of the plain actions ahead is let go.
TEST_F(PlainWalkTest, ABreakGivenToAnActionAheadMidWalkIsTaken)
{
    SWalk plain;
    SWalk full;
    start(plain, false, 9);
    start(full, true, 9);
    for (SWalk* walk : {&plain, &full})
    {
        USP::AElement* action = walk->tree->getChild(0)->getChild(0)->getChild(6);
        walk->changer.change = [action](int delivered) {
            if (delivered == 3)
            {
                action->setProperty(makeParameter(PARI::SEW_BREAK_AT_END, 1));
            }
        };
    }
    const int limit = 2 * 3 * 9 * 2 + 8;
    const std::vector<std::string> plainLines = dualLayered(plain, limit);
    const std::vector<std::string> fullLines = dualLayered(full, limit);
    expectSame(plainLines, fullLines);
    // The break is in the commands: the sixth field.
    int breaks = 0;
    for (const std::string& text : plainLines)
    {
        std::istringstream fields(text);
        std::string field;
        for (int i = 0; i < 6 && fields >> field; ++i)
        {
        }
        breaks += field != "0" ? 1 : 0;
    }
    EXPECT_GE(breaks, 1);
}

// A break on one of the actions of a middle segment, given before the tree is processed: the
// fade distance of 3 looks two commands ahead, so the commands before the break fade from the
// segment's first action on (which carries the previous segment's stop and this one's start)
// and none before it. Past the break the walk goes on over plain actions again.
TEST_F(PlainWalkTest, ABreakNearAMiddleSegmentsStartFadesTheCommandsBeforeIt)
{
    struct SCase
    {
        int action;
        const char* fades; // of the three commands before the break's, oldest first
    };
    for (const SCase& test : {SCase{1, "001"}, SCase{2, "011"}, SCase{5, "011"}})
    {
        SCOPED_TRACE(test.action);
        SWalk plain;
        SWalk full;
        start(plain, false, 9);
        start(full, true, 9);
        for (SWalk* walk : {&plain, &full})
        {
            walk->tree->getChild(0)
                ->getChild(1)
                ->getChild(test.action)
                ->setProperty(makeParameter(PARI::SEW_BREAK_AT_END, 1));
            ASSERT_TRUE(walk->processor.process(false));
        }
        const int limit = 2 * 3 * 9 * 2 + 8;
        const std::vector<std::string> plainLines = dualLayered(plain, limit);
        expectSame(plainLines, dualLayered(full, limit));
        // Fields: kind, four values, break, fade.
        auto field = [](const std::string& text, int index) {
            std::istringstream fields(text);
            std::string value;
            for (int i = 0; i <= index && fields >> value; ++i)
            {
            }
            return value;
        };
        std::size_t at = 0;
        while (at < plainLines.size() && field(plainLines[at], 5) == "0")
        {
            ++at;
        }
        ASSERT_GE(at, 3U);
        ASSERT_LT(at, plainLines.size());
        std::string fades;
        for (std::size_t i = at - 3; i < at; ++i)
        {
            fades += field(plainLines[i], 6);
        }
        EXPECT_EQ(fades, test.fades);
    }
}

// The snapshot walks a separate iterator of its own, silently.
TEST_F(PlainWalkTest, SnapshotMatchesTheFullWay)
{
    SWalk plain;
    SWalk full;
    start(plain, false, 9);
    start(full, true, 9);
    std::vector<std::string> lines[2];
    int i = 0;
    for (SWalk* walk : {&plain, &full})
    {
        std::list<CCommandPtr> commands;
        ASSERT_TRUE(walk->processor.getSnapshot(commands, 0, -1, -1));
        for (const CCommandPtr& c : commands)
        {
            lines[i].push_back(line(c));
        }
        ++i;
    }
    EXPECT_GT(lines[0].size(), 27U);
    expectSame(lines[0], lines[1]);
}

// The visual snapshot, with balance values: the machine's, a segment's own link, and a
// segment that balances only the actions that ask for it, one of which does.
TEST_F(PlainWalkTest, VisualSnapshotMatchesTheFullWay)
{
    SWalk plain;
    SWalk full;
    std::vector<std::string> lines[2];
    int i = 0;
    for (SWalk* walk : {&plain, &full})
    {
        start(*walk, walk == &full, 9);
        USP::AElement* pattern = walk->tree->getChild(0);
        pattern->getChild(1)->addControlLink(
            PARI::SEW_BALANCE_X,
            USP::IOperandPtr(new USP::CControlLink(makeParameter(PARI::SEW_BALANCE_X, 5, -9, 9))));
        pattern->getChild(2)->setProperty(
            makeParameter(PARI::SEW_SEGMENT_HAS_SELECTIVE_BALANCE_Y, 1));
        pattern->getChild(2)->getChild(4)->setProperty(
            makeParameter(PARI::SEW_ACTION_HAS_TO_BE_Y_BALANCED, 1));
        ASSERT_TRUE(walk->processor.process(false));
        MSBI::CSewCombinationStitchesPtr stitches(new MSBI::CSewCombinationStitches);
        bool inRange = true;
        ASSERT_TRUE(walk->processor.getVisualStitchSnapshot(
            -1, -1, stitches.get(), PARI::CParameterPtr(), &inRange, nullptr, nullptr));
        lines[i++] = records(*stitches);
    }
    // One pattern (outside combination mode the walk ends where it starts over): its record,
    // three segments of nine stitches each with its own record, and the finalized pattern's
    // closing move. Balances: the machine's X 2 and Y -3; the second segment's own X 5; the
    // third segment's Y for its fifth action only.
    ASSERT_EQ(lines[0].size(), 1U + 3U * (1U + 9U) + 1U);
    EXPECT_EQ(lines[0][2], "-500 250 2000 -3000 m");
    EXPECT_EQ(lines[0][12], "1100 250 5000 -3000 m");
    EXPECT_EQ(lines[0][23], "800 1250 2000 0 s");
    EXPECT_EQ(lines[0][26], "1200 1250 2000 -3000 s");
    expectSame(lines[0], lines[1]);
}

} // namespace
