// The geometric and reference edits: track, transfer, reverse, rotate, mirror and the
// reference commands, each with its refusals and an undo back to the same bytes.
#include "pattern_model/USP/CAction.h"
#include "pattern_model/USP/CElementPointer.h"
#include "pattern_model/USP/CPropertyOperation.h"
#include "pattern_processor/USP/CECaddReference.h"
#include "pattern_processor/USP/CECmirrorSelection.h"
#include "pattern_processor/USP/CECrotateSelection.h"
#include "pattern_processor/USP/CECtrackSelection.h"
#include "pattern_processor/USP/CECtransferElement.h"
#include "pattern_processor/tests/USPEditSupport.h"

#include <utility>
#include <vector>

namespace
{

using Moves = std::vector<std::pair<float, float>>;

// A segment's children hold relative moves, and this takes them in order as stored, without adding
// them up. Tests can therefore compare exactly which moves an edit changed.
Moves movesOf(AElement* segment)
{
    Moves moves;
    for (int index = 0; index < segment->getChildCount(); ++index)
    {
        moves.emplace_back(segment->getChild(index)->getX(), segment->getChild(index)->getY());
    }
    return moves;
}

// The parameters are double so that whole numbers in a call are converted on the way in. This
// matters, because an int32_t OldLeft is refused, as the refusal test shows.
CArgumentMap rectangles(double oldLeft, double oldTop, double oldRight, double oldBottom,
                        double newLeft, double newTop, double newRight, double newBottom)
{
    return arguments({new CArgument("OldLeft", oldLeft), new CArgument("OldTop", oldTop),
                      new CArgument("OldRight", oldRight), new CArgument("OldBottom", oldBottom),
                      new CArgument("NewLeft", newLeft), new CArgument("NewTop", newTop),
                      new CArgument("NewRight", newRight), new CArgument("NewBottom", newBottom)});
}

} // namespace

// Builds on a tree in which P0 holds S0 with four actions and P1 holds S1. The base fixture's
// expectRoundTrip leaves the edit applied, so a test can look at the result afterwards and calls
// undo() itself when the next step needs the old tree.
class GeometricEditTest : public EditCommandTest
{
protected:
    // A segment with the given moves under P1, after S1.
    AElement* segmentWith(const Moves& moves)
    {
        // Starts empty and is filled move by move. The segment stays in the tree, so repeated
        // calls put further ones behind it.
        AElement* made = segment(p1, "SM", 0);
        for (const auto& each : moves)
        {
            action(made, each.first, each.second);
        }
        return made;
    }
    // A position of -1 means at the end of the new owner's children. The element and the owner are
    // passed as handles, and a null owner can be given to provoke a refusal.
    CArgumentMap transfer(AElement* element, AElement* owner, int32_t position, bool copy)
    {
        return arguments({new CArgument("Element", AElementPtr(element)),
                          new CArgument("NewOwner", AElementPtr(owner)),
                          new CArgument("Position", position), new CArgument("Copy", copy)});
    }

    // A third pattern whose segment has four moves (1, 0).
    AElement* flatSegment()
    {
        // Four equal moves reach the points 1, 2, 3 and 4 in X, which makes scaling easy to follow
        // in numbers.
        AElement* made = segment(pattern(root.get(), "P2", 43), "S2", 0);
        for (int index = 0; index < 4; ++index)
        {
            action(made, 1.0F, 0.0F);
        }
        return made;
    }
};

// Without arguments the old and new rectangles must agree, so apply() reports success and leaves
// the stored bytes alone. Both the plain and the feed variant are held to that.
TEST_F(GeometricEditTest, TrackWithDefaultRectanglesChangesNothing)
{
    for (auto command : {make<CECtrackSelection>({s0->getChild(1), s0->getChild(2)}),
                         make<CECtrackFeedSelection>({s0->getChild(1)})})
    {
        const std::string before = dump();
        ASSERT_TRUE(command->apply());
        EXPECT_EQ(dump(), before);
        ASSERT_TRUE(command->undo());
        EXPECT_EQ(dump(), before);
    }
}

