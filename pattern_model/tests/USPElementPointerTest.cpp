/*
 * Exercises a pointer that holds a position in a four-level element tree as indices and resolves
 * them against a root. The fixture builds one small tree whose titles spell out their indices, so
 * A201 sits at pattern 2, segment 0, action 1. Tests place a pointer with at(), move or compare
 * it, and read the element reached through title(). One pointer is often moved several times in a
 * row, so each expectation starts where the call before it left the position. Random trees then
 * check the same walks without a hand-written order.
 */
#include "pattern_model/tests/USPTreeSupport.h"

#include "pattern_model/USP/CElementPointer.h"
#include "serialisation/SERI/CObj2XMLStreamer.h"
#include "serialisation/SERI/CStringBufferReader.h"
#include "serialisation/SERI/CStringBufferWriter.h"
#include "serialisation/SERI/CXML2ObjStreamer.h"

#include <gmock/gmock.h>

using namespace USPTest;
using USP::AElementPtr;
using USP::CElementPointer;

namespace
{

class ElementPointerTest : public ModelTest
{
protected:
    // C > P0 (S00 > A000 A001, S01 > A010), P1 (S10 > A100), P2 (S20 > A200 A201 A202)
    ElementPointerTest()
    {
        combination = new CTestContainer(1, "C");
        root = combination;
        CTestContainer* p0 = combination->container(2, "P0");
        CTestContainer* s00 = p0->container(3, "S00");
        s00->leaf("A000");
        s00->leaf("A001");
        p0->container(3, "S01")->leaf("A010");
        combination->container(2, "P1")->container(3, "S10")->leaf("A100");
        CTestContainer* s20 = combination->container(2, "P2")->container(3, "S20");
        for (int a = 0; a < 3; ++a)
        {
            s20->leaf("A20" + std::to_string(a));
        }
    }

    // The text starts as "null", so a move that finds nothing shows up as a readable mismatch
    // instead of a null dereference.
    static std::string title(USP::AElement* element)
    {
        std::string text = "null";
        if (element != nullptr)
        {
            element->getTitle(text);
        }
        return text;
    }
    // An index of -1 leaves that level open: at(2, 0, -1) stands on segment S20, at(2, -1, -1) on
    // pattern P2. What setIndices returns is ignored, so at() also builds pointers that name no
    // element, which several tests rely on.
    CElementPointer at(int p, int s, int a) const
    {
        CElementPointer pointer(combination, false);
        pointer.setIndices(p, s, a);
        return pointer;
    }
    // The titles met by moving with the step until it answers null, starting with the first.
    static std::vector<std::string> walk(CElementPointer& pointer, USP::AElement* first,
                                         USP::AElement* (CElementPointer::*step)(),
                                         std::size_t limit)
    {
        std::vector<std::string> visited;
        // The limit turns a step that never answers null into an overlong list that fails the
        // comparison, rather than an endless loop. The caller makes the first move itself, because
        // the starting call may differ from the step, as with goToLast and goToPrevious.
        for (USP::AElement* element = first; element != nullptr && visited.size() < limit;
             element = (pointer.*step)())
        {
            visited.push_back(title(element));
        }
        return visited;
    }

