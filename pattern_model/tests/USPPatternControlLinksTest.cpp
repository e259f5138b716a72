// A pattern's control links made and taken down as the processor does it: the combination
// carries the machine's default links and the sewable range and snapshot outputs, and a
// recording owner lists what the pattern publishes. Shows the counters and programming
// sequences, the repeat remainder, the tapering defaults, and that neither removing the links
// nor releasing the tree leaves the pattern registered anywhere.
#include "parameters/PARI/CParameterIdSet.h"
#include "parameters/PARI/EParameterId.h"
#include "parameters/PARI/EParameterLayer.h"
#include "pattern_model/USP/CControlLink.h"
#include "pattern_model/USP/CMachineDefaultFactory.h"
#include "pattern_model/USP/IParameterNotifier.h"
#include "pattern_model/tests/USPLevelSupport.h"

#include <algorithm>
#include <string>
#include <vector>

using namespace USPTest;

namespace pattern_links_test
{

// Keeps state output values and change notices as text in one list, so a test compares their
// content and their order in a single step. Range changes and control link values are accepted
// without a trace.
class CPublishRecorder : public USP::IParameterNotifier
{
public:
    void changeControlLinkRange(const PARI::CParameterPtr&, bool, bool, int, int, int) override {}
    bool changeControlLinkValue(const PARI::CParameterPtr&, bool, bool, int, int, int) override
    {
        return true;
    }
    void changeStateOutputRange(const PARI::CParameterPtr&, bool, bool, int, int, int) override {}
    void changeStateOutputValue(const PARI::CParameterPtr& p, bool, bool, int, int, int) override
    {
        // A parameter without a value is written as -1, which keeps a missing value apart from a
        // published 0.
        const PARI::CVariant* value = p->getValue(PARI::TEMP, true);
        calls.push_back("output " + std::to_string(p->getId()) + " " +
                        std::to_string(value != nullptr ? value->getLong() : -1));
    }
    void stateOutputChanged(int id) override { calls.push_back("changed " + std::to_string(id)); }

    std::vector<std::string> calls;
};

// Notes the id of each notice in order and keeps repeats, so a link that notifies twice shows up
// as two entries.
class CObserverRecorder : public USP::IControlLinkObserver
{
public:
    void controlLinkChanged(int id) override { ids.push_back(id); }
    std::vector<int> ids;
};

// Value and both bounds are integer variants, for parameters whose values are handled as whole
// numbers. The returned handle takes charge of the new parameter.
PARI::CParameterHandle longParameter(int id, int32_t value, int32_t min, int32_t max)
{
    return PARI::CParameterHandle(new PARI::CParameter(
        id, new PARI::CVariant(value), new PARI::CVariant(min), new PARI::CVariant(max)));
}

} // namespace pattern_links_test

using namespace pattern_links_test;

// Holds one combination with a pattern P and its segment S, wired to the machine's links. No links
// of the pattern are asked for here: each test calls the creator it needs, or processScope for the
// whole tree.
class PatternControlLinksTest : public LevelTest
{
protected:
    PatternControlLinksTest() : root(factory->createCombination())
    {
        // The machine's links as the processor hands them over.
        USP::CMachineDefaultFactory::create();
        // The instance is fetched after create(), and the links must be handed to the combination
        // before the tests create those of the pattern, which look to the levels above.
        machine = USP::CMachineDefaultFactory::getInstance();
        PARI::CParameterIdSet keys;
        std::vector<int32_t> ids;
        USP::CCombination::LinkMap inputs;
        machine->getMachineControlInputKeys(keys);
        keys.toIds(ids);
        for (int32_t id : ids)
        {
            inputs[id] = machine->getMachineControlInput(id);
        }
        USP::CCombination::LinkMap outputs;
        machine->getMachineStateOutputKeys(keys);
        keys.toIds(ids);
        for (int32_t id : ids)
        {
            outputs[id] = machine->getMachineStateOutput(id);
        }
        // The handle is also kept in the fixture, so a test can still change and notify this link
        // after the tree has been released.
        sewable = new USP::CControlLink(makeParameter(PARI::SEW_RANGE_SEWABLE, 0, -3, 3));
        outputs[PARI::SEW_RANGE_SEWABLE] = sewable;
        outputs[PARI::SEW_SNAPSHOT_MODE] = new USP::CControlLink(PARI::CParameterHandle(
            new PARI::CParameter(PARI::SEW_SNAPSHOT_MODE, new PARI::CVariant(false))));
        auto* combination = static_cast<USP::CCombination*>(root.get());
        combination->setMachineControlInputs(inputs);
        combination->setMachineStateOutputs(outputs);
        machineLinks = inputs;
        for (const auto& entry : outputs)
        {
            // The same id may occur as an input and as an output. With the sign, id 7 would give
            // the keys 7 and -7; without it the output would overwrite the input and its observers
            // would go unchecked.
            machineLinks[-entry.first] = entry.second;
        }
        p = static_cast<USP::CPattern*>(pattern(root.get(), "P", 1));
        s = segment(p, "S", 3);
        // The owner is set on the root alone, yet the tests expect what the pattern publishes to
        // arrive here.
        root->setOwner(&owner);
    }
    ~PatternControlLinksTest() override
    {
        // The tree is released while the machine factory that supplied its links still exists. The
        // handles in machineLinks and sewable go later, with the members.
        root = USP::AElementPtr();
        USP::CMachineDefaultFactory::destroy();
    }

