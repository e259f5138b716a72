// Pattern and segment geometry on real element levels: measures from the action steps and from
// the segments, extrema, ascender and descender, height, width and the gap in Y, the two
// mirrors, and the transfer between the segment's scale and offset properties and their links.
#include "parameters/PARI/EParameterId.h"
#include "parameters/PARI/EParameterLayer.h"
#include "pattern_model/USP/CConstantOperation.h"
#include "pattern_model/USP/CControlLink.h"
#include "pattern_model/tests/USPLevelSupport.h"

using namespace USPTest;

namespace
{

// One action relative to the one before it: x and y are steps, not positions, and ffx is a further
// value set on the same action.
struct SStep
{
    float x;
    float y;
    float ffx;
};

} // namespace

class GeometryTest : public LevelTest
{
protected:
    GeometryTest() : root(factory->createCombination()) {}

    // A segment of the given steps under the pattern.
    USP::CSegment* steps(USP::AElement* pattern, const std::vector<SStep>& actions)
    {
        // The new segment is handed to the pattern, whose tree is held by root, so the returned
        // pointer needs no release and lives as long as the fixture.
        USP::AElement* made = factory->createSegment();
        pattern->addChild(made);
        for (const SStep& step : actions)
        {
            action(made, step.x, step.y)->setFfx(step.ffx);
        }
        return static_cast<USP::CSegment*>(made);
    }

    // The index has to name an existing action, since the tests use the result without a null
    // check.
    static USP::CAction* at(USP::AElement* segment, int index)
    {
        return static_cast<USP::CAction*>(segment->getChild(index));
    }

    // Returns the steps in X as stored; positions are their running sum.
    static std::vector<float> xs(USP::AElement* segment)
    {
        std::vector<float> out;
        for (int i = 0; i < segment->getChildCount(); ++i)
        {
            out.push_back(at(segment, i)->getX());
        }
        return out;
    }

    static USP::IOperandPtr link(int id, double value)
    {
        return USP::IOperandPtr(new USP::CControlLink(makeParameter(id, value)));
    }

    static double temp(const PARI::CParameterHandle& parameter)
    {
        return parameter->getValue(PARI::TEMP, true)->getDouble();
    }

    USP::AElementPtr root;
};

// The X steps 2, -5 and 1 lead to positions 2, -3 and -2, hence minimum -3 and maximum 2. Y
// measures are taken from the steps themselves: after the first action these are 3 and 1. The end
// point is the sum of all steps, (-2, 5).
TEST_F(GeometryTest, SegmentMeasuresComeFromTheActionSteps)
{
    USP::AElement* p = pattern(root.get(), "P", 1);
    USP::CSegment* s = steps(p, {{2, 1, 0.5F}, {-5, 3, -1}, {1, 1, 0}});
    ASSERT_TRUE(s->calculateExtents());
    EXPECT_FLOAT_EQ(s->getMinX(), -3);
    EXPECT_FLOAT_EQ(s->getMaxX(), 2);
    EXPECT_FLOAT_EQ(s->getExtentX(), 5);
    EXPECT_FLOAT_EQ(s->getMaxY(), 3) << "Y measures start at the second action";
    EXPECT_FLOAT_EQ(s->getMinY(), 1);
    EXPECT_FLOAT_EQ(s->getMaxStepY(), 2);
    EXPECT_FLOAT_EQ(s->getMinFfx(), -1);
    EXPECT_FLOAT_EQ(s->getExtentFfx(), 1.5F);
    USP::CFloatPoint start, end;
    s->getStartPoint(start);
    s->getEndPoint(end);
    EXPECT_EQ(start, USP::CFloatPoint(2, 1));
    EXPECT_EQ(end, USP::CFloatPoint(-2, 5));
    EXPECT_EQ(s->getChangeSet(), USP::CFloatRect(-3, 0, 2, 5)) << "the origin is inside";

    USP::CSegment* empty = steps(p, {});
    EXPECT_TRUE(empty->calculateExtents());
    // The argument still holds (-2, 5) from the segment before, so the zeros show that an empty
    // segment writes its end point.
    empty->getEndPoint(end);
    EXPECT_EQ(end, USP::CFloatPoint(0, 0));

    double width = 7;
    EXPECT_FALSE(s->getWidth(width));
    EXPECT_FALSE(s->getCurrentWidth(width));
    EXPECT_EQ(width, 7) << "no operand, width untouched";
}

