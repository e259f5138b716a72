// The building steps of a segment's control links on real element levels: default properties,
// counter, geometry and LMS links, and the scaler and translator operands.
#include "parameters/PARI/EParameterId.h"
#include "parameters/PARI/EParameterLayer.h"
#include "pattern_model/USP/CControlLink.h"
#include "pattern_model/tests/USPLevelSupport.h"

#include <string>
#include <vector>

using namespace USPTest;

// Runs single building steps of one segment under one pattern and one combination. Each step reads
// the properties and links present when it is called, so a test sets those first and calls the
// step afterwards.
class SegmentLinkBuildersTest : public LevelTest
{
protected:
    SegmentLinkBuildersTest() : root(factory->createCombination())
    {
        p = pattern(root.get(), "P", 1);
        // The cast is unchecked and holds only as long as the helper creates a CSegment.
        s = static_cast<USP::CSegment*>(segment(p, "S", 2));
    }
    // A destructor body runs before the members are destroyed, so the segment can still let go of
    // its observed links while root holds the tree.
    ~SegmentLinkBuildersTest() override { s->stopObservingLinks(); }

    // Returns a null handle if the segment has no input link under the id; the tests use that to
    // check absence.
    USP::IOperandPtr input(int id)
    {
        USP::IOperandPtr found;
        s->getControlInputOperand(found, id);
        return found;
    }
    USP::IOperandPtr output(int id)
    {
        USP::IOperandPtr found;
        s->getStateOutputOperand(found, id);
        return found;
    }
    // The bool argument makes the variant a boolean one, which the mirror and reverse operands
    // read as a switch.
    static USP::IOperandPtr flag(int id, bool set)
    {
        return USP::IOperandPtr(new USP::CControlLink(
            PARI::CParameterHandle(new PARI::CParameter(id, new PARI::CVariant(set)))));
    }
    // Casts without a check and dereferences at once, so the link must be non-null and a
    // CControlLink.
    static size_t observers(const USP::IOperandPtr& link)
    {
        return static_cast<USP::CControlLink*>(link.get())->getObservers().size();
    }

    // The handle keeps the tree alive; p and s are plain pointers into it and must not be used
    // after root is replaced.
    USP::AElementPtr root;
    USP::AElement* p = nullptr;
    USP::CSegment* s = nullptr;
};

TEST_F(SegmentLinkBuildersTest, MissingDefaultsAreAddedWithAWarningEach)
{
    // Offset X and scale Y are given, scale X is not, so one warning is expected and it must name
    // scale X.
    s->setProperty(makeParameter(PARI::SEW_SEGMENT_OFFSET_X, 0.2));
    s->setProperty(makeParameter(PARI::SEW_SEGMENT_SCALE_Y, 1));
    s->addMissingDefaultProperties();
    ASSERT_EQ(errors.reports.size(), 1U);
    // rfind with position 0 is a starts-with test; the rest of the report text is left open.
    EXPECT_EQ(
        errors.reports[0].rfind("warning 2 p=" + std::to_string(PARI::SEW_SEGMENT_SCALE_X), 0), 0U);
    PARI::CParameterHandle scale;
    s->AElement::getOwnProperty(scale, PARI::SEW_SEGMENT_SCALE_X);
    ASSERT_FALSE(scale.isNull());
    EXPECT_FLOAT_EQ(scale->getValue(PARI::TEMP, true)->getFloat(), 1.0F);
    EXPECT_FLOAT_EQ(scale->getMax()->getFloat(), 100.0F);

    // With the list emptied, the second call is judged alone: the defaults now exist, so adding
    // them again reports nothing.
    errors.reports.clear();
    s->addMissingDefaultProperties();
    EXPECT_TRUE(errors.reports.empty());
}

