/*
 * Carries bus messages from the bus thread to the reactive's thread by wrapping each one in an
 * event that is dispatched only in state ready. Confirmed phase operations switch the bus
 * registration on and off, and messages that no state takes are traced.
 */
#include "ui_utilities/UICI/IUIReactiveAndMsgHandler.h"

#include "runtime/MSBI/IMsg.h"
#include "runtime/MSBI/IMsgBusMGR.h"
#include "ui_utilities/UICI/UICIEvents.h"
#include "ui_utilities/UICI/UICITraceZone.h"

namespace UICI
{

IUIReactiveAndMsgHandler::IUIReactiveAndMsgHandler(OMThread* thread) : IUIReactive(thread, "UIApp")
{
    getReadyState().on<evUICIDispatchMsg>(
        [this](evUICIDispatchMsg& event) { event.getMessage()->dispatch(*this); });
}

IUIReactiveAndMsgHandler::~IUIReactiveAndMsgHandler() = default;

void IUIReactiveAndMsgHandler::dispatchMsg(MSBI::IMsg& message)
{
    // Taken before the post, since the reactive's thread may dispatch the message and release the
    // event's reference before the post returns.
    message.addRef();
    // The message's class says whether a full queue may drop it; the rest waits behind it.
    if (message.isDroppable())
    {
        postDroppable(new evUICIDispatchMsg(&message));
        return;
    }
    // The refused event released its reference; the caller's keeps the message for the answer.
    if (!postKept(new evUICIDispatchMsg(&message)))
    {
        traceDroppedMessage(getName(), message.getName());
        onMsgRefused(message);
    }
}

bool IUIReactiveAndMsgHandler::resolveRelations()
{
    MSBI::IMsgBusMGR* manager = MSBI::IMsgBusMGR::getInstance();
    if (manager == nullptr || manager->getMsgBus() == nullptr)
        return false;
    return IUIReactive::resolveRelations();
}

void IUIReactiveAndMsgHandler::onUIConfirmDone()
{
    // Read before the base call, which resets the operation to eNone; in the other order a freshly
    // initialised handler would be unregistered. A failed confirmation does not come through here
    // and leaves the registration as it was.
    if (getPendingOperation() == eInitialize)
        registerAtMsgBus(1);
    else
        unregisterFromMsgBus();
    IUIReactive::onUIConfirmDone();
}

bool IUIReactiveAndMsgHandler::takeEvent(OMEvent& event)
{
    const bool taken = IUIReactive::takeEvent(event);
    if (!taken && event.getId() == evUICIDispatchMsg::Id)
        traceDroppedMessage(getName(),
                            static_cast<evUICIDispatchMsg&>(event).getMessage()->getName());
    return taken;
}

} // namespace UICI
