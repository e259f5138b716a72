// The queue's own message list and the timer list.
#include "platform/peg/PegMessageQueue.h"

#include <algorithm>

void PegMessageQueue::push(const PegMessage& msg)
{
    if (m_server)
        return m_server->push(msg);
    m_messages.push_back(msg);
    m_highWater = std::max(m_highWater, m_messages.size());
}

bool PegMessageQueue::pop(PegMessage& out)
{
    if (m_server)
        return m_server->pop(out);
    if (m_messages.empty())
        return false;
    out = m_messages.front();
    m_messages.pop_front();
    return true;
}

void PegMessageQueue::fold(const PegMessage& msg)
{
    if (m_server)
        return m_server->fold(msg);
    for (PegMessage& queued : m_messages)
        if (queued.type == msg.type && queued.target == msg.target && queued.param == msg.param)
        {
            queued = msg;
            return;
        }
    push(msg);
}

void PegMessageQueue::purge(const PegThing* target)
{
    if (m_server)
        return m_server->purge(target);
    // Every thing purges its messages when it is deleted, mostly from an empty queue: a window's
    // tree of widgets walked the empty queue once per widget.
    if (!m_messages.empty())
        std::erase_if(m_messages, [target](const PegMessage& m) { return m.target == target; });
}

void PegMessageQueue::setTimer(PegThing* owner, uint16_t id, int32_t ticks, int32_t reset)
{
    if (!owner)
        return;
    for (Timer& t : m_timers)
        if (t.owner == owner && t.id == id)
        {
            t.count = std::max(ticks, 1);
            t.reset = reset;
            return;
        }
    m_timers.push_back({owner, id, std::max(ticks, 1), reset});
}

void PegMessageQueue::killTimer(const PegThing* owner, uint16_t id)
{
    if (!m_timers.empty())
        std::erase_if(m_timers, [owner, id](const Timer& t) {
            return t.owner == owner && (id == 0 || t.id == id);
        });
}

void PegMessageQueue::timerTick()
{
    // Messages are only queued here; a handler cannot change the list under this loop.
    for (size_t i = 0; i < m_timers.size();)
    {
        Timer& t = m_timers[i];
        if (--t.count > 0)
        {
            ++i;
            continue;
        }
        PegMessage msg(PegMsg::Timer, t.owner, t.id);
        if (t.reset > 0)
        {
            t.count = t.reset;
            ++i;
        }
        else
            m_timers.erase(m_timers.begin() + static_cast<std::ptrdiff_t>(i));
        fold(msg);
    }
}