TEST_F(GeometricEditTest, TrackOneActionMovesItAndCorrectsTheNext)
{
    const Moves start = movesOf(s0);
    // With just the two left edges given, the edit is a shift by 2 - 0 = 2 in X.
    AEditCommandPtr kept = make<CECtrackSelection>(
        {s0->getChild(1)},
        arguments({new CArgument("OldLeft", 0.0), new CArgument("NewLeft", 2.0)}));
    expectRoundTrip(kept);
    Moves moved = start;
    // Moves are relative: adding 2 to action 1 alone would shift all later points, so action 2
    // gets 2 less and the points from there on stay where they were.
    moved[1].first += 2.0F;
    moved[2].first -= 2.0F;
    EXPECT_EQ(movesOf(s0), moved);
    // Puts the start back, or the second command below would be compared with moves that are
    // already shifted.
    ASSERT_TRUE(kept->undo());

    // With SingleElementMove false the following action is not corrected, so the rest of the
    // segment moves along by 2.
    AEditCommandPtr alone = make<CECtrackSelection>(
        {s0->getChild(1)}, arguments({new CArgument("OldLeft", 0.0), new CArgument("NewLeft", 2.0),
                                      new CArgument("SingleElementMove", false)}));
    expectRoundTrip(alone);
    moved = start;
    moved[1].first += 2.0F;
    EXPECT_EQ(movesOf(s0), moved);
}

TEST_F(GeometricEditTest, TrackScalesARunAndKeepsTheEndPoint)
{
    AElement* flat = flatSegment();
    // The width goes from 3 to 6, a factor of 2. The three selected moves become 2 each and end at
    // 6, and the fourth turns from 1 into -2, which brings the end back to 4.
    AEditCommandPtr command =
        make<CECtrackSelection>({flat->getChild(0), flat->getChild(1), flat->getChild(2)},
                                rectangles(0, 0, 3, 1, 0, 0, 6, 1));
    expectRoundTrip(command);
    EXPECT_EQ(movesOf(flat), (Moves{{2, 0}, {2, 0}, {2, 0}, {-2, 0}}));
    ASSERT_TRUE(command->undo());
    EXPECT_EQ(movesOf(flat), (Moves{{1, 0}, {1, 0}, {1, 0}, {1, 0}}));
}

TEST_F(GeometricEditTest, TrackCutsTheSelectionIntoRuns)
{
    // Actions 1, 2 and 4, 5 of S1, each (1, i): both runs are scaled by 2 in X.
    const Moves start = movesOf(s1);
    // Action 3 is not selected and splits the selection in two. The width grows from 1 to 2, so
    // both runs get the factor 2.
    AEditCommandPtr command = make<CECtrackSelection>(
        {s1->getChild(1), s1->getChild(2), s1->getChild(4), s1->getChild(5)},
        rectangles(0, 0, 1, 1, 0, 0, 2, 1));
    expectRoundTrip(command);
    const Moves moved = movesOf(s1);
    // Only the selected actions are compared. The move behind a run takes up the shift, as in the
    // test before, and so does not follow the factor.
    for (int index : {1, 2, 4, 5})
    {
        EXPECT_EQ(moved[index].first, 2.0F * start[index].first) << index;
    }

    // The feed variant moves the feed X and leaves X alone.
    auto* first = static_cast<CAction*>(s1->getChild(1));
    first->setFfx(1.0F);
    static_cast<CAction*>(s1->getChild(2))->setFfx(1.0F);
    // Read while the first edit is still applied, so it holds the doubled X. What counts is that
    // the feed edit leaves it unchanged.
    const float x = first->getX();
    // The width grows from 1 to 3, so a feed X of 1 becomes 3.
    AEditCommandPtr feed = make<CECtrackFeedSelection>({s1->getChild(1), s1->getChild(2)},
                                                       rectangles(0, 0, 1, 1, 0, 0, 3, 1));
    expectRoundTrip(feed);
    EXPECT_EQ(first->getFfx(), 3.0F);
    EXPECT_EQ(first->getX(), x);
}