// A segment starts where the one before it ends. In Q the first ends at (0, 10), so the second
// passes (2, 15) and ends at (0, 20). The design range is the X side of the same rectangle.
TEST_F(GeometryTest, PatternRectangleHoldsTheOriginAndStacksSegmentsByTheirEndPoints)
{
    USP::AElement* p = pattern(root.get(), "P", 1);
    steps(p, {{1, 2, 0}, {2, 2, 0}});
    ASSERT_TRUE(p->calculateExtents());
    EXPECT_EQ(p->getChangeSet(), USP::CFloatRect(0, 0, 3, 4));

    USP::AElement* q = pattern(root.get(), "Q", 2);
    steps(q, {{1, 5, 0}, {-1, 5, 0}});
    steps(q, {{2, 5, 0}, {-2, 5, 0}});
    ASSERT_TRUE(q->calculateExtents());
    EXPECT_EQ(q->getChangeSet(), USP::CFloatRect(0, 0, 2, 20)) << "the second sits 10 higher";
    USP::CFloatPoint end;
    q->getEndPoint(end);
    EXPECT_EQ(end, USP::CFloatPoint(0, 20));
    double from = 0, to = 0;
    q->getDesignRange(from, to);
    EXPECT_EQ(from, 0);
    EXPECT_EQ(to, 2);
}

// With steps -2 and 5 the pattern reaches from -2 to 3 and starts at its left edge, so nothing
// lies on the descender side. The property for a shifted baseline makes the start X the dividing
// line.
TEST_F(GeometryTest, AscenderDescenderAndBaseline)
{
    USP::AElement* p = pattern(root.get(), "P", 1);
    steps(p, {{-2, 1, 0}, {5, 1, 0}});
    ASSERT_TRUE(p->calculateExtents());
    EXPECT_DOUBLE_EQ(p->getAscender(), 5) << "right 3 minus left -2";
    EXPECT_DOUBLE_EQ(p->getDescender(), 0);
    p->setProperty(makeParameter(PARI::SEW_PATTERN_ALPHABET_WITH_SHIFTED_BASELINE, 1));
    p->getChild(0)->getChild(0)->setX(1);
    p->getChild(0)->getChild(1)->setX(2);
    // Ascender and descender come from the last calculation, so it is repeated after the steps
    // change. Positions are now 1 and 3, and the origin holds the left edge at 0.
    ASSERT_TRUE(p->calculateExtents());
    EXPECT_DOUBLE_EQ(p->getAscender(), 2) << "right 3 minus start X 1";
    EXPECT_DOUBLE_EQ(p->getDescender(), 1) << "start X 1 minus left 0";
    // A baseline position set as property wins over the measured descender, and takes effect
    // without another calculation.
    p->setProperty(makeParameter(PARI::SEW_BASELINE_POSITION, 2.2));
    EXPECT_FLOAT_EQ(static_cast<float>(p->getDescender()), 2.2F);
}

