/*
 * Exercises element trees and child vectors: parent links, reference counts, list changes, the
 * order of tree walks, repeat conditions, inherited state outputs and streaming. The fixture
 * builds a small tree of test elements whose walk steps write to a shared log, and a test sets an
 * element's answers to make one step fail. The tests then compare the log entry by entry, so the
 * order of visits counts as much as the result. The log is shared, so it is cleared between walks.
 */
#include "pattern_model/tests/USPStreamSupport.h"
#include "pattern_model/tests/USPTreeSupport.h"

#include "pattern_model/USP/CConstantOperation.h"
#include "serialisation/SERI/AComplexType.h"
#include "serialisation/SERI/IComplexTypeFactory.h"

#include "parameters/PARI/EParameterId.h"
#include "pattern_model/USP/CControlLink.h"
#include "pattern_model/USP/CRepeatConditionCountedDescending.h"
#include "pattern_model/USP/LinkGeneration.h"

#include <gmock/gmock.h>

#include <functional>

using namespace USPTest;
using testing::ElementsAre;
using USP::AElementPtr;

namespace
{

// Only root owns the tree. The other members are plain pointers that stay valid just as long as
// their parents, or a handle taken in a test, keep the elements alive.
class AdvancedElementTest : public ModelTest
{
protected:
    // C > P0 (S00 > A000 A001, S01 > A010), P1 (S10), P2
    AdvancedElementTest()
    {
        combination = new CTestContainer(1, "C");
        root = combination;
        p0 = combination->container(2, "P0");
        s00 = p0->container(3, "S00");
        s00->leaf("A000");
        s00->leaf("A001");
        s01 = p0->container(3, "S01");
        s01->leaf("A010");
        combination->container(2, "P1")->container(3, "S10");
        combination->container(2, "P2");
        // Drops whatever building the tree has logged, so that a test sees its own walk alone.
        walkLog().clear();
    }

    static std::vector<std::string> titles(USP::AElement& container)
    {
        std::vector<std::string> result;
        for (USP::AElement* child : *container.getChildren())
        {
            std::string title;
            child->getTitle(title);
            result.push_back(title);
        }
        return result;
    }

