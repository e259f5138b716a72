#include "cmake/TestSourceRoot.h"
#include "parameters/PARI/EParameterId.h"
#include "pattern_model/USP/CAction.h"
#include "pattern_model/USP/CCombination.h"
#include "pattern_model/USP/CMachineDefaultFactory.h"
#include "pattern_model/USP/CPattern.h"
#include "pattern_model/USP/CSegment.h"
#include "pattern_model/tests/USPLevelSupport.h"
#include "pattern_model/tests/USPTestSupport.h"
#include "pattern_processor/USP/CElementTreePacker.h"
#include "pattern_processor/USP/CProcessor.h"
#include "serialisation/SERI/CStringBufferReader.h"
#include "serialisation/SERI/CXML2ObjStreamer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <list>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace
{

using USP::CCommandPtr;
using Iterator = USP::CProcessor::CCommandIterator;
using USPTest::makeParameter;

// One line per command: kind, absX, relX, feed Y, break, and C for a concatenation stitch.
std::string line(const CCommandPtr& c)
{
    std::ostringstream out;
    out.setf(std::ios::fixed);
    out.precision(3);
    out << USP::CCommand::commandTypeName(c->getKind()) << ' ' << c->getMyAbsX() << ' '
        << c->getMyRelX() << ' ' << c->getMyFFY() << ' ' << c->getMyBreakAtEnd();
    if (c->getMyIsConcatenationStitch())
        out << " C";
    if (c->getMyIsSecuringStitch())
        out << " S";
    return out.str();
}

class CommandIteratorTest : public USPTest::ModelTest
{
protected:
    // C > P > segments, each a list of action (x, y).
    USP::AElementPtr tree(const std::vector<std::vector<std::pair<float, float>>>& segments)
    {
        auto* c = new USP::CCombination(0.0F, 0.0F);
        pattern = new USP::CPattern(0.0F, 0.0F);
        c->addChild(pattern);
        for (const auto& actions : segments)
        {
            auto* s = new USP::CSegment(0.0F, 0.0F);
            pattern->addChild(s);
            for (const auto& [x, y] : actions)
            {
                auto* a = new USP::CAction(x, y, false);
                s->addChild(a);
                last = a;
            }
        }
        return USP::AElementPtr(c);
    }

    void start(const USP::AElementPtr& combination)
    {
        it.getPosition().update(combination.get());
        it.getCreator().setXRange(-4.5, 4.5);
        ASSERT_TRUE(it.rewind(-1, -1, -1, true));
        it.getCreator().setXRange(-4.5, 4.5);
    }

    std::vector<std::string> plain(int n, bool withBreak = false)
    {
        std::vector<std::string> lines;
        for (int i = 0; i < n; ++i)
        {
            CCommandPtr c;
            bool a = false, b = false, d = false;
            if (withBreak)
                it.getNextCommandWithBreak(c, true, false, a, b, d);
            else
                it.getNextCommand(c, true, false, a, b, d);
            lines.push_back(c.isNull() ? "null" : line(c));
        }
        return lines;
    }

    Iterator it;
    USP::CPattern* pattern = nullptr;
    USP::CAction* last = nullptr;
};

TEST_F(CommandIteratorTest, NeedleIsClampedToFourAndAHalf)
{
    USP::CCommandCreator creator;
    creator.setXRange(-10.0, 10.0);
    creator.setMyAbsoluteX(7.0);
    EXPECT_DOUBLE_EQ(creator.getMyAbsoluteX(), 4.5);
    creator.setMyAbsoluteX(-70.0);
    EXPECT_DOUBLE_EQ(creator.getMyAbsoluteX(), -4.5);
}

TEST_F(CommandIteratorTest, OneActionSegmentGivesOneStartSkip)
{
    USP::AElementPtr c = tree({{{0.0F, 1.0F}}});
    EXPECT_EQ(USP::CCommandCreator::kindOf(last), USP::eStartSkip);
    EXPECT_EQ(USP::CCommandCreator::kindOf(nullptr), 0);
}

// A single pattern walks origins, start-skip, stitch, stop-skip (needle back to 0) and then
// starts again at its own origin and first segment.
TEST_F(CommandIteratorTest, SinglePatternRestartsAtItsFirstSegment)
{
    USP::AElementPtr c = tree({{{0.0F, 1.0F}, {1.0F, 1.0F}, {-1.0F, 1.0F}}});
    start(c);
    const std::vector<std::string> lines = plain(10);
    ASSERT_EQ(lines.size(), 10U);
    EXPECT_EQ(lines[0].substr(0, 18), "eCombinationOrigin");
    EXPECT_EQ(lines[1].substr(0, 14), "ePatternOrigin");
    EXPECT_EQ(lines[2].substr(0, 14), "eSegmentOrigin");
    EXPECT_EQ(lines[3].substr(0, 10), "eStartSkip");
    EXPECT_EQ(lines[4].substr(0, 4), "eSew");
    EXPECT_EQ(lines[5].substr(0, 9), "eStopSkip");
    EXPECT_EQ(lines[6].substr(0, 14), "ePatternOrigin");
    EXPECT_EQ(lines[7].substr(0, 14), "eSegmentOrigin");
    EXPECT_EQ(lines[8].substr(0, 10), "eStartSkip");
    // The stop-skip brings the needle back to 0: its relative X undoes the segment's moves.
    EXPECT_EQ(lines[5].substr(10, 5), "0.000");
}

TEST_F(CommandIteratorTest, FinalizedPatternEndsWithConcatenationAndClosingStitch)
{
    USP::AElementPtr c = tree({{{0.0F, 1.0F}, {1.0F, 1.0F}, {-1.0F, 1.0F}}});
    last->setProperty(makeParameter(PARI::SEW_BREAK_AT_END, 2));
    start(c);
    const std::vector<std::string> lines = plain(7, true);
    // The concatenation stitch: kind eSew, no break yet; the closing stitch carries the break.
    EXPECT_EQ(lines[5].substr(0, 5), "eSew ");
    EXPECT_NE(lines[5].find(" 0 C"), std::string::npos);
    EXPECT_EQ(lines[6].substr(0, 16), "eStopSkip 0.000 ");
    EXPECT_NE(lines[6].find(" 2 C"), std::string::npos);
}

TEST_F(CommandIteratorTest, SkippedActionMoves)
{
    USP::AElementPtr c = tree({{{0.0F, 1.0F}, {1.0F, 1.0F}, {-1.0F, 1.0F}}});
    USP::AElement* middle = pattern->getChild(0)->getChild(1);
    middle->setProperty(makeParameter(PARI::SEW_ACTION_SKIP, 1));
    start(c);
    EXPECT_EQ(plain(5)[4].substr(0, 6), "eMove ");
}

TEST_F(CommandIteratorTest, UnfinalizedPatternEndsOneActionEarlier)
{
    USP::AElementPtr c = tree({{{0.0F, 1.0F}, {1.0F, 1.0F}, {-1.0F, 1.0F}}});
    start(c);
    ASSERT_TRUE(it.rewind(0, 0, 1, true));
    EXPECT_FALSE(it.isLastAction(true));
    pattern->setProperty(makeParameter(PARI::SEW_FINALIZE_PATTERN, 0));
    EXPECT_TRUE(it.isLastAction(true));
    EXPECT_FALSE(it.isLastAction(false));
    EXPECT_TRUE(it.isSecondAction());
    EXPECT_TRUE(it.isAtSecondActionOfFirstSegment());
    EXPECT_TRUE(it.isLastSegment());
    EXPECT_TRUE(it.isLastPattern());
}

TEST_F(CommandIteratorTest, InsertedSecuringStitchesFollowTheSecondAction)
{
    USP::CCommandCreator::setDefaultSecuringData(-10.0, 10.0);
    USP::AElementPtr c = tree({{{0.0F, 1.0F}, {1.0F, 1.0F}, {0.0F, 1.0F}, {-1.0F, 1.0F}}});
    pattern->setProperty(makeParameter(PARI::SEW_INSERT_SECURING_STITCHES, 1));
    start(c);
    const std::vector<std::string> lines = plain(11);
    // Origins, start-skip, then five securing stitches at the needle before action 2, then
    // action 2 itself.
    const std::vector<double> feeds{0.125, -0.25, 0.25, -0.25, 0.125};
    for (int i = 0; i < 5; ++i)
    {
        EXPECT_NE(lines[4 + i].find(" S"), std::string::npos) << lines[4 + i];
        std::ostringstream feed;
        feed.setf(std::ios::fixed);
        feed.precision(3);
        feed << ' ' << feeds[i] << ' ';
        EXPECT_NE(lines[4 + i].find(feed.str()), std::string::npos) << lines[4 + i];
    }
    EXPECT_EQ(lines[9].substr(0, 5), "eSew ");
    EXPECT_EQ(lines[9].find(" S"), std::string::npos);
}

TEST_F(CommandIteratorTest, SkipStitchRule)
{
    struct Case
    {
        int count, counter;
        bool fromStopSkip;
        int kind;
    };
    const Case cases[] = {
        {0, 1, false, USP::eSew}, {1, 1, false, USP::eMove}, {1, 1, true, USP::eSew},
        {1, 2, false, USP::eSew}, {2, 0, false, USP::eSew},  {2, 1, false, USP::eMove},
        {2, 2, true, USP::eMove}, {2, 3, false, USP::eSew},  {2, -1, false, USP::eMove}};
    for (const Case& k : cases)
    {
        CCommandPtr c = USP::CCommand::create(USP::eSew, 0, 0, 1, -10, 10, 0);
        Iterator::applySkipStitches(k.count, k.counter, c, k.fromStopSkip);
        EXPECT_EQ(c->getKind(), k.kind) << k.count << ' ' << k.counter;
    }
}

TEST_F(CommandIteratorTest, DualLayeredKinds)
{
    Iterator iterator;
    EXPECT_FALSE(iterator.makeDualLayered(CCommandPtr()));
    for (int kind : {USP::eMove, USP::eStopSkipMove})
    {
        CCommandPtr c = USP::CCommand::create(kind, 0, 0, 1, -10, 10, 0);
        EXPECT_TRUE(iterator.makeDualLayered(c));
        EXPECT_EQ(c->getKind(), USP::eMoveDualLayered);
    }
    CCommandPtr c = USP::CCommand::create(USP::eStartSkip, 0, 0, 1, -10, 10, 0);
    EXPECT_FALSE(iterator.makeDualLayered(c));
    EXPECT_EQ(c->getKind(), USP::eSewDualLayered);
}

// The rotation turns the move (relative X + feed X, feed Y) by the orientation angle.
TEST_F(CommandIteratorTest, RotationTurnsTheMoveByTheAngle)
{
    std::mt19937 random(7);
    std::uniform_real_distribution<double> move(-2.0, 2.0);
    std::uniform_real_distribution<double> turn(1.0, 719.0);
    Iterator iterator;
    for (int i = 0; i < 200; ++i)
    {
        const double relX = move(random), ffx = move(random), ffy = move(random);
        const float angle = static_cast<float>(turn(random));
        CCommandPtr c = USP::CCommand::create(USP::eSew, 0.0, 0.0, 0.0, -100, 100, 0.0);
        c->setMyRelX(relX);
        c->setMyFFX(ffx);
        c->setMyFFY(ffy);
        const double x0 = c->getMyRelX() + c->getMyFFX(), y0 = c->getMyFFY();
        c->setMyAngle(angle);
        iterator.rotate(c);
        EXPECT_EQ(c->getMyAngle(), 0.0);
        const double r = static_cast<double>(angle) * M_PI / 180.0;
        const double x1 = std::cos(r) * x0 - std::sin(r) * y0;
        const double y1 = std::sin(r) * x0 + std::cos(r) * y0;
        EXPECT_NEAR(c->getMyRelX() + c->getMyFFX(), x1, 0.003);
        EXPECT_NEAR(c->getMyFFY(), y1, 0.003);
        EXPECT_NEAR(std::hypot(c->getMyRelX() + c->getMyFFX(), c->getMyFFY()), std::hypot(x0, y0),
                    0.003);
    }
    CCommandPtr still = USP::CCommand::create(USP::eSew, 1.0, 1.0, 1.0, -10, 10, 1.0);
    iterator.rotate(still);
    EXPECT_EQ(line(still), "eSew 1.000 1.000 1.000 0");
}

// Origins and A1 fold into one "eSewOrigin" that takes A2's feed (A2 is dropped); A3 absorbs
// the next segment's origin and B1 and becomes "eSew".
TEST_F(CommandIteratorTest, AssembledSequenceFoldsOriginsAndSkips)
{
    USP::AElementPtr c =
        tree({{{0.0F, 1.0F}, {1.0F, 2.0F}, {-1.0F, 3.0F}}, {{0.0F, 4.0F}, {1.0F, 5.0F}}});
    start(c);
    std::vector<std::string> lines;
    for (int i = 0; i < 3; ++i)
    {
        CCommandPtr cmd;
        bool a = false, b = false, d = false;
        it.getNextUpdatedAssembledSewCommand(cmd, false, a, b, d);
        ASSERT_FALSE(cmd.isNull());
        lines.push_back(line(cmd));
    }
    EXPECT_EQ(lines[0].substr(0, 11), "eSewOrigin ");
    EXPECT_NE(lines[0].find(" 2.000 0"), std::string::npos) << lines[0];
    EXPECT_EQ(lines[1].substr(0, 5), "eSew ") << lines[1];
    // A3's feed plus the segment origin's and B1's.
    EXPECT_NE(lines[1].find(" 7.000 0"), std::string::npos) << lines[1];
    EXPECT_EQ(lines[2].substr(0, 5), "eSew ") << lines[2];
}

// The sewing sequence delays the needle by one stitch; the dual-layered kinds follow.
TEST_F(CommandIteratorTest, DualLayeredWalkDelaysTheNeedleByOneStitch)
{
    USP::AElementPtr c = tree({{{0.0F, 1.0F}, {1.0F, 1.0F}, {1.0F, 1.0F}, {-2.0F, 1.0F}}});
    start(c);
    std::vector<double> absX;
    for (int i = 0; i < 12; ++i)
    {
        CCommandPtr cmd;
        bool a = false, b = false, d = false;
        it.getNextDualLayeredCommand(cmd, true, a, b, d);
        ASSERT_FALSE(cmd.isNull());
        EXPECT_EQ(cmd->getKind(), USP::eSewDualLayered) << i;
        absX.push_back(cmd->getMyAbsX());
    }
    // Origins, A1 and A2 fold into the first (at A1's 0; the needle is then at 1); A3 (own 2)
    // is shown at 1; the stop-skip run (A4, the next origins, A1: back to 0) at 2; then A2
    // (own 1) at 0.
    EXPECT_EQ(absX[0], 0.0);
    EXPECT_EQ(absX[1], 1.0);
    EXPECT_EQ(absX[2], 2.0);
    EXPECT_EQ(absX[3], 0.0);
    // The twelfth command is a stop-skip run that stays a stitch: the count restarts there.
    EXPECT_EQ(it.getCommandCounter(), 1);
}

// Only the processor's own walk (and its look-ahead copies) closes a pattern that ends in a
// break with a concatenation stitch; a separate iterator (mode 1) sews the plain stop-skip.
TEST_F(CommandIteratorTest, SeparateIteratorMakesNoConcatenationOutsideCombinationMode)
{
    const std::pair<int, bool> cases[] = {{USP::CCommandCreator::eOwnMode, true},
                                          {USP::CCommandCreator::eSeparateMode, false},
                                          {USP::CCommandCreator::eLookAheadMode, true}};
    for (const auto& [mode, concatenates] : cases)
    {
        USP::AElementPtr c = tree({{{0.0F, 1.0F}, {1.0F, 1.0F}, {-1.0F, 1.0F}}});
        last->setProperty(makeParameter(PARI::SEW_BREAK_AT_END, 2));
        it = Iterator();
        it.getCreator().setMode(mode);
        start(c);
        const std::vector<std::string> lines = plain(7, true);
        if (concatenates)
        {
            EXPECT_EQ(lines[5].substr(0, 5), "eSew ") << mode;
            EXPECT_NE(lines[6].find(" 2 C"), std::string::npos) << mode << ' ' << lines[6];
            continue;
        }
        for (const std::string& l : lines)
            EXPECT_EQ(l.find(" C"), std::string::npos) << l;
        EXPECT_EQ(lines[5].substr(0, 10), "eStopSkip ");
        EXPECT_EQ(lines[5].substr(lines[5].size() - 2), " 2") << "the break stays on the stop-skip";
        EXPECT_EQ(lines[6].substr(0, 14), "ePatternOrigin");
    }
}

// Seven empty segments follow a stop-skip before the next start-skip: both folding sequences
// absorb six of their origins and stop at the seventh.
TEST_F(CommandIteratorTest, StopSkipRunAbsorbsAtMostSix)
{
    for (bool sewing : {false, true})
    {
        USP::AElementPtr c = tree({{{0.0F, 1.0F}, {1.0F, 1.0F}, {-1.0F, 1.0F}},
                                   {},
                                   {},
                                   {},
                                   {},
                                   {},
                                   {},
                                   {},
                                   {{0.0F, 1.0F}, {0.0F, 1.0F}}});
        it = Iterator();
        start(c);
        std::vector<CCommandPtr> folded;
        for (int i = 0; i < 3; ++i)
        {
            CCommandPtr cmd;
            bool a = false, b = false, d = false;
            if (sewing)
                it.makeSewCommand(cmd, true, a, b, d);
            else
                it.getNextUpdatedAssembledSewCommand(cmd, false, a, b, d);
            ASSERT_FALSE(cmd.isNull());
            folded.push_back(cmd);
            if (i == 1)
            {
                int p = 0, s = 0, act = 0;
                it.getPosition(p, s, act);
                EXPECT_EQ(s, 6) << sewing << ": the run ends on the seventh segment";
                EXPECT_EQ(act, -1) << sewing;
            }
        }
        EXPECT_EQ(folded[1]->getKind(), USP::eSew) << sewing;
        if (!sewing)
        {
            EXPECT_EQ(folded[2]->getKind(), USP::eSewOrigin) << "the seventh origin folds on";
        }
    }
}

// Combination mode: a securing pattern (31) is passed over but secures the end of the pattern
// before it and the start of the pattern after it; a type-35 pattern wraps the walk back to
// the first pattern, so what follows it is only reached from behind it, where it repeats.
TEST_F(CommandIteratorTest, CombinationModeSkipsSecuringPatternsAndWrapsAtType35)
{
    USP::CCommandCreator::setDefaultSecuringData(-10.0, 10.0);
    auto* c = new USP::CCombination(0.0F, 0.0F);
    for (int type : {0, 31, 0, 35, 0})
    {
        auto* p = new USP::CPattern(0.0F, 0.0F);
        c->addChild(p);
        if (type != 0)
            p->setProperty(makeParameter(PARI::SEW_PATTERN_TYPE, type));
        auto* s = new USP::CSegment(0.0F, 0.0F);
        p->addChild(s);
        for (float x : {0.0F, 1.0F, -1.0F})
            s->addChild(new USP::CAction(x, 1.0F, false));
    }
    USP::AElementPtr combination(c);

    // Pattern origins by index, "c" for a concatenation or closing stitch, "s" for a securing
    // stitch; the other commands are left out.
    auto walk = [&](int fromPattern, int commands) {
        it = Iterator();
        it.getPosition().update(combination.get());
        it.getCreator().reset(true);
        it.getCreator().setXRange(-4.5, 4.5);
        EXPECT_TRUE(it.rewind(fromPattern, -1, -1, true));
        std::string tokens;
        for (int i = 0; i < commands; ++i)
        {
            CCommandPtr cmd;
            bool a = false, b = false, d = false;
            it.getNextCommand(cmd, true, false, a, b, d);
            if (cmd.isNull())
                return tokens + "null";
            int p = 0, s = 0, act = 0;
            it.getPosition(p, s, act);
            if (cmd->getKind() == USP::ePatternOrigin)
                tokens += "P" + std::to_string(p) + ' ';
            else if (cmd->getMyIsSecuringStitch())
                tokens += "s";
            else if (cmd->getMyIsConcatenationStitch())
                tokens += "c ";
        }
        return tokens;
    };
    EXPECT_EQ(walk(-1, 45), "P0 c sssssc P2 sssssc c P0 c sssssc P2 sssssc c ");
    EXPECT_EQ(walk(4, 12), "P4 c c P4 c c ");
}

// A stored combination read by the packer, processed, then asked for its commands: the list is
// filled last-first from the start of the combination up to the last action of its last pattern,
// and the processor's own position does not move.
class LoadedCombinationTest : public USPTest::LevelTest
{
protected:
    LoadedCombinationTest()
    {
        packer.setElementFactory(factory);
        processor.setErrorHandler(&errors);
        processor.setMachineDefaultFactory(&machine);
        machine.initialize();
    }

    USP::AElementPtr load(const char* name, const char* folder = "/pattern_processor/tests/data/")
    {
        const char* source = t52test::sourceRoot();
        std::ifstream in(std::string(source != nullptr ? source : ".") + folder + name,
                         std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        std::string bytes = text.str();
        // The machine's own pattern files wrap the packer in an object element.
        const std::string wrapper = "<OBJECT>";
        if (bytes.compare(0, wrapper.size(), wrapper) == 0)
        {
            const size_t start = bytes.find('\n') + 1;
            const size_t end = bytes.rfind("</OBJECT>");
            bytes = bytes.substr(start, end - start);
        }
        SERI::CStringBufferReader reader(bytes.data(), static_cast<int>(bytes.size()));
        std::vector<SERI::IReference*> references;
        SERI::CXML2ObjStreamer streamer(&reader, &references);
        streamer.stream(packer);
        EXPECT_EQ(streamer.getState(), SERI::IStreamer::eOk);
        USP::AElementPtr root;
        packer.getCombination(root);
        return root;
    }

    USP::CElementTreePacker packer;
    USP::CMachineDefaultFactory machine;
    USP::CProcessor processor;
};

TEST_F(LoadedCombinationTest, NextCommandsComeLastFirstWithoutMovingTheProcessor)
{
    // "Satin": Edge (-1.5, 1.5; feed 0.25 each), Fill (0, 1, -1; feed 0.5 each). The sewing
    // sequence folds the origins with Edge's start-skip and stop-skip (0.5), Fill's origin
    // with its first two actions (1.0), and Fill's stop-skip with the next pass's origins and
    // start-skip (0.5 + 0.25): that command holds the pattern's last action.
    USP::AElementPtr root = load("OnePattern.xml");
    ASSERT_FALSE(root.isNull());
    processor.start(false);
    ASSERT_TRUE(processor.setCombination(root));
    ASSERT_TRUE(processor.process(false));
    ASSERT_TRUE(processor.rewind(0, 1, 1));
    int p0 = 0, s0 = 0, a0 = 0;
    processor.getIterator()->getPosition(p0, s0, a0);

    std::list<CCommandPtr> commands;
    ASSERT_TRUE(processor.getNextCommands(commands, -1));
    std::vector<double> feeds;
    for (const CCommandPtr& c : commands)
    {
        EXPECT_EQ(c->getKind(), USP::eSewDualLayered);
        EXPECT_FALSE(c->getMyIsConcatenationStitch()) << "a separate walk never concatenates";
        feeds.push_back(c->getMyFFY());
    }
    EXPECT_EQ(feeds, (std::vector<double>{0.75, 1.0, 0.5}));

    // Limited by the count; the list is added to, not emptied.
    ASSERT_TRUE(processor.getNextCommands(commands, 2));
    ASSERT_EQ(commands.size(), 5U);
    EXPECT_DOUBLE_EQ(commands.front()->getMyFFY(), 1.0);
    EXPECT_DOUBLE_EQ((*std::next(commands.begin()))->getMyFFY(), 0.5);

    int p = 0, s = 0, a = 0;
    processor.getIterator()->getPosition(p, s, a);
    EXPECT_EQ((std::vector<int>{p, s, a}), (std::vector<int>{p0, s0, a0}));
    EXPECT_EQ((std::vector<int>{p, s, a}), (std::vector<int>{0, 1, 1}));
    EXPECT_FALSE(processor.isSnapshotMode()) << "notifications are restored";
}

// A walk rewound to where it stands inside a segment starts again at that action and places it
// from the needle position the actions before it reached: the command at the position comes
// once more, then the walk goes on as the straight walk does (positions inside the first
// segment: at a segment's end the walk has no repeated command). The zigzag's actions move -2.5,
// +5, -5, +5, -2.5; the sewing controller's rewind to action 1 at the start of sewing once lost
// the first -2.5 and placed the next three actions at 3.5 (5, clamped), 0 and 3.5.
TEST_F(LoadedCombinationTest, AWalkRewoundToItsOwnPositionGoesOnUnchanged)
{
    const char* const kStitches = "/data/V/SEW_DATA/INTERN_SEW_STITCHES/";
    for (const char* name : {"Practical/2.xml", "Buttonhole/3.xml"})
    {
        for (int taken = 1; taken <= 3; ++taken)
        {
            SCOPED_TRACE(std::string(name) + ", rewound after " + std::to_string(taken));
            USP::AElementPtr root = load(name, kStitches);
            ASSERT_FALSE(root.isNull());
            processor.start(false);
            ASSERT_TRUE(processor.setCombination(root));
            ASSERT_TRUE(processor.process(false));
            auto walk = [&](int count) {
                std::vector<double> xs;
                for (int i = 0; i < count; ++i)
                {
                    CCommandPtr command = processor.getUpdatedSewCommand(true);
                    xs.push_back(command.isNull() ? -99.0 : command->getMyAbsX());
                }
                return xs;
            };
            ASSERT_TRUE(processor.rewind(-1, -1, -1));
            const std::vector<double> straight = walk(12);

            ASSERT_TRUE(processor.rewind(-1, -1, -1));
            std::vector<double> rewound = walk(taken);
            int p = 0, s = 0, a = 0;
            processor.getIterator()->getPosition(p, s, a);
            ASSERT_TRUE(processor.rewind(p, s, a));
            const std::vector<double> rest = walk(12 - taken);
            rewound.insert(rewound.end(), rest.begin(), rest.end());
            std::vector<double> expected = straight;
            expected.insert(expected.begin() + taken + 1, straight[taken]);
            expected.pop_back();
            EXPECT_EQ(rewound, expected);
        }
    }
}

// The stitches before a walk placed at an element are those a walk from the start sews before
// that element's stitch, the newest first, and before the combination's start those of the
// pass's end, pass after pass: "Satin" sews its pass (feeds 0.5, 1.0, 0.75, see above) again and
// again, so what precedes keeps its order. The walk stays where it was placed. A pass that never
// ends ("Buttonhole manual") gives none.
TEST_F(LoadedCombinationTest, TheStitchesBeforeAPlacedWalkKeepThePatternsOrder)
{
    USP::AElementPtr root = load("OnePattern.xml");
    ASSERT_FALSE(root.isNull());
    processor.start(false);
    ASSERT_TRUE(processor.setCombination(root));
    ASSERT_TRUE(processor.process(false));
    const std::vector<double> pass = {0.5, 1.0, 0.75};
    struct SCase
    {
        int pattern;
        int segment;
        size_t before; // the pass's stitches before the place's
    };
    for (const SCase& c : {SCase{-1, -1, 0}, SCase{0, 1, 1}, SCase{0, 0, 0}})
    {
        SCOPED_TRACE(std::to_string(c.pattern) + "," + std::to_string(c.segment));
        ASSERT_TRUE(processor.rewind(c.pattern, c.segment, -1));
        std::list<CCommandPtr> preceding;
        ASSERT_TRUE(processor.getPrecedingCommands(preceding, 7));
        std::vector<double> feeds;
        for (const CCommandPtr& command : preceding)
            feeds.push_back(command->getMyFFY());
        std::vector<double> expected;
        for (size_t k = 1; k <= 7; ++k)
            expected.push_back(pass[(c.before + 3 * 3 - k) % 3]);
        EXPECT_EQ(feeds, expected);
        const CCommandPtr next = processor.getUpdatedSewCommand(true);
        ASSERT_FALSE(next.isNull());
        EXPECT_DOUBLE_EQ(next->getMyFFY(), pass[c.before]) << "the place's stitch comes next";
    }

    USP::AElementPtr endless = load("Buttonhole/3.xml", "/data/V/SEW_DATA/INTERN_SEW_STITCHES/");
    ASSERT_FALSE(endless.isNull());
    ASSERT_TRUE(processor.setCombination(endless));
    ASSERT_TRUE(processor.process(false));
    std::list<CCommandPtr> none;
    EXPECT_FALSE(processor.getPrecedingCommands(none, 7));
    EXPECT_TRUE(none.empty());
}

// "Buttonhole manual" repeats its left bead until the operator ends it, so the separate walk
// never reaches the last action of its last pattern: a pass asked for without a count is cut at
// the processor's limit, reported as warning 11 and answered false, and the walk is left alone.
TEST_F(LoadedCombinationTest, AnEndlessPassIsCutAtItsLimitAndReported)
{
    USP::AElementPtr root = load("Buttonhole/3.xml", "/data/V/SEW_DATA/INTERN_SEW_STITCHES/");
    ASSERT_FALSE(root.isNull());
    processor.start(false);
    ASSERT_TRUE(processor.setCombination(root));
    ASSERT_TRUE(processor.process(false));
    errors.reports.clear();

    std::list<CCommandPtr> commands;
    EXPECT_FALSE(processor.getNextCommands(commands, -1));
    EXPECT_EQ(commands.size(), static_cast<size_t>(USP::CProcessor::MAX_PASS_COMMANDS));
    EXPECT_THAT(errors.reports,
                testing::ElementsAre("warning 11 info=CProcessor::getNextCommands() pass limit " +
                                     std::to_string(USP::CProcessor::MAX_PASS_COMMANDS) +
                                     " commands"));
    EXPECT_FALSE(processor.isSnapshotMode()) << "notifications are restored";

    // A bounded request is no pass and reports nothing.
    errors.reports.clear();
    commands.clear();
    EXPECT_TRUE(processor.getNextCommands(commands, 120));
    EXPECT_EQ(commands.size(), 120U);
    EXPECT_TRUE(errors.reports.empty());
}

} // namespace