TEST_F(GeometryTest, TheCombinationBaselineIsTheLargestDescenderAndNeverNegative)
{
    // Each case pairs the descenders of its patterns with the expected baseline. The second has
    // just negative ones, where the plain maximum would be -1 but 0 is expected.
    for (const auto& [descenders, baseline] :
         std::vector<std::pair<std::vector<double>, float>>{{{-2, 3.5, 1}, 3.5F}, {{-2, -1}, 0}})
    {
        USP::AElementPtr combination(factory->createCombination());
        for (double descender : descenders)
        {
            USP::AElement* p = pattern(combination.get(), "P", 1);
            segment(p, "S", 2);
            p->setProperty(makeParameter(PARI::SEW_BASELINE_POSITION, descender));
        }
        // The output operand is there to be read once the combination is initialised and its
        // control links exist, so these calls come first.
        combination->initialize();
        ASSERT_TRUE(combination->createControlLinks());
        USP::IOperandPtr output;
        combination->getStateOutputOperand(output, PARI::SEW_BASELINE_POSITION);
        ASSERT_FALSE(output.isNull());
        EXPECT_FLOAT_EQ(output->getParameter()->getValue(PARI::TEMP, true)->getFloat(), baseline);
    }
}

// The first two results are the steps nearest to zero on the negative and positive side, the other
// two the outermost ones. For X the steps are -2, 4, -7 and 9, giving -2, 4 and -7, 9. The search
// narrows from the start values, so -100 and 100 must lie further out than any step.
TEST_F(GeometryTest, ExtremaIgnoreTinyValuesAndFollowTheScaleSharing)
{
    USP::AElement* p = pattern(root.get(), "P", 1);
    USP::CSegment* a = steps(p, {{0.0005F, 1, 0}, {-2, 3, 0}, {4, -1, 0}});
    USP::CSegment* b = steps(p, {{-7, 1, 0}, {9, 0.0005F, 0}});
    // An X scale of its own lets each segment scale separately in X. This is why index 0 below
    // selects the first segment alone, while in Y, where neither has one, index 1 still covers
    // both.
    a->setProperty(makeParameter(PARI::SEW_SEGMENT_SCALE_X, 1.0));
    b->setProperty(makeParameter(PARI::SEW_SEGMENT_SCALE_X, 1.0));
    double e[4] = {-100, 100, 0, 0};
    p->findCoordinateExtremaX(e[0], e[1], e[2], e[3], 0, -1);
    EXPECT_EQ(std::vector<double>(e, e + 4), (std::vector<double>{-2, 4, -7, 9}))
        << "index -1: every segment; 0.0005 is ignored";
    double f[4] = {-100, 100, 0, 0};
    p->findCoordinateExtremaX(f[0], f[1], f[2], f[3], 0, 0);
    EXPECT_EQ(std::vector<double>(f, f + 4), (std::vector<double>{-2, 4, -2, 4}))
        << "only the segment that scales with segment 0";
    double g[4] = {-100, 100, 0, 0};
    p->findCoordinateExtremaY(g[0], g[1], g[2], g[3], 0, 1);
    EXPECT_EQ(std::vector<double>(g, g + 4), (std::vector<double>{-1, 1, -1, 3}))
        << "no own Y scale: every segment counts";
}

TEST_F(GeometryTest, HeightScaledExtentAndMirrorFlags)
{
    USP::AElement* p = pattern(root.get(), "P", 1);
    USP::CSegment* s = steps(p, {{0, 1, 0}, {0, 3, 0}});
    ASSERT_TRUE(s->calculateExtents());
    s->setRefExtY(USP::IOperandPtr(new USP::CConstantOperation(12.5)));
    s->setProperty(makeParameter(PARI::SEW_SEGMENT_CHANGE, 1));
    double height = 0;
    EXPECT_TRUE(s->getHeight(height));
    EXPECT_EQ(height, 12.5) << "the reference wins over the LMS properties";
    double extent = 0;
    // The false tells that no scaling was applied, but the extent is written all the same, unlike
    // getWidth, which leaves its argument alone when it fails.
    EXPECT_FALSE(s->getScaledExtendY(extent)) << "no Y scaler";
    EXPECT_EQ(extent, 3) << "end Y 4 minus start Y 1, unscaled";

    s->setProperty(makeParameter(PARI::SEW_SEGMENT_MIRROR_VERTICAL, 1));
    p->setProperty(makeParameter(PARI::SEW_PATTERN_MIRROR_VERTICAL, 1));
    // The flag decides whether the pattern's mirror counts as well. Both are set here, so they
    // cancel out and the combined answer is false.
    EXPECT_TRUE(s->getVerticalMirror(false));
    EXPECT_FALSE(s->getVerticalMirror(true)) << "own XOR the pattern's";
}

