// Edit arguments and their maps, the edit command base and the undo and redo lists.
#include "pattern_model/tests/USPLevelSupport.h"
#include "pattern_processor/USP/AEditCommand.h"
#include "pattern_processor/USP/CArgument.h"
#include "pattern_processor/USP/CECselectElement.h"
#include "pattern_processor/USP/CUndoRedoManager.h"

#include <gtest/gtest.h>

using namespace USP;

namespace
{

// Counts its live instances, so that a test sees when the last handle let go.
class CCountedArgument : public CArgument
{
public:
    CCountedArgument(const char* name, int32_t value) : CArgument(name, value) { ++live; }
    // Runs through a handle to the base type because the base destructor is virtual, which the
    // override requires; otherwise the count would not fall.
    ~CCountedArgument() override { --live; }
    static int live;
};
// Shared by the tests that use it, so each of them sets it back to 0 before it builds an instance.
int CCountedArgument::live = 0;

} // namespace

TEST(EditArgumentTest, ValuesByTypeAndEmptyHandles)
{
    CArgumentPtr flag(new CArgument("F", true));
    CArgumentPtr real(new CArgument("R", 2.5));
    CArgumentPtr integer(new CArgument("I", int32_t{-7}));
    // A string literal converts to bool more readily than to std::string, so the eString check
    // below also guards against this landing in the bool constructor.
    CArgumentPtr text(new CArgument("S", "abc"));
    // An empty handle still fixes the type: the argument is an element argument whose value is
    // null, not an untyped one.
    CArgumentPtr element(new CArgument("E", AElementPtr()));
    CArgumentPtr vector(new CArgument("V", CElementVector()));
    CArgumentPtr operand(new CArgument("O", IOperandPtr()));
    CArgumentPtr parameter(new CArgument("P", PARI::CParameterHandle()));
    EXPECT_TRUE(flag->getBool());
    EXPECT_EQ(real->getReal(), 2.5);
    EXPECT_EQ(integer->getInteger(), -7);
    EXPECT_EQ(text->getString(), "abc");
    EXPECT_EQ(element->getElement(), nullptr);
    EXPECT_TRUE(vector->getElementVector().isEmpty());
    EXPECT_EQ(operand->getOperand(), nullptr);
    EXPECT_EQ(parameter->getParameter(), nullptr);
    const EArgumentType types[] = {eBool,    eReal,          eInteger, eString,
                                   eElement, eElementVector, eOperand, eParameter};
    const CArgumentPtr* all[] = {&flag,    &real,   &integer, &text,
                                 &element, &vector, &operand, &parameter};
    for (int i = 0; i < 8; ++i)
    {
        EXPECT_EQ((*all[i])->getType(), types[i]);
        // Pins the numeric values 1 to 8 in this order, so inserting or reordering an enumerator
        // fails here.
        EXPECT_EQ(static_cast<int>(types[i]), i + 1);
    }
}

TEST(EditArgumentDeathTest, GetterOfAnotherTypeAndOverReleaseEndTheProcess)
{
    // The threadsafe style starts the test binary anew for the child process instead of continuing
    // in a plain fork, which is more reliable when other threads exist.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    CArgumentPtr real(new CArgument("R", 1.0));
    // Getters do not convert: even a real of exactly 1.0 cannot be read as an integer.
    EXPECT_DEATH(real->getInteger(), "CArgument\\.cpp:[0-9]+\\) m_type == eInteger");
    EXPECT_DEATH(real->getString(), "CArgument\\.cpp:[0-9]+\\) m_type == eString");
    // A new argument starts with no references, and the first handle adds one. Releasing it before
    // that trips the count check.
    EXPECT_DEATH(
        {
            auto* loose = new CArgument("X", int32_t{1});
            loose->release();
        },
        "CArgument\\.cpp:[0-9]+\\) m_refCount > 0");
}

TEST(EditArgumentTest, MapAddReplacesIgnoresNullAndOrdersByBytes)
{
    CCountedArgument::live = 0;
    CArgumentMap map;
    map.add(CArgumentPtr(new CCountedArgument("Position", 1)));
    // The map files an argument under the argument's own name, so this one takes the place of the
    // first.
    map.add(CArgumentPtr(new CCountedArgument("Position", 2)));
    EXPECT_EQ(CCountedArgument::live, 1) << "the replaced argument is released";
    EXPECT_EQ(map.find("Position")->getInteger(), 2);
    map.add(CArgumentPtr());
    EXPECT_EQ(map.size(), 1U);
    map.add(CArgumentPtr(new CArgument("a", 0.0)));
    map.add(CArgumentPtr(new CArgument("Z", 0.0)));
    std::string order;
    for (const auto& [name, argument] : map)
    {
        order += name + ",";
    }
    // Byte order puts capitals before small letters: P is 80, Z is 90 and a is 97. A comparison
    // that ignored case would put a first.
    EXPECT_EQ(order, "Position,Z,a,");
    // Looking up a missing name yields an empty handle and adds no entry, as the next check
    // confirms.
    EXPECT_TRUE(map.find("missing").isNull());
    EXPECT_FALSE(map.contains("missing"));
    map.remove("Z");
    // Removing an unknown name is harmless: of the three entries just Z has gone, which leaves 2.
    map.remove("missing");
    EXPECT_EQ(map.size(), 2U);
}

