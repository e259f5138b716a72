/*
 * Covers what elements have in common: counted ownership through handles, indices and paths
 * derived from the parent chain, recursive checks, and the answers an element gives when its level
 * has no behaviour of its own. Most tests use the small four-level tree of the fixture and look at
 * it from its last action. The test elements log their check and trace calls in one static list,
 * which has to be cleared between walks for the order to be readable. Misuse is expected to end
 * the program, and death tests run it in a child process so that the fixture's tree is unaffected.
 */
#include "pattern_model/tests/USPTestSupport.h"

#include <gmock/gmock.h>

using namespace USPTest;
using USP::AElementPtr;

namespace
{

class ElementTreeTest : public ModelTest
{
protected:
    // combination "C" > patterns P0, P1 > P0's segments S00, S01 > S01's actions A010..A012
    ElementTreeTest()
    {
        combination = new CTestElement(1, "C");
        root = combination;
        p0 = combination->add(new CTestElement(2, "P0"));
        combination->add(new CTestElement(2, "P1"));
        p0->add(new CTestElement(3, "S00"));
        s01 = p0->add(new CTestElement(3, "S01"));
        for (int i = 0; i < 3; ++i)
        {
            action = s01->add(new CTestElement(4, "A01" + std::to_string(i)));
        }
        // The log is static and outlives a single test, so entries from an earlier one would
        // otherwise appear in the order checks.
        CTestElement::visits.clear();
    }

