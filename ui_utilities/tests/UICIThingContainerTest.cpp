// UI things and their children container: every child is asked in order even after a false,
// each gets its own handle copy, a behaviour child is in both lists, terminate empties them,
// and a null or duplicate child is a broken invariant.
#include "UICITestSupport.h"

#include "runtime/OSSI/IOSServiceMGR.h"
#include "runtime/OSSWin32/COSServiceMGR.h"

#include <gtest/gtest.h>

namespace
{

using UICI::CUIConfirmation;
using UICI::CUIConfirmationPtr;
using UICI::CUIThingContainer;
using UICITest::CLog;

// Logs "<name> <operation>" and answers with `answer`; keeps the handle it was given.
template <class Base> class TThing : public Base
{
public:
    // The log is held by reference and must outlive the thing; the tests use the fixture's log,
    // which outlives their local variables.
    TThing(std::string name, CLog& log, bool answer = true)
        : m_name(std::move(name)), m_log(log), m_answer(answer)
    {
    }
    // The overrides do not call Base, so a call stops here and does not travel on to children of
    // this thing. The log therefore shows just what the container under test asked for.
    bool createThings() override { return note("createThings"); }
    void deInitialize(CUIConfirmationPtr handle) override { keep(handle, "deInitialize"); }
    void initialize(CUIConfirmationPtr handle) override { keep(handle, "initialize"); }
    bool readConfiguration() override { return note("readConfiguration"); }
    bool resolveRelations() override { return note("resolveRelations"); }
    void terminate() override { note("terminate"); }

    // As long as this copy is held, the root handle cannot complete. A test releases it by hand to
    // choose the moment.
    CUIConfirmationPtr kept;

protected:
    bool note(const char* operation)
    {
        m_log.add(m_name + " " + operation);
        return m_answer;
    }
    // Storing the new handle drops the one kept before; an empty handle is accepted as well.
    void keep(const CUIConfirmationPtr& handle, const char* operation)
    {
        note(operation);
        kept = handle;
    }

    std::string m_name;
    CLog& m_log;
    bool m_answer;
};

using CThing = TThing<UICI::IUIThing>;

// Adds the two operations that a container passes to behaviours but not to plain things. The
// thread is ignored, so a null pointer will do in the tests.
class CBehavior : public TThing<UICI::IUIBehavior>
{
public:
    using TThing::TThing;
    bool setThread(OMThread*) override { return note("setThread"); }
    void start() override { note("start"); }
};

// Needs no framework threads: the container calls its children directly on the test thread, so the
// log can be read without waiting.
class UICIThingContainer : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // The instance is shared by the whole process, so one that another suite has already set
        // is left in place.
        if (!OSSI::IOSServiceMGR::hasInstance())
            OSSI::IOSServiceMGR::setInstance(new OSSWin32::COSServiceMGR());
    }
    CLog log;
};

TEST_F(UICIThingContainer, EveryChildIsAskedAfterAFalse)
{
    CThing a("a", log, true);
    // The false sits in the middle on purpose: a container that stopped at the first false would
    // never reach c, and one that returned the last answer would report true.
    CThing b("b", log, false);
    CThing c("c", log, true);
    CUIThingContainer container;
    container.add(&a);
    container.add(&b);
    container.add(&c);

    struct SCase
    {
        const char* operation;
        // A pointer to the member function lets one loop check the three operations, which share
        // the same signature and the same rule.
        bool (CUIThingContainer::*ask)();
    };
    for (const SCase& row : {SCase{"createThings", &CUIThingContainer::createThings},
                             SCase{"readConfiguration", &CUIThingContainer::readConfiguration},
                             SCase{"resolveRelations", &CUIThingContainer::resolveRelations}})
    {
        SCOPED_TRACE(row.operation);
        log.clear();
        EXPECT_FALSE((container.*row.ask)());
        const std::string op = row.operation;
        EXPECT_EQ(log.text(), "a " + op + ", b " + op + ", c " + op);
    }

    CUIThingContainer allTrue;
    allTrue.add(&a);
    EXPECT_TRUE(allTrue.createThings());
    // With no children there is nobody to answer false, so the result is true.
    EXPECT_TRUE(CUIThingContainer().resolveRelations());
}

