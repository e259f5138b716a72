// A pattern's scale limits and scale links on real element levels: the limits of the machine's
// SEW_SCALE_X input and of the pattern's own scale output from machine, sewable and pattern
// widths and restrictions, the narrowing of the own scale properties to what the actions allow,
// the scaler operands with their mirror and reverse factors, and the layer copies into the
// machine's inputs.
#include "parameters/PARI/EParameterId.h"
#include "parameters/PARI/EParameterLayer.h"
#include "pattern_model/USP/CConstantOperation.h"
#include "pattern_model/USP/CControlLink.h"
#include "pattern_model/USP/IParameterNotifier.h"
#include "pattern_model/tests/USPLevelSupport.h"

#include <cstdio>
#include <string>
#include <vector>

using namespace USPTest;

namespace pattern_scale_test
{

// Lists the published ranges and values: what, id and the limits or the value.
class CPublishedRecorder : public USP::IParameterNotifier
{
public:
    // A range entry shows only the limits, while a value entry shows the current value, so the
    // prefix tells a test which of the two was published.
    void changeControlLinkRange(const PARI::CParameterPtr& parameter, bool, bool, int, int,
                                int) override
    {
        calls.push_back("range " + std::to_string(parameter->getId()) + " " + limits(*parameter));
    }
    // Reads the TEMP value with inheritance, so a parameter with only a lower layer set still
    // yields a number. std::to_string prints six decimals, which is why an expected zero reads
    // "0.000000". Answering true stands for an owner that accepts the value.
    bool changeControlLinkValue(const PARI::CParameterPtr& parameter, bool, bool, int, int,
                                int) override
    {
        calls.push_back("value " + std::to_string(parameter->getId()) + " " +
                        std::to_string(parameter->getValue(PARI::TEMP, true)->getDouble()));
        return true;
    }
    // Leaves no entry, so changed output limits do not show up in the exact comparisons of
    // `calls`; a test reads them from the output's parameter instead.
    void changeStateOutputRange(const PARI::CParameterPtr&, bool, bool, int, int, int) override {}
    void changeStateOutputValue(const PARI::CParameterPtr& parameter, bool, bool, int, int,
                                int) override
    {
        // Three decimals hide float noise: 0.3F times 2 is not exactly 0.6, yet the entry reads
        // "0.600".
        char value[32];
        std::snprintf(value, sizeof value, " %.3f",
                      parameter->getValue(PARI::TEMP, true)->getDouble());
        calls.push_back("output " + std::to_string(parameter->getId()) + value);
    }
    void stateOutputChanged(int) override {}

    // Both limits are dereferenced, so the parameter must have a minimum and a maximum. Rounding
    // lets tests compare plain strings: 6 / 9 becomes "0.667".
    static std::string limits(const PARI::CParameter& parameter)
    {
        char text[64];
        std::snprintf(text, sizeof text, "[%.3f, %.3f]", parameter.getMin()->getDouble(),
                      parameter.getMax()->getDouble());
        return text;
    }

    std::vector<std::string> calls;
};

USP::IOperandPtr patternTestLink(int id, double value, double min, double max)
{
    return USP::IOperandPtr(new USP::CControlLink(makeParameter(id, value, min, max)));
}

// The constructor sets the numbers most expectations rest on: a machine 9 wide (-4.5 to 4.5), a
// sewable range 6 wide and a pattern 4.5 wide, which gives a design factor of 9 / 4.5 = 2.
class PatternScaleTest : public LevelTest
{
protected:
    PatternScaleTest() : root(factory->createCombination())
    {
        // Steps 0, 2.25, 2.25: the pattern is 4.5 wide.
        p = makePattern({0.0F, 2.25F, 2.25F});
        machineRange(-4.5, 4.5);
        sewable(-3, 3);
        p->setOwner(&owner);
    }
    // `owner` is declared after `root` and so is destroyed before it. Detaching it here keeps the
    // pattern from holding a pointer to a dead recorder, and it needs `p` to point at a live
    // pattern when the test ends.
    ~PatternScaleTest() override { p->setOwner(nullptr); }