TEST_F(GeometricEditTest, TrackRefusals)
{
    // An empty selection fails the check before any argument is read, hence error 4. The feed
    // variant reports under the name of the plain one.
    expectRefused(make<CECtrackFeedSelection>({}),
                  "error 4 info=CECtrackSelection::apply() --> ! canApply()");
    // A flat old rectangle cannot be mapped: refused instead of blowing the moves up.
    expectRefused(make<CECtrackSelection>({s0->getChild(1), s0->getChild(2)},
                                          rectangles(0, 0, 0, 1, 0, 0, 2, 1)),
                  "error 5 info=CECtrackSelection::apply()");
    // The argument has the right name but holds an integer where a double is needed. This is
    // refused with error 5 and not converted.
    expectRefused(make<CECtrackSelection>({s0->getChild(1)},
                                          arguments({new CArgument("OldLeft", int32_t{0})})),
                  "error 5 info=CECtrackSelection::apply()");
    // A single action only moves, so a flat rectangle does not stop it.
    errors.reports.clear();
    expectRoundTrip(make<CECtrackSelection>(
        {s0->getChild(1)},
        arguments({new CArgument("OldLeft", 1.0), new CArgument("NewLeft", 3.0)})));
    // This command has not been applied itself. That its undo works shows that undo is worked out
    // from the arguments, here a shift of 3 - 1 = 2 taken back, and not from saved moves.
    ASSERT_TRUE(make<CECtrackSelection>(
                    {s0->getChild(1)},
                    arguments({new CArgument("OldLeft", 1.0), new CArgument("NewLeft", 3.0)}))
                    ->undo());

    // A mirrored drag can be applied but not taken back.
    AEditCommandPtr mirrored = make<CECtrackSelection>({s0->getChild(1), s0->getChild(2)},
                                                       rectangles(0, 0, 1, 1, 0, 0, -1, 1));
    // The new rectangle runs from 0 to -1, so X is scaled by -1. Applying works, but the way back
    // would start from a rectangle of negative width.
    ASSERT_TRUE(mirrored->apply());
    const std::string after = dump();
    errors.reports.clear();
    EXPECT_FALSE(mirrored->undo());
    // The refused undo must not have changed part of the tree before giving up.
    EXPECT_EQ(dump(), after);
    ASSERT_EQ(errors.reports.size(), 1U);
    EXPECT_EQ(errors.reports[0], "error 5 info=CECtrackSelection::undo()");
}

TEST_F(GeometricEditTest, TransferMovesOrCopiesAnElement)
{
    // Move S0 from P0 to the end of P1; undo puts it back at index 0 of P0.
    AEditCommandPtr move = make<CECtransferElement>({s0}, transfer(s0, p1, -1, false));
    // Position -1 appends, so S0 lands behind S1 at index 1 of P1. The pointer comparison below
    // shows that the element itself was moved and not rebuilt.
    expectRoundTrip(move);
    EXPECT_EQ(p0->getChildCount(), 0);
    EXPECT_EQ(p1->getChild(1), s0);
    ASSERT_TRUE(move->undo());
    EXPECT_EQ(p0->getChild(0), s0);

    // A copy leaves S0 in place; undo removes the copy only.
    AEditCommandPtr copy = make<CECtransferElement>({s0}, transfer(s0, p1, -1, true));
    expectRoundTrip(copy);
    EXPECT_EQ(p0->getChild(0), s0);
    ASSERT_EQ(p1->getChildCount(), 2);
    // A different object with the same four actions, so the copy reaches down to the moves.
    EXPECT_NE(p1->getChild(1), s0);
    EXPECT_EQ(p1->getChild(1)->getChildCount(), 4);
    ASSERT_TRUE(copy->undo());
    EXPECT_EQ(p1->getChildCount(), 1);

    // Within one pattern the position counts after the removal.
    AElement* a = s1;
    AElement* b = segment(p1, "B", 1);
    AElement* c = segment(p1, "C", 1);
    // Taking A out leaves B and C, and position 2 is then the end, which gives B, C, A. Counted
    // before the removal, the same position would have put A between B and C.
    AEditCommandPtr within = make<CECtransferElement>({a}, transfer(a, p1, 2, false));
    expectRoundTrip(within);
    EXPECT_EQ(std::vector<AElement*>({p1->getChild(0), p1->getChild(1), p1->getChild(2)}),
              std::vector<AElement*>({b, c, a}));
    ASSERT_TRUE(within->undo());
    EXPECT_EQ(p1->getChild(0), a);
}

