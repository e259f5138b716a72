// The messages sent before the system is initialised.
//
// From program start until startMessaging, every fresh send is parked here (with a reference
// and its target) instead of being delivered. startMessaging re-sends them on the calling
// thread, in the order they were parked, each as it was sent: an addressed send reaches only
// its receiver. It holds the list's mutex for the whole re-send, so a send from another thread
// meanwhile waits and follows all parked messages. The list is taken out before it is walked:
// a synchronous receiver that sends during the walk parks behind it, and its message is
// delivered after the ones parked before. Any thread.
#pragma once

#include "ExternalSource/PrecompiledHeader/CMutex.h"
#include "runtime/MSGI/CMsgPtr.h"

#include <atomic>
#include <cstddef>
#include <vector>

namespace MSGI
{

class IMessage;
class IMsgReceiver;

class CPendingMessages
{
public:
    static CPendingMessages& getInstance();

    // Parks the message for target (null: every receiver); when parking ended meanwhile it is
    // delivered at once instead.
    void park(IMessage& message, IMsgReceiver* target);
    // Re-sends every parked message and ends parking; later calls find nothing to do.
    void startMessaging();

    std::size_t getParkedCount();
    // The most messages parked at one time.
    std::size_t getHighWaterMark();

    // True once the parked messages were re-sent; until then sends park.
    static bool isMessagingStarted() { return s_messagingStarted.load(std::memory_order_acquire); }

    // Tests only: back to the state of program start (parked messages are dropped).
    void resetForTest();

private:
    CPendingMessages() = default;
    struct CParked
    {
        CMsgPtr<IMessage> message;
        // Compared with the registered receivers only, never followed: a receiver gone since
        // is simply not found.
        IMsgReceiver* target;
    };

    static void resend(IMessage& message, IMsgReceiver* target);

    static std::atomic<bool> s_messagingStarted;
    CMutex m_mutex;
    bool m_parking = true;
    std::vector<CParked> m_parked;
    std::size_t m_highWaterMark = 0;
};

// Delivers the parked messages and lets message timers tick. Called when the system reports
// itself initialised; later calls change nothing.
void startMessaging();

} // namespace MSGI