    // Builds under the current `root`, so a test that wants a new tree must replace `root` first.
    // The y values run 0, 1, -1, 1 and so on. The extents are calculated last because the width
    // depends on all actions being in place.
    USP::CPattern* makePattern(std::initializer_list<float> xs)
    {
        auto* made = static_cast<USP::CPattern*>(pattern(root.get(), "P", 1));
        USP::AElement* s = factory->createSegment();
        made->addChild(s);
        float y = 0.0F;
        for (float x : xs)
        {
            action(s, x, y);
            y = y == 0.0F ? 1.0F : -y;
        }
        made->calculateExtents();
        return made;
    }
    // Without this link no SEW_SCALE_X input is created, so tests of the machine's input call it
    // before the scale links are made.
    void combinationMode()
    {
        root->addControlLink(PARI::SEW_MODE_IS_COMBINATION,
                             patternTestLink(PARI::SEW_MODE_IS_COMBINATION, 1, 0, 1));
    }
    // What counts is the distance between the limits. A second call takes the place of the
    // constructor's link, so (2, 2) leaves a machine range of width 0.
    void machineRange(double min, double max)
    {
        root->addControlLink(PARI::SEW_MACHINE_RANGE_X,
                             patternTestLink(PARI::SEW_MACHINE_RANGE_X, 0, min, max));
    }
    // This is a state output, while the machine range is a control input. With the default -3 to
    // 3, at most 6 / 9 = 0.667 of the machine width can be sewn.
    void sewable(double min, double max)
    {
        root->addStateOutputLink(PARI::SEW_RANGE_SEWABLE,
                                 patternTestLink(PARI::SEW_RANGE_SEWABLE, 0, min, max));
    }
    // The pattern's property and the returned handle are the same parameter, so a test can set a
    // layer or read narrowed limits through the handle after the pattern has worked on it.
    PARI::CParameterHandle own(USP::AElement* element, int id, double value, double min, double max)
    {
        PARI::CParameterHandle made = makeParameter(id, value, min, max);
        element->setProperty(made);
        return made;
    }
    // Gives a null handle when the pattern has no such input. Tests that dereference the result
    // must create the links first.
    PARI::CParameterHandle input(int id)
    {
        USP::IOperandPtr found;
        p->getControlInputOperand(found, id);
        return found.isNull() ? PARI::CParameterHandle() : found->getParameter();
    }
    PARI::CParameterHandle output(int id)
    {
        USP::IOperandPtr found;
        p->getStateOutputOperand(found, id);
        return found.isNull() ? PARI::CParameterHandle() : found->getParameter();
    }
    // The expectation is not fatal: after a failed evaluation the test goes on with 0.0, unless
    // the operand wrote something else.
    double evaluate(const USP::IOperandPtr& operand)
    {
        double value = 0.0;
        EXPECT_TRUE(operand->evaluate(&value));
        return value;
    }
    // The scale links as the pattern's link creation makes them before the ranges.
    void scaleLinks()
    {
        p->createScaleStateOutputs();
        p->createScaleControlLinks();
    }

