// A segment's control links made and taken down as the processor does it: the combination
// carries the machine's default links and the sewable range and snapshot outputs, and a
// recording owner lists every published change.
#include "parameters/PARI/CParameterIdSet.h"
#include "parameters/PARI/EParameterId.h"
#include "parameters/PARI/EParameterLayer.h"
#include "pattern_model/USP/CControlLink.h"
#include "pattern_model/USP/CElementPointer.h"
#include "pattern_model/USP/CMachineDefaultFactory.h"
#include "pattern_model/USP/COperandMap.h"
#include "pattern_model/USP/CPropertyOperation.h"
#include "pattern_model/USP/CRepeatConditionCountedDescending.h"
#include "pattern_model/USP/CWidthOfOperation.h"
#include "pattern_model/USP/IParameterNotifier.h"
#include "pattern_model/tests/USPLevelSupport.h"
#include "pattern_model/tests/USPProcessingSupport.h"

#include <algorithm>
#include <string>
#include <vector>

using namespace USPTest;

// Holds a combination with one pattern and lets tests add segments to it. One recorder is the
// owner of the combination and of the segments made by addSegment, so their published changes end
// up in a single list that tests clear before the step they look at.
class SegmentControlLinksTest : public LevelTest
{
protected:
    SegmentControlLinksTest() : root(factory->createCombination())
    {
        // The handle to the sewable range is kept so that tests can notify its observers
        // themselves.
        sewable = addProcessingLinks(*root);
        p = pattern(root.get(), "P", 1);
        root->setOwner(&owner);
    }
    ~SegmentControlLinksTest() override
    {
        // Members are destroyed in reverse order, which would end the recorder before the tree.
        // Dropping the tree here lets it go while its owner still exists, and before the default
        // factory is destroyed.
        root = USP::AElementPtr();
        USP::CMachineDefaultFactory::destroy();
    }

    USP::CSegment* addSegment(const std::string& title)
    {
        // The cast is unchecked and relies on segment() making a CSegment. The pointer returned is
        // not counted: the tree keeps the segment alive.
        auto* s = static_cast<USP::CSegment*>(segment(p, title, 3));
        s->setOwner(&owner);
        return s;
    }

    USP::AElementPtr root;
    // Valid only while root holds the tree.
    USP::AElement* p = nullptr;
    USP::IOperandPtr sewable;
    CCallRecorder owner;
};

TEST_F(SegmentControlLinksTest, RepeatCountedSegmentIsReadyToSewAndTakenDownCompletely)
{
    USP::CSegment* s = addSegment("S");
    PARI::CParameterHandle count = makeParameter(PARI::SEW_SEGMENT_REPEAT_COUNT, 3, 0, 50);
    s->setProperty(count);
    ASSERT_TRUE(p->calculateExtents());
    ASSERT_TRUE(s->createControlLinks()) << ::testing::PrintToString(errors.reports);

    // Every missing default is a warning of its own.
    EXPECT_EQ(std::count_if(errors.reports.begin(), errors.reports.end(),
                            [](const std::string& r) { return r.rfind("warning 2 ", 0) == 0; }),
              3)
        << ::testing::PrintToString(errors.reports);
    const USP::IOperandPtr remainder = output(s, PARI::SEW_SEGMENT_REPEAT_REMAINDER);
    ASSERT_FALSE(remainder.isNull());
    // All three passes are still to be sewn: the counted condition ends at 1.
    EXPECT_EQ(remainder->getParameter()->getValue(PARI::TEMP, true)->getLong(), 3);
    // The upper limit comes from the repeat count's own maximum of 50, not from its present value
    // 3, so the remainder has room when the count is raised later.
    EXPECT_EQ(remainder->getParameter()->getMax()->getLong(), 50);
    EXPECT_EQ(s->getRepeatCount(), 3);
    EXPECT_EQ(s->getRepeatRemainder(), 3);
    USP::IRepeatConditionPtr condition;
    s->getMyRepeatCondition(condition);
    // The type matters as well as the presence: a repeat count property must lead to the
    // descending condition, which works on the remainder checked above.
    EXPECT_NE(dynamic_cast<USP::CRepeatConditionCountedDescending*>(condition.get()), nullptr);
    for (int id : {PARI::SEW_SCALE_X, PARI::SEW_SCALE_Y, PARI::SEW_OFFSET_X})
    {
        EXPECT_FALSE(input(s, id).isNull()) << id;
    }
    USP::IOperandPtr scaler;
    s->getScalerY(scaler);
    EXPECT_FALSE(scaler.isNull());
    EXPECT_FALSE(owner.calls.empty()) << "the scale input limits were published";

    // A changed sewable range configures the X scale again.
    owner.calls.clear();
    sewable->notify();
    EXPECT_FALSE(owner.calls.empty());

    EXPECT_TRUE(s->removeControlLinks());
    EXPECT_TRUE(s->getControlInputLinks().empty());
    EXPECT_TRUE(s->getStateOutputLinks().empty());
    EXPECT_TRUE(s->getObservedLinks().empty());
    // The handle still holds the condition fetched earlier, so the call has to reset it and not
    // merely leave it untouched.
    s->getMyRepeatCondition(condition);
    EXPECT_TRUE(condition.isNull());
    owner.calls.clear();
    // The link itself lives on in the combination. Silence now shows that the segment no longer
    // observes it.
    sewable->notify();
    EXPECT_TRUE(owner.calls.empty());
}

