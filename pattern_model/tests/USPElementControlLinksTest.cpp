/*
 * Tests how elements of a tree hold links by parameter id and what they work out from them. An
 * element keeps control input links and state output links apart, and a lookup of an effective
 * link climbs towards the root until an element has the id. Scope sets, scale ranges, range checks
 * and mode queries rest on such links, so tests often put a link on the root container C and ask
 * its child P. Links can also be created from an element's own properties, and then both share one
 * parameter object.
 */
#include "pattern_model/tests/USPTreeSupport.h"

#include "parameters/PARI/EParameterId.h"
#include "parameters/PARI/EParameterLayer.h"
#include "pattern_model/USP/CControlLink.h"
#include "pattern_model/USP/CMachineControlLink.h"

#include <gmock/gmock.h>

using namespace USPTest;
using USP::AElementPtr;
using USP::IOperandPtr;

namespace
{

class ElementControlLinksTest : public ModelTest
{
protected:
    // Builds the tree C with child P. The log is cleared last, so a test sees just the entries it
    // causes itself.
    ElementControlLinksTest()
    {
        combination = new CTestContainer(1, "C");
        root = combination;
        pattern = combination->container(2, "P");
        walkLog().clear();
    }
    // The handler is set for the whole class, and one test installs an object from its own stack.
    // This body runs before the member root is released, so taking down the tree cannot reach a
    // handler that is gone.
    ~ElementControlLinksTest() override { USP::AElement::setErrorHandler(nullptr); }

    // Each call makes a new parameter, so two links for the same id are never the same object. The
    // limits of -1000 to 1000 leave the values used here unclamped.
    static IOperandPtr link(int id, double value = 0.0)
    {
        return new USP::CControlLink(makeParameter(id, value, -1000, 1000));
    }
    // Keeps the order of the vector, so comparing the result also checks the order in which links
    // were added.
    static std::vector<int32_t> linkIds(const USP::AElement::LinkVector& links)
    {
        std::vector<int32_t> ids;
        for (const auto& entry : links)
        {
            ids.push_back(entry.first);
        }
        return ids;
    }

