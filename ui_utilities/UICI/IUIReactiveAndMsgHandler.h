// A reactive user-interface thing that is also a handler of the message bus. The bus calls
// dispatchMsg on its own thread; the handler only takes a reference to the message and posts it
// to itself, so the typed handle operations run on the reactive's thread, in state ready. A
// message that arrives in any other state is dropped and its reference released.
//
// The handler is registered at the bus (priority 1) when its initialisation is confirmed and
// unregistered when its deinitialisation is confirmed; the name and the handle operations are
// the derived class's. Its statechart is that of IUIReactive with the outer state named UIApp:
//
//     ready
//       evUICIDispatchMsg(m) / m dispatched to this handler, then released
#pragma once

#include "runtime/MSBI/CMsgHandler.h"
#include "ui_utilities/UICI/IUIReactive.h"

namespace UICI
{

class IUIReactiveAndMsgHandler : public IUIReactive, public MSBI::CMsgHandler
{
public:
    explicit IUIReactiveAndMsgHandler(OMThread* thread);
    ~IUIReactiveAndMsgHandler() override;

    // On the bus thread: adds a reference and posts evUICIDispatchMsg: kept behind a full queue
    // unless the message is droppable (MSBI::IMsg::isDroppable).
    void dispatchMsg(MSBI::IMsg& message) override;
    // False without a message-bus manager or without its bus; else the children's answer.
    bool resolveRelations() override;
    // Registers at the bus when an initialisation completed, else unregisters; then posts
    // evUICIConfirmDone.
    void onUIConfirmDone() override;

protected:
    // On the bus thread: a message that is not droppable could not be queued (the handler has
    // ended, or its queue and the late list behind it are full). A handler whose sender waits
    // for an answer gives it here.
    virtual void onMsgRefused(MSBI::IMsg& /*message*/) {}
    // Traces a bus message that no state took.
    bool takeEvent(OMEvent& event) override;
};

} // namespace UICI
