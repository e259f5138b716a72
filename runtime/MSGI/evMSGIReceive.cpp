#include "runtime/MSGI/evMSGIReceive.h"

#include "runtime/MSGI/IMessage.h"

namespace MSGI
{

CMEMORYPOOL_DEFINE(evMSGIReceive, 50000)

evMSGIReceive::evMSGIReceive(IMessage& message, IMsgReceiver& receiver)
    : m_message(&message), m_receiver(&receiver)
{
    m_message->addRef();
}

evMSGIReceive::~evMSGIReceive()
{
    m_message->release();
}

} // namespace MSGI
