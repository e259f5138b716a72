// The message bus as everybody but its manager sees it. Reached through the bus manager:
// MSBI::IMsgBusMGR::getInstance()->getMsgBus().
#pragma once

namespace MSBI
{

class IMsg;
class IMsgHandler;

class IMsgBus
{
public:
    virtual ~IMsgBus() = default;

    // Takes one reference to the message and posts it to the bus thread, which offers it to the
    // handlers; never delivers on the calling thread. Any thread; a null message is a broken
    // invariant. Messages sent before the bus has initialised are held and delivered, in order,
    // once it has.
    virtual void sendMsg(IMsg* message) = 0;
    // Components call their handler's registerAtMsgBus and unregisterFromMsgBus instead.
    virtual void subscribeMsgHandler(IMsgHandler* handler, int priority) = 0;
    virtual void unsubscribeMsgHandler(IMsgHandler* handler) = 0;
};

} // namespace MSBI