TEST_F(GeometryTest, FillingTheGapOfTheMillimetreCounter)
{
    USP::AElement* p = pattern(root.get(), "P", 1);
    USP::CSegment* s = steps(p, {{0, 1, 0}, {0, 1, 0}});
    p->setProperty(makeParameter(PARI::SEW_MM_COUNTER_IS_ACTIVE, 1));
    // The activation sits on the pattern as property and link, while the amount and the length
    // sewn so far are links of the segment, so the check has to read both levels.
    p->addControlLink(PARI::SEW_MM_COUNTER_IS_ACTIVE, link(PARI::SEW_MM_COUNTER_IS_ACTIVE, 0));
    USP::IOperandPtr amount = link(PARI::SEW_MM_COUNTER_AMOUNT, 0);
    USP::IOperandPtr accumulated = link(PARI::SEW_SEGMENT_ACCUMULATED_LENGTH, 0);
    amount->getParameter()->setTempFloat(10.0F);
    accumulated->getParameter()->setTempFloat(9.5F);
    s->addControlLink(PARI::SEW_MM_COUNTER_AMOUNT, amount);
    s->addControlLink(PARI::SEW_SEGMENT_ACCUMULATED_LENGTH, accumulated);
    double gap = 1.0, step = 7.0;
    EXPECT_TRUE(s->needsFillGapY(gap, step, false));
    // Of the amount 10 the segment has reached 9.5, which leaves 0.5; the expected gap lies 0.01
    // above that. The 1.0 passed in is larger and is cut down to it.
    EXPECT_NEAR(gap, 0.51, 1e-6);
    // A step that already fits into what is left needs no filling, so the answer is false and the
    // value is kept.
    gap = 0.4;
    EXPECT_FALSE(s->needsFillGapY(gap, step, false));
    EXPECT_EQ(gap, 0.4);
}

TEST_F(GeometryTest, SegmentMirrorRunsThePathBackwards)
{
    USP::AElement* p = pattern(root.get(), "P", 1);
    USP::CSegment* two = steps(p, {{0, 2, 0.5F}, {2, 3, 0.25F}});
    // The first argument becomes the X of the first action, whose Y and ffx are cleared. The
    // second then leads back to position 0, a step of -1.5, and its ffx changes sign.
    two->mirrorVertical(1.5F, 0);
    EXPECT_EQ(xs(two), (std::vector<float>{1.5F, -1.5F}));
    EXPECT_EQ(at(two, 0)->getY(), 0);
    EXPECT_EQ(at(two, 0)->getFfx(), 0);
    EXPECT_EQ(at(two, 1)->getFfx(), -0.25F);

    USP::CSegment* three = steps(p, {{1, 1, 0}, {2, 2, 0}, {-3, 3, 0}});
    USP::AElement* a1 = three->getChild(1);
    USP::AElement* a2 = three->getChild(2);
    // The first action keeps its place and the others are put in reverse order. Old positions 1,
    // 3, 0 become 1, then 3 from old position 1, then 0, which gives the steps 1, 2, -3.
    three->mirrorVertical(1.0F, 0);
    EXPECT_EQ(three->getChild(1), a2);
    EXPECT_EQ(three->getChild(2), a1);
    EXPECT_EQ(xs(three), (std::vector<float>{1, 2, -3}));
    EXPECT_EQ(at(three, 1)->getY(), 3) << "Y stays with its action";

    USP::CSegment* one = steps(p, {{4, 4, 1}});
    // A single action has no path to reverse, so it stays as it is and the given 9 is not used.
    one->mirrorVertical(9.0F, 0);
    EXPECT_EQ(xs(one), std::vector<float>{4});

    // Four actions: the inner ones take the property set of the one after them.
    USP::CSegment* four = steps(p, {{1, 1, 0}, {1, 1, 0}, {1, 1, 0}, {1, 1, 0}});
    // The skip goes on old action 1, which the reversal carries to position 3; the position before
    // it then takes over the property set.
    four->getChild(1)->setProperty(makeParameter(PARI::SEW_ACTION_SKIP, 1));
    four->mirrorVertical(0.0F, 0);
    EXPECT_EQ(four->getChild(1)->getPropertyCount(), 0) << "position 2 (old action 2) had none";
    EXPECT_EQ(four->getChild(2)->getPropertyCount(), 1) << "from position 3, old action 1";
    double position = 0;
    // The steps are summed up because the rule is stated in positions: the old ones are 1, 2, 3,
    // 4, and the mirrored path visits 0, 3, 2, 0.
    std::vector<double> positions;
    for (float x : xs(four))
    {
        positions.push_back(position += x);
    }
    EXPECT_EQ(positions, (std::vector<double>{0, 3, 2, 0})) << "P(2), P(1), then 0";
}

