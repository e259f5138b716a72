// Segment scaling on real element levels: the X and Y limits from machine, sewable and pattern
// extents, the fixed-width restriction output, the two ratios, the published input limits and
// the narrowing of the own scale properties to the actuator range.
#include "parameters/PARI/CMsgPARParameterChanged.h"
#include "parameters/PARI/EParameterId.h"
#include "parameters/PARI/EParameterLayer.h"
#include "pattern_model/USP/CControlLink.h"
#include "pattern_model/USP/IParameterNotifier.h"
#include "pattern_model/tests/USPLevelSupport.h"
#include "runtime/MSGI/CPendingMessages.h"
#include "runtime/tests/MSGITestSupport.h"

#include <string>
#include <vector>

using namespace USPTest;

namespace segment_scale_test
{

// Lists every range the segment publishes: id, minimum and maximum.
class CRangeNotifier : public USP::IParameterNotifier
{
public:
    // The flags and numbers after the parameter are ignored; the tests compare only the order of
    // calls, the id and the limits.
    void changeControlLinkRange(const PARI::CParameterPtr& parameter, bool, bool, int, int,
                                int) override
    {
        calls.push_back("controlRange " + std::to_string(parameter->getId()) + " " +
                        limits(*parameter));
    }
    // Answers true in every case, so a value change is never turned down here.
    bool changeControlLinkValue(const PARI::CParameterPtr& parameter, bool, bool, int, int,
                                int) override
    {
        calls.push_back("controlValue " + std::to_string(parameter->getId()));
        return true;
    }
    void changeStateOutputRange(const PARI::CParameterPtr& parameter, bool, bool, int, int,
                                int) override
    {
        calls.push_back("outputRange " + std::to_string(parameter->getId()));
    }
    void changeStateOutputValue(const PARI::CParameterPtr& parameter, bool, bool, int, int,
                                int) override
    {
        calls.push_back("outputValue " + std::to_string(parameter->getId()));
    }
    void stateOutputChanged(int id) override { calls.push_back("changed " + std::to_string(id)); }

    // Three decimals hide the float rounding of values such as 0.4, so ranges can be compared as
    // text. The parameter must have both a minimum and a maximum.
    static std::string limits(const PARI::CParameter& parameter)
    {
        char text[64];
        std::snprintf(text, sizeof text, "[%.3f, %.3f]", parameter.getMin()->getDouble(),
                      parameter.getMax()->getDouble());
        return text;
    }

    // Entries only accumulate; a test that wants to judge a single step clears the list before it.
    std::vector<std::string> calls;
};

// Publishes the parameter as the machine does, which fills the process-wide cache of last
// published values that the segment reads its reference measure from.
void publish(PARI::CParameter* parameter)
{
    // Takes hold of the raw pointer first, so the parameter stays alive until the message has been
    // handled.
    const PARI::CParameterPtr held(parameter);
    // A failed ASSERT leaves only the function it stands in, and it needs a void return type; the
    // calling test would go on.
    ASSERT_TRUE(OXF::init(0, nullptr, 10, 100, OXF::Clock::Virtual));
    MSGI::CPendingMessages::getInstance().resetForTest();
    MSGI::startMessaging();
    {
        // The sender is created and used on a thread of the runtime. The block ends the thread
        // object before the wait below.
        MSGITest::CTestThread thread("USPScaleTest", 0);
        thread.run([&held] {
            PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender sender;
            sender.send(held);
        });
    }
    // The message has to be worked off before the runtime ends, because handling it is what fills
    // the cache the segment reads.
    OXF::waitAllIdle();
    OXF::end();
}

// For the range links the limits are the payload and the value is just 0: a machine range from -5
// to 5 is a link with these as minimum and maximum.
USP::IOperandPtr link(int id, double value, double min, double max)
{
    return USP::IOperandPtr(new USP::CControlLink(makeParameter(id, value, min, max)));
}

} // namespace segment_scale_test

using namespace segment_scale_test;