    // Plain pointer for convenience; the handle in root keeps the tree alive, so it is valid as
    // long as root is.
    CTestContainer* combination;
    AElementPtr root;
};

TEST_F(ElementPointerTest, ResolvingNeedsEveryLevelAbove)
{
    CElementPointer unset;
    EXPECT_EQ(unset.getTarget(), nullptr);
    // Having a root is not enough for a target: until the pointer is moved or given indices it
    // stands nowhere, and goToCombination puts it on the root.
    CElementPointer pointer(combination, false);
    EXPECT_EQ(pointer.getTarget(), nullptr);
    EXPECT_EQ(pointer.goToCombination(), combination);
    // Levels must be filled from the top without a hole. Segment 0 without a pattern, and action 2
    // without a segment, both resolve to null even though 0 and 2 could be valid further down.
    EXPECT_EQ(pointer.resolve(-1, 0, -1), nullptr);
    EXPECT_EQ(pointer.resolve(0, -1, 2), nullptr);
    EXPECT_EQ(title(pointer.resolve(2, 0, 1)), "A201");
    EXPECT_EQ(pointer.resolve(3, -1, -1), nullptr);
    // P0 has just two segments, so segment 5 resolves to null, yet setIndices still stores the 5.
    // Callers have to look at the result, not at the indices, to learn whether an element was
    // found.
    EXPECT_EQ(pointer.setIndices(0, 5, -1), nullptr);
    EXPECT_EQ(pointer.getSegmentIndex(), 5);
    // getAction and getPattern read different levels of the same full position, so asking for the
    // pattern needs no move upwards.
    EXPECT_EQ(title(at(2, 0, 2).getAction()), "A202");
    EXPECT_EQ(title(at(2, 0, 2).getPattern()), "P2");
}

TEST_F(ElementPointerTest, SetFromElementTakesTheElementsPosition)
{
    CElementPointer pointer;
    USP::AElement* action = combination->getChild(2)->getChild(0)->getChild(1);
    pointer.setFromElement(combination, action);
    EXPECT_EQ(pointer.getTarget(), action);
    EXPECT_EQ(pointer.getCombinationIndex(), 0);

    // A leaf without a parent has no position to take. The pointer then keeps its previous one and
    // still stands on A201.
    CTestLeaf detached("X");
    pointer.setFromElement(combination, &detached);
    EXPECT_EQ(pointer.getTarget(), action);
}

// The order is depth first with a container before its children. A pointer that stands nowhere
// begins at the combination on its first goToNext.
TEST_F(ElementPointerTest, NextVisitsTheTreeInSewingOrderAndPreviousReversesIt)
{
    CElementPointer pointer(combination, false);
    const std::vector<std::string> forward =
        walk(pointer, pointer.goToNext(), &CElementPointer::goToNext, 100);
    EXPECT_THAT(forward, testing::ElementsAre("C", "P0", "S00", "A000", "A001", "S01", "A010", "P1",
                                              "S10", "A100", "P2", "S20", "A200", "A201", "A202"));
    // Stepping past A202 answers null and also clears the position, so a further goToNext would
    // not continue from the last action.
    EXPECT_EQ(pointer.getCombinationIndex(), -1);

    std::vector<std::string> backward =
        walk(pointer, pointer.goToLast(), &CElementPointer::goToPrevious, 100);
    std::reverse(backward.begin(), backward.end());
    EXPECT_EQ(backward, forward);

    // With wrapping on, the two ends are joined: the step after A202 is the combination, and the
    // step back from there is A202 again.
    pointer.setWrap(true);
    pointer.goToLast();
    EXPECT_EQ(pointer.goToNext(), combination);
    EXPECT_EQ(title(pointer.goToPrevious()), "A202");
}

TEST_F(ElementPointerTest, WalksOnRandomTreesVisitEveryElementOnceAndEnd)
{
    // The fixed seed gives the same sequence of numbers on each run, so the round printed with a
    // failure can be reproduced.
    std::mt19937 random(20261213);
    for (int round = 0; round < 200; ++round)
    {
        int count = 0;
        AElementPtr tree = randomTree(random, count);
        CElementPointer pointer(tree.get(), false);
        std::vector<USP::AElement*> forward;
        // A walk caught in a cycle is cut off after 1001 elements and then fails the size check
        // below.
        for (USP::AElement* element = pointer.goToNext();
             element != nullptr && forward.size() <= 1000; element = pointer.goToNext())
        {
            forward.push_back(element);
        }
        ASSERT_EQ(forward.size(), static_cast<std::size_t>(count)) << "round " << round;
        // The right number of steps could still hide one element met twice and another missed; the
        // set exposes that.
        std::set<USP::AElement*> distinct(forward.begin(), forward.end());
        EXPECT_EQ(distinct.size(), forward.size());

        std::vector<USP::AElement*> backward;
        for (USP::AElement* element = pointer.goToLast();
             element != nullptr && backward.size() <= 1000; element = pointer.goToPrevious())
        {
            backward.push_back(element);
        }
        std::reverse(backward.begin(), backward.end());
        EXPECT_EQ(backward, forward) << "round " << round;
    }
}

// The tree has patterns 0 to 2, so pattern 7 gives no place to step from and the walk ends at once
// instead of jumping to a neighbour.
TEST_F(ElementPointerTest, NextFromIndicesThatDoNotResolveEnds)
{
    CElementPointer pointer(combination, false);
    pointer.setIndices(7, 3, 1);
    EXPECT_EQ(pointer.goToNext(), nullptr);
    EXPECT_EQ(pointer.getCombinationIndex(), -1);
    // The failed goToNext cleared the indices, so they are set again; otherwise goToPrevious would
    // be tried from an unset pointer.
    pointer.setIndices(7, 3, 1);
    EXPECT_EQ(pointer.goToPrevious(), nullptr);
}

// The moves form one chain. A sibling or parent move that answers null leaves the position alone:
// after the failed step before A000, goToParent still finds S00.
TEST_F(ElementPointerTest, ChildParentAndSiblingMoves)
{
    CElementPointer pointer = at(0, 0, -1);
    EXPECT_EQ(title(pointer.goToLastChild()), "A001");
    EXPECT_EQ(pointer.goToFirstChild(), nullptr);
    EXPECT_EQ(title(pointer.goToPreviousSibling()), "A000");
    EXPECT_EQ(pointer.goToPreviousSibling(), nullptr);
    EXPECT_EQ(title(pointer.goToParent()), "S00");
    EXPECT_EQ(title(pointer.goToNextSibling()), "S01");
    EXPECT_EQ(pointer.goToNextSibling(), nullptr);
    EXPECT_EQ(title(pointer.goUpToLevel(1)), "C");
    EXPECT_EQ(pointer.goToParent(), nullptr);
    EXPECT_EQ(title(pointer.goToLastDescendant()), "A202");

    auto* empty = combination->container(2, "P3");
    pointer = at(3, -1, -1);
    // On a container without children the two calls differ: goToLastChild answers the container
    // itself, goToFirstChild answers null. Afterwards the segment index is 0 although P3 has no
    // segment, so the pointer is built anew before the next move.
    EXPECT_EQ(pointer.goToLastChild(), empty);
    EXPECT_EQ(pointer.goToFirstChild(), nullptr);
    EXPECT_EQ(pointer.getSegmentIndex(), 0);
    pointer = at(3, -1, -1);
    EXPECT_EQ(pointer.goToLastDescendant(), empty);

    CElementPointer partial = at(1, -1, -1);
    // Open levels are filled downwards with the last child: (1, -1, -1) becomes segment 0 and
    // action 0 of P1, which is A100.
    partial.fillWithLast();
    EXPECT_EQ(title(partial.getTarget()), "A100");
}

TEST_F(ElementPointerTest, ComparisonsFollowSewingOrder)
{
    // A container comes before its own children but after everything in earlier siblings, so S01
    // lies before A010 and after A001.
    EXPECT_TRUE(at(0, 1, -1).isBefore(at(0, 1, 0)));
    EXPECT_FALSE(at(0, 1, -1).isBefore(at(0, 0, 1)));
    EXPECT_TRUE(at(0, 1, -1).isAfter(at(0, 0, 1)));
    EXPECT_TRUE(at(2, 0, 1).isSameOrAfter(at(2, 0, 1)));
    EXPECT_TRUE(at(2, 0, 1).isSameElement(at(2, 0, 1)));
    // Pattern 0 comes before pattern 2, but S00 has no action 5. A position that names no element
    // is not before anything, whatever its indices say.
    EXPECT_FALSE(at(0, 0, 5).isBefore(at(2, 0, 0)));
    EXPECT_TRUE(at(0, -1, -1).contains(at(0, 1, 0)));
    EXPECT_FALSE(at(0, 1, -1).contains(at(0, 0, 0)));

    // Without a root there is nothing to compare within, so even the inclusive comparison is
    // false.
    CElementPointer elsewhere(nullptr, false);
    EXPECT_FALSE(at(0, 0, 0).isSameOrBefore(elsewhere));

    EXPECT_TRUE(at(2, 0, 0).isFirstChild());
    EXPECT_TRUE(at(2, 0, 2).isLastLeaf());
    EXPECT_FALSE(at(2, 0, 1).isLevelEnd());
    EXPECT_TRUE(at(2, 0, -1).isLastBranch());
    EXPECT_TRUE(at(-1, -1, -1).isLastChild());
}

TEST_F(ElementPointerTest, CommonElementAndPath)
{
    CElementPointer pointer = at(2, 0, 2);
    // The deepest container shared by both positions: (2, 0, 2) and (2, 0, 0) agree down to
    // segment 0, while patterns 0 and 1 have just the combination in common.
    EXPECT_EQ(title(pointer.getCommonElement(at(2, 0, 0))), "S20");
    EXPECT_EQ(title(at(0, 0, 1).getCommonElement(at(1, 0, 0))), "C");

    std::vector<USP::AElement*> path;
    // The path climbs from the pointer's own element and stops before the other position, so P2
    // itself is not in it.
    pointer.collectPath(path, at(2, -1, -1));
    ASSERT_EQ(path.size(), 2U);
    EXPECT_EQ(title(path[0]), "A202");
    EXPECT_EQ(title(path[1]), "S20");
}

TEST_F(ElementPointerTest, ReduceToCommonCutsBackTheIndices)
{
    // P2 gains S21 to S23 with five actions each, so that both positions compared below name real
    // elements.
    auto* p2 = static_cast<CTestContainer*>(combination->getChild(2));
    for (int s = 1; s < 4; ++s)
    {
        CTestContainer* segment = p2->container(3, "S2" + std::to_string(s));
        for (int a = 0; a < 5; ++a)
        {
            segment->leaf("A2" + std::to_string(s) + std::to_string(a));
        }
    }
    CElementPointer pointer = at(2, 1, 4);
    // Unlike getCommonElement, this changes the pointer. Segments 1 and 3 differ, so the segment
    // index and the action index below it drop to -1 and P2 remains.
    EXPECT_EQ(pointer.reduceToCommon(at(2, 3, 0)), p2);
    EXPECT_EQ(pointer.getPatternIndex(), 2);
    EXPECT_EQ(pointer.getSegmentIndex(), -1);
    EXPECT_EQ(pointer.getActionIndex(), -1);

    // With no common root the answer is null and the combination index is cleared as well.
    CElementPointer other(nullptr, false);
    EXPECT_EQ(pointer.reduceToCommon(other), nullptr);
    EXPECT_EQ(pointer.getCombinationIndex(), -1);
}

TEST_F(ElementPointerTest, StoredFormKeepsTheIndicesWithoutRoot)
{
    // P2 has no segment 1 here, so the position resolves to nothing; storing it works on the bare
    // indices.
    CElementPointer pointer = at(2, 1, 3);
    pointer.setObjectId(9);
    CElementPointer copy(pointer);
    // A copy takes over the root but not the object id, which starts again at 0.
    EXPECT_EQ(copy.getObjectId(), 0);
    EXPECT_EQ(copy.getRoot(), combination);

    std::string text;
    {
        SERI::CStringBufferWriter writer(&text);
        SERI::CObj2XMLStreamer streamer(&writer, nullptr);
        streamer.stream(pointer);
        streamer.flush();
        ASSERT_TRUE(streamer.isOk());
    }
    const auto combinationAt = text.find("CombinationNumber");
    const auto patternAt = text.find("PatternNumber");
    const auto segmentAt = text.find("SegmentNumber");
    const auto actionAt = text.find("ActionNumber");
    // Checking the last name is enough: if an earlier one were absent, its npos is the largest
    // value and an order check below would fail.
    ASSERT_NE(actionAt, std::string::npos) << text;
    EXPECT_LT(combinationAt, patternAt);
    EXPECT_LT(patternAt, segmentAt);
    EXPECT_LT(segmentAt, actionAt);

    CElementPointer read;
    SERI::CStringBufferReader reader(text.data(), static_cast<int>(text.size()));
    SERI::CXML2ObjStreamer input(&reader, nullptr);
    input.stream(read);
    ASSERT_TRUE(input.isOk()) << text;
    EXPECT_EQ(read.getCombinationIndex(), 0);
    EXPECT_EQ(read.getPatternIndex(), 2);
    EXPECT_EQ(read.getSegmentIndex(), 1);
    EXPECT_EQ(read.getActionIndex(), 3);
    // The root is not part of the stored form. The indices come back complete, but there is no
    // target while no root is set.
    EXPECT_EQ(read.getRoot(), nullptr);
    EXPECT_EQ(read.getTarget(), nullptr);
}

} // namespace