TEST_F(GeometryTest, PatternMirrorHandsEachSegmentItsNeighboursFirstStitch)
{
    USP::AElement* p = pattern(root.get(), "P", 1);
    auto* pattern = static_cast<USP::CPattern*>(p);
    steps(p, {{1, 0, 0}, {1, 1, 0}});
    steps(p, {{2, 5, 0.5F}, {1, 1, 0}});
    steps(p, {{3, 9, 0}, {1, 1, 0}});
    // The first stitch is X plus ffx, so 1, 2.5 and 3. Each segment receives that of the next one
    // and the last receives that of the first. They must all be read before any is written, or S2
    // would get the 2.5 already placed in S0.
    p->mirrorVertical(0, 0);
    EXPECT_EQ(at(p->getChild(0), 0)->getX(), 2.5F);
    EXPECT_EQ(at(p->getChild(1), 0)->getX(), 3.0F);
    EXPECT_EQ(at(p->getChild(2), 0)->getX(), 1.0F);
    EXPECT_TRUE(pattern->getStoredVerticalMirror());
    // The second mirror passes the stitches the other way, each segment taking that of the one
    // before it. The 2.5 returns to S1 as plain X, since the first mirror cleared its ffx.
    p->mirrorVertical(0, 0);
    EXPECT_EQ(at(p->getChild(2), 0)->getX(), 3.0F) << "S1's first stitch";
    EXPECT_EQ(at(p->getChild(1), 0)->getX(), 2.5F) << "S0's";
    EXPECT_EQ(at(p->getChild(0), 0)->getX(), 1.0F) << "S2's";
    EXPECT_FALSE(pattern->getStoredVerticalMirror());
}

TEST_F(GeometryTest, ManySegmentsMirrorByTheSameRule)
{
    USP::AElement* p = pattern(root.get(), "P", 1);
    const int count = 60;
    for (int i = 0; i < count; ++i)
    {
        steps(p, {{static_cast<float>(i), 1, 0.25F}, {1, 1, 0}});
    }
    p->mirrorVertical(0, 0);
    for (int i = 0; i < count; ++i)
    {
        // Segment i takes the first stitch of i + 1, and the modulo lets segment 59 take that of
        // segment 0, which is 0.25. Small whole numbers plus a quarter are exact in float, so an
        // exact comparison is fine.
        const float next = static_cast<float>((i + 1) % count) + 0.25F;
        EXPECT_EQ(at(p->getChild(i), 0)->getX(), next) << "segment " << i;
    }
}