TEST_F(SegmentLinkBuildersTest, StitchCounterWinsOverMmCounter)
{
    s->setProperty(makeParameter(PARI::SEW_STITCH_COUNTER_AMOUNT, 12));
    s->setProperty(makeParameter(PARI::SEW_MM_COUNTER_AMOUNT, 30));
    // Inputs and outputs are built by separate steps that must make the same choice: with both
    // amounts set, each step builds the stitch link and leaves out the mm one.
    s->createCounterControlInputs();
    s->createCounterStateOutputs();
    EXPECT_FALSE(input(PARI::SEW_STITCH_COUNTER_AMOUNT).isNull());
    EXPECT_FALSE(output(PARI::SEW_STITCH_COUNTER_AMOUNT_TEMP).isNull());
    EXPECT_TRUE(input(PARI::SEW_MM_COUNTER_AMOUNT).isNull());
    EXPECT_TRUE(output(PARI::SEW_MM_COUNTER_AMOUNT_TEMP).isNull());
}

TEST_F(SegmentLinkBuildersTest, DynamicFeedRangeFixesScaleYWithoutObserver)
{
    s->setProperty(makeParameter(PARI::SEW_DYNAMIC_FEED_RANGE, 0.3));
    s->createGeometryControlInputs();
    const USP::IOperandPtr scaleY = input(PARI::SEW_SCALE_Y);
    ASSERT_FALSE(scaleY.isNull());
    // No observer means that a change of this link does not call the segment back. Minimum and
    // maximum are both 0.5, so the link has no room to move, while scale X and offset X are still
    // observed.
    EXPECT_EQ(observers(scaleY), 0U);
    EXPECT_FLOAT_EQ(scaleY->getParameter()->getMin()->getFloat(), 0.5F);
    EXPECT_FLOAT_EQ(scaleY->getParameter()->getMax()->getFloat(), 0.5F);
    EXPECT_EQ(observers(input(PARI::SEW_SCALE_X)), 1U);
    EXPECT_EQ(observers(input(PARI::SEW_OFFSET_X)), 1U);
}

TEST_F(SegmentLinkBuildersTest, GeometryOutputsShareOrCopyTheOwnProperties)
{
    // The test sets no properties itself; this step supplies the scale and offset that the outputs
    // are built from.
    s->addMissingDefaultProperties();
    s->createGeometryStateOutputs();
    PARI::CParameterHandle own;
    s->AElement::getOwnProperty(own, PARI::SEW_SEGMENT_SCALE_X);
    // The pointers are compared, not the values. Limits set on a copied output leave the own
    // property alone, whereas a change to the shared offset X shows in both places.
    EXPECT_NE(output(PARI::SEW_SEGMENT_SCALE_X)->getParameter().get(), own.get())
        << "the X scale output is a copy";
    s->AElement::getOwnProperty(own, PARI::SEW_SEGMENT_OFFSET_X);
    EXPECT_EQ(output(PARI::SEW_SEGMENT_OFFSET_X)->getParameter().get(), own.get());
    s->createTranslatorXOperand();
    USP::IOperandPtr translator;
    s->getTranslatorX(translator);
    // Starts at 1 so that the expected 0 proves evaluate wrote a result.
    double value = 1.0;
    ASSERT_TRUE(translator->evaluate(&value));
    EXPECT_DOUBLE_EQ(value, 0.0);
}

