// The selection, structure and property edit commands on a small tree: what each changes,
// what it refuses with which report, and that undo gives back the tree byte for byte.
#include "pattern_processor/tests/USPEditSupport.h"

#include <functional>
#include <vector>

namespace
{

// A combination whose references can be made to fail resolving.
class CFailingCombination : public CCombination
{
public:
    // Starts with failing unset, so selectAll() succeeds until a test sets the flag.
    CFailingCombination() : CCombination(0.0F, 0.0F) {}
    // Outside the combinations' pool, which holds objects of exactly their size.
    static void* operator new(std::size_t size) { return ::operator new(size); }
    // Pairs with the operator new above: memory taken from the global heap has to go back there
    // and not to a deallocation function inherited from the base class.
    static void operator delete(void* memory) { ::operator delete(memory); }
    bool selectAll() override { return !failing; }
    bool failing = false;
};

} // namespace

TEST_F(EditCommandTest, EveryTreeEditUndoesToTheSameBytes)
{
    // Each entry builds its command when called, not when the table is set up. The child lookups
    // such as s0->getChild(1) therefore run against the tree as the previous case left it.
    const std::vector<std::function<AEditCommandPtr()>> commands = {
        [&] { return make<CECaddElement>({root.get()}); },
        [&] { return make<CECaddElement>({s0}, arguments({new CArgument("Position", 2)})); },
        [&] { return make<CECaddElement>({p0}, arguments({new CArgument("Position", 0)})); },
        [&] { return make<CECaddElement>({s1}, arguments({new CArgument("X", 1.5)})); },
        [&] { return make<CECremoveElement>({s0->getChild(1)}); },
        [&] { return make<CECremoveElement>({s0->getChild(3)}); },
        [&] { return make<CECremoveElement>({p0}); },
        [&] {
            return make<CECaddProperty>(
                {s0}, arguments({new CArgument("SelectedProperty",
                                               makeParameter(PARI::SEW_RANGE_SEWABLE, 3.0))}));
        },
        [&] { return make<CECsetElementId>({p1}, arguments({new CArgument("NewId", 7)})); },
        [&] { return make<CECsetElementTitle>({s1}, arguments({new CArgument("NewTitle", "T")})); },
    };
    // The loop variable hides the fixture's make() template inside this loop, so make() below
    // calls the table entry.
    for (const auto& make : commands)
    {
        AEditCommandPtr command = make();
        expectRoundTrip(command);
        // expectRoundTrip() ends with the command applied, because it applies, undoes and applies
        // again. Without this undo the child indexes and moves of the later cases would be off.
        ASSERT_TRUE(command->undo()) << "the next case starts from the same tree";
    }

    // Removing a property the element owns, on an element that already had one.
    s1->setProperty(makeParameter(PARI::SEW_RANGE_SEWABLE, 2.0));
    // The argument carries 0.0 while s1 holds 2.0, so the command has to find the property without
    // matching its value. This case stays applied at the end because nothing follows it.
    expectRoundTrip(make<CECremoveProperty>(
        {s1}, arguments({new CArgument("SelectedProperty",
                                       makeParameter(PARI::SEW_RANGE_SEWABLE, 0.0))})));
}