// Gives a segment all that scaling reads: measured pattern extents, a machine and a sewable range
// on the combination, and input links for X and Y. With the ranges 10 wide and the pattern 4 wide,
// the expected limits in the tests can be worked out by hand.
class SegmentScaleTest : public LevelTest
{
protected:
    SegmentScaleTest() : root(factory->createCombination())
    {
        p = pattern(root.get(), "P", 1);
        // Steps 0, 2, 2: the pattern is 4 wide.
        USP::AElement* made = factory->createSegment();
        p->addChild(made);
        action(made, 0, 0);
        action(made, 2, 1);
        action(made, 2, -1);
        s = static_cast<USP::CSegment*>(made);
        // The extents come from the actions, so this must follow them; scaling reads the
        // calculated width, not the actions.
        p->calculateExtents();
        machineRange(-5, 5);
        sewable(-5, 5);
        // Both inputs start at 0 to 1. Configuring replaces these limits, so an unchanged 0 to 1
        // can show that a step left the input alone.
        s->addControlLink(PARI::SEW_SCALE_X, link(PARI::SEW_SCALE_X, 1, 0, 1));
        s->addControlLink(PARI::SEW_SCALE_Y, link(PARI::SEW_SCALE_Y, 1, 0, 1));
        // The owner receives the published ranges.
        s->setOwner(&notifier);
    }
    // The notifier is the last member and is destroyed first, while root still holds the segment;
    // clearing the owner keeps the segment from pointing to a dead object.
    ~SegmentScaleTest() override { s->setOwner(nullptr); }

    // Tests call this again to change the range; the link added last under the id is the one that
    // counts.
    void machineRange(double min, double max)
    {
        root->addControlLink(PARI::SEW_MACHINE_RANGE_X,
                             link(PARI::SEW_MACHINE_RANGE_X, 0, min, max));
    }
    void sewable(double min, double max)
    {
        root->addStateOutputLink(PARI::SEW_RANGE_SEWABLE,
                                 link(PARI::SEW_RANGE_SEWABLE, 0, min, max));
    }
    // The segment's own scale property and its state output, a copy of it.
    void ownScale(int id, double min, double max)
    {
        // The value is 1 in every case. Equal limits make the scale fixed, different ones leave it
        // free.
        PARI::CParameterHandle own = makeParameter(id, 1, min, max);
        s->setProperty(own);
        // The clone gives the output limits of its own, so the two can be checked separately.
        s->addStateOutputLink(id, USP::IOperandPtr(new USP::CControlLink(
                                      PARI::CParameterHandle(PARI::CParameter::clone(own.get())))));
    }
    // Dereferences without a null check, so the input link must exist.
    PARI::CParameterHandle input(int id)
    {
        USP::IOperandPtr found;
        s->getControlInputOperand(found, id);
        return found->getParameter();
    }
    // Returns an empty handle if there is no such output, which lets the tests check that the
    // restriction is gone.
    PARI::CParameterHandle output(int id)
    {
        USP::IOperandPtr found;
        s->getStateOutputOperand(found, id);
        return found.isNull() ? PARI::CParameterHandle() : found->getParameter();
    }

    USP::AElementPtr root;
    USP::AElement* p = nullptr;
    USP::CSegment* s = nullptr;
    CRangeNotifier notifier;
};

TEST_F(SegmentScaleTest, FixedScaleGivesARestrictionOfThePatternWidth)
{
    // Checks the precondition of the numbers below: width 4 against a machine width of 10.
    ASSERT_DOUBLE_EQ(p->getChangeSet().getWidth(), 4.0);
    ownScale(PARI::SEW_SEGMENT_SCALE_X, 1, 1);
    ASSERT_TRUE(s->configureScaleX()) << ::testing::PrintToString(errors.reports);

    const PARI::CParameterHandle restriction = output(PARI::SEW_SCALE_X_RESTRICTION);
    ASSERT_FALSE(restriction.isNull());
    EXPECT_FLOAT_EQ(restriction->getValue(PARI::TEMP, true)->getFloat(), 4.0F);
    EXPECT_EQ(CRangeNotifier::limits(*restriction), "[4.000, 4.000]");
    // rMin = rMax = 4 / 10, the ratio 10 / 4: the segment scale stays at 1.
    EXPECT_DOUBLE_EQ(s->getScaleRatioX(), 2.5);
    EXPECT_EQ(CRangeNotifier::limits(*input(PARI::SEW_SCALE_X)), "[0.400, 0.400]");
    EXPECT_EQ(CRangeNotifier::limits(*output(PARI::SEW_SEGMENT_SCALE_X)), "[1.000, 1.000]");
    // Exactly one call is expected. The changed limits of the segment scale output and the new
    // restriction output are not announced to the owner.
    EXPECT_EQ(notifier.calls,
              std::vector<std::string>{"controlRange " + std::to_string(PARI::SEW_SCALE_X) +
                                       " [0.400, 0.400]"});

    // A free scale range takes the restriction output away again.
    ownScale(PARI::SEW_SEGMENT_SCALE_X, 0, 2);
    ASSERT_TRUE(s->configureScaleX());
    EXPECT_TRUE(output(PARI::SEW_SCALE_X_RESTRICTION).isNull());
    // The lower limit is the own minimum 0 times 4 / 10, the upper one the sewable over the
    // machine width, 10 / 10. The own maximum 2 does not raise or lower it.
    EXPECT_EQ(CRangeNotifier::limits(*input(PARI::SEW_SCALE_X)), "[0.000, 1.000]");
}