TEST_F(GeometricEditTest, TransferAndReverseRefusals)
{
    // The two texts separate the stages: error 4 comes from the check beforehand, error 5 from
    // unusable arguments while applying.
    const char* const check = "error 4 info=CECtransferElement::apply()";
    const char* const bad = "error 5 info=CECtransferElement::apply()";
    // An action cannot become a child of a pattern, so the levels of element and new owner have to
    // fit.
    expectRefused(
        make<CECtransferElement>({s0->getChild(0)}, transfer(s0->getChild(0), p1, -1, false)), bad);
    expectRefused(make<CECtransferElement>({s0}, transfer(s0, nullptr, -1, false)), bad);
    // Past the end of the new owner's children the element would fall out of the tree.
    expectRefused(make<CECtransferElement>({s0}, transfer(s0, p1, 2, false)), bad);
    // P0 has one child, but once S0 is taken out it has none, so position 1 already lies past the
    // end.
    expectRefused(make<CECtransferElement>({s0}, transfer(s0, p0, 1, false)), bad);
    CArgumentMap integerCopy = transfer(s0, p1, -1, false);
    // Copy as the integer 1 is not accepted for true, and this is found by the check beforehand,
    // not while applying.
    integerCopy.add(CArgumentPtr(new CArgument("Copy", int32_t{1})));
    expectRefused(make<CECtransferElement>({s0}, integerCopy), check);

    expectRefused(
        make<CECreverseElement>({p0}, arguments({new CArgument("Element", AElementPtr(s0))})),
        "error 4 info=CECreverseElement::apply()");
    // S0 is selected, but without an Element argument there is nothing to reverse: error 5, while
    // the mismatch of selection and Element above gives error 4.
    expectRefused(make<CECreverseElement>({s0}), "error 5 info=CECreverseElement::apply()");
}

TEST_F(GeometricEditTest, ReverseElementReversesTheChildren)
{
    AElement* a = s0->getChild(0);
    AElement* b = s0->getChild(1);
    AElement* d = s0->getChild(3);
    AEditCommandPtr command =
        make<CECreverseElement>({s0}, arguments({new CArgument("Element", AElementPtr(s0))}));
    // Child i goes to place 3 - i, so b moves from 1 to 2. Pointers are compared, which shows that
    // the same objects are put in a new order.
    expectRoundTrip(command);
    EXPECT_EQ(s0->getChild(0), d);
    EXPECT_EQ(s0->getChild(2), b);
    EXPECT_EQ(s0->getChild(3), a);
}

// A quarter turn takes (x, y) to (-y, x): (1, 0) becomes (0, 1) and (3, 4) becomes (-4, 3). The
// zero move in between has to stay exactly zero.
TEST_F(GeometricEditTest, RotateTurnsEveryMove)
{
    AElement* turned = segmentWith({{1, 0}, {0, 0}, {3, 4}});
    AEditCommandPtr quarter =
        make<CECrotateSelection>({turned}, arguments({new CArgument("Angle", 90.0)}));
    // Apply and undo are called directly, since sine and cosine leave small rounding errors and
    // the moves come back close to, but not necessarily equal to, the old ones.
    ASSERT_TRUE(quarter->apply());
    const Moves moved = movesOf(turned);
    EXPECT_NEAR(moved[0].first, 0.0F, 1e-6);
    EXPECT_NEAR(moved[0].second, 1.0F, 1e-6);
    EXPECT_EQ(moved[1], std::make_pair(0.0F, 0.0F));
    EXPECT_NEAR(moved[2].first, -4.0F, 1e-5);
    EXPECT_NEAR(moved[2].second, 3.0F, 1e-5);
    ASSERT_TRUE(quarter->undo());
    const Moves back = movesOf(turned);
    EXPECT_NEAR(back[0].first, 1.0F, 1e-6);
    EXPECT_NEAR(back[0].second, 0.0F, 1e-6);
    EXPECT_NEAR(back[2].first, 3.0F, 1e-5);

    const Moves start = movesOf(s0);
    // Without an Angle the edit succeeds and leaves the moves exactly as they are, with no
    // rounding.
    ASSERT_TRUE(make<CECrotateSelection>({s0})->apply());
    EXPECT_EQ(movesOf(s0), start);
    expectRefused(make<CECrotateSelection>({}), "error 4 info=CECrotateSelection::apply()");
}

