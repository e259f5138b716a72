// Closing and modal execution of the kit's windows.
#include "platform/peg/PegWindow.h"

#include "platform/peg/PegMessageQueue.h"
#include "platform/peg/PegPresentationManager.h"

#include <utility>

PegWindow::PegWindow(const PegRect& rect, uint16_t style) : PegThing(rect, 0, style) {}

PegWindow::~PegWindow()
{
    if (m_closed)
        *m_closed = true;
}

int PegWindow::message(const PegMessage& msg)
{
    const bool pointer = msg.type == PegMsg::PointerMove || msg.type == PegMsg::PointerDown ||
                         msg.type == PegMsg::PointerUp;
    if (pointer && isModal() && !(msg.source && msg.source != this && holds(msg.source)))
    {
        // The modal window holds the pointer: what falls on one of its children goes there
        // (and what a child passes back up stays with the window).
        PegThing* hit = findLowestAt(msg.point());
        if (hit && hit != this)
        {
            PegMessage passed = msg;
            passed.target = hit;
            return hit->message(passed);
        }
    }
    if (msg.type != PegMsg::CloseDialog)
        return PegThing::message(msg);
    if (m_closed)
        *std::exchange(m_closed, nullptr) = true;
    destroy(this);
    return 0;
}

int PegWindow::execute()
{
    const auto closed = std::make_shared<bool>(false);
    const std::shared_ptr<bool> outer = m_closed;
    m_closed = closed;
    PegMessageQueue* queue = messageQueue();
    PegPresentationManager* pm = presentation();
    // Pointer input outside the window is the window's while it runs.
    if (pm)
        pm->capturePointer(this);
    PegMessage msg;
    // The kit ends (the window loop closes, or the window thread ends and answers every pop
    // with a close): the run ends too, as cancelled, with the window still open.
    while (!*closed && queue && pm && !pm->isClosed() && queue->pop(msg))
        pm->dispatch(msg);
    if (*closed)
        return PegMsg::CloseDialog;
    if (pm)
        pm->releasePointer(this);
    m_closed = outer;
    return 0;
}