TEST_F(UICIThingContainer, EachChildKeepsItsOwnCopyOfTheHandle)
{
    // Declared before the things, so that it is destroyed after them and any handle they still
    // keep can call it.
    UICITest::CHandleCB rootCB("root", log);
    CThing a("a", log);
    CThing b("b", log);
    CUIThingContainer container;
    container.add(&a);
    container.add(&b);
    {
        CUIConfirmationPtr root = CUIConfirmation::create(&rootCB);
        container.initialize(root);
        // Three references: root itself, a's copy and b's copy. Leaving the block takes away the
        // first, and the two releases below take away the others.
        EXPECT_EQ(root->getReferenceCount(), 3);
    }
    a.kept.release();
    EXPECT_EQ(log.count("root done"), 0);
    b.kept.release();
    EXPECT_EQ(log.text(), "a initialize, b initialize, root done");
}

TEST_F(UICIThingContainer, BehaviourChildIsInBothLists)
{
    CThing thing("thing", log);
    CBehavior behavior("behaviour", log, false);
    CUIThingContainer container;
    container.add(&thing);
    container.add(&behavior);
    // The behaviour counts as a thing too, so two children give 2 things and 1 behaviour, not 1
    // and 1.
    EXPECT_EQ(container.getThingCount(), 2u);
    EXPECT_EQ(container.getBehaviorCount(), 1u);

    // setThread and start reach the behaviour only; the thing operations reach both.
    EXPECT_FALSE(container.setThread(nullptr));
    container.start();
    EXPECT_EQ(log.text(), "behaviour setThread, behaviour start");
    log.clear();
    // The false comes from the behaviour, since the plain thing answers true: its answer counts in
    // the thing operations as well.
    EXPECT_FALSE(container.createThings());
    EXPECT_EQ(log.text(), "thing createThings, behaviour createThings");

    // Terminate asks the things and forgets both lists.
    log.clear();
    container.terminate();
    EXPECT_EQ(log.text(), "thing terminate, behaviour terminate");
    EXPECT_EQ(container.getThingCount(), 0u);
    EXPECT_EQ(container.getBehaviorCount(), 0u);
    // Adding the same thing again also shows that it was really forgotten, because a child still
    // in the list would break the duplicate rule.
    container.add(&thing);
    EXPECT_TRUE(container.contains(&thing));
}

TEST_F(UICIThingContainer, ThingForwardsToItsChildrenAndTerminatesThemWhenDeleted)
{
    // Declared outside the block so that it outlives the parent, which terminates its child but
    // does not delete it.
    CThing child("child", log, false);
    {
        UICI::IUIThing parent;
        EXPECT_TRUE(parent.createThings());
        parent.getContainer()->add(&child);
        // The container must be the same object on each call, otherwise a child added through one
        // call would be lost to the next.
        EXPECT_EQ(parent.getContainer(), parent.getContainer());
        EXPECT_FALSE(parent.createThings());
        EXPECT_FALSE(parent.readConfiguration());
        EXPECT_FALSE(parent.resolveRelations());
        parent.deInitialize(CUIConfirmationPtr());
        // Removes the entries of the calls above, so that what remains afterwards comes from the
        // parent's destructor alone.
        log.clear();
    }
    EXPECT_EQ(log.text(), "child terminate");
}

TEST_F(UICIThingContainer, NullOrDuplicateChildIsABrokenInvariant)
{
    // In this style the death test starts the test program anew for the statement instead of
    // continuing in a forked copy, which matters when other threads may be running.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    CThing a("a", log);
    EXPECT_DEATH(
        {
            CUIThingContainer container;
            container.add(nullptr);
        },
        "child != nullptr");
    // The first add has to succeed and the second to end the process. The expected text differs
    // from the null case, so one check cannot pass in place of the other.
    EXPECT_DEATH(
        {
            CUIThingContainer container;
            container.add(&a);
            container.add(&a);
        },
        "UI thing added twice");
}

} // namespace