TEST(EditArgumentTest, UpdateFromTakesOnlyNamesTheMapHolds)
{
    CArgumentMap own;
    CArgumentPtr copy(new CArgument("Copy", true));
    own.add(copy);
    own.add(CArgumentPtr(new CArgument("Position", int32_t{-1})));
    CArgumentMap caller;
    CArgumentPtr position(new CArgument("Position", int32_t{3}));
    caller.add(position);
    caller.add(CArgumentPtr(new CArgument("Element", AElementPtr())));
    caller.add(CArgumentPtr(new CArgument("Mode", "fill")));
    // Copy is absent from the caller and keeps its argument, Position is swapped for the caller's,
    // and Element and Mode are dropped. The map's own names thus act as the list of accepted
    // arguments.
    own.updateFrom(caller);
    EXPECT_EQ(own.size(), 2U);
    EXPECT_EQ(own.find("Copy").get(), copy.get());
    EXPECT_EQ(own.find("Position").get(), position.get()) << "shared, not copied";
    EXPECT_FALSE(own.contains("Element"));
    EXPECT_FALSE(own.contains("Mode"));
}

TEST(EditArgumentTest, SharedArgumentOutlivesTheFirstMap)
{
    CCountedArgument::live = 0;
    // Held by pointer so that the test can destroy this map at a chosen moment and watch the
    // count.
    auto second = std::make_unique<CArgumentMap>();
    {
        CArgumentMap first;
        first.add(CArgumentPtr(new CCountedArgument("N", 5)));
        second->add(first.find("N"));
    }
    // Stops the test if the argument died with the first map, since the lookup below is
    // dereferenced.
    ASSERT_EQ(CCountedArgument::live, 1);
    EXPECT_EQ(second->find("N")->getInteger(), 5);
    second.reset();
    EXPECT_EQ(CCountedArgument::live, 0);
}

class EditCommandBaseTest : public USPTest::LevelTest
{
};

TEST_F(EditCommandBaseTest, ContextArgumentsAndClones)
{
    AEditCommandPtr prototype(new CECselectElement());
    EXPECT_EQ(prototype->getName(), "select element");
    AElementPtr none;
    prototype->getCombination(none);
    EXPECT_TRUE(none.isNull());
    // Comparing addresses shows that a command without a context refers to one shared empty
    // selection, not to an empty copy.
    EXPECT_EQ(&prototype->getSelection(), &AEditCommand::getEmptySelection());

    AElementPtr root(factory->createCombination());
    AElement* p = pattern(root.get(), "P", 1);
    CElementVector selection;
    selection.add(p);
    prototype->setContext(root, selection);
    // Changes the prototype away from its default, so that the clone's value tells whether
    // arguments are carried over.
    prototype->addArgument(CArgumentPtr(new CArgument("Mode", "toggle")));
    // An empty handle has no name to be filed under and is ignored.
    prototype->addArgument(CArgumentPtr());

    AEditCommandPtr copy;
    // The clone takes over the context, with the same root and the same selected element, but not
    // the argument values: Mode is back at "set".
    prototype->clone(copy);
    ASSERT_FALSE(copy.isNull());
    EXPECT_NE(copy.get(), prototype.get());
    AElementPtr combination;
    copy->getCombination(combination);
    EXPECT_EQ(combination.get(), root.get());
    EXPECT_EQ(copy->getSelection().at(0), p);
    CArgumentPtr mode;
    copy->getArgument(mode, "Mode");
    EXPECT_EQ(mode->getString(), "set") << "a clone starts from the declared defaults";
    EXPECT_EQ(copy->getErrorManager(), nullptr);

    // The caller's "Selection" replaces the context's; undeclared names are ignored.
    CArgumentMap caller;
    caller.add(CArgumentPtr(new CArgument("Selection", CElementVector())));
    caller.add(CArgumentPtr(new CArgument("Unknown", true)));
    copy->setArguments(caller);
    EXPECT_TRUE(copy->getSelection().isEmpty());
    EXPECT_FALSE(copy->hasArgument("Unknown"));
}

TEST(UndoRedoManagerTest, ListsMoveCommandsBothWays)
{
    CUndoRedoManager lists;
    AEditCommandPtr out;
    // Taking from an empty list is allowed and leaves the handle null.
    lists.takeUndo(out);
    EXPECT_TRUE(out.isNull());
    EXPECT_FALSE(lists.canUndo());
    EXPECT_FALSE(lists.canRedo());

    AEditCommandPtr first(new CECselectElement());
    AEditCommandPtr second(new CECselectElement());
    lists.pushUndo(first);
    lists.pushUndo(second);
    lists.pushUndo(AEditCommandPtr());
    EXPECT_EQ(lists.getUndoCount(), 2U);

    // Takes the newest command and moves it to the redo list in the same step, so the caller need
    // not push it there.
    lists.takeUndo(out);
    EXPECT_EQ(out.get(), second.get());
    EXPECT_TRUE(lists.canRedo());
    EXPECT_EQ(lists.getUndoCount(), 1U);
    // The reverse move: the command returns to the undo list, whose count goes from 1 back to 2.
    lists.takeRedo(out);
    EXPECT_EQ(out.get(), second.get());
    EXPECT_FALSE(lists.canRedo());
    EXPECT_EQ(lists.getUndoCount(), 2U);

    lists.takeUndo(out);
    // Lets go of the test's extra handle first; otherwise the count below would be 3.
    out = nullptr;
    EXPECT_EQ(second->getRefCount(), 2) << "the test's handle and the redo list";
    // Clearing a list drops its references alone, so a command held elsewhere lives on with a
    // count of 1.
    lists.clearRedo();
    EXPECT_EQ(second->getRefCount(), 1);
    lists.clearUndo();
    EXPECT_EQ(first->getRefCount(), 1);
}