    CTestContainer* combination;
    AElementPtr root;
    CTestContainer* p0;
    CTestContainer* s00;
    CTestContainer* s01;
};

TEST_F(AdvancedElementTest, ChildrenAndTheirParents)
{
    // The count covers the element itself and, with true, its direct children: P0 with S00 and S01
    // gives 3, C with three patterns gives 4. Deeper levels do not add to it.
    EXPECT_EQ(p0->getCount(true), 3);
    EXPECT_EQ(p0->getCount(false), 1);
    EXPECT_EQ(combination->getCount(true), 4);
    EXPECT_EQ(combination->find(combination), combination);
    EXPECT_EQ(combination->find(p0), p0);
    // The search covers the element and its direct children, so a grandchild is not found.
    EXPECT_EQ(combination->find(s00), nullptr);
    EXPECT_EQ(combination->getChild(3), nullptr);
    EXPECT_EQ(combination->getChild(-1), nullptr);
    EXPECT_EQ(combination->getChildIndex(AElementPtr(p0)), 0);
    EXPECT_EQ(combination->getChildIndex(AElementPtr()), -1);

    combination->addChild(nullptr);
    EXPECT_EQ(combination->getChildCount(), 3);
    // A segment fits neither directly under the combination nor under another segment. The death
    // checks run in a child process, so the tree here stays as it was.
    EXPECT_DEATH(combination->addChild(new CTestContainer(3, "S")),
                 "AElement\\.cpp:[0-9]+\\) operation not supported at this element level");
    EXPECT_DEATH(s00->insertChild(new CTestContainer(3, "S"), 0),
                 "AElement\\.cpp:[0-9]+\\) operation not supported at this element level");

    auto* inserted = new CTestLeaf("A00x");
    s00->insertChild(inserted, 1);
    EXPECT_THAT(titles(*s00), ElementsAre("A000", "A00x", "A001"));
    EXPECT_EQ(inserted->getParent(), s00);

    // This handle must be taken before the removal. The list gives up its count there, and without
    // a second owner the leaf would be deleted before its parent is read. The final count of 1 is
    // this handle.
    AElementPtr kept(inserted);
    s00->removeChild(inserted);
    EXPECT_EQ(inserted->getParent(), nullptr);
    EXPECT_EQ(inserted->getRefCount(), 1);
}

TEST_F(AdvancedElementTest, AContainerThatGoesClearsTheParentLinksOfWhatOutlivesIt)
{
    AElementPtr segment(s00);
    AElementPtr action(s00->getChild(0));
    // Letting go of the root deletes C and P0, but S00 survives through its handle. It loses its
    // parent, while its action keeps S00 as parent until the segment goes too. From here on
    // combination and p0 must not be used.
    root = AElementPtr();
    EXPECT_EQ(segment->getParent(), nullptr);
    EXPECT_EQ(action->getParent(), s00);
    segment = AElementPtr();
    EXPECT_EQ(action->getParent(), nullptr);
    int p = 0, s = 0, a = 0;
    // Indices are found through the parents, so a detached action has none.
    EXPECT_FALSE(action->getIndices(p, s, a));
}

TEST_F(AdvancedElementTest, ReverseChildrenOnlyDescendsWhenRecursive)
{
    combination->reverseChildren(false);
    EXPECT_THAT(titles(*combination), ElementsAre("P2", "P1", "P0"));
    EXPECT_THAT(titles(*p0), ElementsAre("S00", "S01"));
    // The second reversal puts the patterns back in their first order, while the segments and
    // actions below are reversed for the first time.
    combination->reverseChildren(true);
    EXPECT_THAT(titles(*combination), ElementsAre("P0", "P1", "P2"));
    EXPECT_THAT(titles(*p0), ElementsAre("S01", "S00"));
    EXPECT_THAT(titles(*s00), ElementsAre("A001", "A000"));

    USP::CElementVector actions;
    combination->collectActions(actions);
    // A000, A001 and A010, gathered from two levels further down.
    EXPECT_EQ(actions.size(), 3U);
}

// The processor keeps the element a walk position names while the link generation stands
// still, so every change of a child list, its order included, must move the generation.
TEST_F(AdvancedElementTest, EveryChildListChangeMovesTheLinkGeneration)
{
    AElementPtr a(new CTestLeaf("a")), b(new CTestLeaf("b"));
    USP::CElementVector other;
    other.add(a);
    USP::CElementVector vector;
    // The order of the entries matters: remove needs the b that insert put in, and assign and
    // toggle need other before clear empties it. Assign replaces a list holding a with an equal
    // one, and the count must move even then.
    struct Change
    {
        const char* what;
        std::function<void()> apply;
    } changes[] = {
        {"add", [&] { vector.add(a); }},
        {"insert", [&] { vector.insert(b.get(), 0); }},
        {"reverse", [&] { combination->reverseChildren(false); }},
        {"remove", [&] { vector.remove(b.get()); }},
        {"assign", [&] { vector.assign(other); }},
        {"toggle", [&] { vector.toggle(other); }},
        {"clear", [&] { other.clear(); }},
    };
    for (const Change& change : changes)
    {
        const uint32_t before = USP::linkGeneration();
        change.apply();
        // Tests for a difference, not for a larger number, since the count may wrap.
        EXPECT_NE(USP::linkGeneration(), before) << change.what;
    }
}

TEST_F(AdvancedElementTest, ProcessScopeOrder)
{
    // With the last flag false an element renews its own links first, then prepares all its
    // children, processes them one by one, and reports them ready only when the last one is done.
    // S00 is therefore ready only after A010.
    p0->processScope(true, true, false);
    EXPECT_THAT(walkLog(),
                ElementsAre("remove P0", "create P0", "prepare S00", "prepare S01", "remove S00",
                            "create S00", "prepare A000", "prepare A001", "remove A000",
                            "create A000", "remove A001", "create A001", "ready A000", "ready A001",
                            "remove S01", "create S01", "prepare A010", "remove A010",
                            "create A010", "ready A010", "ready S00", "ready S01"));
    walkLog().clear();
    // With the last flag true the children go through all their steps before the element's own
    // links are renewed.
    s01->processScope(true, true, true);
    EXPECT_THAT(walkLog(), ElementsAre("prepare A010", "remove A010", "create A010", "ready A010",
                                       "remove S01", "create S01"));
    walkLog().clear();
    // Without descent only the element's own links are renewed, and no child is prepared or
    // reported ready.
    s01->processScope(true, false, true);
    EXPECT_THAT(walkLog(), ElementsAre("remove S01", "create S01"));
}

TEST_F(AdvancedElementTest, ProcessScopeStopsAtTheFirstFailure)
{
    // P0 fails after its own links are made, so no child is even prepared.
    p0->answers.validate = false;
    EXPECT_FALSE(p0->processScope(true, true, false));
    EXPECT_THAT(walkLog(), ElementsAre("remove P0", "create P0"));

    walkLog().clear();
    // Lets P0 pass again, so that the failing preparation of S00 is the only cause. With children
    // first, neither S01 nor the links of P0 are reached.
    p0->answers.validate = true;
    s00->answers.prepare = false;
    EXPECT_FALSE(p0->processScope(true, true, true));
    EXPECT_THAT(walkLog(), ElementsAre("prepare S00"));
}

TEST_F(AdvancedElementTest, ResetClearsFlagAndConditionEvenWhenRemovalFails)
{
    // Sets the flag and a condition first, so that the reset has something to clear. The
    // condition's operands may be empty because only its presence matters.
    p0->validate(true);
    p0->setRepeatCondition(
        new USP::CRepeatConditionCountedDescending(USP::IOperandPtr(), USP::IOperandPtr(), "X"));
    s00->answers.removeLinks = false;
    walkLog().clear();
    // The failure at S00 makes the result false but does not end the walk: S01 and P0 are still
    // handled, children before their parent.
    EXPECT_FALSE(p0->reset(true, true));
    EXPECT_FALSE(p0->areControlLinksValid());
    EXPECT_FALSE(p0->isRepeatable());
    EXPECT_THAT(walkLog(), ElementsAre("remove A000", "remove A001", "remove S00", "remove A010",
                                       "remove S01", "remove P0"));
    walkLog().clear();
    EXPECT_TRUE(s01->reset(false, false));
    EXPECT_THAT(walkLog(), ElementsAre("remove S01"));
}

TEST_F(AdvancedElementTest, CountersAndLevelWalks)
{
    // Unlike processScope, this walk goes on after a failure. The actions of S00 and the whole of
    // S01 still get their turn, parents before children, and only the result tells of the failure.
    s00->answers.counters = false;
    EXPECT_FALSE(p0->initializeAllCounters(true, false));
    EXPECT_THAT(walkLog(), ElementsAre("counters P0", "counters S00", "counters A000",
                                       "counters A001", "counters S01", "counters A010"));
    walkLog().clear();
    EXPECT_TRUE(p0->checkTree(true, true));
    // The check goes one level down and no further, so the actions do not appear.
    EXPECT_THAT(walkLog(), ElementsAre("check S00", "check S01", "check P0"));
}

TEST_F(AdvancedElementTest, InitializeLinksEveryChildToItsParent)
{
    USP::AElement* action = s00->getChild(1);
    // Breaks the parent links at two levels while the child lists stay whole, so that initialize,
    // called at the top, has to descend to repair both.
    action->setParent(nullptr);
    s01->setParent(nullptr);
    combination->initialize();
    EXPECT_EQ(action->getParent(), s00);
    EXPECT_EQ(s01->getParent(), p0);
}

TEST_F(AdvancedElementTest, RepeatQueriesAskTheCondition)
{
    EXPECT_FALSE(p0->needsRepeat());
    EXPECT_FALSE(p0->needsAnotherRepeat());
    // The counter starts at 1, which calls for no further repetition.
    USP::IOperandPtr counter =
        new USP::CControlLink(makeParameter(PARI::SEW_PATTERN_REPEAT_REMAINDER, 1, 0, 99));
    USP::IOperandPtr start =
        new USP::CControlLink(makeParameter(PARI::SEW_PATTERN_REPEAT_COUNT, 3, 0, 99));
    p0->setRepeatCondition(new USP::CRepeatConditionCountedDescending(counter, start, "COUNT"));
    EXPECT_TRUE(p0->isRepeatable());
    EXPECT_FALSE(p0->needsRepeat());
    // The condition reads the same parameter through its link, so a TEMP value set from outside
    // takes effect at once. At 2 a repeat is due, and the update counts it down until none is.
    counter->getParameter()->setTempLong(2);
    EXPECT_TRUE(p0->needsRepeat());
    EXPECT_TRUE(p0->needsAnotherRepeat());
    p0->updateRepeatCondition();
    EXPECT_FALSE(p0->needsRepeat());
    p0->restartRepeatCondition();
    // The restart has copied the start count of 3 into the counter.
    EXPECT_EQ(counter->getParameter()->getValue(PARI::TEMP, true)->getLong(), 3);
}

TEST_F(AdvancedElementTest, StateOutputFlagIsTrueWithoutAnOutput)
{
    EXPECT_TRUE(s00->getStateOutputFlag(PARI::SEW_PERMANENT_REVERSE_Y_NOT_ALLOWED));
    // The output is added to C but asked for at S00, two levels below, so the query must climb the
    // parents to find the 0.
    combination->addStateOutputLink(
        PARI::SEW_PERMANENT_REVERSE_Y_NOT_ALLOWED,
        new USP::CControlLink(makeParameter(PARI::SEW_PERMANENT_REVERSE_Y_NOT_ALLOWED, 0)));
    EXPECT_FALSE(s00->getStateOutputFlag(PARI::SEW_PERMANENT_REVERSE_Y_NOT_ALLOWED));
}

TEST_F(AdvancedElementTest, ElementVectorOperations)
{
    USP::CElementVector vector;
    EXPECT_FALSE(vector.isHomogeneous());
    // An empty vector has no type yet and takes an element of any level; the first one added fixes
    // the type.
    EXPECT_TRUE(vector.accepts(p0));
    EXPECT_FALSE(vector.accepts(nullptr));
    EXPECT_EQ(vector.elementType(), 0);

    AElementPtr a(new CTestLeaf("a")), b(new CTestLeaf("b")), c(new CTestLeaf("c"));
    vector.add(a);
    // P0 is refused because the vector already holds an action, and c is refused because index 3
    // lies beyond the two entries. That leaves a and b.
    vector.add(p0);
    vector.insert(b.get(), 1);
    vector.insert(c.get(), 3);
    ASSERT_EQ(vector.size(), 2U);
    EXPECT_EQ(vector.at(1), b.get());
    EXPECT_EQ(vector.elementType(), USP::AElement::TYPE_ACTION);
    EXPECT_TRUE(vector.isHomogeneous());
    // One count for the local handle and one for the vector.
    EXPECT_EQ(a->getRefCount(), 2);

    USP::CElementVector other;
    other.add(b);
    other.add(c);
    // Toggling removes what both lists hold and appends what is missing: a, b toggled with b, c
    // gives a, c.
    vector.toggle(other);
    EXPECT_EQ(vector.size(), 2U);
    EXPECT_EQ(vector.indexOf(b), -1);
    EXPECT_EQ(vector.indexOf(c), 1);
    EXPECT_EQ(b->getRefCount(), 2);

    USP::CElementVector copy(vector);
    // A copy takes counts of its own, so a is held by its handle, vector and copy. Assigning over
    // the copy gives that count back.
    EXPECT_EQ(a->getRefCount(), 3);
    copy.assign(other);
    EXPECT_EQ(a->getRefCount(), 2);
    EXPECT_EQ(copy.size(), 2U);
    EXPECT_DEATH(copy.assign(copy), "CElementVector\\.cpp:[0-9]+\\) &other != this");
    EXPECT_DEATH(copy.setObjectId(3),
                 "CElementVector\\.cpp:[0-9]+\\) a child vector has no object id");
    vector.clear();
    EXPECT_TRUE(vector.isEmpty());
    EXPECT_EQ(a->getRefCount(), 1);
}

} // namespace

