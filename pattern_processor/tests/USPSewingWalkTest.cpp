// The processor's walk over real trees in single mode: a counted segment is sewn its count on
// every pass of its pattern, and the tree reads the machine's settings through the processor's
// own links.
#include "parameters/PARI/EParameterId.h"
#include "pattern_model/USP/CAction.h"
#include "pattern_model/USP/CCombination.h"
#include "pattern_model/USP/CPattern.h"
#include "pattern_model/USP/CSegment.h"
#include "pattern_model/tests/USPTestSupport.h"
#include "pattern_processor/USP/CProcessor.h"
#include "pattern_processor/tests/USPProcessorSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using USPTest::makeParameter;

class SewingWalkTest : public USPTest::ModelTest
{
protected:
    SewingWalkTest()
    {
        processor.setErrorHandler(&errors);
        processor.setMachineDefaultFactory(&machine);
        machine.inputs[PARI::SEW_MACHINE_RANGE_X] =
            makeParameter(PARI::SEW_MACHINE_RANGE_X, 0, -4.5, 4.5);
    }

    // A pattern of two segments: a zigzag (with the given repeat count when above 0) and a
    // straight run.
    void zigzagThenRun(int count)
    {
        auto* pattern = new USP::CPattern(0.0F, 0.0F);
        combination->addChild(pattern);
        zigzag = new USP::CSegment(0.0F, 0.0F);
        pattern->addChild(zigzag);
        for (float x : {-1.0F, 2.0F, -1.0F})
            zigzag->addChild(new USP::CAction(x, 1.0F, false));
        if (count > 0)
            zigzag->setProperty(makeParameter(PARI::SEW_SEGMENT_REPEAT_COUNT, count, 0, 99));
        auto* run = new USP::CSegment(0.0F, 0.0F);
        pattern->addChild(run);
        for (int i = 0; i < 3; ++i)
            run->addChild(new USP::CAction(0.0F, 2.0F, false));
    }

    void process()
    {
        processor.start(false);
        ASSERT_TRUE(processor.setCombination(combinationHandle));
        ASSERT_TRUE(processor.process(false));
    }

    // The segments that the walk enters, by index, until the pattern has begun `passes` more
    // times (or a bound is reached): "0 0 1" is two passes of segment 0 and one of segment 1.
    std::string segmentsEntered(int passes)
    {
        std::string entered;
        int patterns = 0;
        for (int n = 0; n < 200; ++n)
        {
            const USP::CCommandPtr command = processor.getNextCommand();
            if (command.isNull())
                break;
            if (command->getKind() == USP::ePatternOrigin && ++patterns > passes)
                break;
            if (command->getKind() == USP::eSegmentOrigin)
            {
                int p = -1, s = -1, a = -1;
                processor.getIterator()->getPosition(p, s, a);
                entered += (entered.empty() ? "" : " ") + std::to_string(s);
            }
        }
        return entered;
    }

    USPTest::CFakeMachine machine;
    USPTest::CErrorLog errors;
    USP::CProcessor processor;
    USP::CCombination* combination = new USP::CCombination(0.0F, 0.0F);
    USP::AElementPtr combinationHandle{combination};
    USP::CSegment* zigzag = nullptr;
};

// Each pattern pass sews the counted zigzag exactly its count, the first pass as the later ones
// (the pattern repeats without end in single mode), then the run once.
TEST_F(SewingWalkTest, CountedSegmentIsSewnItsCountOnEveryPass)
{
    struct SCase
    {
        int count;
        std::string entered;
    };
    const SCase cases[] = {{0, "0 1 0 1"}, // no count: once
                           {1, "0 1 0 1"},
                           {2, "0 0 1 0 0 1"},
                           {3, "0 0 0 1 0 0 0 1"}};
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.count);
        combination = new USP::CCombination(0.0F, 0.0F);
        combinationHandle = USP::AElementPtr(combination);
        zigzagThenRun(c.count);
        process();
        EXPECT_EQ(segmentsEntered(2), c.entered);
        processor.reset();
    }
    EXPECT_EQ(errors.log, std::vector<std::string>{});
}

// The combination is handed the processor's machine links themselves: a segment finds the
// needle range, the mode and the snapshot mode the processor keeps.
TEST_F(SewingWalkTest, TheTreeReadsTheMachinesSettingsThroughTheProcessorsLinks)
{
    zigzagThenRun(2);
    process();
    for (int id : {PARI::SEW_MACHINE_RANGE_X})
    {
        USP::IOperandPtr found;
        zigzag->getEffectiveControlInputOperand(found, id);
        ASSERT_FALSE(found.isNull()) << id;
        EXPECT_EQ(found.get(), processor.findMachineControlInput(id).get()) << id;
    }
    for (int id : {PARI::SEW_SNAPSHOT_MODE, PARI::SEW_RANGE_SEWABLE})
    {
        USP::IOperandPtr found;
        zigzag->getEffectiveStateOutputOperand(found, id);
        ASSERT_FALSE(found.isNull()) << id;
        EXPECT_EQ(found.get(), processor.findMachineStateOutput(id).get()) << id;
    }
    processor.reset();
    EXPECT_EQ(errors.log, std::vector<std::string>{});
}

// Looking at the current command changes nothing the walk hands out: the stitches after a look
// at every step are those of a walk that never looked, needle positions and feeds alike.
TEST_F(SewingWalkTest, ALookAtTheCurrentCommandLeavesTheWalkAsItWas)
{
    zigzagThenRun(2);
    process();
    auto walk = [this](bool look) {
        std::vector<std::string> stitches;
        EXPECT_TRUE(processor.rewind(-1, -1, -1));
        for (int n = 0; n < 24; ++n)
        {
            if (look)
                static_cast<void>(processor.getCurrentCommand());
            const USP::CCommandPtr command = processor.getNextCommand();
            if (command.isNull())
                break;
            stitches.push_back(std::to_string(command->getKind()) + " " +
                               std::to_string(command->getMyAbsX()) + " " +
                               std::to_string(command->getMyFFY()));
        }
        return stitches;
    };
    const std::vector<std::string> plain = walk(false);
    ASSERT_EQ(plain.size(), 24u);
    EXPECT_EQ(walk(true), plain);
    processor.reset();
    EXPECT_EQ(errors.log, std::vector<std::string>{});
}

} // namespace