    void combinationMode()
    {
        // Sets the value without notifying anyone, so it has to run before processScope, which
        // then creates the links for this mode. Nothing in the fixture switches the mode back.
        input(root.get(), PARI::SEW_MODE_IS_COMBINATION)
            ->getParameter()
            ->setTempValue(new PARI::CVariant(true));
    }
    static bool observes(const USP::IOperandPtr& link, const USP::IControlLinkObserver* observer)
    {
        // The cast is unchecked: link must be a non-empty handle to a CControlLink.
        const auto& observers = static_cast<USP::CControlLink*>(link.get())->getObservers();
        return std::find(observers.begin(), observers.end(), observer) != observers.end();
    }
    // Every machine link and combination link that still calls the element.
    int registrationsOf(const USP::AElement* element)
    {
        // Counts links, not distinct registrations: a link held by both the machine map and the
        // combination would count twice. The result is therefore meant for comparison with 0.
        int found = 0;
        for (const auto& [id, link] : machineLinks)
        {
            found += observes(link, element) ? 1 : 0;
        }
        // The braces copy both maps, so their handles keep the links alive for the length of the
        // loop.
        for (const auto& links : {root->getControlInputLinks(), root->getStateOutputLinks()})
        {
            for (const auto& [id, link] : links)
            {
                found += observes(link, element) ? 1 : 0;
            }
        }
        return found;
    }

    USP::IMachineDefaultFactory* machine = nullptr;
    USP::AElementPtr root;
    // Plain pointers into the tree that root keeps alive; neither p nor s may be used once root
    // has been emptied.
    USP::CPattern* p = nullptr;
    USP::AElement* s = nullptr;
    USP::IOperandPtr sewable;
    // Inputs by id, outputs by negated id.
    USP::CCombination::LinkMap machineLinks;
    // Declared after root and therefore destroyed before it, which is one reason the destructor
    // empties root by hand.
    CPublishRecorder owner;
};