TEST_F(SegmentScaleTest, XLimitsFollowSewableRangeAndPatternExtrema)
{
    ownScale(PARI::SEW_SEGMENT_SCALE_X, 0.5, 2);

    // Sewable 6 of 10: up to 0.6; at least half the 4 wide pattern, 0.2.
    sewable(-3, 3);
    ASSERT_TRUE(s->configureScaleX());
    EXPECT_EQ(CRangeNotifier::limits(*input(PARI::SEW_SCALE_X)), "[0.200, 0.600]");

    // A sewable width of 0.001 or less leaves nothing to scale.
    sewable(0, 0.001);
    ASSERT_TRUE(s->configureScaleX());
    EXPECT_EQ(CRangeNotifier::limits(*input(PARI::SEW_SCALE_X)), "[0.000, 0.000]");

    // A fixed pattern extent replaces the measured width in the ratio only.
    sewable(-5, 5);
    p->setProperty(makeParameter(PARI::SEW_PATTERN_EXTREMA_X, 8));
    ASSERT_TRUE(s->configureScaleX());
    // The extent 8 takes the place of the measured width: 10 / 8 = 1.25.
    EXPECT_DOUBLE_EQ(s->getScaleRatioX(), 10.0 / 8.0);
    EXPECT_EQ(CRangeNotifier::limits(*input(PARI::SEW_SCALE_X)), "[0.200, 1.000]");
    // The output limits are the input limits times the ratio: 0.2 * 1.25 = 0.25 and 1.0 * 1.25 =
    // 1.25. The 0.2 itself still comes from the measured width, 0.5 * 4 / 10.
    EXPECT_EQ(CRangeNotifier::limits(*output(PARI::SEW_SEGMENT_SCALE_X)), "[0.250, 1.250]");
    // Covers all three steps: even the nearly empty sewable range is a valid result and not an
    // error.
    EXPECT_TRUE(errors.reports.empty()) << ::testing::PrintToString(errors.reports);
}

// A pattern without actions has no width to divide the machine width by, so the ratio is set to 1
// and configuring still succeeds.
TEST_F(SegmentScaleTest, EmptyPatternHasRatioOne)
{
    USP::AElement* q = pattern(root.get(), "Q", 2);
    USP::AElement* made = factory->createSegment();
    q->addChild(made);
    auto* flat = static_cast<USP::CSegment*>(made);
    // The property is needed here, since a segment without its own X scale is reported as an
    // error.
    flat->setProperty(makeParameter(PARI::SEW_SEGMENT_SCALE_X, 1, 0, 1));
    q->calculateExtents();
    ASSERT_TRUE(flat->configureScaleX());
    EXPECT_DOUBLE_EQ(flat->getScaleRatioX(), 1.0);
}

TEST_F(SegmentScaleTest, BadMachineRangesAreErrorsAndStopTheYPart)
{
    ownScale(PARI::SEW_SEGMENT_SCALE_X, 0, 1);
    ownScale(PARI::SEW_SEGMENT_SCALE_Y, 0, 1);
    // Taken before the calls so that the Y limits can be checked after both failures.
    const PARI::CParameterHandle y = input(PARI::SEW_SCALE_Y);

    // An empty range, with minimum equal to maximum, is refused, and so is the reversed one below.
    machineRange(2, 2);
    EXPECT_FALSE(s->configureScale());
    ASSERT_EQ(errors.reports.size(), 1U);
    EXPECT_EQ(errors.reports[0].rfind("error 17 p=" + std::to_string(PARI::SEW_MACHINE_RANGE_X), 0),
              0U)
        << errors.reports[0];

    machineRange(3, 2);
    EXPECT_FALSE(s->configureScale());
    // The list is not cleared in between, so 2 means one more report for the second range.
    EXPECT_EQ(errors.reports.size(), 2U);
    EXPECT_EQ(CRangeNotifier::limits(*y), "[0.000, 1.000]") << "Y was not configured";
    EXPECT_TRUE(notifier.calls.empty());
}

