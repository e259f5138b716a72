/*
 * Frees or hands over the one message reference an evSendMsg holds.
 */
#include "runtime/MSB/MSBEvents.h"

#include "runtime/MSBI/IMsg.h"

#include <utility>

namespace MSB
{

CSMALLOBJECTPOOL_DEFINE(evSendMsg)

evSendMsg::~evSendMsg()
{
    if (m_message != nullptr)
        m_message->release();
}

MSBI::IMsg* evSendMsg::takeMessage()
{
    // Nulling the member stops the destructor from releasing it again.
    return std::exchange(m_message, nullptr);
}

} // namespace MSB