namespace
{

// Makes the test leaves by their stored name, as the element factory makes the real levels.
class CLeafFactory : public SERI::IComplexTypeFactory
{
public:
    // ConstantOperation can be created but is no element, which the streaming test needs for an
    // item that must be dropped.
    SERI::IComplexType* create(const std::string& className) override
    {
        if (className == "TestLeaf")
        {
            return new CTestLeaf("read");
        }
        return className == "ConstantOperation" ? new USP::CConstantOperation(1.0) : nullptr;
    }
};

// Streams its children in its own attribute list, as the container levels do.
class CHolder : public SERI::AComplexType
{
public:
    SERI_TYPE_NAME("Holder")
    void serializeAttributes(SERI::ISerContext& context) override
    {
        // The items sit directly among the holder's own attributes, without a collection of their
        // own around them.
        children.serializeAttributes(context);
    }
    USP::CElementVector children;
};

TEST_F(AdvancedElementTest, ChildrenAreStoredAsElementItemsAndReadBackWithoutReferences)
{
    CHolder holder;
    USP::CElementVector& written = holder.children;
    AElementPtr first(new CTestLeaf("A")), second(new CTestLeaf("B"));
    written.add(first);
    written.add(second);
    // Has to come before setFactory, since writing without a factory is what stops the program.
    EXPECT_DEATH(writeXml(holder), "CElementVector\\.cpp:[0-9]+\\) s_factory != nullptr");

    CLeafFactory factory;
    USP::CElementVector::setFactory(&factory);
    std::string xml = writeXml(holder);
    EXPECT_EQ(countXmlElements(xml, "TestLeaf"), 2);

    CHolder readHolder;
    USP::CElementVector& read = readHolder.children;
    ASSERT_EQ(readXml(xml, readHolder), SERI::IStreamer::eOk) << xml;
    ASSERT_EQ(read.size(), 2U);
    // Elements that were just read have a count of 0. A handle taken and dropped before
    // addReferences would delete them while the vector still points to them.
    EXPECT_EQ(read.at(0)->getRefCount(), 0);
    read.addReferences();
    EXPECT_EQ(read.at(1)->getRefCount(), 1);

    // An item of a class that is no element is dropped.
    replaceAll(xml, "\"TestLeaf\"", "\"ConstantOperation\"");
    CHolder none;
    // The result of the read is left open; what counts is that no foreign item enters the list.
    readXml(xml, none);
    EXPECT_TRUE(none.children.isEmpty());
    // The factory pointer is static and shared by all vectors, so it must not outlive the local
    // factory.
    USP::CElementVector::setFactory(nullptr);
}

} // namespace
