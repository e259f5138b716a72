// The sending end of one message channel.
//
// A sender belongs to the framework thread that constructs it (or, made where no thread is
// known yet, to the thread of its first send) and registers with its channel for its lifetime.
// Message classes nest a typed sender (TMsgSender) that builds the message and calls send here.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>

class OMThread;

namespace MSGI
{

class IMessage;
class IMsgChannel;
class IMsgReceiver;

class IMsgSender
{
public:
    // A null channel is a broken invariant.
    explicit IMsgSender(IMsgChannel* channel);
    virtual ~IMsgSender();
    IMsgSender(const IMsgSender&) = delete;
    IMsgSender& operator=(const IMsgSender&) = delete;

    // Sends the message on this sender's channel, to all receivers or only to target, and
    // returns the message's serial number; whether anybody took it goes to *delivered. The
    // message must belong to the channel's class. Sending from a thread the thread directory
    // does not know, or from the framework's main thread, is a broken invariant.
    uint32_t send(IMessage* message, IMsgReceiver* target = nullptr, bool* delivered = nullptr);

    // The concrete sender class's name, made on first request (traces only).
    const std::string& getName() const;
    IMsgChannel* getChannel() const { return m_channel; }
    OMThread* getThread() const { return m_thread.load(std::memory_order_relaxed); }

private:
    IMsgChannel* m_channel;
    mutable std::once_flag m_nameOnce;
    mutable std::string m_name;
    std::atomic<OMThread*> m_thread{nullptr};
};

} // namespace MSGI