TEST_F(EditCommandTest, AddElementPlacesTheNewActionWithoutMovingLaterOnes)
{
    // Appended: the arguments' move.
    AEditCommandPtr append =
        make<CECaddElement>({s0}, arguments({new CArgument("X", 1.5), new CArgument("Y", 2.0)}));
    // No "Position" is given, so the new action goes behind the four existing ones and becomes
    // child 4.
    ASSERT_TRUE(append->apply());
    ASSERT_EQ(s0->getChildCount(), 5);
    EXPECT_EQ(move(s0->getChild(4)), std::make_pair(1.5F, 2.0F));
    CArgumentPtr owner;
    // The command also hands out the parent it added to, as its "Owner" argument.
    append->getArgument(owner, "Owner");
    EXPECT_EQ(owner->getElement(), s0);
    ASSERT_TRUE(append->undo());

    // Inserted before action 2: the old move (4, -2) is split in two halves.
    AEditCommandPtr split = make<CECaddElement>({s0}, arguments({new CArgument("Position", 3)}));
    // Index 3 holds the move (4, -2). The new action takes that index with (2, -1) and the old one
    // goes to index 4 with the other (2, -1). Both together still make (4, -2), so the end point
    // is unchanged.
    ASSERT_TRUE(split->apply());
    EXPECT_EQ(move(s0->getChild(3)), std::make_pair(2.0F, -1.0F));
    EXPECT_EQ(move(s0->getChild(4)), std::make_pair(2.0F, -1.0F));
    ASSERT_TRUE(split->undo());
    ASSERT_EQ(s0->getChildCount(), 4);
    // Undo has to join the halves again as well as take the new action out.
    EXPECT_EQ(move(s0->getChild(3)), std::make_pair(4.0F, -2.0F));

    // At the count: the given action keeps its own move, "X" and "Y" are not used.
    AElementPtr own(factory->createAction());
    // A move unlike any in the tree and unlike the "X" argument below shows which of the values
    // ends up in the segment.
    own->setX(7.0F);
    own->setY(8.0F);
    AEditCommandPtr atEnd = make<CECaddElement>(
        {s0}, arguments({new CArgument("NewElement", own), new CArgument("Position", 4),
                         new CArgument("X", 9.0)}));
    // Position 4 equals the child count and is still valid; it means append. Position 5 on the
    // same segment is refused, see AddElementRefusals.
    ASSERT_TRUE(atEnd->apply());
    // The pointers are compared: the given object itself is inserted, not a copy of it.
    EXPECT_EQ(s0->getChild(4), own.get());
    EXPECT_EQ(move(own.get()), std::make_pair(7.0F, 8.0F));
    EXPECT_EQ(move(s0->getChild(3)), std::make_pair(4.0F, -2.0F));
    ASSERT_TRUE(atEnd->undo());
    EXPECT_EQ(s0->getChildCount(), 4);
    // Undo also has to clear the parent of the given action. The handle in this test keeps the
    // object alive after it has left the segment.
    EXPECT_EQ(own->getParent(), nullptr);
}

TEST_F(EditCommandTest, AddElementRefusals)
{
    // A pattern without a parent, so that its type is the one reason to refuse it below pattern
    // p0.
    AElementPtr strayPattern(factory->createPattern());
    struct SCase
    {
        // An empty list stands for a command that has a context but no selected element.
        std::vector<AElement*> selected;
        CArgumentMap given;
        std::string report;
    };
    // A child must be exactly one type level below its parent, so a pattern cannot go into a
    // pattern, and an action, the lowest level here, gets no new child at all. Exactly one element
    // must be selected: none and two are both refused. "X" must not be an integer. Position 5 lies
    // beyond the four actions of s0. The last row offers an action that already belongs to s0 to
    // the segment s1.
    const SCase cases[] = {
        {{p0},
         arguments({new CArgument("NewElement", strayPattern)}),
         "error 5 info=pNewElement->getType() != ( pParent->getType() + 1 )"},
        {{s0->getChild(0)}, {}, "error 5 info=pNewElement.isNull()"},
        {{}, {}, "error 4 info=CECaddElement::apply()"},
        {{s0, s1}, {}, "error 4 info=CECaddElement::apply()"},
        {{s0}, arguments({new CArgument("X", int32_t{1})}), "error 4 info=CECaddElement::apply()"},
        {{s0}, arguments({new CArgument("Position", 5)}), "error 5 info=CECaddElement::apply()"},
        {{s1},
         arguments({new CArgument("NewElement", AElementPtr(s0->getChild(0)))}),
         "error 5 info=CECaddElement::apply()"},
    };
    for (const SCase& each : cases)
    {
        // Besides the report, this compares the tree before and after, so a refused command may
        // not leave a partial change.
        expectRefused(make<CECaddElement>(each.selected, each.given), each.report);
    }
    // The stray pattern is not part of the dumped tree, so its parent has to be checked
    // separately.
    EXPECT_EQ(strayPattern->getParent(), nullptr);
}