TEST_F(SegmentControlLinksTest, ReleasedTreeIsNoLongerCalledByMachineLinks)
{
    USP::CSegment* s = addSegment("S");
    ASSERT_TRUE(p->calculateExtents());
    ASSERT_TRUE(s->createControlLinks());
    // A second handle keeps the link alive after the tree is gone; otherwise there would be
    // nothing left to notify.
    const USP::IOperandPtr keep = sewable;
    // This takes the recorder off the combination alone. The segment keeps it, so a call that
    // still reached the segment could show up in the list.
    root->setOwner(nullptr);
    root = USP::AElementPtr();
    owner.calls.clear();
    // The links were not removed beforehand, so the segment's destruction itself must have ended
    // its observation; a leftover observer would be called after its end.
    keep->notify();
    EXPECT_TRUE(owner.calls.empty());
}

TEST_F(SegmentControlLinksTest, TaperingAnglesDefaultByPosition)
{
    p->setProperty(makeParameter(PARI::SEW_TAPERING_IS_ACTIVE, 1));
    std::vector<USP::CSegment*> segments;
    // All four segments are added before any link is built, because the default angle depends on a
    // segment's place in the pattern.
    for (const char* title : {"A", "B", "C", "D"})
    {
        segments.push_back(addSegment(title));
    }
    segments[3]->setProperty(makeParameter(PARI::SEW_SEGMENT_TAPERING_ANGLE, 30, -90, 90));
    // Without an angle of their own, A and B get 45 and C gets -45. D has the property 30, which
    // takes precedence over a default by position.
    const float expected[] = {45.0F, 45.0F, -45.0F, 30.0F};
    for (size_t i = 0; i < segments.size(); ++i)
    {
        ASSERT_TRUE(segments[i]->createTaperingControlLinks());
        const USP::IOperandPtr angle = input(segments[i], PARI::SEW_SEGMENT_TAPERING_ANGLE);
        ASSERT_FALSE(angle.isNull());
        EXPECT_FLOAT_EQ(angle->getParameter()->getValue(PARI::TEMP, true)->getFloat(), expected[i])
            << i;
    }
}

TEST_F(SegmentControlLinksTest, RemoveControlLinksRunsEveryStep)
{
    USP::CSegment* s = addSegment("S");
    ASSERT_TRUE(p->calculateExtents());
    ASSERT_TRUE(s->createControlLinks());
    // Removing twice leaves nothing behind and still succeeds.
    EXPECT_TRUE(s->removeControlLinks());
    EXPECT_TRUE(s->removeControlLinks());
    EXPECT_TRUE(s->getControlInputLinks().empty());
    EXPECT_TRUE(s->getStateOutputLinks().empty());
    USP::IOperandPtr scaler;
    // The handle starts out null, so this checks that no scaler is handed out after the removal.
    s->getScalerX(scaler);
    EXPECT_TRUE(scaler.isNull());
}

