// The reactive user-interface things on a real framework thread in virtual time: their
// statechart as one table of (state, event) -> actions and next state, phases completing
// through handle trees, termination, and the bus handlers' registration and messages.
#include "UICITestSupport.h"

#include "runtime/MSBI/IMsgBus.h"
#include "serialisation/TCSI/CTraceZone.h"
#include "ui_utilities/UICI/UICIEvents.h"
#include "ui_utilities/UICI/UICITraceZone.h"

#include <latch>
#include <thread>

namespace
{

using UICI::CUIConfirmation;
using UICI::CUIConfirmationPtr;
using UICITest::CRecordingHandler;
using UICITest::CRecordingReactive;

// The base fixture owns whatever make() creates and runs it on the "UIThread", while the test body
// runs on the test thread. So a test must wait for idle before it reads or changes what that
// thread writes; stateOf() waits by itself, log and kept do not.
class UICIReactive : public UICITest::CUIFixture
{
protected:
    // Brings a fresh reactive "R" to the state; the log starts empty afterwards. In
    // initializing and uninitializing it holds the copy of its handle, and it keeps the copies
    // it gets.
    template <class R> R* reactiveIn(const std::string& state, CUIConfirmationPtr& root)
    {
        // A second "R" may sit at the address of one deleted earlier, which is why results are
        // read through stateOf() and its deleted flags, not through the pointer alone.
        R* r = make<R>("R");
        // Must be set before initialize(): activate() reads it on the UI thread, and without it
        // the empty container would let the phase complete at once, so "initializing" could not be
        // held.
        r->keepHandles = true;
        EXPECT_TRUE(r->setThread(uiThread()));
        if (state != "uninitialized")
        {
            r->initialize(root);
            OXF::waitAllIdle();
            if (state != "initializing")
            {
                // The wait above ensures activate() has already stored its handle. Released
                // earlier, kept could still be empty and the reactive would stay in initializing.
                r->releaseKept();
                OXF::waitAllIdle();
            }
            if (state == "started")
                r->start();
            // Reached from initialized, without passing through started. keepHandles is still set,
            // so deactivate() stores its handle and the reactive stays in uninitializing.
            if (state == "uninitializing")
                r->deInitialize(root);
        }
        // Checks the setup itself, so a failure here is told apart from one in the reaction under
        // test. It also waits for idle, so no late entry can follow the clear below.
        EXPECT_EQ(stateOf(r), state);
        log.clear();
        return r;
    }
};

// The numeric value shows up in the failure trace of StateTable, for example 2 for Start, so the
// order matters for reading that text but not for the result.
enum class EEvent
{
    Initialize,
    DeInitialize,
    Start,
    Terminate,
    // The kept handle is released (done) or failed and released; without a kept handle the
    // event itself is posted.
    ConfirmDone,
    ConfirmFailed
};

// One expected reaction. actions is compared with the whole log joined by ", ", so an empty string
// means that nothing at all was logged; to is an innermost state name or the "deleted" that
// stateOf() reports.
struct SRow
{
    const char* from;
    EEvent event;
    const char* actions;
    const char* to;
};

// The reactive statechart, every reaction and the events each state drops.
const SRow s_stateTable[] = {
    {"uninitialized", EEvent::Initialize, "R activate", "initializing"},
    {"uninitialized", EEvent::Terminate, "R terminateThings, R deleted", "deleted"},
    {"uninitialized", EEvent::Start, "", "uninitialized"},
    {"uninitialized", EEvent::DeInitialize, "", "uninitialized"},
    {"uninitialized", EEvent::ConfirmDone, "", "uninitialized"},
    {"initializing", EEvent::ConfirmDone, "", "initialized"},
    {"initializing", EEvent::ConfirmFailed, "", "uninitialized"},
    {"initializing", EEvent::Start, "", "initializing"},
    {"initializing", EEvent::Terminate, "", "initializing"},
    {"initialized", EEvent::Start, "R startThings", "started"},
    {"initialized", EEvent::DeInitialize, "R deactivate", "uninitializing"},
    {"initialized", EEvent::Initialize, "", "initialized"},
    {"initialized", EEvent::Terminate, "", "initialized"},
    {"initialized", EEvent::ConfirmDone, "", "initialized"},
    {"started", EEvent::DeInitialize, "R deactivate", "uninitializing"},
    {"started", EEvent::Start, "", "started"},
    {"started", EEvent::Initialize, "", "started"},
    {"started", EEvent::Terminate, "", "started"},
    {"uninitializing", EEvent::ConfirmDone, "", "uninitialized"},
    {"uninitializing", EEvent::ConfirmFailed, "", "uninitializing"},
    {"uninitializing", EEvent::Start, "", "uninitializing"},
    {"uninitializing", EEvent::Terminate, "", "uninitializing"},
};

// Each row gets a reactive of its own, so no row depends on the one before. For {"initialized",
// Start} the setup runs to initialized and clears the log, start() is called, and then the state
// must be "started" and the log exactly "R startThings".
TEST_F(UICIReactive, StateTable)
{
    for (const SRow& row : s_stateTable)
    {
        SCOPED_TRACE(std::string(row.from) + " + event " +
                     std::to_string(static_cast<int>(row.event)));
        // Held for the whole iteration, so the root handle cannot complete while the row is
        // checked. That is why no "other done" appears in the actions column, even where a phase
        // finishes.
        CUIConfirmationPtr root = CUIConfirmation::create(&otherCB);
        auto* r = reactiveIn<CRecordingReactive>(row.from, root);
        switch (row.event)
        {
        case EEvent::Initialize:
            // From uninitialized the reactive stops in initializing, because keepHandles is still
            // set from the setup and activate() stores the handle.
            r->initialize(root);
            break;
        case EEvent::DeInitialize:
            r->deInitialize(root);
            break;
        case EEvent::Start:
            r->start();
            break;
        case EEvent::Terminate:
            r->terminate();
            break;
        case EEvent::ConfirmDone:
            // Handles are left in kept in initializing and uninitializing alone; the setup has
            // emptied it for initialized and started. In the other states the event is sent
            // directly, to show that a stray confirmation changes nothing.
            if (!r->kept.empty())
                r->releaseKept();
            else
                ASSERT_TRUE(r->send(new UICI::evUICIConfirmDone()));
            break;
        case EEvent::ConfirmFailed:
            if (!r->kept.empty())
                r->failKept();
            else
                ASSERT_TRUE(r->send(new UICI::evUICIConfirmFailed()));
            break;
        }
        // Has to come before the log check, since stateOf() waits until the event has been
        // handled. After a terminate r dangles, but stateOf() then reads the shared deleted flag
        // and does not touch the object.
        EXPECT_EQ(stateOf(r), row.to);
        EXPECT_EQ(log.text(), row.actions);
        // Does nothing for a row that ended in "deleted", because the flag is already set;
        // otherwise it deletes the reactive on the UI thread.
        destroy(r);
        // The root handle goes out of scope after this line, and any entry that brings is removed
        // by the clear in reactiveIn() of the next row.
        log.clear();
    }
}

TEST_F(UICIReactive, StatesAndEventIdsAreThoseOfTheDiagram)
{
    CUIConfirmationPtr root = CUIConfirmation::create(&otherCB);
    auto* r = make<CRecordingReactive>("plain");
    auto* h = make<CRecordingHandler>("handler");
    // The statechart is started by setThread(), so before that there is no current state and the
    // name is empty, not null.
    EXPECT_STREQ(r->getCurrentStateName(), "");
    ASSERT_TRUE(r->setThread(uiThread()));
    ASSERT_TRUE(h->setThread(uiThread()));
    EXPECT_TRUE(r->isIn("UIReactive"));
    // isIn() also answers true for an enclosing state: the handler is in "UIApp" and in
    // "uninitialized" at the same time.
    EXPECT_TRUE(h->isIn("UIApp"));
    EXPECT_TRUE(h->isIn("uninitialized"));
    // A second binding would start the statechart again: refused.
    EXPECT_FALSE(r->setThread(uiThread()));

    // The order of the array is the expected numbering: index 0 must be 24801, index 6
    // (evUICIDispatchMsg) 24807 and index 9 24810. A new event inserted in between would shift the
    // ids after it.
    const int ids[] = {UICI::evUICIInitialize::Id,   UICI::evUICIDeInitialize::Id,
                       UICI::evUICIStart::Id,        UICI::evUICITerminate::Id,
                       UICI::evUICIConfirmDone::Id,  UICI::evUICIConfirmFailed::Id,
                       UICI::evUICIDispatchMsg::Id,  UICI::evUICIEnterRunMode::Id,
                       UICI::evUICIStartRunMode::Id, UICI::evUICIPrepareModeChange::Id};
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(ids[i], 24801 + i);

    const TCSI::CTraceZone& zone = UICI::getTraceZone();
    EXPECT_STREQ(zone.getName(), "UICI");
    EXPECT_EQ(zone.getConfiguredLevel(), 3);
}

TEST_F(UICIReactive, WithoutChildrenReachesReadyAndReleasesItsParentWhenTheEventIsHandled)
{
    auto* r = make<CRecordingReactive>("R");
    ASSERT_TRUE(r->setThread(uiThread()));
    {
        // The inner block drops the test's reference right after the call, so whatever the
        // reactive holds is the last. With a longer-lived root, "root done" would be missing from
        // the log below.
        CUIConfirmationPtr root = CUIConfirmation::create(&rootCB);
        r->initialize(root);
    }
    EXPECT_EQ(stateOf(r), "initialized");
    EXPECT_EQ(log.text(), "R activate, root done");
    EXPECT_EQ(r->getPendingOperation(), UICI::IUIReactive::eNone);
}

TEST_F(UICIReactive, KeptHandleHoldsInitializingAndTheParentUntilDropped)
{
    auto* r = make<CRecordingReactive>("R");
    ASSERT_TRUE(r->setThread(uiThread()));
    r->keepHandles = true;
    // The handle is passed as a temporary, so the test holds no reference and the moment of "root
    // done" depends on the reactive alone.
    r->initialize(CUIConfirmation::create(&rootCB));
    EXPECT_EQ(stateOf(r), "initializing");
    EXPECT_EQ(log.count("root done"), 0);

    // Allowed from the test thread because stateOf() has just waited for idle. This drops the last
    // handle of the phase, which confirms it and then lets the root go.
    r->releaseKept();
    EXPECT_EQ(stateOf(r), "initialized");
    EXPECT_EQ(log.text(), "R activate, root done");
}

TEST_F(UICIReactive, TreeCompletesAfterEveryChildAndTerminatesWithIt)
{
    // parent { child A, child B (keeps its handle) }: the root completes after B lets go.
    auto* parent = make<CRecordingReactive>("P");
    auto* a = make<CRecordingReactive>("A");
    auto* b = make<CRecordingReactive>("B");
    // Children are added before setThread(), because the parent passes the thread on to those it
    // has at that moment, as the check on B's thread shows.
    parent->getContainer()->add(a);
    parent->getContainer()->add(b);
    ASSERT_TRUE(parent->setThread(uiThread()));
    EXPECT_EQ(b->getThread(), uiThread());
    b->keepHandles = true;

    parent->initialize(CUIConfirmation::create(&rootCB));
    // A finishes its own phase without waiting for its sibling; the parent has to wait for both.
    EXPECT_EQ(stateOf(a), "initialized");
    EXPECT_EQ(stateOf(b), "initializing");
    EXPECT_EQ(stateOf(parent), "initializing");
    EXPECT_EQ(log.count("root done"), 0);

    // The completion climbs the tree: B's phase ends, that releases the parent's handle, the
    // parent's phase ends, and that releases the root.
    b->releaseKept();
    EXPECT_EQ(stateOf(parent), "initialized");
    EXPECT_EQ(stateOf(b), "initialized");
    EXPECT_EQ(log.count("root done"), 1);

    parent->start();
    EXPECT_EQ(stateOf(parent), "started");
    EXPECT_EQ(stateOf(a), "started");

    // Otherwise deactivate() would store B's new handle and the parent would stay in
    // uninitializing.
    b->keepHandles = false;
    parent->deInitialize(CUIConfirmation::create(&otherCB));
    EXPECT_EQ(stateOf(parent), "uninitialized");
    EXPECT_EQ(stateOf(a), "uninitialized");
    EXPECT_EQ(log.count("other done"), 1);

    // The children end with their parent; ASan watches the framework delete all three.
    log.clear();
    // Terminate takes effect in uninitialized and is dropped elsewhere, so the tree has to be
    // taken down by deInitialize() first.
    parent->terminate();
    EXPECT_EQ(stateOf(parent), "deleted");
    EXPECT_EQ(stateOf(a), "deleted");
    EXPECT_EQ(stateOf(b), "deleted");
    // The order is checked too: the parent is deleted before a child acts, and the children follow
    // in the order they were added.
    EXPECT_EQ(log.text(), "P terminateThings, P deleted, A terminateThings, A deleted, "
                          "B terminateThings, B deleted");
}

TEST_F(UICIReactive, FailedHandleReturnsToUninitializedAndStillReleasesTheParent)
{
    auto* r = make<CRecordingReactive>("R");
    ASSERT_TRUE(r->setThread(uiThread()));
    r->keepHandles = true;
    r->initialize(CUIConfirmation::create(&rootCB));
    // Without this wait kept could still be empty, and failKept() would have nothing to fail.
    OXF::waitAllIdle();
    r->failKept();
    EXPECT_EQ(stateOf(r), "uninitialized");
    // The failure does not reach the parent: it completes as done.
    EXPECT_EQ(log.text(), "R activate, root done");
}

TEST_F(UICIReactive, HandlerTakesBusMessagesOnItsThreadOnlyBetweenConfirmedPhases)
{
    auto* h = make<CRecordingHandler>("H");
    h->setSubscription(MSBI::CMsgSystemInitialized::ID, true);
    ASSERT_TRUE(h->setThread(uiThread()));
    EXPECT_TRUE(h->resolveRelations());

    h->keepHandles = true;
    h->initialize(CUIConfirmation::create(&rootCB));
    OXF::waitAllIdle();
    // Registration follows the confirmation, not the call of initialize(): with the handle still
    // kept, the handler must not yet be known to the bus.
    EXPECT_FALSE(h->isRegistered());
    h->releaseKept();
    EXPECT_EQ(stateOf(h), "initialized");
    EXPECT_TRUE(h->isRegistered());

    bus().sendMsg(new MSBI::CMsgSystemInitialized("one"));
    OXF::waitAllIdle();
    // The message is sent from the test thread, so the "(own thread)" suffix proves that it was
    // handed over to the handler's thread.
    EXPECT_EQ(log.count("H got one (own thread)"), 1);

    h->deInitialize(CUIConfirmation::create(&otherCB));
    OXF::waitAllIdle();
    // Still registered while uninitializing, as the registration ends with the confirmed phase. A
    // message arriving in this interval is covered by the next test.
    EXPECT_TRUE(h->isRegistered());
    h->releaseKept();
    EXPECT_EQ(stateOf(h), "uninitialized");
    EXPECT_FALSE(h->isRegistered());

    bus().sendMsg(new MSBI::CMsgSystemInitialized("two"));
    OXF::waitAllIdle();
    EXPECT_EQ(log.count("H got two (own thread)"), 0);
}

TEST_F(UICIReactive, MessageOfferedOutsideReadyIsReleasedUnhandled)
{
    CUIConfirmationPtr root = CUIConfirmation::create(&otherCB);
    for (const char* state :
         {"uninitialized", "initializing", "initialized", "started", "uninitializing"})
    {
        SCOPED_TRACE(state);
        auto* h = reactiveIn<CRecordingHandler>(state, root);
        auto* message = new MSBI::CMsgSystemInitialized("offered");
        // Keeps the message alive after the handler has let it go, so that its reference count can
        // still be read.
        message->addRef();
        h->dispatchMsg(*message);
        // Waits for the dispatch to finish as well, so the log count and the reference count below
        // are final.
        EXPECT_EQ(stateOf(h), state);
        const bool ready = std::string(state) == "initialized" || std::string(state) == "started";
        // The name is "R" because reactiveIn() gives it to whatever type it makes, handlers
        // included.
        EXPECT_EQ(log.count("R got offered (own thread)"), ready ? 1 : 0);
        // Only the test's own reference is left.
        EXPECT_EQ(message->getReferenceCount(), 1);
        message->release();
        destroy(h);
        log.clear();
    }
}

TEST_F(UICIReactive, HandleCopiesReleasedOnFourThreadsAtOnceCompleteOnce)
{
    // The last release runs the handler's callback on one of the four threads; it reads the
    // pending operation written on the test thread and registers the handler at the bus.
    auto* h = make<CRecordingHandler>("H");
    ASSERT_TRUE(h->setThread(uiThread()));
    h->keepHandles = true;
    h->initialize(CUIConfirmation::create(&rootCB));
    OXF::waitAllIdle();
    ASSERT_EQ(h->kept.size(), 1u);
    // Copied while kept still holds its own, so the count cannot reach zero here. Once kept is
    // cleared, the four copies are the ones that keep the phase open.
    std::vector<CUIConfirmationPtr> copies(4, h->kept.front());
    h->kept.clear();

    // Holds the threads back until all four exist, so that their releases overlap instead of
    // running one after another as the threads start.
    std::latch go(1);
    std::vector<std::thread> threads;
    for (auto& copy : copies)
        threads.emplace_back([&copy, &go] {
            go.wait();
            copy.release();
        });
    go.count_down();
    for (auto& thread : threads)
        thread.join();

    EXPECT_EQ(stateOf(h), "initialized");
    EXPECT_TRUE(h->isRegistered());
    // Compares the whole log, so a second completion that released the root again would show up as
    // an extra entry.
    EXPECT_EQ(log.text(), "H activate, root done");
}

} // namespace