TEST_F(PatternControlLinksTest, RemainderFollowsTheRepeatCount)
{
    struct Case
    {
        int32_t oldCount;
        int32_t remainder;
        int32_t newCount;
        int32_t expected;
    };
    // Repeats already sewn count towards the new total: with 2 of 3 left, one is done, so a new
    // count of 5 leaves 4. With 1 of 3 left, two are done and a new count of 2 would leave
    // nothing, yet 1 is expected. A new count of 0 gives 0.
    const Case cases[] = {{5, 5, 3, 3}, {3, 2, 5, 4}, {4, 3, 0, 0}, {3, 1, 2, 1}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.oldCount) + " -> " + std::to_string(c.newCount));
        owner.calls.clear();
        // The old count must be in the property before the links are made, because the pattern
        // works out the sewn repeats from the count it last knew.
        p->setProperty(longParameter(PARI::SEW_PATTERN_REPEAT_COUNT, c.oldCount, 0, 9999));
        ASSERT_TRUE(p->createRepeatControlLinks());
        // Set once the links exist and before the count is notified, since the handler reads the
        // remainder at that moment.
        output(p, PARI::SEW_PATTERN_REPEAT_REMAINDER)
            ->getParameter()
            ->setTempValue(new PARI::CVariant(c.remainder));
        const USP::IOperandPtr count = input(p, PARI::SEW_PATTERN_REPEAT_COUNT);
        count->getParameter()->setTempValue(new PARI::CVariant(c.newCount));
        // Writing the temporary value does not reach the pattern by itself; the notification does.
        count->notify();

        const std::string remainderId = std::to_string(PARI::SEW_PATTERN_REPEAT_REMAINDER);
        // The value comes first and the change notice second, and each is published once.
        EXPECT_EQ(owner.calls, (std::vector<std::string>{"output " + remainderId + " " +
                                                             std::to_string(c.expected),
                                                         "changed " + remainderId}));
        // The new count has become the last known one, so a further change would be measured from
        // it.
        EXPECT_EQ(p->getLastRepeatCount()->getValue(PARI::TEMP, true)->getLong(), c.newCount);
    }
}

TEST_F(PatternControlLinksTest, RepeatCountChangeCancelsATemporaryBreakAtEnd)
{
    p->setProperty(longParameter(PARI::SEW_PATTERN_REPEAT_COUNT, 3, 0, 9999));
    ASSERT_TRUE(p->createRepeatControlLinks());
    USP::IRepeatConditionPtr condition;
    p->getMyRepeatCondition(condition);
    EXPECT_FALSE(condition.isNull());

    // This link belongs to the combination, not to the pattern, so the pattern has to find it
    // above itself and reset it there.
    const USP::IOperandPtr breakAtEnd = input(root.get(), PARI::SEW_PATTERN_TEMPORARY_BREAK_AT_END);
    breakAtEnd->getParameter()->setTempValue(new PARI::CVariant(int32_t(2)));
    CObserverRecorder observer;
    breakAtEnd->addControlLinkObserver(&observer);
    // The handler is called directly with the id, which leaves the repeat count itself unchanged:
    // the notice alone is enough to cancel the break.
    p->controlLinkChanged(PARI::SEW_PATTERN_REPEAT_COUNT);
    EXPECT_EQ(breakAtEnd->getParameter()->getValue(PARI::TEMP, true)->getLong(), 0);
    // One entry shows that the reset from 2 to 0 was also announced to the link's other observers,
    // and only once.
    EXPECT_EQ(observer.ids, std::vector<int>{PARI::SEW_PATTERN_TEMPORARY_BREAK_AT_END});
    // The observer lives on this test's stack while the link lives on in the fixture, so it must
    // be taken off before the test returns.
    breakAtEnd->removeControlLinkObserver(&observer);
}