TEST_F(SegmentControlLinksTest, ReferencedScaleSharesTheOtherSegmentsLinks)
{
    USP::CSegment* first = addSegment("A");
    USP::CSegment* second = addSegment("B");
    ASSERT_TRUE(p->calculateExtents());
    ASSERT_TRUE(first->createControlLinks());

    USP::CElementPointer at(root.get(), false);
    // Indices 0 and 0 lead to the pattern and its first segment, A; -1 leaves the action open.
    at.setIndices(0, 0, -1);
    USP::IOperandPtr property(new USP::CPropertyOperation(at, PARI::SEW_SEGMENT_SCALE_X));
    ASSERT_TRUE(second->setRefProperty(PARI::SEW_SEGMENT_SCALE_X, property));
    ASSERT_TRUE(second->createControlLinks()) << ::testing::PrintToString(errors.reports);
    // Runs after both segments have built their links: the reference can share A's link only once
    // that link exists.
    ASSERT_TRUE(second->createRefPropertyControlLinks())
        << ::testing::PrintToString(errors.reports);
    // The pointers are compared, not the values: a copy with an equal scale would not follow later
    // changes of A's link.
    EXPECT_EQ(input(second, PARI::SEW_SCALE_X).get(), input(first, PARI::SEW_SCALE_X).get());
    EXPECT_TRUE(input(second, PARI::SEW_SEGMENT_SCALE_X).isNull());
    EXPECT_TRUE(second->removeControlLinks());
    EXPECT_TRUE(first->removeControlLinks());
}

TEST_F(SegmentControlLinksTest, ProcessedSegmentShowsItsOwnOffsetOnTheInput)
{
    USP::CSegment* s = addSegment("S");
    s->setProperty(makeParameter(PARI::SEW_SEGMENT_OFFSET_X, 0.25, -1, 1));
    ASSERT_TRUE(p->calculateExtents());
    // Validation builds the links here, as the offset input is fetched next without a call of
    // createControlLinks.
    ASSERT_TRUE(s->validate(true));
    const USP::IOperandPtr offset = input(s, PARI::SEW_OFFSET_X);
    // Puts a value on the input that is not the segment's own, as if another segment had been sewn
    // in between.
    offset->getParameter()->setTempFloat(-0.5F);
    EXPECT_TRUE(s->traceIfInvalid());
    // Tracing has written the segment's property, 0.25, over the -0.5.
    EXPECT_FLOAT_EQ(offset->getParameter()->getValue(PARI::TEMP, true)->getFloat(), 0.25F);
    EXPECT_TRUE(s->removeControlLinks());
}

// A segment that takes another one's X extent gets that segment's width once both are prepared
// for sewing in single mode, when the X scaler the width is measured with exists.
TEST_F(SegmentControlLinksTest, ReferencedExtentIsTheOtherSegmentsWidthOncePrepared)
{
    USP::CSegment* first = addSegment("A"); // X at 1, 2, 3: the rectangle [0, 3]
    USP::CSegment* second = addSegment("B");
    USP::CElementPointer at(root.get(), false);
    at.setIndices(0, 0, -1);
    second->setRefOffX(new USP::CPropertyOperation(at, PARI::SEW_SEGMENT_OFFSET_X));
    second->setRefExtX(new USP::CWidthOfOperation(at));
    root->initialize();
    ASSERT_TRUE(p->calculateExtents());
    // A comes first, so its width can be measured by the time B's reference is evaluated. Within a
    // segment the links must exist before it is prepared.
    for (USP::CSegment* s : {first, second})
    {
        ASSERT_TRUE(s->createControlLinks()) << ::testing::PrintToString(errors.reports);
        ASSERT_TRUE(s->prepareForProcessing()) << ::testing::PrintToString(errors.reports);
    }
    double width = 0.0;
    ASSERT_TRUE(first->getWidth(width));
    EXPECT_DOUBLE_EQ(width, 3.0);
    double extent = 0.0;
    // Evaluated after the preparation, the reference agrees with the width that A reports itself.
    ASSERT_TRUE(second->getRefExtX()->evaluate(&extent));
    EXPECT_DOUBLE_EQ(extent, 3.0);
    EXPECT_TRUE(second->removeControlLinks());
    EXPECT_TRUE(first->removeControlLinks());
}
