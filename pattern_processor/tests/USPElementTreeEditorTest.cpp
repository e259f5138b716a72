// The tree editor applying commands by name: the factory's prototypes, what the editor takes
// over from a command, the undo and redo lists and the observers.
#include "pattern_processor/USP/CEditCommandFactory.h"
#include "pattern_processor/USP/CElementTreeEditor.h"
#include "pattern_processor/USP/IEditObserver.h"
#include "pattern_processor/tests/USPEditSupport.h"

#include <string>
#include <vector>

namespace
{

class CRecordingObserver : public IEditObserver
{
public:
    void onCommandApplied(AEditCommandPtr command, bool flag) override
    {
        // The suffix " !" records that the flag was set, so one string comparison covers order,
        // name and flag.
        seen.push_back("applied " + command->getName() + (flag ? " !" : ""));
    }
    void onCommandUndone(AEditCommandPtr command, bool) override
    {
        // The flag is left out here, so an undone entry looks the same for either value.
        seen.push_back("undone " + command->getName());
    }
    std::vector<std::string> seen;
};

} // namespace

class ElementTreeEditorTest : public EditCommandTest
{
protected:
    ElementTreeEditorTest()
    {
        // The prototypes have to be registered before the editor can create a command by name.
        commands.registerAll();
        editor.setErrorManager(&manager);
        editor.setElementFactory(factory);
        editor.setEditCommandFactory(&commands);
        // The editor works on the fixture's own tree, so dump() and s0, p0 and the others show its
        // edits directly.
        editor.setCombination(root);
    }

    bool apply(const char* name, CArgumentMap args = {}, bool flag = false)
    {
        // The editor builds the command itself and supplies its context, unlike make(), which sets
        // up a command by hand.
        return editor.applyCommand(name, args, flag);
    }
    std::size_t selectionSize()
    {
        CElementVector selection;
        editor.getSelection(selection);
        return selection.size();
    }
    // The index must be below selectionSize().
    AElement* selected(unsigned index)
    {
        CElementVector selection;
        editor.getSelection(selection);
        return selection.at(index);
    }

    // Declared before the editor, which holds a pointer to it, so that it is destroyed after the
    // editor.
    CEditCommandFactory commands;
    CElementTreeEditor editor;
};

TEST_F(ElementTreeEditorTest, FactoryClonesTheRegisteredPrototypesByExactName)
{
    const char* const names[] = {"reset",
                                 "add element",
                                 "remove element",
                                 "transfer element",
                                 "reverse element",
                                 "select element",
                                 "select indexed element",
                                 "track selection",
                                 "track feed selection",
                                 "rotate selection",
                                 "mirror selection",
                                 "add property",
                                 "remove property",
                                 "add reference",
                                 "remove reference",
                                 "set element title",
                                 "set element id"};
    EXPECT_EQ(commands.getCount(), 17U);
    for (const char* name : names)
    {
        AEditCommandPtr first;
        AEditCommandPtr second;
        // Two calls with one name must give two objects, otherwise commands in the undo list would
        // share their state.
        commands.create(first, name);
        commands.create(second, name);
        ASSERT_FALSE(first.isNull()) << name;
        EXPECT_EQ(first->getName(), name);
        EXPECT_NE(first.get(), second.get()) << name;
    }
    AEditCommandPtr none;
    // Names must match exactly: a capital letter or a trailing space is enough to find nothing.
    for (const char* unknown : {"Reset", "reset ", "", "bogus"})
    {
        commands.create(none, unknown);
        EXPECT_TRUE(none.isNull()) << unknown;
    }

    // The first registration of a name stays; a null prototype is ignored.
    const std::size_t count = commands.getCount();
    // "reset" is already registered by registerAll(), so the count stays at 17.
    commands.registerCommand(AEditCommandPtr(new CECreset()));
    commands.registerCommand(AEditCommandPtr());
    EXPECT_EQ(commands.getCount(), count);
}

TEST_F(ElementTreeEditorTest, UnknownNameOrFailedCommandChangesNothing)
{
    CRecordingObserver observer;
    editor.addObserver(&observer);
    // Undo is on, so a failed command that was recorded by mistake would show up in canUndo().
    editor.enableUndo(true);
    const std::string before = dump();
    EXPECT_FALSE(apply("no such edit"));
    EXPECT_FALSE(editor.canApply("no such edit"));
    // "remove element" with nothing selected fails in the command itself.
    EXPECT_FALSE(apply("remove element"));
    EXPECT_EQ(dump(), before);
    EXPECT_FALSE(editor.canUndo());
    EXPECT_EQ(selectionSize(), 0U);
    // Observers hear about commands that succeeded, not about failed attempts.
    EXPECT_TRUE(observer.seen.empty());
}