TEST_F(EditCommandTest, RemoveElementHandsItsMoveToTheNextAction)
{
    // A plain pointer is enough while command lives, which the code below relies on: the pointer
    // is used again after the element has left the tree.
    AElement* removed = s0->getChild(1);
    AEditCommandPtr command = make<CECremoveElement>({removed});
    ASSERT_TRUE(command->apply());
    ASSERT_EQ(s0->getChildCount(), 3);
    // The removed move (1, 2) is added to the next action's (0.5, 0.5), giving (1.5, 2.5). The
    // actions behind it therefore keep their places.
    EXPECT_EQ(move(s0->getChild(1)), std::make_pair(1.5F, 2.5F));
    CArgumentPtr position;
    // After apply() the command's "Position" tells the index the element had.
    command->getArgument(position, "Position");
    EXPECT_EQ(position->getInteger(), 1);

    // Removing again with the same selection: the element has no owner any more.
    expectRefused(make<CECremoveElement>({removed}),
                  "error 4 info=CECremoveElement::apply()  pParent is Null  --> das selektierte "
                  "Element ist weg, neu selektieren und nochmals probieren");

    // The refused second command must not have disturbed the first one, which can still be undone.
    ASSERT_TRUE(command->undo());
    // The same object returns to its old index, not a copy.
    EXPECT_EQ(s0->getChild(1), removed);
    EXPECT_EQ(move(removed), std::make_pair(1.0F, 2.0F));
    // Undo takes the added (1, 2) off the neighbour again, otherwise its move would stay at (1.5,
    // 2.5).
    EXPECT_EQ(move(s0->getChild(2)), std::make_pair(0.5F, 0.5F));

    // The root has no parent either, but it is refused with the plain report, without the text
    // about the missing parent.
    expectRefused(make<CECremoveElement>({root.get()}), "error 4 info=CECremoveElement::apply()");
}

TEST_F(EditCommandTest, FailingReferenceUpdateLeavesTheTreeAsItWas)
{
    auto* failing = new CFailingCombination();
    // Replaces the fixture's default tree. The root handle takes over the new combination, and p0,
    // s0, p1 and s1 now point into this tree.
    build(failing);
    // Set after build(), so that the tree is put together while selectAll() still succeeds.
    failing->failing = true;
    const std::string before = dump();
    // An insertion in the middle also splits the move (1, 2) of the action at index 1. When it
    // fails, both the new action and the split have to be taken back.
    AEditCommandPtr add = make<CECaddElement>({s0}, arguments({new CArgument("Position", 1)}));
    EXPECT_FALSE(add->apply());
    EXPECT_EQ(dump(), before);
    AEditCommandPtr remove = make<CECremoveElement>({s0->getChild(1)});
    EXPECT_FALSE(remove->apply());
    EXPECT_EQ(dump(), before);
    // The dump is compared above; this adds that the action's link to its parent is restored too.
    EXPECT_EQ(s0->getChild(1)->getParent(), s0);
}

TEST_F(EditCommandTest, ResetSuppliesTheDefaultOrTheGivenCombination)
{
    // Without arguments the command supplies a new combination holding one pattern with one
    // segment that has no actions.
    AEditCommandPtr fresh = make<CECreset>({});
    ASSERT_TRUE(fresh->apply());
    CArgumentPtr result;
    // The result is read from the command's own argument. The command does not put it in place of
    // the fixture's root.
    fresh->getArgument(result, "NewCombination");
    AElement* made = result->getElement();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->getType(), AElement::TYPE_COMBINATION);
    ASSERT_EQ(made->getChildCount(), 1);
    ASSERT_EQ(made->getChild(0)->getChildCount(), 1);
    EXPECT_EQ(made->getChild(0)->getChild(0)->getChildCount(), 0);
    EXPECT_TRUE(fresh->undo());

    AEditCommandPtr given =
        make<CECreset>({}, arguments({new CArgument("NewCombination", AElementPtr(root))}));
    ASSERT_TRUE(given->apply());
    given->getArgument(result, "NewCombination");
    // A given combination is passed through as the same object.
    EXPECT_EQ(result->getElement(), root.get());

    // p0 is a pattern, and a pattern is not accepted as the new combination.
    expectRefused(make<CECreset>({}, arguments({new CArgument("NewCombination", AElementPtr(p0))})),
                  "error 5 info=CECreset::apply()");
}