TEST_F(PatternControlLinksTest, CounterInputsAndProgrammingSequences)
{
    struct Case
    {
        const char* name;
        bool stitchCounter;
        bool mmCounter;
        int expectedInput; // -1: none
    };
    const Case cases[] = {
        {"neither", false, false, -1},
        {"both: the stitch counter only", true, true, PARI::SEW_STITCH_COUNTER_IS_ACTIVE},
        {"millimetre counter", false, true, PARI::SEW_MM_COUNTER_IS_ACTIVE},
    };
    s->setProperty(makeParameter(PARI::SEW_SEGMENT_CHANGE, 0, 0, 1));
    s->setProperty(makeParameter(PARI::SEW_STITCH_COUNTER_AMOUNT, 0, 0, 1000));
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // All rows use the same pattern, so the links and both activation properties of the
        // previous row are cleared first. On the first row there is nothing to remove.
        p->removeControlLinks();
        p->removeProperty(PARI::SEW_STITCH_COUNTER_IS_ACTIVE);
        p->removeProperty(PARI::SEW_MM_COUNTER_IS_ACTIVE);
        if (c.stitchCounter)
        {
            p->setProperty(makeParameter(PARI::SEW_STITCH_COUNTER_IS_ACTIVE, 1, 0, 1));
        }
        if (c.mmCounter)
        {
            p->setProperty(makeParameter(PARI::SEW_MM_COUNTER_IS_ACTIVE, 1, 0, 1));
        }
        // Having no counter is not an error: the creator succeeds and simply leaves no input
        // behind.
        ASSERT_TRUE(p->createCounterControlLinks());
        // Both sides are booleans, so one comparison checks that the expected input is there and
        // that the other one is absent.
        EXPECT_EQ(!input(p, PARI::SEW_STITCH_COUNTER_IS_ACTIVE).isNull(),
                  c.expectedInput == PARI::SEW_STITCH_COUNTER_IS_ACTIVE);
        EXPECT_EQ(!input(p, PARI::SEW_MM_COUNTER_IS_ACTIVE).isNull(),
                  c.expectedInput == PARI::SEW_MM_COUNTER_IS_ACTIVE);
        const USP::IOperandPtr sequences =
            input(p, PARI::SEW_NUMBER_OF_COUNTER_PROGAMMING_SEQUENCES);
        ASSERT_EQ(sequences.isNull(), c.expectedInput < 0);
        if (sequences.isNull())
        {
            continue;
        }
        EXPECT_TRUE(observes(sequences, p));
        // Starting from 0 makes the 1 below the work of initializeCounters and not a value left by
        // the creator.
        sequences->getParameter()->setTempValue(new PARI::CVariant(int32_t(0)));
        EXPECT_TRUE(p->initializeCounters());
        EXPECT_EQ(sequences->getParameter()->getValue(PARI::TEMP, true)->getLong(), 1);
    }
}

TEST_F(PatternControlLinksTest, MissingTaperingAngleIsAddedWithOneWarningAndNoInput)
{
    // Three of the four tapering properties are given; only the angle is left out, so the added
    // default and the warning can be traced to it.
    p->setProperty(makeParameter(PARI::SEW_TAPERING_IS_ACTIVE, 1, 0, 1));
    p->setProperty(makeParameter(PARI::SEW_PATTERN_TAPERING_CENTER_LINE_POSITION, 0, -1, 1));
    p->setProperty(makeParameter(PARI::SEW_PATTERN_TAPERING_LENGTH, 40, 0, 10000));
    ASSERT_TRUE(p->createTaperingControlLinks());

    PARI::CParameterHandle angle;
    p->getOwnProperty(angle, PARI::SEW_PATTERN_TAPERING_ANGLE);
    ASSERT_FALSE(angle.isNull());
    // The default of 45 degrees is stored as a property of the pattern itself, with the range 1 to
    // 89.
    EXPECT_FLOAT_EQ(angle->getValue(PARI::TEMP, true)->getFloat(), 45.0F);
    EXPECT_FLOAT_EQ(angle->getMin()->getFloat(), 1.0F);
    EXPECT_FLOAT_EQ(angle->getMax()->getFloat(), 89.0F);
    ASSERT_EQ(errors.reports.size(), 1U);
    // rfind with position 0 can match only at the start, so this is a prefix check that leaves the
    // rest of the report text open.
    EXPECT_EQ(errors.reports[0].rfind(
                  "warning 2 p=" + std::to_string(PARI::SEW_PATTERN_TAPERING_ANGLE), 0),
              0U);
    // The added angle stays a property in this run, while the properties that were present have
    // become inputs.
    EXPECT_TRUE(input(p, PARI::SEW_PATTERN_TAPERING_ANGLE).isNull());
    EXPECT_FALSE(input(p, PARI::SEW_TAPERING_IS_ACTIVE).isNull());
    EXPECT_TRUE(observes(input(p, PARI::SEW_PATTERN_TAPERING_LENGTH), p));
}

TEST_F(PatternControlLinksTest, RemovingLinksOfAPatternWithoutLinksSucceeds)
{
    // Nothing has created links for p at this point, so taking them down has to cope with empty
    // maps.
    EXPECT_TRUE(p->removeControlLinks());
    EXPECT_TRUE(p->getControlInputLinks().empty());
}

