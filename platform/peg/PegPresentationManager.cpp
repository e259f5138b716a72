// Message routing and the message loop of the presentation manager.
#include "platform/peg/PegPresentationManager.h"

#include "platform/peg/PegMessageQueue.h"

#include <algorithm>

PegPresentationManager::PegPresentationManager(const PegRect& rect) : PegThing(rect)
{
    setStatusFlags(PegStatus::Visible);
}

PegPresentationManager::~PegPresentationManager()
{
    // The children go while the manager is whole: their destructors call forget().
    while (PegThing* child = getFirstChild())
    {
        // The first child is fetched anew each round, so no sibling pointer is held across a
        // destructor that may change the tree.
        remove(child, false);
        delete child;
    }
    // Another manager may have been registered since; its registration is left alone.
    if (presentation() == this)
        setPresentation(nullptr);
}

int PegPresentationManager::message(const PegMessage& msg)
{
    switch (msg.type)
    {
    case PegMsg::Destroy:
        if (msg.source && msg.source != this)
            delete msg.source;
        return 0;
    case PegMsg::Close:
        m_closed = true;
        m_result = msg.param;
        return 0;
    default:
        return PegThing::message(msg);
    }
}

void PegPresentationManager::draw()
{
    beginDraw();
    drawRectangle(mReal, PegColor(m_background, m_background, PegColor::Fill), 0);
    drawChildren();
    endDraw();
}

int PegPresentationManager::execute()
{
    // Resetting the state lets the loop be run again after a close. m_closed is tested before pop,
    // so messages behind the close stay queued and the loop does not wait once more.
    m_closed = false;
    m_result = 0;
    PegMessageQueue* queue = messageQueue();
    PegMessage msg;
    while (!m_closed && queue && queue->pop(msg))
        dispatch(msg);
    return m_result;
}

void PegPresentationManager::dispatch(const PegMessage& in)
{
    PegMessage msg = in;
    switch (msg.type)
    {
    case PegMsg::PointerMove:
    case PegMsg::PointerDown:
    case PegMsg::PointerUp:
        // The capture holder gets the message without a hit test, so it still sees moves and the
        // release outside its own rectangle. For pointer messages a target set by the sender is
        // overwritten.
        if (PegThing* owner = getPointerOwner())
            msg.target = owner;
        else
        {
            PegThing* hit = findLowestAt(msg.point());
            msg.target = hit ? hit : this;
        }
        break;
    default:
        if (!msg.target)
            msg.target = m_input ? m_input : this;
        break;
    }
    msg.target->message(msg);
}

void PegPresentationManager::capturePointer(PegThing* what)
{
    if (!what)
        return;
    m_capture.push_back(what);
    what->setStatusFlags(PegStatus::HasCapture);
}

void PegPresentationManager::releasePointer(PegThing* what)
{
    // The search runs backwards to undo the newest capture of this thing: with captures A, B, A,
    // releasing A leaves A, B, and A keeps its flag because one capture remains. base() points one
    // past the reverse iterator's element, hence the std::next.
    const auto it = std::find(m_capture.rbegin(), m_capture.rend(), what);
    if (it == m_capture.rend())
        return;
    m_capture.erase(std::next(it).base());
    if (std::find(m_capture.begin(), m_capture.end(), what) == m_capture.end())
        what->clearStatusFlags(PegStatus::HasCapture);
}

PegThing* PegPresentationManager::getPointerOwner() const
{
    return m_capture.empty() ? nullptr : m_capture.back();
}

void PegPresentationManager::forget(const PegThing* what)
{
    // Unlike releasePointer(), this drops every nested capture of the thing at once.
    std::erase(m_capture, what);
    if (m_input == what)
        m_input = nullptr;
}