// Every set flag flips the sign once, whichever level it sits on: scale 2 gives -2 with one flag,
// 2 with two and -2 with all three.
TEST_F(SegmentLinkBuildersTest, EachSetMirrorFlagInvertsTheXScaler)
{
    s->setProperty(makeParameter(PARI::SEW_SEGMENT_SCALE_X, 2, 0, 100));
    s->createGeometryStateOutputs();
    struct SCase
    {
        bool segment, pattern, combination;
        double expected;
    };
    for (const SCase& c : {SCase{false, false, false, 2}, SCase{true, false, false, -2},
                           SCase{true, true, false, 2}, SCase{true, true, true, -2}})
    {
        // Only the segment's link is removed first. The pattern and combination links are added
        // again under the same id, and the expected values hold only if the newest one counts.
        s->removeControlInputLink(PARI::SEW_SEGMENT_MIRROR_HORIZONTAL);
        s->addControlLink(PARI::SEW_SEGMENT_MIRROR_HORIZONTAL,
                          flag(PARI::SEW_SEGMENT_MIRROR_HORIZONTAL, c.segment));
        p->addControlLink(PARI::SEW_PATTERN_MIRROR_HORIZONTAL,
                          flag(PARI::SEW_PATTERN_MIRROR_HORIZONTAL, c.pattern));
        root->addControlLink(PARI::SEW_COMBINATION_MIRROR_HORIZONTAL,
                             flag(PARI::SEW_COMBINATION_MIRROR_HORIZONTAL, c.combination));
        // The operand is rebuilt after the links of this case are in place and then fetched again.
        s->createMirrorScalerXOperand();
        USP::IOperandPtr scaler;
        s->getScalerX(scaler);
        double value = 0.0;
        ASSERT_TRUE(scaler->evaluate(&value));
        EXPECT_DOUBLE_EQ(value, c.expected) << c.segment << c.pattern << c.combination;
    }
}

TEST_F(SegmentLinkBuildersTest, ReverseYCountsOnlyWhereAllowed)
{
    root->addControlLink(PARI::SEW_TEMPORARY_REVERSE_Y, flag(PARI::SEW_TEMPORARY_REVERSE_Y, true));
    s->createReverseScalerYOperand();
    USP::IOperandPtr scaler;
    s->getScalerY(scaler);
    double value = 0.0;
    ASSERT_TRUE(scaler->evaluate(&value));
    EXPECT_DOUBLE_EQ(value, 1.0) << "without an allowing output the reversal is not allowed";

    // The flag is a negative one: false means that the reversal is allowed, and the factor turns
    // from 1 to -1.
    root->addStateOutputLink(PARI::SEW_TEMPORARY_REVERSE_Y_NOT_ALLOWED,
                             flag(PARI::SEW_TEMPORARY_REVERSE_Y_NOT_ALLOWED, false));
    s->createReverseScalerYOperand();
    s->getScalerY(scaler);
    ASSERT_TRUE(scaler->evaluate(&value));
    EXPECT_DOUBLE_EQ(value, -1.0);
}

TEST_F(SegmentLinkBuildersTest, LmsLengthStartsAtFiveOrTheCuttingSpace)
{
    // The value is 0, yet the length output still starts at 5.
    s->setProperty(makeParameter(PARI::SEW_LMS_CURRENT_LENGTH, 0));
    s->createLmsControlInputs();
    s->createLmsLengthStateOutput();
    EXPECT_FALSE(input(PARI::SEW_LMS_CORRECTION).isNull());
    EXPECT_EQ(observers(input(PARI::SEW_LMS_CURRENT_LENGTH)), 1U);
    EXPECT_FLOAT_EQ(
        output(PARI::SEW_LMS_LENGTH_TEMP)->getParameter()->getValue(PARI::TEMP, true)->getFloat(),
        5.0F);

    const USP::IOperandPtr cutting(
        new USP::CControlLink(makeParameter(PARI::SEW_PATTERN_CUTTING_SPACE_LENGTH, 7.5)));
    root->addControlLink(PARI::SEW_PATTERN_CUTTING_SPACE_LENGTH, cutting);
    // Two things differ from the first build, the cutting space on the combination and the segment
    // change property; together they replace the start length 5 by 7.5.
    s->setProperty(makeParameter(PARI::SEW_SEGMENT_CHANGE, 0));
    s->createLmsLengthStateOutput();
    EXPECT_FLOAT_EQ(
        output(PARI::SEW_LMS_LENGTH_TEMP)->getParameter()->getValue(PARI::TEMP, true)->getFloat(),
        7.5F);
    // The link belongs to the combination, but the segment registered itself on it while building
    // its own output.
    EXPECT_EQ(observers(cutting), 1U);
}