TEST_F(SegmentScaleTest, CombinationModeAndReferencesLeaveXAlone)
{
    // This fixed scale would give a restriction output and a published range in the normal mode,
    // as in the first test. Their absence therefore shows that X was skipped.
    ownScale(PARI::SEW_SEGMENT_SCALE_X, 1, 1);
    root->addControlLink(
        PARI::SEW_MODE_IS_COMBINATION,
        USP::IOperandPtr(new USP::CControlLink(PARI::CParameterHandle(
            new PARI::CParameter(PARI::SEW_MODE_IS_COMBINATION, new PARI::CVariant(true))))));
    // Skipping counts as success: both calls return true although nothing is changed.
    EXPECT_TRUE(s->configureScale());
    EXPECT_TRUE(s->restrictScaleLimits());
    EXPECT_TRUE(output(PARI::SEW_SCALE_X_RESTRICTION).isNull());
    EXPECT_TRUE(notifier.calls.empty());
}

// With ratio 1 the own range 0.5 to 2 goes to the input directly, where the top is capped at 1.
// The cap then comes back to the own property, whose maximum drops from 2 to 1. This relies on no
// measure being left in the process-wide cache.
TEST_F(SegmentScaleTest, YWithoutReferenceMeasureScalesOneToOne)
{
    ownScale(PARI::SEW_SEGMENT_SCALE_Y, 0.5, 2);
    ASSERT_TRUE(s->configureScaleY()) << ::testing::PrintToString(errors.reports);
    EXPECT_DOUBLE_EQ(s->getScaleRatioY(), 1.0);
    EXPECT_EQ(CRangeNotifier::limits(*input(PARI::SEW_SCALE_Y)), "[0.500, 1.000]");
    PARI::CParameterHandle own;
    s->AElement::getOwnProperty(own, PARI::SEW_SEGMENT_SCALE_Y);
    EXPECT_EQ(CRangeNotifier::limits(*own), "[0.500, 1.000]");
}

TEST_F(SegmentScaleTest, DynamicFeedRangeLeavesYLimits)
{
    ownScale(PARI::SEW_SEGMENT_SCALE_Y, 0.5, 2);
    s->setProperty(makeParameter(PARI::SEW_DYNAMIC_FEED_RANGE, 1));
    ASSERT_TRUE(s->configureScaleY());
    // Without the dynamic feed range the same own scale would give 0.5 to 1.0 here. The step
    // returns true but leaves the input as the constructor made it.
    EXPECT_EQ(CRangeNotifier::limits(*input(PARI::SEW_SCALE_Y)), "[0.000, 1.000]");
    EXPECT_TRUE(notifier.calls.empty());
}

// The input link exists but the own property does not: one error with the id of the property, and
// the result is false.
TEST_F(SegmentScaleTest, MissingOwnScaleIsAnErrorNotAStop)
{
    EXPECT_FALSE(s->configureScaleX());
    ASSERT_EQ(errors.reports.size(), 1U);
    EXPECT_EQ(errors.reports[0].rfind("error 7 p=" + std::to_string(PARI::SEW_SEGMENT_SCALE_X), 0),
              0U);
}