TEST_F(GeometricEditTest, MirrorRewritesTheMovesAndUndoRestoresThem)
{
    // One case gives the moves before, the direction and the moves after. The first move is the
    // same before and after in all three; in the first case the Y values 3 and 4 change places
    // while X stays.
    struct Case
    {
        Moves before;
        bool vertical;
        Moves after;
    };
    const Case cases[] = {
        {{{2, 0}, {0, 3}, {-2, 4}}, false, {{2, 0}, {0, 4}, {-2, 3}}},
        // The old third move is overwritten; undo still gives it back.
        {{{2, 0}, {0, 1}, {5, 2}, {-2, 3}}, false, {{2, 0}, {0, 3}, {0, 1}, {-2, 1}}},
        {{{1, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}},
         true,
         {{1, 0}, {-5, 4}, {-2, 2}, {-1, 1}, {-1, 1}}},
    };
    for (const auto& each : cases)
    {
        // A new segment for each case, so no case starts from what another left behind.
        AElement* mirrored = segmentWith(each.before);
        AEditCommandPtr command = make<CECmirrorSelection>(
            {mirrored}, arguments({new CArgument("Vertical", each.vertical)}));
        expectRoundTrip(command);
        EXPECT_EQ(movesOf(mirrored), each.after);
        ASSERT_TRUE(command->undo());
        // The second case is the telling one: the 5 in its third move appears nowhere in the
        // mirrored moves, so undo cannot work it out from them and has to have kept the old
        // values.
        EXPECT_EQ(movesOf(mirrored), each.before);
    }

    // Several elements, or fewer than two actions, have no sound mirror.
    expectRefused(make<CECmirrorSelection>({s0, s1}), "error 5 info=CECmirrorSelection::apply()");
    // A single action is too short to mirror and gives error 5. The empty selection below fails
    // earlier, with error 4.
    expectRefused(make<CECmirrorSelection>({s0->getChild(1)}),
                  "error 5 info=CECmirrorSelection::apply()");
    expectRefused(make<CECmirrorSelection>({}), "error 4 info=CECmirrorSelection::apply()");
}

TEST_F(GeometricEditTest, GeometricReferencesAreReplacedAndRestored)
{
    IOperandPtr extent(new CTestOperand(0));
    s0->setRefExtX(extent);
    // The reference is picked by its name as text, here Extent X. Apply takes it off, and undo has
    // to bring back the very same operand object, not an equal one.
    AEditCommandPtr remove =
        make<CECremoveReference>({s0}, arguments({new CArgument("ReferenceName", "Extent X")}));
    ASSERT_TRUE(remove->apply());
    EXPECT_TRUE(s0->getRefExtX().isNull());
    ASSERT_TRUE(remove->undo());
    EXPECT_EQ(s0->getRefExtX().get(), extent.get());

    // Replacing an offset puts the old one back on undo.
    IOperandPtr first(new CTestOperand(0));
    IOperandPtr second(new CTestOperand(0));
    s0->setRefOffX(first);
    // The slot is already taken by first, so the edit has to remember it before putting second in
    // its place.
    AEditCommandPtr add =
        make<CECaddReference>({s0}, arguments({new CArgument("ReferenceName", "Offset X"),
                                               new CArgument("NewReference", second)}));
    ASSERT_TRUE(add->apply());
    EXPECT_EQ(s0->getRefOffX().get(), second.get());
    ASSERT_TRUE(add->undo());
    EXPECT_EQ(s0->getRefOffX().get(), first.get());

    // Where there was none, undo takes the added reference off again.
    AEditCommandPtr fresh =
        make<CECaddReference>({s1}, arguments({new CArgument("ReferenceName", "Offset X"),
                                               new CArgument("NewReference", second)}));
    ASSERT_TRUE(fresh->apply());
    EXPECT_EQ(s1->getRefOffX().get(), second.get());
    ASSERT_TRUE(fresh->undo());
    EXPECT_TRUE(s1->getRefOffX().isNull());
    // One look at the end covers all six calls: none of the edits may have reported an error on
    // the way.
    EXPECT_TRUE(errors.reports.empty());
}

