/*
 * Checks how an element keeps parameters of its own, finds those of its parent, and clears or
 * commits their value layers. The fixture has one segment with one action; most tests set
 * properties on either and look from the action. Parameters are shared through handles, so
 * comparing raw pointers tells whether a call passed on the same object or a clone. makeParameter
 * fills the DEFAULT layer, and the tests add USER and TEMP values on top where layers matter.
 */
#include "pattern_model/tests/USPTestSupport.h"

#include "parameters/PARI/CReadParamSet.h"
#include "parameters/PARI/CRwParamSet.h"
#include "parameters/PARI/EParameterId.h"
#include "parameters/PARI/EParameterLayer.h"

#include <gmock/gmock.h>

using namespace USPTest;
using USP::AElementPtr;

namespace
{

class ElementPropertiesTest : public ModelTest
{
protected:
    ElementPropertiesTest()
    {
        segment = new CTestElement(3, "S");
        root = segment;
        action = segment->add(new CTestElement(4, "A"));
    }

    // Both plain pointers stay valid through root, which holds the segment, which in turn holds
    // the action.
    CTestElement* segment;
    AElementPtr root;
    CTestElement* action;
};

// A segment that answers hasProperty for a property it only references, as real segments do.
class CReferencingElement : public CTestElement
{
public:
    CReferencingElement() : CTestElement(3, "S") {}
    bool hasProperty(int) override { return true; }
};

// The lookup climbs to the parent and hands out the parent's object itself, so a value changed
// through the found handle changes the segment too. Just hasEffectiveProperty looks upwards;
// hasProperty answers for the element alone, and looking something up does not create an own set.
TEST_F(ElementPropertiesTest, AnActionInheritsTheVeryParameterOfItsSegment)
{
    PARI::CParameterHandle speed = makeParameter(PARI::SEW_MAX_SPEED, 800);
    segment->setProperty(speed);

    PARI::CParameterHandle found;
    action->getProperty(found, PARI::SEW_MAX_SPEED);
    EXPECT_EQ(found.get(), speed.get());
    EXPECT_TRUE(action->hasEffectiveProperty(PARI::SEW_MAX_SPEED));
    EXPECT_FALSE(action->hasProperty(PARI::SEW_MAX_SPEED));
    EXPECT_EQ(action->getPropertySet(), nullptr);

    // The handle still holds the speed from the lookup above. An id found nowhere empties it, so a
    // stale parameter cannot be taken for a result.
    action->getProperty(found, PARI::SEW_BALANCE_X);
    EXPECT_TRUE(found.isNull());
}

TEST_F(ElementPropertiesTest, TheOwnSetLivesExactlyWhileThereAreOwnProperties)
{
    // An empty handle is ignored and does not bring an empty set into being.
    action->setProperty(PARI::CParameterHandle());
    EXPECT_EQ(action->getPropertySet(), nullptr);

    action->setProperty(makeParameter(PARI::SEW_MAX_SPEED, 800));
    PARI::CParameterHandle replacement = makeParameter(PARI::SEW_MAX_SPEED, 300);
    // A second parameter with the same id takes the place of the first, so the count stays 1 and
    // the value is 300, not 800.
    action->setProperty(replacement);
    EXPECT_EQ(action->getPropertyCount(), 1);
    PARI::CParameterHandle own;
    action->getOwnProperty(own, PARI::SEW_MAX_SPEED);
    EXPECT_EQ(own.get(), replacement.get());

    PARI::CParameterHandle copy;
    // The copy is a separate object with the same default value, free to be changed without
    // touching the element.
    action->getOwnPropertyCopy(copy, PARI::SEW_MAX_SPEED);
    ASSERT_FALSE(copy.isNull());
    EXPECT_NE(copy.get(), replacement.get());
    EXPECT_EQ(copy->getValue(PARI::DEFAULT, false)->getLong(), 300);

    // Taking out the last property drops the set as well, so a null set and a count of 0 go
    // together.
    action->removeProperty(PARI::SEW_MAX_SPEED);
    EXPECT_EQ(action->getPropertySet(), nullptr);
    EXPECT_EQ(action->getPropertyCount(), 0);
    EXPECT_FALSE(action->hasProperty(PARI::SEW_MAX_SPEED));
}

// hasProperty answers true here although there is no own set, so removeProperty must not take that
// answer as proof that a set exists.
TEST_F(ElementPropertiesTest, RemovingAPropertyThatIsOnlyReferencedDoesNothing)
{
    AElementPtr referencing(new CReferencingElement());
    referencing->removeProperty(PARI::SEW_MAX_SPEED);
    EXPECT_EQ(referencing->getPropertySet(), nullptr);
}

TEST_F(ElementPropertiesTest, CopiedPropertiesAreClones)
{
    PARI::CRwParamSet source;
    PARI::CParameterHandle speed = makeParameter(PARI::SEW_MAX_SPEED, 800);
    source.addSharedParameter(speed);
    action->copyPropertiesFrom(source);
    PARI::CParameterHandle own;
    action->getOwnProperty(own, PARI::SEW_MAX_SPEED);
    ASSERT_FALSE(own.isNull());
    EXPECT_NE(own.get(), speed.get());

    // Source and target are the same set. The copy has to survive replacing the very entries it
    // reads, and still ends with one property.
    action->copyPropertiesFrom(*action->getPropertySet());
    EXPECT_EQ(action->getPropertyCount(), 1);

    // Copying from an empty source leaves the element without a set rather than with an empty one.
    PARI::CRwParamSet empty;
    CTestElement other(4, "B");
    other.copyPropertiesFrom(empty);
    EXPECT_EQ(other.getPropertySet(), nullptr);
}

TEST_F(ElementPropertiesTest, ClearingUserLayerOnlyTouchesKeysThatKeepAClearableUserValue)
{
    // SEW_MAX_SPEED's flags have the clearable bit; SEW_LENGTH_CONTROL_MODE's do not.
    PARI::CParameterHandle speed = makeParameter(PARI::SEW_MAX_SPEED, 800);
    PARI::CParameterHandle mode = makeParameter(PARI::SEW_LENGTH_CONTROL_MODE, 2);
    speed->setUserLong(500);
    mode->setUserLong(4);
    speed->setTempLong(400);
    action->setProperty(speed);
    action->setProperty(mode);

    // Collects the parameters whose layer was really cleared: speed is entered, mode is not, since
    // its user value stays.
    PARI::CReadParamSet changed;
    action->clearParameterLayer(PARI::USER, changed);
    EXPECT_FALSE(speed->isLayerSet(PARI::USER));
    EXPECT_TRUE(speed->isLayerSet(PARI::TEMP));
    EXPECT_TRUE(mode->isLayerSet(PARI::USER));
    EXPECT_EQ(changed.size(), 1);
    EXPECT_TRUE(changed.contains(PARI::SEW_MAX_SPEED));

    // The default layer is not open to clearing; the request leaves the value in place.
    action->clearParameterLayer(PARI::DEFAULT, changed);
    EXPECT_TRUE(speed->isLayerSet(PARI::DEFAULT));
}

// The same two calls are made twice, first without and then with an own property set, to show that
// parameters behind control links are reached just in the second case.
TEST_F(ElementPropertiesTest, LayerOperationsReachLinkParametersOnlyWithAnOwnSet)
{
    PARI::CParameterHandle linked = makeParameter(PARI::SEW_BALANCE_X, 0.0);
    linked->setTempFloat(0.25F);
    action->addControlLink(PARI::SEW_BALANCE_X, new CTestLink(linked));

    PARI::CReadParamSet changed;
    action->clearParameterLayer(PARI::TEMP, changed);
    action->commitTemporaryValues();
    EXPECT_TRUE(linked->isLayerSet(PARI::TEMP));
    EXPECT_FALSE(linked->isLayerSet(PARI::USER));
    EXPECT_EQ(changed.size(), 0);

    PARI::CParameterHandle speed = makeParameter(PARI::SEW_MAX_SPEED, 800);
    speed->setTempLong(400);
    // Any own property will do. Once the set exists, the commit and the clearing also go through
    // the links, although the linked id is not in the set.
    action->setProperty(speed);
    // Committing copies TEMP into USER and keeps TEMP, so 400 stands in both layers until TEMP is
    // cleared separately.
    action->commitTemporaryValues();
    EXPECT_EQ(speed->getValue(PARI::USER, false)->getLong(), 400);
    EXPECT_TRUE(speed->isLayerSet(PARI::TEMP));
    EXPECT_FLOAT_EQ(linked->getValue(PARI::USER, false)->getFloat(), 0.25F);

    action->clearParameterLayer(PARI::TEMP, changed);
    EXPECT_FALSE(speed->isLayerSet(PARI::TEMP));
    EXPECT_FALSE(linked->isLayerSet(PARI::TEMP));
    // One entry for the own speed and one for the linked balance, after 0 from the first attempt.
    EXPECT_EQ(changed.size(), 2);
}

TEST_F(ElementPropertiesTest, LengthCounterModeNeedsTheMatchingActivation)
{
    struct Case
    {
        int mode;
        int activation;
        bool expected;
    };
    // Modes 5, 2 and 6 each go with one activation: LMS, stitch counter and millimetre counter. A
    // mismatched pair is inactive, and mode 4 is not a counter mode even with the manual
    // activation present.
    const Case cases[] = {
        {5, PARI::SEW_LMS_IS_ACTIVE, true},
        {5, PARI::SEW_STITCH_COUNTER_IS_ACTIVE, false},
        {2, PARI::SEW_STITCH_COUNTER_IS_ACTIVE, true},
        {6, PARI::SEW_MM_COUNTER_IS_ACTIVE, true},
        {6, PARI::SEW_LMS_IS_ACTIVE, false},
        {4, PARI::SEW_MANUAL_IS_ACTIVE, false},
    };
    for (const Case& c : cases)
    {
        AElementPtr top(new CTestElement(2, "P"));
        auto* child = static_cast<CTestElement*>(top.get())->add(new CTestElement(3, "S"));
        // The mode sits on the parent and the activation on the child, so the answer also depends
        // on the mode being inherited.
        top->setProperty(makeParameter(PARI::SEW_LENGTH_CONTROL_MODE, c.mode));
        // Presence counts, not the value: an activation set to false still activates.
        child->setProperty(makeParameter(c.activation, 0));
        EXPECT_EQ(child->isLengthCounterModeActive(), c.expected) << "mode " << c.mode;
    }
    // Nothing is set on the action or its segment yet, so both questions are answered with false.
    EXPECT_FALSE(action->isLengthCounterModeActive());
    EXPECT_FALSE(action->hasLengthControlModeAndInitialWidth());
    segment->setProperty(makeParameter(PARI::SEW_LENGTH_CONTROL_MODE, 5));
    segment->setProperty(makeParameter(PARI::SEW_PATTERN_INITIAL_WIDTH, 3.0));
    EXPECT_TRUE(action->hasLengthControlModeAndInitialWidth());
}

TEST_F(ElementPropertiesTest, ParameterLimitsNeedAValue)
{
    double min = 7.0, max = 7.0;
    // Without a parameter the call answers false and leaves the limits as the caller set them.
    EXPECT_FALSE(action->determineParameterLimits(min, max, PARI::CParameterPtr()));
    EXPECT_EQ(min, 7.0);
    PARI::CParameterPtr scale(makeParameter(PARI::SEW_PATTERN_SCALE_X, 1.0, 0.1234567, 4.0).get());
    EXPECT_TRUE(action->determineParameterLimits(min, max, scale));
    // The lower limit is cut after five decimals, not rounded: 0.1234567 gives 0.12345, where
    // rounding would give 0.12346.
    EXPECT_DOUBLE_EQ(min, 0.12345);
    EXPECT_DOUBLE_EQ(max, 4.0);
}

} // namespace
