// The command creator's needle geometry: where a design X lands inside the needle's X range
// (plain and referenced placement, the cutting space) and how tapering narrows the needle
// movement along a segment. Each case builds the smallest tree that shows it and reads the
// absolute X of the command the creator makes for one action.
#include "parameters/PARI/CParameter.h"
#include "parameters/PARI/CVariant.h"
#include "parameters/PARI/EParameterId.h"
#include "pattern_model/USP/CAction.h"
#include "pattern_model/USP/CCombination.h"
#include "pattern_model/USP/CControlLink.h"
#include "pattern_model/USP/CLinkingOperation.h"
#include "pattern_model/USP/CPattern.h"
#include "pattern_model/USP/CSegment.h"
#include "pattern_model/tests/USPTestSupport.h"
#include "pattern_processor/USP/CCommandCreator.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <new>
#include <optional>

namespace
{

using USP::CCommandPtr;
using USPTest::makeParameter;

USP::IOperandPtr constant(double value)
{
    return USP::IOperandPtr(new USPTest::CTestOperand(0, value));
}

USP::IOperandPtr link(int id, double value)
{
    return USP::IOperandPtr(new USP::CControlLink(makeParameter(id, value)));
}

// A segment of a given design range whose translator the test sets.
class CShapedSegment : public USP::CSegment
{
public:
    CShapedSegment(double min, double max) : CSegment(0.0F, 0.0F), m_min(min), m_max(max) {}
    // Larger than a segment, so not from the segments' pool.
    static void* operator new(std::size_t size) { return ::operator new(size); }
    static void operator delete(void* memory) { ::operator delete(memory); }
    void getDesignRange(double& min, double& max) override
    {
        min = m_min;
        max = m_max;
    }
    void setTranslator(double t) { m_translatorX = constant(t); }
    void setTranslator(const USP::IOperandPtr& translator) { m_translatorX = translator; }

private:
    double m_min;
    double m_max;
};

class CommandCreatorTest : public USPTest::ModelTest
{
protected:
    // C > P > S (design range [min, max]) > one action at design X x.
    void build(double min, double max, float x)
    {
        combination = USP::AElementPtr(new USP::CCombination(0.0F, 0.0F));
        pattern = new USP::CPattern(0.0F, 0.0F);
        combination->addChild(pattern);
        segment = new CShapedSegment(min, max);
        pattern->addChild(segment);
        action = new USP::CAction(x, 1.0F, false);
        segment->addChild(action);
    }

    // The absolute X of the command for the action, the creator walked there with the X
    // range [-4.5, 4.5].
    double placed()
    {
        USP::CCommandCreator creator;
        creator.reset(false);
        creator.setXRange(-4.5, 4.5);
        for (USP::AElement* element :
             {combination.get(), static_cast<USP::AElement*>(pattern),
              static_cast<USP::AElement*>(segment), static_cast<USP::AElement*>(action)})
        {
            creator.setCurrentElement(element, nullptr);
        }
        CCommandPtr command;
        creator.createCommand(command);
        EXPECT_FALSE(command.isNull());
        return command.isNull() ? 99.0 : command->getMyAbsX();
    }