// Reference edits with operands the packer stores (property operations): each apply changes the
// stored bytes and each undo brings back the very same bytes, whether a reference is removed,
// added where there was none, replaces another, or refers to a property.
TEST_F(GeometricEditTest, ReferenceEditsAreUndoneByteForByteThroughThePacker)
{
    p0->setProperty(makeParameter(PARI::SEW_SEGMENT_SCALE_X, 2.5));
    CElementPointer at(root.get(), false);
    // Index 0 selects the first pattern and -1 leaves the segment and action level open, so the
    // operands refer to P0, which holds the property set above.
    at.setIndices(0, -1, -1);
    const auto operand = [&](int id) { return IOperandPtr(new CPropertyOperation(at, id)); };
    // S0 starts with both an extent and an offset reference. The first edit below needs one to
    // remove and the third one to replace.
    s0->setRefExtX(operand(PARI::SEW_SEGMENT_SCALE_X));
    s0->setRefOffX(operand(PARI::SEW_SEGMENT_OFFSET_X));
    const std::vector<AEditCommandPtr> edits = {
        make<CECremoveReference>({s0}, arguments({new CArgument("ReferenceName", "Extent X")})),
        make<CECaddReference>(
            {s1}, arguments({new CArgument("ReferenceName", "Offset X"),
                             new CArgument("NewReference", operand(PARI::SEW_SEGMENT_OFFSET_X))})),
        make<CECaddReference>(
            {s0}, arguments({new CArgument("ReferenceName", "Offset X"),
                             new CArgument("NewReference", operand(PARI::SEW_SEGMENT_SCALE_X))})),
        make<CECaddReference>(
            {s1}, arguments({new CArgument("ReferenceName", "Foo"),
                             new CArgument("NewReference", operand(PARI::SEW_SEGMENT_SCALE_X))})),
    };
    for (const AEditCommandPtr& edit : edits)
    {
        // The commands were all made before the first was applied, so the tree has to be back in
        // its starting state after each. expectRoundTrip leaves the edit applied, and the undo
        // that follows provides for that.
        expectRoundTrip(edit);
        ASSERT_TRUE(edit->undo());
    }
}

TEST_F(GeometricEditTest, PropertyReferencesAndRefusals)
{
    p0->setProperty(makeParameter(PARI::SEW_SEGMENT_SCALE_X, 2.5));
    CElementPointer at(root.get(), false);
    at.setIndices(0, -1, -1);
    IOperandPtr property(new CPropertyOperation(at, PARI::SEW_SEGMENT_SCALE_X));
    // The operand's property decides the id; "Foo" only says it is a property reference.
    AEditCommandPtr add =
        make<CECaddReference>({s1}, arguments({new CArgument("ReferenceName", "Foo"),
                                               new CArgument("NewReference", property)}));
    ASSERT_TRUE(add->apply());
    // The reference is found under the id of the operand's property, although the name given was
    // Foo.
    EXPECT_EQ(s1->getRefProperty(PARI::SEW_SEGMENT_SCALE_X).get(), property.get());
    ASSERT_TRUE(add->undo());
    EXPECT_EQ(s1->getRefPropertyCount(), 0);

    // With a name that is no geometric reference the operand has to be a property operation,
    // because it is the operand that supplies the id. A plain test operand has none to give.
    expectRefused(
        make<CECaddReference>(
            {s1}, arguments({new CArgument("ReferenceName", "Foo"),
                             new CArgument("NewReference", IOperandPtr(new CTestOperand(0)))})),
        "error 5 info=pNewReference->getOperationType() != USP::eProperty");
    expectRefused(make<CECaddReference>({s1}),
                  "error 5 info=C || P1 || S1 || CECaddReference::setReference()   ");
    // A pattern cannot take a reference here, and the check beforehand says so with error 4. With
    // S1 selected the check passes and the missing arguments lead to error 5 instead.
    expectRefused(make<CECaddReference>({p1}), "error 4 info=CECaddReference::apply()");
    expectRefused(make<CECremoveReference>({s0->getChild(0)}),
                  "error 4 info=CECremoveReference::apply() --> ! canApply()");

    // The default name names no property: nothing is removed, so nothing can be restored.
    AEditCommandPtr nothing = make<CECremoveReference>({s1});
    // Apply counts as successful although it removed nothing, so its result does not tell whether
    // an undo is possible.
    ASSERT_TRUE(nothing->apply());
    // The refusals above have left reports behind; clearing them lets the count below cover the
    // failed undo alone.
    errors.reports.clear();
    EXPECT_FALSE(nothing->undo());
    ASSERT_EQ(errors.reports.size(), 1U);
    EXPECT_EQ(errors.reports[0], "error 5 info=CECremoveReference::restoreReference()");
}