TEST_F(ElementTreeEditorTest, SelectionCommandsSetTheSelectionAndAreNeverRecorded)
{
    editor.enableUndo(true);
    ASSERT_TRUE(
        apply("select indexed element", arguments({new CArgument("PatternIndex", int32_t{1})})));
    ASSERT_EQ(selectionSize(), 1U);
    EXPECT_EQ(selected(0), p1);
    // The selection did change, but there is nothing to undo, even with undo enabled.
    EXPECT_FALSE(editor.canUndo());

    // Replaces the selected pattern p1 by the segment s0, which can then be removed.
    ASSERT_TRUE(
        apply("select element", arguments({new CArgument("SelectElement", AElementPtr(s0))})));
    EXPECT_EQ(selected(0), s0);
    EXPECT_TRUE(editor.canApply("remove element"));
    EXPECT_FALSE(editor.canUndo());
}

TEST_F(ElementTreeEditorTest, UndoListsOnlyWhileEnabled)
{
    ASSERT_TRUE(
        apply("select element", arguments({new CArgument("SelectElement", AElementPtr(s0))})));
    // These two additions take s0 from four to six actions and are not recorded.
    ASSERT_TRUE(apply("add element"));
    ASSERT_TRUE(apply("add element"));
    EXPECT_FALSE(editor.canUndo()) << "undo is disabled after construction";
    EXPECT_FALSE(editor.undo(false));
    EXPECT_EQ(s0->getChildCount(), 6);

    editor.enableUndo(true);
    // The reference for undoing everything recorded, taken with six actions and not with the
    // original four.
    const std::string start = dump();
    ASSERT_TRUE(apply("add element"));
    const std::string one = dump();
    ASSERT_TRUE(apply("add element"));
    EXPECT_TRUE(editor.canUndo());
    // Takes back the latest addition first, which leaves seven actions; redo then brings the count
    // to eight.
    ASSERT_TRUE(editor.undo(false));
    EXPECT_EQ(dump(), one);
    EXPECT_TRUE(editor.canRedo());
    ASSERT_TRUE(editor.redo(false));
    EXPECT_EQ(s0->getChildCount(), 8);
    ASSERT_TRUE(editor.undo(false));
    ASSERT_TRUE(editor.undo(false));
    EXPECT_EQ(dump(), start);
    // The two additions made while undo was off cannot be reached, so the list ends here.
    EXPECT_FALSE(editor.undo(false));

    // A new recorded command empties the redo list.
    ASSERT_TRUE(apply("select element",
                      arguments({new CArgument("SelectElement", AElementPtr(s0->getChild(0)))})));
    // Two undone commands were waiting in the redo list at this point.
    ASSERT_TRUE(apply("remove element"));
    EXPECT_FALSE(editor.canRedo());
    EXPECT_TRUE(editor.canUndo());

    // Switching undo on again does not bring the earlier commands back.
    editor.enableUndo(false);
    editor.enableUndo(true);
    EXPECT_FALSE(editor.canUndo()) << "disabling empties the lists";
}

TEST_F(ElementTreeEditorTest, ResetAndSetCombination)
{
    editor.enableUndo(true);
    ASSERT_TRUE(
        apply("select element", arguments({new CArgument("SelectElement", AElementPtr(s0))})));
    ASSERT_TRUE(apply("add element"));

    // The same combination again keeps the lists; another one empties them.
    editor.setCombination(root);
    EXPECT_TRUE(editor.canUndo());
    AElementPtr other(factory->createCombination());
    editor.setCombination(other);
    EXPECT_FALSE(editor.canUndo());
    AElementPtr current;
    editor.getCombination(current);
    EXPECT_EQ(current.get(), other.get());

    editor.setCombination(root);
    // Succeeds without a new selection because s0 stayed selected while the combination was
    // exchanged. It also puts an entry in the undo list for the reset to clear.
    ASSERT_TRUE(apply("add element"));
    // The editor takes over the combination supplied by the command. The reset itself is not
    // undoable and empties the list.
    ASSERT_TRUE(apply("reset", arguments({new CArgument("NewCombination", other)})));
    editor.getCombination(current);
    EXPECT_EQ(current.get(), other.get());
    EXPECT_FALSE(editor.canUndo());
    // s0 belongs to the old tree, which the fixture's root handle still keeps alive.
    EXPECT_EQ(selected(0), s0) << "the selection keeps its elements";

    // Unlike the "reset" command, this leaves the editor without a combination instead of
    // supplying a default one.
    editor.reset();
    editor.getCombination(current);
    EXPECT_TRUE(current.isNull());
}