    CTestElement* combination;
    AElementPtr root;
    CTestElement* p0;
    CTestElement* s01;
    // The loop overwrites this each time, which leaves the last action, A012, at indices 0, 1, 2.
    CTestElement* action;
};

TEST_F(ElementTreeTest, HandlesCountReferencesAndDeleteAtZero)
{
    bool deleted = false;
    auto* element = new CTestElement(4, "A", &deleted);
    // A new element starts at 0 and belongs to nobody; the first handle raises it to 1.
    EXPECT_EQ(element->getRefCount(), 0);
    {
        AElementPtr first(element);
        EXPECT_EQ(element->getRefCount(), 1);
        AElementPtr second(first);
        EXPECT_EQ(element->getRefCount(), 2);

        // Assigning a handle to itself, to another handle on the same element, or to the plain
        // pointer must add and drop one reference each, so the count stays 2.
        first = first;
        EXPECT_EQ(element->getRefCount(), 2);
        first = second;
        EXPECT_EQ(element->getRefCount(), 2);
        first = element;
        EXPECT_EQ(element->getRefCount(), 2);

        // An empty handle on the right gives up the reference but deletes nothing while first
        // still holds the element.
        second = AElementPtr();
        EXPECT_EQ(element->getRefCount(), 1);
        EXPECT_FALSE(deleted);
        EXPECT_TRUE(first->isSame(first));
        EXPECT_FALSE(first->isSame(second));
    }
    EXPECT_TRUE(deleted);
}

TEST_F(ElementTreeTest, BrokenCountsAndEmptyHandlesStopTheProgram)
{
    // A release at count 0 has no reference to give back and stops the program.
    EXPECT_DEATH(
        {
            CTestElement element(4, "A");
            element.release();
        },
        "AElement\\.cpp:[0-9]+\\) operation not supported at this element level");
    EXPECT_DEATH(
        {
            AElementPtr empty;
            empty->getType();
        },
        "TIntrusivePtr\\.h:[0-9]+\\) m_object != nullptr");
    // Deleting an element directly while a handle still counts it would leave that handle
    // dangling, so the destructor refuses a count other than 0.
    EXPECT_DEATH(
        {
            auto* element = new CTestElement(4, "A");
            AElementPtr held(element);
            delete element;
        },
        "AElement\\.cpp:[0-9]+\\) operation not supported at this element level");
}

TEST_F(ElementTreeTest, CountStopsInsteadOfWrappingPast65535)
{
    // The loop makes 65536 calls on an element that starts at 0, one more than a 16-bit count can
    // hold. Wrapping to 0 would let a later release delete an element still in use.
    EXPECT_DEATH(
        {
            auto* element = new CTestElement(4, "A");
            for (int i = 0; i <= 65535; ++i)
            {
                element->addRef();
            }
        },
        "AElement\\.cpp:[0-9]+\\) operation not supported at this element level");
}

TEST_F(ElementTreeTest, IndicesOfEveryLevel)
{
    struct Case
    {
        USP::AElement* element;
        int pattern, segment, action;
    };
    const Case cases[] = {
        {combination, -1, -1, -1},
        {p0, 0, -1, -1},
        {s01, 0, 1, -1},
        {action, 0, 1, 2},
    };
    for (const Case& c : cases)
    {
        // The 9s make sure that each index is really written: levels below the element must come
        // back as -1, not untouched.
        int p = 9, s = 9, a = 9;
        EXPECT_TRUE(c.element->getIndices(p, s, a));
        EXPECT_EQ(p, c.pattern);
        EXPECT_EQ(s, c.segment);
        EXPECT_EQ(a, c.action);
    }
}

// There are indices for three levels below the combination and none for a fifth level. The call
// fails and resets them all to -1 instead of handing out a partial position.
TEST_F(ElementTreeTest, IndicesOfATreeTooDeepAreRefused)
{
    CTestElement* fifth = action->add(new CTestElement(5, "X"));
    int p = 9, s = 9, a = 9;
    EXPECT_FALSE(fifth->getIndices(p, s, a));
    EXPECT_EQ(p, -1);
    EXPECT_EQ(s, -1);
    EXPECT_EQ(a, -1);
}

TEST_F(ElementTreeTest, AChildWhoseContainerIsGoneHasNoIndices)
{
    // This handle keeps the action alive when the next line deletes the rest of the tree; its
    // parent link is then cleared, not left pointing at the deleted segment.
    AElementPtr orphan(action);
    root = AElementPtr();
    EXPECT_EQ(orphan->getParent(), nullptr);
    EXPECT_EQ(orphan->getRoot(), orphan.get());
    int p = 9, s = 9, a = 9;
    // An action without a parent also fails, but unlike the tree that is too deep it leaves the
    // arguments alone, so callers must check the result before using them.
    EXPECT_FALSE(orphan->getIndices(p, s, a));
    EXPECT_EQ(p, 9);
    EXPECT_EQ(s, 9);
    EXPECT_EQ(a, 9);
}

TEST_F(ElementTreeTest, ElementPathNamesTheTitlesFromTheRootDown)
{
    std::string path = "old";
    action->getElementPath(path);
    // The old text is replaced, and each title is followed by the separator, the last one
    // included.
    EXPECT_EQ(path, "C || P0 || S01 || A012 || ");
    combination->getElementPath(path);
    EXPECT_EQ(path, "C || ");
    EXPECT_EQ(action->getRoot(), combination);
}

TEST_F(ElementTreeTest, CheckTreeStopsAtTheFirstFailureInItsOrder)
{
    s01->checkResult = false;
    // The first flag sends the check down the tree, the second puts children before their parent.
    // Here parents come first, and the failure of S01 keeps its actions from being asked.
    EXPECT_FALSE(combination->checkTree(true, false));
    EXPECT_THAT(CTestElement::visits,
                testing::ElementsAre("check C", "check P0", "check S00", "check S01"));

    CTestElement::visits.clear();
    // With children first, the three actions are checked before S01 fails; P0, P1 and the
    // combination are not reached.
    EXPECT_FALSE(combination->checkTree(true, true));
    EXPECT_THAT(CTestElement::visits, testing::ElementsAre("check S00", "check A010", "check A011",
                                                           "check A012", "check S01"));

    CTestElement::visits.clear();
    // Without descending just the combination is asked, so the failure set on S01 does not matter.
    EXPECT_TRUE(combination->checkTree(false, false));
    EXPECT_THAT(CTestElement::visits, testing::ElementsAre("check C"));
}

TEST_F(ElementTreeTest, TraceTreeVisitsEveryElementDespiteFailures)
{
    s01->checkResult = false;
    EXPECT_FALSE(combination->traceTree(true, true));
    // All eight elements are traced, one combination, two patterns, two segments and three
    // actions, although S01 makes the overall result false. The combination comes last because
    // children go first.
    EXPECT_EQ(CTestElement::visits.size(), 8U);
    EXPECT_EQ(CTestElement::visits.back(), "trace C");
}

TEST_F(ElementTreeTest, DefaultsOfTheBaseSlots)
{
    EXPECT_EQ(action->getCount(true), 1);
    EXPECT_EQ(action->getChildren(), nullptr);
    // A leaf finds nothing but itself; it does not search upwards.
    EXPECT_EQ(action->find(action), action);
    EXPECT_EQ(action->find(s01), nullptr);
    EXPECT_EQ(action->getChangeSet(), USP::CFloatRect());
    EXPECT_TRUE(action->getRefExtX().isNull());
    // The range is overwritten with zeros, so a caller's earlier values do not survive.
    double min = 5.0, max = 5.0;
    action->getDesignRange(min, max);
    EXPECT_EQ(min, 0.0);
    EXPECT_EQ(max, 0.0);
    EXPECT_TRUE(action->selectAll());
    EXPECT_FALSE(action->isRepeatable());
    EXPECT_TRUE(action->processScope(true, true, true));
    EXPECT_TRUE(action->areControlLinksValid());
    // Operations that have no meaningful default stop the program instead of answering something
    // plausible.
    EXPECT_DEATH(action->addChild(new CTestElement(5, "X")),
                 "AElement\\.cpp:[0-9]+\\) operation not supported at this element level");
    EXPECT_DEATH(
        {
            double width = 0.0;
            p0->getWidth(width);
        },
        "AElement\\.cpp:[0-9]+\\) operation not supported at this element level");
    EXPECT_DEATH(action->getObjectId(),
                 "AElement\\.cpp:[0-9]+\\) operation not supported at this element level");
}

// There is no combination above the segment to supply keys, and the key already in the caller's
// set survives both calls.
TEST_F(ElementTreeTest, MachineKeysOfAnElementWithoutCombinationAreEmpty)
{
    CTestElement detached(3, "S");
    PARI::CParameterIdSet keys;
    keys.insert(5);
    detached.getMachineControlInputKeys(keys);
    detached.setMachineStateOutputKeys(keys);
    EXPECT_TRUE(keys.contains(5));
}

TEST_F(ElementTreeTest, ReportsBeforeTheWiringAreDropped)
{
    // The test depends on starting without a handler; one left installed by another test would
    // receive the first report.
    ASSERT_EQ(USP::AElement::getInstalledErrorHandler(), nullptr);
    double min = 0.0, max = 0.0;
    // The result is the same with and without a handler; a report that nobody takes is simply
    // dropped.
    EXPECT_TRUE(action->checkMachineRangeX(min, max));

    CRecordingErrorHandler handler;
    USP::AElement::setErrorHandler(&handler);
    EXPECT_TRUE(action->checkMachineRangeX(min, max));
    // The handler is a local object while the installed pointer is static, so it has to be taken
    // out before the test returns.
    USP::AElement::setErrorHandler(nullptr);
    // Just the second call is recorded, and its text is the element path built from the root down.
    EXPECT_THAT(handler.reports,
                testing::ElementsAre("warning 3 p=196 info=C || P0 || S01 || A012 || "));
}

} // namespace
