// The messages sent before the system is initialised.
//
// From program start until startMessaging, every fresh send is parked here (with a reference)
// instead of being delivered. startMessaging re-sends them on the calling thread, in the order
// they were parked, each to all receivers of its channel (also one that was sent addressed),
// and holds the list's mutex for the whole re-send, so a send from another thread meanwhile
// waits and follows all parked messages. Any thread.
#pragma once

#include "ExternalSource/PrecompiledHeader/CMutex.h"
#include "runtime/MSGI/CMsgPtr.h"

#include <atomic>
#include <cstddef>
#include <vector>

namespace MSGI
{

class IMessage;

class CPendingMessages
{
public:
    static CPendingMessages& getInstance();

    // Parks the message; when parking ended meanwhile it is delivered at once instead.
    void park(IMessage& message);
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
    static void resend(IMessage& message);

    static std::atomic<bool> s_messagingStarted;
    CMutex m_mutex;
    bool m_parking = true;
    std::vector<CMsgPtr<IMessage>> m_parked;
    std::size_t m_highWaterMark = 0;
};

// Delivers the parked messages and lets message timers tick. Called when the system reports
// itself initialised; later calls change nothing.
void startMessaging();

} // namespace MSGI