TEST_F(GeometryTest, OffsetInversionTwiceRestoresTheOffsets)
{
    USP::AElement* p = pattern(root.get(), "P", 1);
    USP::CSegment* s = steps(p, {{0, 1, 0}, {0, 1, 0}});
    p->setProperty(makeParameter(PARI::SEW_PATTERN_OFFSET_X, 0.25));
    s->setProperty(makeParameter(PARI::SEW_SEGMENT_OFFSET_X, -0.5));
    USP::IOperandPtr offsetLink = link(PARI::SEW_OFFSET_X, 0);
    s->addControlLink(PARI::SEW_OFFSET_X, offsetLink);
    // The handles are fetched once and read after both calls, so the inversion has to change these
    // very parameters in their TEMP layer instead of putting new ones in their place.
    PARI::CParameterHandle patternOffset, segmentOffset;
    p->getOwnProperty(patternOffset, PARI::SEW_PATTERN_OFFSET_X);
    s->getOwnProperty(segmentOffset, PARI::SEW_SEGMENT_OFFSET_X);
    p->invertSegmentOffsetX();
    EXPECT_EQ(temp(patternOffset), -0.25);
    EXPECT_EQ(temp(segmentOffset), 0.5);
    // The link receives the segment's own offset alone; the pattern's -0.25 is not added to it.
    EXPECT_EQ(temp(offsetLink->getParameter()), 0.5) << "the segment's link follows";
    p->invertSegmentOffsetX();
    EXPECT_EQ(temp(patternOffset), 0.25);
    EXPECT_EQ(temp(segmentOffset), -0.5);
}

TEST_F(GeometryTest, ScaleAndOffsetTravelBetweenPropertiesAndLinks)
{
    USP::AElement* p = pattern(root.get(), "P", 1);
    USP::CSegment* s = steps(p, {{0, 1, 0}, {0, 1, 0}});
    s->setProperty(makeParameter(PARI::SEW_SEGMENT_SCALE_X, 3.0));
    s->setProperty(makeParameter(PARI::SEW_SEGMENT_SCALE_Y, 4.0));
    s->setProperty(makeParameter(PARI::SEW_SEGMENT_OFFSET_X, 0.5));
    USP::IOperandPtr scaleX = link(PARI::SEW_SCALE_X, 1);
    USP::IOperandPtr scaleY = link(PARI::SEW_SCALE_Y, 1);
    USP::IOperandPtr offsetX = link(PARI::SEW_OFFSET_X, 0);
    s->addControlLink(PARI::SEW_SCALE_X, scaleX);
    s->addControlLink(PARI::SEW_SCALE_Y, scaleY);
    s->addControlLink(PARI::SEW_OFFSET_X, offsetX);
    // The ratios must be set before the transfers, since both scales are divided by them on their
    // way to the links.
    s->setScaleRatios(2.0, 0.5);

    s->transferScaleAndOffsetForward();
    // The forward transfer fills the DEFAULT layer of the links, so this layer is read here and
    // not TEMP as in temp().
    auto defaultOf = [](const USP::IOperandPtr& l) {
        return l->getParameter()->getValue(PARI::DEFAULT, false)->getDouble();
    };
    EXPECT_EQ(defaultOf(scaleX), 1.5) << "3 / 2";
    EXPECT_EQ(defaultOf(scaleY), 8.0) << "4 / 0.5";
    // The offset passes over unchanged, without a division by the X ratio of 2.
    EXPECT_EQ(defaultOf(offsetX), 0.5);

    // A changed link comes back into the segment's own offset.
    offsetX->getParameter()->setTempFloat(-0.25F);
    s->onOffsetXChanged();
    PARI::CParameterHandle offset;
    s->getOwnProperty(offset, PARI::SEW_SEGMENT_OFFSET_X);
    EXPECT_EQ(temp(offset), -0.25);

    // Once processed, the published scale goes back to the link.
    USP::IOperandPtr published = link(PARI::SEW_SEGMENT_SCALE_Y, 1);
    published->getParameter()->setTempFloat(3.0F);
    s->addStateOutputLink(PARI::SEW_SEGMENT_SCALE_Y, published);
    s->transferScaleAndOffsetBackward();
    EXPECT_EQ(temp(scaleY->getParameter()), 6.0) << "3 / 0.5";
    // Going backward leaves the changed offset in the link as it was.
    EXPECT_EQ(temp(offsetX->getParameter()), -0.25);
}
