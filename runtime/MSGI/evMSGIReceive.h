// The event that carries one message to one asynchronous receiver on the receiver's thread.
// It holds a reference to the message for as long as it lives, so a delivery that the framework
// drops (its receiver was destroyed first) does not leak the message.
#pragma once

#include "ExternalSource/PrecompiledHeader/CMemoryPool.h"
#include "platform/oxf/OMEvent.h"

namespace MSGI
{

class IMessage;
class IMsgReceiver;

class evMSGIReceive : public OMEventOf<11001>
{
    CMEMORYPOOL_DECLARE(evMSGIReceive)

public:
    evMSGIReceive(IMessage& message, IMsgReceiver& receiver);
    ~evMSGIReceive() override;
    evMSGIReceive(const evMSGIReceive&) = delete;
    evMSGIReceive& operator=(const evMSGIReceive&) = delete;

    IMessage& getMessage() const { return *m_message; }
    IMsgReceiver& getReceiver() const { return *m_receiver; }

private:
    IMessage* m_message;
    IMsgReceiver* m_receiver;
};

} // namespace MSGI
