#include "runtime/MSGI/evMSGIReceive.h"

#include "runtime/MSGI/IMessage.h"

#include <utility>

namespace MSGI
{

CMEMORYPOOL_DEFINE(evMSGIReceive, 50000)

evMSGIReceive::evMSGIReceive(IMessage& message, IMsgReceiver& receiver)
    : m_message(&message), m_receiver(&receiver)
{
    m_message->addRef();
}

// A batch the framework drops (its automaton went first) releases every message it holds.
evMSGIReceive::~evMSGIReceive()
{
    m_message->release();
    drain(std::exchange(m_next, nullptr), false);
}

void evMSGIReceive::drain(evMSGIReceive* next, bool deliver)
{
    while (next != nullptr)
    {
        evMSGIReceive* after = std::exchange(next->m_next, nullptr);
        if (deliver)
            next->m_message->deliverTo(*next->m_receiver);
        delete next;
        next = after;
    }
}

bool evMSGIReceive::join(OMEvent& last, OMEvent& event)
{
    if (last.getId() != Id || event.getId() != Id)
        return false;
    auto& head = static_cast<evMSGIReceive&>(last);
    if (head.m_batchSize >= BATCH_LIMIT)
        return false;
    auto& joined = static_cast<evMSGIReceive&>(event);
    head.m_tail->m_next = &joined;
    head.m_tail = &joined;
    ++head.m_batchSize;
    return true;
}

void evMSGIReceive::deliverBatch()
{
    m_message->deliverTo(*m_receiver);
    drain(std::exchange(m_next, nullptr), true);
}

} // namespace MSGI