    // Plain pointers into the tree; root is the handle that keeps it alive.
    CTestContainer* combination;
    AElementPtr root;
    CTestContainer* pattern;
};

TEST_F(ElementControlLinksTest, OneLinkPerIdAndOnlyControlLinks)
{
    IOperandPtr first = link(PARI::SEW_MAX_SPEED);
    IOperandPtr second = link(PARI::SEW_MAX_SPEED);
    pattern->addControlLink(PARI::SEW_MAX_SPEED, first);
    // A second link for the same id replaces the first one.
    pattern->addControlLink(PARI::SEW_MAX_SPEED, second);
    // This operand, the null handle and the machine link are all turned away without a word, so
    // the size stays at 1. The machine link is refused even though its parameter id matches the
    // key.
    pattern->addControlLink(PARI::SEW_BALANCE_X, new CTestOperand(0, 1.0));
    pattern->addControlLink(PARI::SEW_BALANCE_Y, IOperandPtr());
    pattern->addControlLink(PARI::SEW_BALANCE_Y,
                            new USP::CMachineControlLink(makeParameter(PARI::SEW_BALANCE_Y, 0.0)));
    ASSERT_EQ(pattern->getControlInputLinks().size(), 1U);
    IOperandPtr found;
    pattern->getControlInputOperand(found, PARI::SEW_MAX_SPEED);
    EXPECT_EQ(found.get(), second.get());
    // The local variable is the last holder: the element let go of the first link when it was
    // replaced.
    EXPECT_EQ(first->getRefCount(), 1);

    pattern->addStateOutputLink(PARI::SEW_ELONGATION_STYLE, link(PARI::SEW_ELONGATION_STYLE));
    // found still holds the speed link from the lookup above. A miss must reset the handle, or the
    // caller would take the old link for the answer.
    pattern->getControlInputOperand(found, PARI::SEW_ELONGATION_STYLE);
    EXPECT_TRUE(found.isNull());
    pattern->getStateOutputOperand(found, PARI::SEW_ELONGATION_STYLE);
    EXPECT_FALSE(found.isNull());

    // The segment has no links of its own, so the lookup climbs to P. The same id gives nothing
    // among the state outputs, since the climb keeps the two kinds apart as well.
    USP::AElement* segment = pattern->container(3, "S");
    segment->getEffectiveControlInputOperand(found, PARI::SEW_MAX_SPEED);
    EXPECT_EQ(found.get(), second.get());
    segment->getEffectiveStateOutputOperand(found, PARI::SEW_MAX_SPEED);
    EXPECT_TRUE(found.isNull());

    pattern->removeControlInputLink(PARI::SEW_MAX_SPEED);
    EXPECT_TRUE(pattern->getControlInputLinks().empty());
}

TEST_F(ElementControlLinksTest, ScopesSplitOwnKeysIntoChangeAndEnterExitKeys)
{
    // An id in these sets goes into the change set when scopes are computed; an id outside them
    // goes into the enter and exit sets. So SEW_MAX_SPEED is a change key and SEW_THREAD_TENSION
    // an enter and exit key, for P as well, although the sets are filled on C alone.
    combination->machineInputs.insert(PARI::SEW_MAX_SPEED);
    combination->machineOutputs.insert(PARI::SEW_ELONGATION_STYLE);
    for (int id : {PARI::SEW_THREAD_TENSION, PARI::SEW_MAX_SPEED})
    {
        combination->addControlLink(id, link(id));
        pattern->addControlLink(id, link(id));
    }
    pattern->addStateOutputLink(PARI::SEW_ELONGATION_STYLE, link(PARI::SEW_ELONGATION_STYLE));
    pattern->addStateOutputLink(PARI::SEW_THREAD_TENSION_STRATEGY,
                                link(PARI::SEW_THREAD_TENSION_STRATEGY));

    EXPECT_TRUE(combination->computeScopes());
    EXPECT_THAT(combination->getControlInputChangeSet(), testing::ElementsAre(PARI::SEW_MAX_SPEED));
    EXPECT_THAT(combination->getControlInputEnterSet(),
                testing::ElementsAre(PARI::SEW_THREAD_TENSION));

    pattern->computeScopes();
    EXPECT_THAT(pattern->getControlInputChangeSet(), testing::ElementsAre(PARI::SEW_MAX_SPEED));
    EXPECT_THAT(pattern->getControlInputExitSet(), testing::ElementsAre(PARI::SEW_THREAD_TENSION));
    EXPECT_THAT(pattern->getStateOutputChangeSet(),
                testing::ElementsAre(PARI::SEW_ELONGATION_STYLE));
    EXPECT_THAT(pattern->getStateOutputEnterSet(),
                testing::ElementsAre(PARI::SEW_THREAD_TENSION_STRATEGY));

    EXPECT_TRUE(pattern->clearScopeSets());
    EXPECT_TRUE(pattern->getControlInputChangeSet().empty());
    EXPECT_TRUE(pattern->getStateOutputEnterSet().empty());
}

TEST_F(ElementControlLinksTest, CreateAndRemoveGroupsWorkOnOwnProperties)
{
    // One row per family of links. The member pointers let a single loop run the create and remove
    // methods of all rows.
    struct Group
    {
        bool (USP::AElement::*create)();
        bool (USP::AElement::*remove)();
        // Ids in the order in which create is expected to add their links; for the balance that is
        // Y before X. The comparison below fails on a different order.
        std::vector<int32_t> inputs;
        std::vector<int32_t> outputs;
    };
    const Group groups[] = {
        {&USP::AElement::createElongationControlLinks,
         &USP::AElement::removeElongationKeys,
         {PARI::SEW_ELONGATION_FACTOR},
         {PARI::SEW_ELONGATION_STYLE}},
        {&USP::AElement::createBreakAtEndControlLink,
         &USP::AElement::removeBreakAtEndKeys,
         {PARI::SEW_BREAK_AT_END},
         {}},
        {&USP::AElement::createPermanentReverseYControlLink,
         &USP::AElement::removePermanentReverseYKeys,
         {},
         {PARI::SEW_PERMANENT_REVERSE_Y_NOT_ALLOWED}},
        {&USP::AElement::createSnapshotSegmentLengthControlLink,
         &USP::AElement::removeSnapshotSegmentLengthKeys,
         {PARI::SEW_SNAPSHOT_SEGMENT_LENGTH},
         {}},
        {&USP::AElement::createMaxSpeedControlLink,
         &USP::AElement::removeMaxSpeedKeys,
         {PARI::SEW_MAX_SPEED},
         {}},
        {&USP::AElement::createTemporaryReverseYControlLink,
         &USP::AElement::removeTemporaryReverseYKeys,
         {},
         {PARI::SEW_TEMPORARY_REVERSE_Y_NOT_ALLOWED}},
        {&USP::AElement::createThreadTensionControlLinks,
         &USP::AElement::removeThreadTensionKeys,
         {PARI::SEW_THREAD_TENSION},
         {PARI::SEW_THREAD_TENSION_STRATEGY, PARI::SEW_THREAD_TENSION_STRATEGY_DIRECTIONAL_SEWING}},
        {&USP::AElement::createBalanceUpperYControlLink,
         &USP::AElement::removeBalanceUpperYKeys,
         {PARI::SEW_BALANCE_UPPER_Y},
         {}},
        {&USP::AElement::createBalanceControlLinks,
         &USP::AElement::removeBalanceKeys,
         {PARI::SEW_BALANCE_Y, PARI::SEW_BALANCE_X},
         {}},
    };
    for (const Group& group : groups)
    {
        CTestContainer element(2, "P");
        // Without the matching properties create still returns true but adds nothing, so its
        // result does not tell whether a link exists.
        EXPECT_TRUE((element.*group.create)());
        EXPECT_TRUE(element.getControlInputLinks().empty());
        EXPECT_TRUE(element.getStateOutputLinks().empty());

        for (int32_t id : group.inputs)
        {
            // The value 1.0 has no meaning here; what counts is that the element owns a property
            // with this id.
            element.setProperty(makeParameter(id, 1.0));
        }
        for (int32_t id : group.outputs)
        {
            element.setProperty(makeParameter(id, 1.0));
        }
        EXPECT_TRUE((element.*group.create)());
        EXPECT_EQ(linkIds(element.getControlInputLinks()), group.inputs);
        EXPECT_EQ(linkIds(element.getStateOutputLinks()), group.outputs);
        for (const auto& entry : element.getControlInputLinks())
        {
            PARI::CParameterHandle own;
            element.getOwnProperty(own, entry.first);
            // Compares addresses: the link has to refer to the element's own parameter and not to
            // a copy, or later changes of the property would not reach it.
            EXPECT_EQ(entry.second->getParameter().get(), own.get());
        }
        EXPECT_TRUE((element.*group.remove)());
        EXPECT_TRUE(element.getControlInputLinks().empty());
        EXPECT_TRUE(element.getStateOutputLinks().empty());
    }
    CTestContainer element(2, "P");
    // For the presser foot pressure just the removal is tested, so its link is added by hand.
    element.addControlLink(PARI::SEW_PRESSER_FOOT_PRESSURE, link(PARI::SEW_PRESSER_FOOT_PRESSURE));
    EXPECT_TRUE(element.removePresserFootPressureKeys());
    EXPECT_TRUE(element.getControlInputLinks().empty());
}

TEST_F(ElementControlLinksTest, AnOrientedElementGetsASubstituteXBalance)
{
    pattern->setProperty(makeParameter(PARI::SEW_BALANCE_Y, 0.2));
    // The angle makes the difference here: with a Y balance and an orientation of 90, an X link is
    // created although P has no X balance property.
    pattern->setProperty(makeParameter(PARI::SEW_PATTERN_ORIENTATION_ANGLE, 90.0));
    pattern->createBalanceControlLinks();
    ASSERT_EQ(linkIds(pattern->getControlInputLinks()),
              (std::vector<int32_t>{PARI::SEW_BALANCE_Y, PARI::SEW_BALANCE_X}));
    // Index 1 is valid because the assertion above stops the test unless both links exist. The
    // parameter behind the X link is made up for it, with value 0 and limits of -0.5 to 0.5, and
    // is not added to the element's properties.
    PARI::CParameterHandle substitute = pattern->getControlInputLinks()[1].second->getParameter();
    EXPECT_EQ(substitute->getValue(PARI::TEMP, true)->getFloat(), 0.0F);
    EXPECT_EQ(substitute->getMin()->getFloat(), -0.5F);
    EXPECT_EQ(substitute->getMax()->getFloat(), 0.5F);
    EXPECT_FALSE(pattern->hasProperty(PARI::SEW_BALANCE_X));
}

TEST_F(ElementControlLinksTest, ValidateRebuildsLinksWhenForcedOrInvalid)
{
    // The first call rebuilds the links, which shows as one remove and one create entry. The
    // second finds them valid and logs nothing.
    EXPECT_TRUE(pattern->validate(false));
    EXPECT_TRUE(pattern->validate(false));
    pattern->invalidateControlLinks();
    EXPECT_FALSE(pattern->areControlLinksValid());
    // The rebuild takes place even when the element's own validation answers false; that answer
    // decides the return value alone. Hence the second pair of entries in the log.
    pattern->answers.validate = false;
    EXPECT_FALSE(pattern->validate(false));
    EXPECT_THAT(walkLog(), testing::ElementsAre("remove P", "create P", "remove P", "create P"));
}

TEST_F(ElementControlLinksTest, ScaleRangeComesFromStepLimitsAndExtrema)
{
    double lower = -1.0, upper = -1.0;
    // With no step limits in reach the range falls back to 0 to 1000.
    pattern->computeRangeX(lower, upper);
    EXPECT_DOUBLE_EQ(lower, 0.0);
    EXPECT_DOUBLE_EQ(upper, 1000.0);

    // The limits of the parameter are what counts, not its value of 0. The links sit on C and are
    // found from P.
    combination->addControlLink(PARI::SEW_MIN_STEP_X, new USP::CControlLink(makeParameter(
                                                          PARI::SEW_MIN_STEP_X, 0.0, -0.2, 0.3)));
    combination->addControlLink(PARI::SEW_MAX_STEP_X, new USP::CControlLink(makeParameter(
                                                          PARI::SEW_MAX_STEP_X, 0.0, -2.0, 3.0)));
    // The first two entries go with the limits of the minimum step, the last two with those of the
    // maximum step. Lower bound: 0.2 / 2 = 0.1 and 0.3 / 1 = 0.3, the larger is 0.3. Upper bound:
    // 2 / 0.5 = 4 and 3 / 0.25 = 12, the smaller is 4.
    const double extrema[4] = {-2.0, 1.0, -0.5, 0.25};
    std::copy(std::begin(extrema), std::end(extrema), pattern->extrema);
    pattern->computeRangeX(lower, upper);
    EXPECT_NEAR(lower, 0.3, 1e-6); // max(|-0.2 / -2|, |0.3 / 1|)
    EXPECT_NEAR(upper, 4.0, 1e-6); // min(|-2 / -0.5|, |3 / 0.25|)
}

TEST_F(ElementControlLinksTest, RangeChecksReportMissingAndInvertedRanges)
{
    CRecordingErrorHandler handler;
    USP::AElement::setErrorHandler(&handler);
    double min = 0.0, max = 0.0;
    // A missing machine range is no failure: the check warns, returns true and gives -10000 to
    // 10000.
    EXPECT_TRUE(pattern->checkMachineRangeX(min, max));
    EXPECT_EQ(min, -10000.0);
    EXPECT_EQ(max, 10000.0);
    // The Y range has no link either, but here the caller passes in a minimum above the maximum.
    // That leads to two reports, the warning for the missing link and then error 18, and the
    // result is false.
    min = 3.0;
    max = 1.0;
    EXPECT_FALSE(pattern->checkMachineRangeY(min, max));
    EXPECT_TRUE(pattern->checkSewableRange(min, max));

    combination->addControlLink(
        PARI::SEW_MACHINE_RANGE_X,
        new USP::CControlLink(makeParameter(PARI::SEW_MACHINE_RANGE_X, 0.0, -4.5, 4.5)));
    EXPECT_TRUE(pattern->checkMachineRangeX(min, max));
    EXPECT_DOUBLE_EQ(min, -4.5);
    EXPECT_DOUBLE_EQ(max, 4.5);
    // The sewable range is looked up among the state outputs, unlike the machine range. Its limits
    // are inverted on purpose, 2 down to -2, to bring about error 20.
    pattern->addStateOutputLink(
        PARI::SEW_RANGE_SEWABLE,
        new USP::CControlLink(makeParameter(PARI::SEW_RANGE_SEWABLE, 0.0, 2.0, -2.0)));
    EXPECT_FALSE(pattern->checkSewableRange(min, max));

    // The order of the reports follows the order of the calls. The valid X range from the link
    // adds no entry, and info gives the path from the root to the reporting element.
    EXPECT_THAT(handler.reports, testing::ElementsAre("warning 3 p=196 info=C || P || ",
                                                      "warning 3 p=294 info=C || P || ",
                                                      "error 18 p=294 info=C || P || ",
                                                      "warning 5 p=229 info=C || P || ",
                                                      "error 20 p=229 info=C || P || "));
}

TEST_F(ElementControlLinksTest, RestrictPropertyLimitsNarrowsTheOwnProperty)
{
    PARI::CParameterHandle scale = makeParameter(PARI::SEW_PATTERN_SCALE_X, 1.0, 1.0, 4.0);
    pattern->setProperty(scale);
    // The result is the overlap of both ranges: 1 to 4 with 0.5 to 2 gives 1 to 2. The lower limit
    // stays at 1 because limits may be narrowed but not widened. The change shows in scale because
    // the element holds that same parameter object.
    pattern->restrictPropertyLimits(0.5F, 2.0F, PARI::SEW_PATTERN_SCALE_X);
    EXPECT_EQ(scale->getMin()->getFloat(), 1.0F);
    EXPECT_EQ(scale->getMax()->getFloat(), 2.0F);
    // Restricting an id the element does not own must not create the property.
    pattern->restrictPropertyLimits(0.5F, 2.0F, PARI::SEW_PATTERN_SCALE_Y);
    EXPECT_FALSE(pattern->hasProperty(PARI::SEW_PATTERN_SCALE_Y));
}

TEST_F(ElementControlLinksTest, LinkPredicatesReadTheNearestLink)
{
    EXPECT_FALSE(pattern->isCombinationMode());
    EXPECT_FALSE(pattern->isLengthControlModeFour());
    combination->addControlLink(PARI::SEW_MODE_IS_COMBINATION,
                                link(PARI::SEW_MODE_IS_COMBINATION, 1));
    combination->addControlLink(PARI::SEW_LENGTH_CONTROL_MODE,
                                link(PARI::SEW_LENGTH_CONTROL_MODE, 4));
    EXPECT_TRUE(pattern->isCombinationMode());
    EXPECT_TRUE(pattern->isLengthControlModeFour());
    // P now has a link of its own with the value 5, which hides the 4 on C.
    pattern->addControlLink(PARI::SEW_LENGTH_CONTROL_MODE, link(PARI::SEW_LENGTH_CONTROL_MODE, 5));
    EXPECT_FALSE(pattern->isLengthControlModeFour());
}

TEST_F(ElementControlLinksTest, ADestroyedElementIsNoLongerToldByLinksItObserved)
{
    IOperandPtr machineLink(new USP::CMachineControlLink(makeParameter(PARI::SEW_MAX_SPEED, 800)));
    bool deleted = false;
    AElementPtr leaf(new CTestLeaf("A", &deleted));
    AElementPtr other(new CTestLeaf("B"));
    leaf->observeLink(PARI::SEW_MAX_SPEED, machineLink);
    other->observeLink(PARI::SEW_MAX_SPEED, machineLink);
    machineLink->notify();
    // Drops the last handle of leaf while the link is still alive. The link knows its observers by
    // plain pointers, so the element has to sign off when it is destroyed, or the next notify()
    // would call into freed memory.
    leaf = AElementPtr();
    // If leaf were still alive, the second notification would prove nothing, so the test stops
    // here in that case.
    ASSERT_TRUE(deleted);
    machineLink->notify();
    EXPECT_THAT(walkLog(), testing::ElementsAre("changed A 1", "changed B 1", "changed B 1"));

    walkLog().clear();
    // Removing the keys of an id also ends the observation of links under that id, not just the
    // element's own links.
    other->removeMaxSpeedKeys();
    machineLink->notify();
    EXPECT_TRUE(walkLog().empty());
    EXPECT_TRUE(other->getObservedLinks().empty());
}

} // namespace