TEST_F(SegmentScaleTest, ActuatorRangeNarrowsOrRefusesTheScale)
{
    // A null report marks a case that must succeed; the limits are then the expected own range. In
    // the other cases the limits stay null and are not read.
    struct SCase
    {
        double minStepLow, minStepHigh, maxStepLow, maxStepHigh;
        const char* report;
        const char* limits;
    };
    // The actions step 2 in X: the actuator range is the step limits over 2.
    const SCase cases[] = {
        {0, 0.5, -100, 100, nullptr, "[0.250, 1.000]"},
        {0, 200, -100, 100, "error 15 info=ScaleMinActionsX > ScaleMaxActionsX", nullptr},
        {0, 250, -500, 500, "error 20 info=ScaleMinTarget > ScaleMaxTarget", nullptr},
    };
    // The first case gives a lower bound of 0.5 / 2 = 0.25, which lifts the own minimum from 0. In
    // the second the lower bound 200 / 2 = 100 exceeds the upper bound 100 / 2 = 50. In the third
    // the bounds fit each other, 125 and 250, but lie above the own maximum 1, so no common range
    // is left.
    for (const SCase& c : cases)
    {
        errors.reports.clear();
        // Starts each case from 0 to 1 again, because a successful case narrows the property
        // itself.
        ownScale(PARI::SEW_SEGMENT_SCALE_X, 0, 1);
        root->addControlLink(PARI::SEW_MIN_STEP_X,
                             link(PARI::SEW_MIN_STEP_X, 0, c.minStepLow, c.minStepHigh));
        root->addControlLink(PARI::SEW_MAX_STEP_X,
                             link(PARI::SEW_MAX_STEP_X, 0, c.maxStepLow, c.maxStepHigh));
        EXPECT_EQ(s->restrictScaleLimits(), c.report == nullptr) << c.minStepHigh;
        PARI::CParameterHandle own;
        s->AElement::getOwnProperty(own, PARI::SEW_SEGMENT_SCALE_X);
        if (c.report != nullptr)
        {
            EXPECT_EQ(errors.reports, std::vector<std::string>{c.report});
            // A refused range must leave the own limits as they were, not half narrowed.
            EXPECT_EQ(CRangeNotifier::limits(*own), "[0.000, 1.000]");
        }
        else
        {
            EXPECT_TRUE(errors.reports.empty()) << ::testing::PrintToString(errors.reports);
            EXPECT_EQ(CRangeNotifier::limits(*own), c.limits);
        }
    }
}

TEST_F(SegmentScaleTest, PublishedReferenceMeasureScalesYAgainstThePatternsYExtent)
{
    // The actions reach Y 1 and -1: the measure over 1 is the ratio.
    struct SCase
    {
        double measure;
        double ratio;
        const char* input;
        const char* own;
    };
    const SCase cases[] = {
        {4.0, 4.0, "[0.125, 0.500]", "[0.500, 2.000]"},
        {0.5, 0.5, "[1.000, 1.000]", "[0.500, 0.500]"},
    };
    // The input limits are the own limits over the ratio, capped at 1; the own limits are then the
    // input limits times the ratio. For measure 4 that is 0.5 / 4 = 0.125 and 2 / 4 = 0.5, and
    // back to 0.5 and 2. For measure 0.5 it is 1 and 4, capped to 1 and 1, and back to 0.5 and
    // 0.5.
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.measure);
        notifier.calls.clear();
        // Has to come before configureScaleY, which reads the last published value and is not
        // called by the message itself in this test.
        publish(new PARI::CParameter(PARI::SEW_SCALE_MEASURE_Y,
                                     new PARI::CVariant(static_cast<float>(c.measure))));
        // Restores 0.5 to 2 for each case. The input link is not reset: its new limits are
        // calculated afresh, since 1 to 1 lies outside the 0.125 to 0.5 of the first case.
        ownScale(PARI::SEW_SEGMENT_SCALE_Y, 0.5, 2);
        ASSERT_TRUE(s->configureScaleY()) << ::testing::PrintToString(errors.reports);
        EXPECT_DOUBLE_EQ(s->getScaleRatioY(), c.ratio);
        EXPECT_EQ(notifier.calls,
                  std::vector<std::string>{"controlRange " + std::to_string(PARI::SEW_SCALE_Y) +
                                           " " + c.input});
        EXPECT_EQ(CRangeNotifier::limits(*input(PARI::SEW_SCALE_Y)), c.input);
        PARI::CParameterHandle own;
        s->AElement::getOwnProperty(own, PARI::SEW_SEGMENT_SCALE_Y);
        EXPECT_EQ(CRangeNotifier::limits(*own), c.own);
    }
    // A measure without a value is no measure: back to 1:1 for the tests that follow.
    publish(new PARI::CParameter(PARI::SEW_SCALE_MEASURE_Y));
    // The cache outlives the fixture, so this also confirms that later tests in the same process
    // find no measure.
    ASSERT_TRUE(s->configureScaleY());
    EXPECT_DOUBLE_EQ(s->getScaleRatioY(), 1.0);
}