    USP::AElementPtr combination;
    USP::CPattern* pattern = nullptr;
    CShapedSegment* segment = nullptr;
    USP::CAction* action = nullptr;
};

// A design centred in the needle range; the translator moves it to either limit of the free
// room (-1 left, 0 middle, 1 right).
TEST_F(CommandCreatorTest, PlainRulePlacesTheDesignByItsTranslator)
{
    struct Case
    {
        std::optional<double> translator;
        float x;
        double absX;
    };
    const Case cases[] = {{{}, 0.0F, 0.0},    {0.0, 0.0F, 0.0}, {1.0, 0.0F, 2.5},
                          {-1.0, 0.0F, -2.5}, {{}, 2.0F, 2.0},  {1.0, -2.0F, 0.5}};
    for (const Case& k : cases)
    {
        build(-2.0, 2.0, k.x);
        if (k.translator)
            segment->setTranslator(*k.translator);
        EXPECT_DOUBLE_EQ(placed(), k.absX) << k.translator.value_or(-99) << ' ' << k.x;
    }
}

// A referenced range maps the design range onto [offset, offset + extent]; a design narrower
// than 0.001 mm keeps the scale 1 instead of blowing the width up.
TEST_F(CommandCreatorTest, ReferencedRuleScalesOntoTheRangeAndKeepsTinyDesignsAtOne)
{
    struct Case
    {
        double min, max;
        float x;
        double absX;
    };
    const Case cases[] = {{0.0, 0.0005, 0.0005F, 1.0005},
                          {0.0, 2.0, 2.0F, 4.0},
                          {0.0, 2.0, 1.0F, 2.5},
                          {-1.0, 1.0, -1.0F, 1.0}};
    for (const Case& k : cases)
    {
        build(k.min, k.max, k.x);
        segment->setRefOffX(constant(1.0));
        segment->setRefExtX(constant(3.0));
        EXPECT_NEAR(placed(), k.absX, 0.0011) << k.min << ' ' << k.max << ' ' << k.x;
    }
}

// A cutting space of an odd number of resolution steps moves the referenced offset by half a
// step to the side the pattern names; the resolution is inherited from the combination.
TEST_F(CommandCreatorTest, OddCuttingSpaceMovesTheOffsetByHalfAStep)
{
    struct Case
    {
        double width;
        bool right;
        double absX;
    };
    const Case cases[] = {{1.0, true, 1.1}, {1.0, false, 0.9}, {0.8, true, 1.0}, {0.6, false, 0.9}};
    for (const Case& k : cases)
    {
        build(0.0, 2.0, 0.0F);
        segment->setRefOffX(constant(1.0));
        segment->setRefExtX(constant(2.0));
        combination->addControlLink(PARI::SEW_X_AXIS_RESOLUTION,
                                    link(PARI::SEW_X_AXIS_RESOLUTION, 0.2));
        pattern->setProperty(makeParameter(PARI::SEW_PATTERN_CUTTING_SPACE_WIDTH, k.width));
        if (k.right)
            pattern->setProperty(
                makeParameter(PARI::SEW_PATTERN_CUTTING_SPACE_SYMETRY_IS_RIGHT, 1));
        EXPECT_NEAR(placed(), k.absX, 1e-6) << k.width << ' ' << k.right;
    }
}

// The taper factor follows the accumulated feed along the segment's length: increasing from
// 0 to 1, decreasing from 1 to 0; an angle in [-0.1, 0.1) tapers nothing, and a segment that
// breaks at its end pulls the needle to the centre line.
TEST_F(CommandCreatorTest, TaperNarrowsTheNeedleAlongTheSegment)
{
    struct Case
    {
        double angle, accumulated;
        bool breaks;
        double absX;
    };
    const Case cases[] = {
        {5.0, 5.0, false, 1.0}, // half the length: half the width
        {5.0, 0.0, false, 0.0},  {5.0, 10.0, false, 2.0},
        {5.0, 20.0, false, 2.0}, {0.05, 5.0, false, 2.0}, // within the dead band: untapered
        {-0.1, 5.0, false, 2.0}, {0.1, 5.0, false, 1.0},
        {-5.0, 2.5, false, 1.5}, {5.0, 10.0, true, 0.0},
    };
    for (const Case& k : cases)
    {
        build(-2.0, 2.0, 0.0F);
        segment->addControlLink(PARI::SEW_SEGMENT_LENGTH, link(PARI::SEW_SEGMENT_LENGTH, 10.0));
        segment->addControlLink(PARI::SEW_SEGMENT_ACCUMULATED_LENGTH,
                                link(PARI::SEW_SEGMENT_ACCUMULATED_LENGTH, 0.0));
        segment->addControlLink(PARI::SEW_SEGMENT_TAPERING_ANGLE,
                                link(PARI::SEW_SEGMENT_TAPERING_ANGLE, k.angle));
        if (k.breaks)
            segment->setProperty(makeParameter(PARI::SEW_BREAK_AT_END, 1));
        USP::CCommandCreator creator;
        creator.setCurrentSegment(segment);
        CCommandPtr command = USP::CCommand::create(USP::eSew, 2.0, 2.0, 0.5, -10, 10, 0);
        creator.taper(command, 10.0, k.accumulated, 0.0);
        EXPECT_DOUBLE_EQ(command->getMyAbsX(), k.absX) << k.angle << ' ' << k.accumulated;
        EXPECT_DOUBLE_EQ(command->getMyRelX(), k.absX) << "from the last tapered X, 0";
    }
}

// A translator linked to a control link is read again for a later action of the same segment
// once the link's value changes or the linking operation is pointed at another link.
TEST_F(CommandCreatorTest, LinkedTranslatorFollowsItsLinkFromActionToAction)
{
    build(-2.0, 2.0, 0.0F);
    // Two more: the middle one makes a plain stitch, placed by the translator alone.
    USP::CAction* middle = new USP::CAction(0.0F, 1.0F, false);
    segment->addChild(middle);
    segment->addChild(new USP::CAction(0.0F, 1.0F, false));
    const PARI::CParameterHandle right = makeParameter(PARI::SEW_BALANCE_Y, 1.0);
    // Both links held here, so the re-pointing destroys none of them.
    const USP::IOperandPtr first(new USP::CControlLink(right));
    USP::IOperandPtr translator(new USP::CLinkingOperation(first));
    segment->setTranslator(translator);
    // Made before any reading, so making it moves no count in between.
    const USP::IOperandPtr left = link(PARI::SEW_BALANCE_Y, -1.0);

    USP::CCommandCreator creator;
    creator.reset(false);
    creator.setXRange(-4.5, 4.5);
    for (USP::AElement* element : {combination.get(), static_cast<USP::AElement*>(pattern),
                                   static_cast<USP::AElement*>(segment)})
    {
        creator.setCurrentElement(element, nullptr);
    }
    // Design X 0 of [-2, 2] in [-4.5, 4.5]: translator t places it at 2.5 t.
    auto placedAt = [&](USP::AElement* element) {
        creator.setCurrentElement(element, nullptr);
        CCommandPtr command;
        creator.createCommand(command);
        return command.isNull() ? 99.0 : command->getMyAbsX();
    };
    EXPECT_DOUBLE_EQ(placedAt(action), 2.5);
    EXPECT_DOUBLE_EQ(placedAt(middle), 2.5);

    right->setTempValue(new PARI::CVariant(
        0.0F, PARI::CParameterKeyTable::getTypeById(static_cast<int16_t>(PARI::SEW_BALANCE_Y))));
    EXPECT_DOUBLE_EQ(placedAt(middle), 0.0) << "the link's value changed";

    static_cast<USP::CLinkingOperation*>(translator.get())->setLinkedOperand(left);
    EXPECT_DOUBLE_EQ(placedAt(middle), -2.5) << "the operation links to another link";
}

} // namespace
