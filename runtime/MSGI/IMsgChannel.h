// The channel of one message class: who sends it, who receives it, and its trace zone.
//
// Every message class owns one static channel named after the class. Sending hands a message to
// the channel, which offers it to its receivers in priority order (see IMsgReceiverList); before
// messaging has started the message is parked instead (CPendingMessages). The channel's mutex is
// recursive and is held while the receivers are walked, during synchronous handling and while
// posting, so a synchronous handler may send again. Any thread.
#pragma once

#include "ExternalSource/PrecompiledHeader/CMutex.h"
#include "runtime/MSGI/IMsgReceiverList.h"
#include "runtime/MSGI/IMsgSenderList.h"

#include <memory>
#include <string>

namespace TCSI
{
class CTraceZone;
}

namespace MSGI
{

class IMessage;
class IMsgReceiver;
class IMsgSender;

class IMsgChannel
{
public:
    // A null name is a broken invariant. The name is not copied.
    explicit IMsgChannel(const char* name);
    virtual ~IMsgChannel();
    IMsgChannel(const IMsgChannel&) = delete;
    IMsgChannel& operator=(const IMsgChannel&) = delete;

    // Hands the message to the receivers (all of them, or only target). False when nobody took
    // it, and always false while messaging has not started (the message is parked then).
    [[nodiscard]] bool send(IMessage& message, IMsgReceiver* target);

    void registerReceiver(IMsgReceiver* receiver);
    void unregisterReceiver(IMsgReceiver* receiver);
    void registerSender(IMsgSender* sender);
    void unregisterSender(IMsgSender* sender);
    int getReceiverCount();
    int getSenderCount();

    // The name of a sender of this channel; "?" for one that no longer exists (a message that
    // was parked may outlive its sender).
    std::string getSenderName(const IMsgSender* sender);

    const char* getName() const { return m_name; }
    CMutex& getMutex() { return m_mutex; }
    TCSI::CTraceZone& getZone() { return *m_zone; }
    // The receiver list; walk it only under getMutex().
    IMsgReceiverList& getReceivers() { return m_receivers; }

private:
    friend class CPendingMessages;

    // Delivery proper, used by send once messaging runs and by the re-send of parked messages.
    bool deliverNow(IMessage& message, IMsgReceiver* target);

    CMutex m_mutex;
    const char* m_name;
    IMsgReceiverList m_receivers;
    IMsgSenderList m_senders;
    std::unique_ptr<TCSI::CTraceZone> m_zone;
};

} // namespace MSGI