TEST_F(EditCommandTest, SelectElementModes)
{
    AElement* a = s1->getChild(0);
    AElement* b = s1->getChild(1);
    AElement* c = s1->getChild(2);
    CElementVector segments;
    segments.add(s0);
    segments.add(s1);

    // No "Mode" is given, which replaces the old selection. The result holds elements of one type:
    // the two segments are taken, while p0 and the formerly selected action a are not in it.
    AEditCommandPtr set =
        make<CECselectElement>({a}, arguments({new CArgument("SelectElementVector", segments),
                                               new CArgument("SelectElement", AElementPtr(p0))}));
    ASSERT_TRUE(set->apply());
    CElementVector result = selectionOf(set);
    ASSERT_EQ(result.size(), 2U) << "the pattern is of another type";
    EXPECT_EQ(result.at(0), s0);
    EXPECT_EQ(result.at(1), s1);

    // Replacing with nothing given is valid and clears the selection.
    AEditCommandPtr empty = make<CECselectElement>({a});
    ASSERT_TRUE(empty->apply());
    EXPECT_TRUE(selectionOf(empty).isEmpty());

    // Starts from {a, b} on each call. Toggling b, which is selected, leaves {a}; toggling c,
    // which is not, appends it and gives {a, b, c}.
    const auto toggle = [&](AElement* by) {
        AEditCommandPtr command = make<CECselectElement>(
            {a, b}, arguments({new CArgument("Mode", "toggle"),
                               new CArgument("SelectElement", AElementPtr(by))}));
        EXPECT_TRUE(command->apply());
        return selectionOf(command);
    };
    result.assign(toggle(b));
    ASSERT_EQ(result.size(), 1U);
    EXPECT_EQ(result.at(0), a);
    result.assign(toggle(c));
    ASSERT_EQ(result.size(), 3U);
    EXPECT_EQ(result.at(2), c);

    // Fill selects the range between the selected action 5 and the given action 2, both ends
    // included: 5 - 2 + 1 = 4 elements.
    AEditCommandPtr fill = make<CECselectElement>(
        {s1->getChild(5)},
        arguments({new CArgument("Mode", "fill"), new CArgument("SelectElement", AElementPtr(c))}));
    ASSERT_TRUE(fill->apply());
    result.assign(selectionOf(fill));
    ASSERT_EQ(result.size(), 4U);
    for (int i = 0; i < 4; ++i)
    {
        // The result runs in child order from 2 to 5, although the selection started at the upper
        // end.
        EXPECT_EQ(result.at(static_cast<std::size_t>(i)), s1->getChild(2 + i));
    }
    EXPECT_TRUE(fill->undo());

    const std::string invalid = "error 5 info=CECselectElement::apply()";
    // Mode names are compared with their case, so "Set" is unknown.
    expectRefused(make<CECselectElement>({a}, arguments({new CArgument("Mode", "Set")})), invalid);
    // A range needs both ends in the same segment; here one lies in s1 and the other in s0.
    expectRefused(
        make<CECselectElement>(
            {a}, arguments({new CArgument("Mode", "fill"),
                            new CArgument("SelectElement", AElementPtr(s0->getChild(0)))})),
        invalid);
    // Fill also needs a selected element to start from.
    expectRefused(make<CECselectElement>({}, arguments({new CArgument("Mode", "fill")})), invalid);
    // This command is cloned by hand because make() would give it a context. It still gets the
    // error manager, without which the report could not be checked.
    AEditCommandPtr orphan;
    CECselectElement().clone(orphan);
    orphan->setErrorManager(&manager);
    errors.reports.clear();
    EXPECT_FALSE(orphan->apply());
    EXPECT_EQ(errors.reports, std::vector<std::string>{"error 4 info=CECselectElement::apply()"});
}

