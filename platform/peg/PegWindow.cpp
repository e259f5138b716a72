// Closing and modal execution of the kit's windows.
#include "platform/peg/PegWindow.h"

#include "platform/peg/PegMessageQueue.h"
#include "platform/peg/PegPresentationManager.h"

#include <algorithm>
#include <iterator>
#include <utility>
#include <vector>

namespace
{
// The windows in a modal run, outermost first. Window thread only.
std::vector<PegWindow*>& modalRuns()
{
    static std::vector<PegWindow*> runs;
    return runs;
}

// The deepest visible thing at the point in the tree from `from`, topmost first, with the
// subtree of `skip` left out (a dialog may cover the whole screen).
PegThing* findLowestOutside(PegThing* from, PegPoint p, const PegThing* skip)
{
    if (from == skip || !from->mClip.contains(p))
        return nullptr;
    for (PegThing* child = from->getFirstChild(); child; child = child->getNext())
        if (child->isVisible())
            if (PegThing* hit = findLowestOutside(child, p, skip))
                return hit;
    return from;
}

// The pointer holders above the innermost modal run give it up, each told that the pointer
// left it; the runs keep theirs.
void releasePressesOutsideRuns(PegPresentationManager& pm)
{
    const std::vector<PegWindow*>& runs = modalRuns();
    while (PegThing* holder = pm.getPointerOwner())
    {
        if (std::find(runs.begin(), runs.end(), holder) != runs.end())
            break;
        do
            pm.releasePointer(holder);
        while (holder->getStatusFlags() & PegStatus::HasCapture);
        holder->message(PegMessage(PegMsg::PointerExit, holder));
    }
}

// Whether the thing or one of its ancestors takes the pointer past a modal window.
bool passesModal(const PegThing* thing)
{
    for (; thing != nullptr; thing = thing->getParent())
        if (thing->getStatusFlags() & PegStatus::PastModal)
            return true;
    return false;
}
} // namespace

PegWindow::PegWindow(const PegRect& rect, uint16_t style) : PegThing(rect, 0, style) {}

PegWindow::~PegWindow()
{
    if (m_closed)
        *m_closed = true;
    std::erase(modalRuns(), this);
}

void PegWindow::closeModalWindows()
{
    PegMessageQueue* queue = messageQueue();
    if (queue == nullptr)
        return;
    const std::vector<PegWindow*>& runs = modalRuns();
    for (auto it = runs.rbegin(); it != runs.rend(); ++it)
    {
        PegMessage close(PegMsg::CloseDialog, *it);
        close.param = CancelParam;
        queue->push(close);
    }
}

size_t PegWindow::getModalRunCount()
{
    return modalRuns().size();
}

int PegWindow::message(const PegMessage& msg)
{
    const bool pointer = msg.type == PegMsg::PointerMove || msg.type == PegMsg::PointerDown ||
                         msg.type == PegMsg::PointerUp;
    if (pointer && isModal() && !(msg.source && msg.source != this && holds(msg.source)))
    {
        // The modal window holds the pointer: what falls on one of its children goes there
        // (and what a child passes back up stays with the window), and so does what falls on
        // a switch outside it that works whatever the screen shows.
        PegThing* hit = findLowestAt(msg.point());
        if (!hit || hit == this)
        {
            PegPresentationManager* pm = presentation();
            PegThing* under = pm ? findLowestOutside(pm, msg.point(), this) : nullptr;
            if (under && passesModal(under))
                hit = under;
        }
        if (hit && hit != this)
        {
            PegMessage passed = msg;
            passed.target = hit;
            return hit->message(passed);
        }
    }
    if (msg.type != PegMsg::CloseDialog)
        return PegThing::message(msg);
    if (m_cancelled && msg.param == CancelParam)
        *m_cancelled = true;
    if (m_closed)
        *std::exchange(m_closed, nullptr) = true;
    m_cancelled = nullptr;
    std::erase(modalRuns(), this);
    destroy(this);
    return 0;
}

int PegWindow::execute()
{
    const auto closed = std::make_shared<bool>(false);
    const auto cancelled = std::make_shared<bool>(false);
    const std::shared_ptr<bool> outer = m_closed;
    const std::shared_ptr<bool> outerCancelled = m_cancelled;
    m_closed = closed;
    m_cancelled = cancelled;
    modalRuns().push_back(this);
    PegMessageQueue* queue = messageQueue();
    PegPresentationManager* pm = presentation();
    // Pointer input outside the window is the window's while it runs. A thing that holds the
    // pointer from the press that opened the run (a key that fires on its press) would get it
    // back when the run ends, though its release went to the run: every later touch would land
    // on it. It gives the pointer up here and is told the pointer left it.
    if (pm)
    {
        releasePressesOutsideRuns(*pm);
        pm->capturePointer(this);
    }
    PegMessage msg;
    // The kit ends (the window loop closes, or the window thread ends and answers every pop
    // with a close): the run ends too, as cancelled, with the window still open.
    while (!*closed && queue && pm && !pm->isClosed() && queue->pop(msg))
        pm->dispatch(msg);
    if (*closed)
        return *cancelled ? 0 : PegMsg::CloseDialog;
    // Still open: this run is over, an outer run of the same window may go on.
    auto& runs = modalRuns();
    if (const auto it = std::find(runs.rbegin(), runs.rend(), this); it != runs.rend())
        runs.erase(std::next(it).base());
    if (pm)
        pm->releasePointer(this);
    m_closed = outer;
    m_cancelled = outerCancelled;
    return 0;
}
