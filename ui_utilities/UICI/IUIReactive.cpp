/*
 * Turns the phase calls, which may come from any thread, into events that a statechart works
 * through on the reactive's own thread. Initialise and deinitialise note which operation is
 * pending, wrap the caller's handle in a child handle and post that; the child's callback then
 * posts the event that completes the transition. Steps of the statechart itself go through
 * postToSelf, while floods from outside go through postDroppable, which may lose events and counts
 * the loss.
 */
#include "ui_utilities/UICI/IUIReactive.h"

#include "platform/oxf/OMThread.h"
#include "runtime/MSGI/TypeName.h"
#include "serialisation/TCSI/assertionFailed.h"
#include "ui_utilities/UICI/CUIConfirmation.h"
#include "ui_utilities/UICI/CUIThingContainer.h"
#include "ui_utilities/UICI/UICIEvents.h"
#include "ui_utilities/UICI/UICITraceZone.h"

namespace UICI
{

IUIReactive::IUIReactive(OMThread* thread) : IUIReactive(thread, "UIReactive") {}

IUIReactive::IUIReactive(OMThread* thread, const char* outerStateName)
    : OMReactive(thread), m_dropped(getTraceZone(), "UI events")
{
    buildStates(outerStateName);
}

IUIReactive::~IUIReactive() = default;

void IUIReactive::buildStates(const char* outerStateName)
{
    OMOrState& outer = root().orState(outerStateName);
    OMLeafState& uninitialized = outer.leaf("uninitialized");
    OMLeafState& initializing = outer.leaf("initializing");
    OMOrState& ready = outer.orState("ready");
    OMLeafState& initialized = ready.leaf("initialized");
    // An or-state without children behaves as a leaf; a derived statechart may nest its own
    // states in it.
    OMOrState& started = ready.orState("started");
    OMLeafState& uninitializing = outer.leaf("uninitializing");
    // Set before the constructor returns, so a derived constructor can add its reactions to these
    // states straight away.
    m_ready = &ready;
    m_initialized = &initialized;
    m_started = &started;

    uninitialized.on<evUICIInitialize>(
        initializing, [this](evUICIInitialize& event) { activate(event.getHandle()); });
    uninitialized.on<evUICITerminate>([this] {
        terminateThings();
        // The qualified call ends the behaviour; a plain terminate() would only post
        // evUICITerminate again, and the reactive would never end.
        OMReactive::terminate();
    });

    // Entering ready lands in initialized, so every initialisation needs a new start before
    // startThings runs again.
    initializing.on<evUICIConfirmDone>(ready);
    initializing.on<evUICIConfirmFailed>(uninitialized);

    // Placed on ready itself, so it is taken from initialized and started alike.
    ready.on<evUICIDeInitialize>(
        uninitializing, [this](evUICIDeInitialize& event) { deactivate(event.getHandle()); });
    initialized.on<evUICIStart>(started, [this] { startThings(); });

    uninitializing.on<evUICIConfirmDone>(uninitialized);
}

void IUIReactive::startThings()
{
    if (CUIThingContainer* children = findContainer())
        children->start();
}

void IUIReactive::terminateThings()
{
    if (CUIThingContainer* children = findContainer())
        children->terminate();
}

bool IUIReactive::createThings()
{
    return true;
}

void IUIReactive::deInitialize(CUIConfirmationPtr handle)
{
    // Stored before the post: the last copy of the handle may go on another thread, or inside a
    // refused post, before postToSelf returns, and the callback must already find the right
    // operation.
    m_pendingOperation.store(eDeInitialize);
    postToSelf(new evUICIDeInitialize(CUIConfirmation::create(handle, this)));
}

void IUIReactive::initialize(CUIConfirmationPtr handle)
{
    m_pendingOperation.store(eInitialize);
    postToSelf(new evUICIInitialize(CUIConfirmation::create(handle, this)));
}

void IUIReactive::terminate()
{
    postToSelf(new evUICITerminate());
}

bool IUIReactive::setThread(OMThread* thread)
{
    OMReactive::setThread(thread);
    // On failure the children are not given the thread; without a container the result is true.
    if (!startBehavior())
        return false;
    CUIThingContainer* children = findContainer();
    return children == nullptr || children->setThread(thread);
}

void IUIReactive::start()
{
    postToSelf(new evUICIStart());
}

void IUIReactive::onUIConfirmDone()
{
    postToSelf(new evUICIConfirmDone());
    // Cleared last, because an override that calls this function still has to read which operation
    // was confirmed.
    m_pendingOperation.store(eNone);
}

void IUIReactive::onUIConfirmFailed()
{
    postToSelf(new evUICIConfirmFailed());
    m_pendingOperation.store(eNone);
}

void IUIReactive::postToSelf(OMEvent* event)
{
    // A refused event is disposed at once, releasing what it carries; only a reactive without
    // behaviour or thread refuses, and nobody is left to take the event then.
    if (!postKept(event))
        traceDroppedMessage(MSGI::typeNameOf(*this).c_str(), "an event (no thread)");
}

bool IUIReactive::postKept(OMEvent* event)
{
    return sendKept(event);
}

void IUIReactive::postDroppable(OMEvent* event)
{
    if (!send(event))
    {
        m_dropped.noteDropped();
        return;
    }
    // A burst still open after a successful send means that earlier events were lost. After three
    // refused sends and one accepted, noteDropped has run three times and noteQueued runs once, to
    // report them together.
    if (m_dropped.getBurst() != 0)
    {
        OMThread* thread = getThread();
        m_dropped.noteQueued((thread != nullptr ? thread->getName() : std::string("?")) + " for " +
                             MSGI::typeNameOf(*this));
    }
}

} // namespace UICI