    // `p` is a plain pointer into this tree, so whoever replaces `root` must set `p` anew as well.
    USP::AElementPtr root;
    USP::CPattern* p = nullptr;
    CPublishedRecorder owner;
};

// The lower limit is the smallest own scale in machine widths: 0.5 * 4.5 / 9 = 0.25. The largest
// own scale would give 2 * 4.5 / 9 = 1, but the sewable 6 caps it at 6 / 9 = 0.667.
TEST_F(PatternScaleTest, CombinationLimitsAreFractionsOfTheMachineWidth)
{
    ASSERT_FLOAT_EQ(p->getChangeSet().getWidth(), 4.5F);
    combinationMode();
    own(p, PARI::SEW_PATTERN_SCALE_X, 1, 0.5, 2);
    scaleLinks();
    ASSERT_TRUE(p->updateScaleRangeX()) << ::testing::PrintToString(errors.reports);

    EXPECT_DOUBLE_EQ(p->getDesignScaleFactorX(), 2.0);
    EXPECT_EQ(CPublishedRecorder::limits(*input(PARI::SEW_SCALE_X)), "[0.250, 0.667]");
    // The output limits are the input limits times the factor 2. The upper one is 1.334 and not
    // 1.333 because the input's limit is already rounded to 0.667 when it is multiplied.
    EXPECT_EQ(CPublishedRecorder::limits(*output(PARI::SEW_PATTERN_SCALE_X)), "[0.500, 1.334]");
    EXPECT_EQ(owner.calls, std::vector<std::string>{"range " + std::to_string(PARI::SEW_SCALE_X) +
                                                    " [0.250, 0.667]"});
    EXPECT_TRUE(errors.reports.empty());
}

TEST_F(PatternScaleTest, SewableWidthScaleAndRestrictionBoundTheLinkLimits)
{
    struct Case
    {
        const char* name;
        double sewableHalf;
        double scaleMin, scaleMax;
        bool restricted;
        double restrictionMin, restrictionMax;
        const char* expected;
    };
    // Limits are widths divided by the machine's 9. A restriction of 3 to 4.5 gives 0.333 to 0.5,
    // and one of 0 to 9 lies outside and changes nothing. One starting at 7.2 asks for 0.8, more
    // than the sewable 0.667, so both limits end at 0.667. In the first case the sewable 0.0005
    // pulls even the minimum of 0.25 down to 0. A scale fixed at 1 gives 4.5 / 9 = 0.5.
    const Case cases[] = {
        {"no sewable width", 0.00025, 0.5, 2, false, 0, 0, "[0.000, 0.000]"},
        {"restriction inside narrows both", 3, 0.5, 2, true, 3, 4.5, "[0.333, 0.500]"},
        {"restriction outside leaves them", 3, 0.5, 2, true, 0, 9, "[0.250, 0.667]"},
        {"restriction beyond the sewable range", 3, 0.5, 2, true, 7.2, 9, "[0.667, 0.667]"},
        {"fixed scale sews the pattern width", 3, 1, 1, false, 0, 0, "[0.500, 0.500]"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A new tree per case keeps a restriction from carrying over to the next one. The
        // constructor's links and owner belong to the old tree, so they are set again here.
        root = factory->createCombination();
        p = makePattern({0.0F, 2.25F, 2.25F});
        p->setOwner(&owner);
        combinationMode();
        machineRange(-4.5, 4.5);
        sewable(-c.sewableHalf, c.sewableHalf);
        own(p, PARI::SEW_PATTERN_SCALE_X, 1, c.scaleMin, c.scaleMax);
        if (c.restricted)
        {
            own(p, PARI::SEW_SCALE_X_RESTRICTION, c.restrictionMin, c.restrictionMin,
                c.restrictionMax);
        }
        scaleLinks();
        ASSERT_TRUE(p->updateScaleRangeX());
        EXPECT_EQ(CPublishedRecorder::limits(*input(PARI::SEW_SCALE_X)), c.expected);
    }
}

TEST_F(PatternScaleTest, MachineRangeWithoutWidthIsAnErrorNotADivision)
{
    combinationMode();
    machineRange(2, 2);
    own(p, PARI::SEW_PATTERN_SCALE_X, 1, 0.5, 2);
    scaleLinks();
    EXPECT_FALSE(p->updateScaleRangeX());
    ASSERT_EQ(errors.reports.size(), 1U);
    // Searching backwards from position 0 can match only at the start, so this checks the prefix
    // and leaves the rest of the message open.
    EXPECT_EQ(errors.reports[0].rfind("error 17 p=" + std::to_string(PARI::SEW_MACHINE_RANGE_X), 0),
              0U)
        << errors.reports[0];
    // The factor stays at 1 and no range is published, so a failed update leaves no half-computed
    // scale behind.
    EXPECT_DOUBLE_EQ(p->getDesignScaleFactorX(), 1.0);
    EXPECT_TRUE(owner.calls.empty());
}

// The mode link is left out here. Having no machine input to limit is not an error, so the update
// succeeds and publishes nothing.
TEST_F(PatternScaleTest, SingleModeWithoutReferenceChangesNothing)
{
    own(p, PARI::SEW_PATTERN_SCALE_X, 1, 0.5, 2);
    scaleLinks();
    EXPECT_TRUE(input(PARI::SEW_SCALE_X).isNull());
    EXPECT_TRUE(p->updateScaleRanges());
    EXPECT_TRUE(owner.calls.empty());
}

TEST_F(PatternScaleTest, ActionsRestrictTheOwnScales)
{
    struct Case
    {
        const char* name;
        double minStepX;
        bool referencedX;
        bool result;
        const char* scaleX;
        const char* scaleY;
        const char* report;
    };
    // Actions at X -1 and 1, Y 1 and -1: the step limits are the scale limits.
    const Case cases[] = {
        {"both axes", 0.2, false, true, "[0.200, 3.000]", "[0.700, 2.000]", nullptr},
        {"referenced in X keeps Y", 0.2, true, true, "[0.200, 3.000]", "[0.500, 2.000]", nullptr},
        {"actions inverted", 5, false, false, "[0.000, 10.000]", "[0.500, 2.000]",
         "error 15 info=ScaleMinActionsX > ScaleMaxActionsX"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Reports pile up over the loop, and the comparison at the end of each case expects
        // exactly its own.
        errors.reports.clear();
        root = factory->createCombination();
        p = makePattern({-1.0F, 1.0F});
        root->addControlLink(PARI::SEW_MIN_STEP_X,
                             patternTestLink(PARI::SEW_MIN_STEP_X, 0, -c.minStepX, c.minStepX));
        root->addControlLink(PARI::SEW_MAX_STEP_X, patternTestLink(PARI::SEW_MAX_STEP_X, 0, -3, 3));
        root->addControlLink(PARI::SEW_MIN_STEP_Y,
                             patternTestLink(PARI::SEW_MIN_STEP_Y, 0, -0.7, 0.7));
        const PARI::CParameterHandle scaleX = own(p, PARI::SEW_PATTERN_SCALE_X, 1, 0, 10);
        const PARI::CParameterHandle scaleY = own(p, PARI::SEW_PATTERN_SCALE_Y, 1, 0.5, 2);
        if (c.referencedX)
        {
            // With this offset reference X is still narrowed, but Y keeps its own minimum of 0.5
            // instead of rising to 0.7.
            p->getChild(0)->setRefOffX(new USP::CConstantOperation(0.0));
        }
        EXPECT_EQ(p->applyScaleRestrictions(), c.result);
        EXPECT_EQ(CPublishedRecorder::limits(*scaleX), c.scaleX);
        EXPECT_EQ(CPublishedRecorder::limits(*scaleY), c.scaleY);
        EXPECT_EQ(errors.reports,
                  c.report ? std::vector<std::string>{c.report} : std::vector<std::string>{});
    }
}

TEST_F(PatternScaleTest, ScalerXNegatesOncePerActiveHorizontalMirror)
{
    struct Case
    {
        bool patternMirror;
        bool combinationMirror;
        double expected;
    };
    // Each active mirror contributes a factor of -1, so two cancel out: 1.5 * -1 * -1 = 1.5.
    const Case cases[] = {{false, false, 1.5}, {true, false, -1.5}, {true, true, 1.5}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.patternMirror) + std::to_string(c.combinationMirror));
        root = factory->createCombination();
        p = makePattern({0.0F, 2.25F, 2.25F});
        combinationMode();
        own(p, PARI::SEW_PATTERN_SCALE_X, 1.5, 0, 100);
        const PARI::CParameterHandle mirror =
            own(p, PARI::SEW_PATTERN_MIRROR_HORIZONTAL, c.patternMirror, 0, 1);
        // The link wraps the very parameter kept as the property, so both show the same mirror
        // state.
        p->addControlLink(PARI::SEW_PATTERN_MIRROR_HORIZONTAL, new USP::CControlLink(mirror));
        root->addControlLink(
            PARI::SEW_COMBINATION_MIRROR_HORIZONTAL,
            patternTestLink(PARI::SEW_COMBINATION_MIRROR_HORIZONTAL, c.combinationMirror, 0, 1));
        // The outputs come first because the scaler takes the own scale of 1.5 from them; without
        // an output the factor would be 1, as the Y test shows.
        p->createScaleStateOutputs();
        p->createScalerXOperand();
        USP::IOperandPtr scaler;
        p->getScalerX(scaler);
        EXPECT_DOUBLE_EQ(evaluate(scaler), c.expected);
    }
}

TEST_F(PatternScaleTest, ScalerYIsOneWithoutAnOutputTimesTheAllowedReverses)
{
    p->createScalerYOperand();
    USP::IOperandPtr scaler;
    p->getScalerY(scaler);
    EXPECT_DOUBLE_EQ(evaluate(scaler), 1.0);

    root->addControlLink(PARI::SEW_TEMPORARY_REVERSE_Y,
                         patternTestLink(PARI::SEW_TEMPORARY_REVERSE_Y, 1, 0, 1));
    // The operand is created and fetched again after each added link, so every check sees the
    // links present at that moment.
    p->createScalerYOperand();
    p->getScalerY(scaler);
    EXPECT_DOUBLE_EQ(evaluate(scaler), -1.0);

    // A reverse that a state output says nothing about counts; one it forbids does not.
    root->addStateOutputLink(PARI::SEW_TEMPORARY_REVERSE_Y_NOT_ALLOWED,
                             patternTestLink(PARI::SEW_TEMPORARY_REVERSE_Y_NOT_ALLOWED, 0, 0, 1));
    p->createScalerYOperand();
    p->getScalerY(scaler);
    EXPECT_DOUBLE_EQ(evaluate(scaler), 1.0);
}

TEST_F(PatternScaleTest, OwnScaleLayersAreDividedIntoTheMachineInput)
{
    combinationMode();
    // 9 wide machine over 2.25 design width: factor 4.
    own(p, PARI::SEW_PATTERN_EXTREMA_X, 2.25, 0, 100);
    const PARI::CParameterHandle scale = own(p, PARI::SEW_PATTERN_SCALE_X, 1, 0, 100);
    scale->setTempValue(new PARI::CVariant(2.0F));
    own(p, PARI::SEW_PATTERN_SCALE_Y, 1, 0, 100);
    scaleLinks();
    // This must run before the copy, since it computes the factor the layers are divided by.
    ASSERT_TRUE(p->updateScaleRangeX());
    ASSERT_DOUBLE_EQ(p->getDesignScaleFactorX(), 4.0);
    p->copyScalesToControlLinks();

    const PARI::CParameterHandle machine = input(PARI::SEW_SCALE_X);
    // Reading without inheritance proves that each layer was written itself and does not merely
    // show a lower one.
    EXPECT_FLOAT_EQ(machine->getValue(PARI::TEMP, false)->getFloat(), 0.5F);
    EXPECT_FLOAT_EQ(machine->getValue(PARI::DEFAULT, false)->getFloat(), 0.25F);
    EXPECT_FALSE(machine->isLayerSet(PARI::USER));
}

TEST_F(PatternScaleTest, ChangeOffsetInputSharesTheOwnProperty)
{
    combinationMode();
    const PARI::CParameterHandle offset =
        own(p, PARI::SEW_CHANGE_PATTERN_OFFSET_X, 0, -1000000, 1000000);
    // No TEMP value is set yet, so the inherited read through the link below falls back to this
    // USER value of 5.
    offset->setUserValue(new PARI::CVariant(int32_t(5)));
    p->removeProperty(PARI::SEW_CHANGE_PATTERN_OFFSET_Y);
    p->createScaleControlLinks();

    const PARI::CParameterHandle linked = input(PARI::SEW_CHANGE_PATTERN_OFFSET_X);
    EXPECT_EQ(linked->getValue(PARI::TEMP, true)->getLong(), 5);
    // Writing through the link and reading through the property shows that both are one parameter,
    // not a copy made at creation.
    linked->setTempValue(new PARI::CVariant(int32_t(-7)));
    EXPECT_EQ(offset->getValue(PARI::TEMP, true)->getLong(), -7);

    // Without the property the input has a parameter of its own, not kept as a property.
    EXPECT_FALSE(input(PARI::SEW_CHANGE_PATTERN_OFFSET_Y).isNull());
    EXPECT_FALSE(p->hasProperty(PARI::SEW_CHANGE_PATTERN_OFFSET_Y));
}

TEST_F(PatternScaleTest, OffsetLayersAreCopiedAndSecuringStitchesWithdrawn)
{
    combinationMode();
    const PARI::CParameterHandle offset = own(p, PARI::SEW_PATTERN_OFFSET_X, 0.25, -1, 1);
    offset->setTempValue(new PARI::CVariant(-0.5F));
    p->createScaleControlLinks();
    p->copyOffsetToControlLink();
    const PARI::CParameterHandle machine = input(PARI::SEW_OFFSET_X);
    EXPECT_FLOAT_EQ(machine->getValue(PARI::TEMP, false)->getFloat(), -0.5F);
    EXPECT_FLOAT_EQ(machine->getValue(PARI::DEFAULT, false)->getFloat(), 0.25F);

    own(p, PARI::SEW_INSERT_SECURING_STITCHES, 1, 0, 1);
    p->checkSecuringStitches();
    // The list holds this single entry, so copying the offset published nothing, and the stitches
    // set to 1 are withdrawn by publishing 0.
    EXPECT_EQ(owner.calls,
              std::vector<std::string>{
                  "value " + std::to_string(PARI::SEW_INSERT_SECURING_STITCHES) + " 0.000000"});
}

TEST_F(PatternScaleTest, MachineScaleAndOffsetChangesReachThePattern)
{
    combinationMode();
    const PARI::CParameterHandle scale = own(p, PARI::SEW_PATTERN_SCALE_X, 1, 0.5, 2);
    const PARI::CParameterHandle offset = own(p, PARI::SEW_PATTERN_OFFSET_X, 0, -1, 1);
    scaleLinks();
    ASSERT_TRUE(p->updateScaleRangeX());
    ASSERT_DOUBLE_EQ(p->getDesignScaleFactorX(), 2.0);
    // Drops the range entry from updateScaleRangeX, so that the next comparison sees only what the
    // changed input causes.
    owner.calls.clear();

    // The machine's fraction times the design factor is published as the pattern's scale.
    input(PARI::SEW_SCALE_X)->setTempValue(new PARI::CVariant(0.3F));
    // Setting the value does not tell the pattern by itself; this call does. It then publishes 0.3
    // * 2 = 0.6 as its scale.
    p->controlLinkChanged(PARI::SEW_SCALE_X);
    EXPECT_EQ(owner.calls, std::vector<std::string>{
                               "output " + std::to_string(PARI::SEW_PATTERN_SCALE_X) + " 0.600"});

    // And back: the pattern's own scale divided by the factor into the machine's input.
    scale->setTempValue(new PARI::CVariant(1.2F));
    EXPECT_TRUE(p->syncScaleControlLinks());
    // 1.2 / 2 = 0.6, compared with a tolerance because the values pass through float.
    EXPECT_NEAR(input(PARI::SEW_SCALE_X)->getValue(PARI::TEMP, true)->getDouble(), 0.6, 1e-5);

    // The offset goes both ways without the factor, first from the machine's input to the
    // pattern's property and then back.
    input(PARI::SEW_OFFSET_X)->setTempValue(new PARI::CVariant(0.25F));
    p->controlLinkChanged(PARI::SEW_OFFSET_X);
    EXPECT_FLOAT_EQ(offset->getValue(PARI::TEMP, true)->getFloat(), 0.25F);
    offset->setTempValue(new PARI::CVariant(-0.5F));
    EXPECT_TRUE(p->syncOffsetControlLink());
    EXPECT_FLOAT_EQ(input(PARI::SEW_OFFSET_X)->getValue(PARI::TEMP, true)->getFloat(), -0.5F);
}

} // namespace pattern_scale_test