TEST_F(ElementTreeEditorTest, ObserversAreToldOnceAndCanLeave)
{
    CRecordingObserver observer;
    CRecordingObserver gone;
    editor.addObserver(&observer);
    // Adding an observer twice must not double its calls, and a null observer is ignored.
    editor.addObserver(&observer);
    editor.addObserver(nullptr);
    editor.addObserver(&gone);
    editor.removeObserver(&gone);
    EXPECT_FALSE(editor.isObserver(&gone));
    editor.enableUndo(true);

    ASSERT_TRUE(
        apply("select element", arguments({new CArgument("SelectElement", AElementPtr(p1))})));
    // The flag given to applyCommand() reaches the observer, which records it as " !".
    ASSERT_TRUE(apply("set element id", arguments({new CArgument("NewId", int32_t{9})}), true));
    ASSERT_TRUE(editor.undo(false));
    // The full list is compared, so a doubled call would fail. Selection commands are announced
    // although they are not recorded for undo.
    EXPECT_EQ(observer.seen,
              (std::vector<std::string>{"applied select element", "applied set element id !",
                                        "undone set element id"}));
    EXPECT_TRUE(gone.seen.empty());
}

TEST_F(ElementTreeEditorTest, CallerArgumentsReachOnlyDeclaredNames)
{
    editor.enableUndo(true);
    ASSERT_TRUE(
        apply("select element", arguments({new CArgument("SelectElement", AElementPtr(p1))})));
    AEditCommandPtr kept;
    // The editor does not return the command it ran, so this observer keeps a handle to it for
    // inspection.
    struct CKeeper : IEditObserver
    {
        AEditCommandPtr* out;
        explicit CKeeper(AEditCommandPtr* target) : out(target) {}
        void onCommandApplied(AEditCommandPtr command, bool) override { *out = command; }
        void onCommandUndone(AEditCommandPtr, bool) override {}
    } keeper(&kept);
    // Added after the selection, so the command it catches is the title command.
    editor.addObserver(&keeper);
    // The unknown argument does not make the command fail; it is dropped, and "NewTitle" still
    // arrives.
    ASSERT_TRUE(apply("set element title",
                      arguments({new CArgument("NewTitle", "T"), new CArgument("Bogus", 1.0)})));
    ASSERT_FALSE(kept.isNull());
    EXPECT_FALSE(kept->hasArgument("Bogus"));
    std::string title;
    p1->getTitle(title);
    EXPECT_EQ(title, "T");
}

TEST_F(ElementTreeEditorTest, TrackSelectionMovesTheSelectedActionByName)
{
    editor.enableUndo(true);
    ASSERT_TRUE(
        apply("select indexed element", arguments({new CArgument("PatternIndex", int32_t{0}),
                                                   new CArgument("SegmentIndex", int32_t{0}),
                                                   new CArgument("ActionIndex", int32_t{1})})));
    // Stops here if the wrong element is selected, since the moves below hold for action 1.
    ASSERT_EQ(selected(0), s0->getChild(1));
    const std::string before = dump();
    // The offset is new minus old, here (2, 1). Action 1 goes from (1, 2) to (3, 3), and action 2
    // gives up the same amount, 0.5 - 2 = -1.5 in X, so that the stitches after it stay in place.
    ASSERT_TRUE(apply("track selection",
                      arguments({new CArgument("OldLeft", 0.0), new CArgument("OldTop", 0.0),
                                 new CArgument("NewLeft", 2.0), new CArgument("NewTop", 1.0)})));
    EXPECT_EQ(s0->getChild(1)->getX(), 3.0F);
    EXPECT_EQ(s0->getChild(1)->getY(), 3.0F);
    EXPECT_EQ(s0->getChild(2)->getX(), -1.5F);
    ASSERT_TRUE(editor.undo(false));
    // One undo has to restore both changed actions.
    EXPECT_EQ(dump(), before);
}