TEST_F(PatternControlLinksTest, RemovedLinksLeaveNoLinkAndNoRegistration)
{
    // Both passes use the same tree, so the second also shows that links can be made again after
    // removal. Single mode must come first, because combination mode is never switched off.
    for (bool combination : {false, true})
    {
        SCOPED_TRACE(combination ? "combination mode" : "single mode");
        if (combination)
        {
            combinationMode();
        }
        // Every optional group present, so each creator leaves something to take down (LMS
        // itself is refused in combination mode).
        for (int id : {PARI::SEW_MM_COUNTER_IS_ACTIVE,
                       PARI::SEW_PATTERN_CUTTING_SPACE_SYMETRY_IS_RIGHT, PARI::SEW_MANUAL_IS_ACTIVE,
                       PARI::SEW_PATTERN_MIRROR_HORIZONTAL, PARI::SEW_PATTERN_MIRROR_VERTICAL,
                       PARI::SEW_TAPERING_IS_ACTIVE, PARI::SEW_INSERT_SECURING_STITCHES})
        {
            // The value 0 leaves each group present but switched off; the input checked further
            // down shows that presence is enough for a link.
            p->setProperty(makeParameter(id, 0, 0, 1));
        }
        p->setProperty(longParameter(PARI::SEW_PATTERN_REPEAT_COUNT, 2, 0, 9999));
        p->setProperty(makeParameter(PARI::SEW_SCALE_X_RESTRICTION, 2, 0, 9));
        // The mode is a property of the combination, so its link sits there and the pattern merely
        // observes it. Such a registration outlives the pattern's own link maps unless it is
        // removed explicitly.
        root->setProperty(longParameter(PARI::SEW_LENGTH_CONTROL_MODE, 5, 0, 7));
        ASSERT_TRUE(root->processScope(true, true, false))
            << ::testing::PrintToString(errors.reports);
        // The sewable range is followed in combination mode only, and the scale input appears
        // under the same condition.
        EXPECT_EQ(observes(sewable, p), combination);
        EXPECT_EQ(!input(p, PARI::SEW_SCALE_X).isNull(), combination);
        EXPECT_TRUE(observes(input(root.get(), PARI::SEW_LENGTH_CONTROL_MODE), p));
        EXPECT_FALSE(input(p, PARI::SEW_PATTERN_CUTTING_SPACE_SYMETRY_IS_RIGHT).isNull());

        EXPECT_TRUE(p->removeControlLinks());
        EXPECT_TRUE(p->getControlInputLinks().empty());
        EXPECT_TRUE(p->getStateOutputLinks().empty());
        EXPECT_TRUE(p->getObservedLinks().empty());
        // getObservedLinks is the pattern's own record of what it observes; this looks from the
        // side of the links, so a registration missing from that record would still be found.
        EXPECT_EQ(registrationsOf(p), 0);
        USP::IOperandPtr scaler;
        p->getScalerX(scaler);
        EXPECT_TRUE(scaler.isNull());
    }
}

TEST_F(PatternControlLinksTest, ReleasedTreeIsNotCalledByALaterSewableRangeChange)
{
    combinationMode();
    root->setProperty(longParameter(PARI::SEW_LENGTH_CONTROL_MODE, 5, 0, 7));
    ASSERT_TRUE(root->processScope(true, true, false)) << ::testing::PrintToString(errors.reports);
    // Without these two checks the empty observer lists below would prove nothing, as the pattern
    // might never have registered.
    ASSERT_TRUE(observes(sewable, p));
    // The handle keeps the combination's link alive after the combination is gone.
    const USP::IOperandPtr mode = input(root.get(), PARI::SEW_LENGTH_CONTROL_MODE);
    ASSERT_TRUE(observes(mode, p));

    root = USP::AElementPtr();
    EXPECT_TRUE(static_cast<USP::CControlLink*>(sewable.get())->getObservers().empty());
    EXPECT_TRUE(static_cast<USP::CControlLink*>(mode.get())->getObservers().empty());
    // The range changes from an upper limit of 3 to 2, and the notification would call into the
    // released pattern if it were still listed.
    sewable->getParameter()->setDynamicMax(new PARI::CVariant(2.0F));
    sewable->notify();
    mode->notify();
}