TEST_F(EditCommandTest, SelectIndexedElement)
{
    struct SCase
    {
        int pattern, segment, action;
        AElement* expected;
    };
    // An index of -1 ends the path at the level above, so three of them mean the combination
    // itself. A gap such as {0, -1, 3} is refused, as is an index past the end: the tree has
    // patterns 0 and 1, and s0 has actions 0 to 3.
    const SCase cases[] = {{-1, -1, -1, root.get()},   {1, -1, -1, p1},
                           {0, 0, 3, s0->getChild(3)}, {0, -1, 3, nullptr},
                           {2, -1, -1, nullptr},       {0, 0, 4, nullptr}};
    for (const SCase& each : cases)
    {
        AEditCommandPtr command = make<CECselectIndexedElement>(
            {}, arguments({new CArgument("PatternIndex", each.pattern),
                           new CArgument("SegmentIndex", each.segment),
                           new CArgument("ActionIndex", each.action)}));
        if (each.expected == nullptr)
        {
            // The empty string means that the command fails without any report.
            expectRefused(command, "");
            continue;
        }
        ASSERT_TRUE(command->apply());
        CElementVector result = selectionOf(command);
        ASSERT_EQ(result.size(), 1U);
        EXPECT_EQ(result.at(0), each.expected);
    }
}

TEST_F(EditCommandTest, PropertyCommands)
{
    PARI::CParameterHandle first = makeParameter(PARI::SEW_RANGE_SEWABLE, 1.0);
    PARI::CParameterHandle second = makeParameter(PARI::SEW_RANGE_SEWABLE, 2.0);
    // Set directly, so that the command below replaces a property instead of adding the first one.
    s0->setProperty(first);
    AEditCommandPtr add =
        make<CECaddProperty>({s0}, arguments({new CArgument("SelectedProperty", second)}));
    ASSERT_TRUE(add->apply());
    PARI::CParameterHandle own;
    s0->getOwnProperty(own, PARI::SEW_RANGE_SEWABLE);
    // Comparing pointers shows that the element holds the given parameter object itself.
    EXPECT_EQ(own.get(), second.get());
    ASSERT_TRUE(add->undo());
    s0->getOwnProperty(own, PARI::SEW_RANGE_SEWABLE);
    EXPECT_EQ(own.get(), first.get()) << "the property it replaced comes back";

    // A missing "SelectedProperty" makes adding fail silently, while removing reports error 5.
    expectRefused(make<CECaddProperty>({s0}), "");
    expectRefused(make<CECremoveProperty>({s0}), "error 5 info=CECremoveProperty::apply()");
    expectRefused(make<CECaddProperty>({s0, s1}), "error 4 info=CECaddProperty::apply()");
    expectRefused(make<CECremoveProperty>({s0, s1}), "error 4 info=CECremoveProperty::apply()");
}

TEST_F(EditCommandTest, IdAndTitleCommands)
{
    // The id keeps 16 bits: 70000 - 65536 = 4464. Undo has to restore the 41 given in build().
    AEditCommandPtr id = make<CECsetElementId>({p0}, arguments({new CArgument("NewId", 70000)}));
    ASSERT_TRUE(id->apply());
    EXPECT_EQ(p0->getObjectId(), 4464);
    ASSERT_TRUE(id->undo());
    EXPECT_EQ(p0->getObjectId(), 41);

    // A segment takes no id from this command, unlike the patterns above.
    expectRefused(make<CECsetElementId>({s0}), "error 4 info=CECsetElementId::apply()");
    errors.reports.clear();
    // Undo without an earlier apply() has no old id to restore and is reported as an error.
    EXPECT_FALSE(make<CECsetElementId>({p0})->undo());
    EXPECT_EQ(errors.reports, std::vector<std::string>{"error 5 info=CECsetElementId::undo()"});

    expectRefused(make<CECsetElementTitle>({s0->getChild(0)}),
                  "error 4 info=CECsetElementTitle::apply()");
    errors.reports.clear();
    // Undo checks whether the command fits the selection, so an action is refused here with a
    // report of its own.
    EXPECT_FALSE(make<CECsetElementTitle>({s0->getChild(0)})->undo());
    EXPECT_EQ(errors.reports,
              std::vector<std::string>{"error 4 info=CECsetElementTitle::undo() --> ! canApply()"});
}
