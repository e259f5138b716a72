#include "runtime/MSGI/CMsgTimer.h"

#include "ExternalSource/PrecompiledHeader/CMutex.h"
#include "ExternalSource/PrecompiledHeader/RcPtrImpl.h"
#include "platform/oxf/OMThread.h"
#include "runtime/MSGI/CMyTimerFactory.h"
#include "runtime/MSGI/CPendingMessages.h"
#include "runtime/MSGI/MsgTimerTicks.h"
#include "runtime/OSSI/IOSServiceMGR.h"
#include "serialisation/TCSI/CTraceZone.h"
#include "serialisation/TCSI/assertionFailed.h"

#include <algorithm>
#include <atomic>
#include <string>
#include <typeinfo>

namespace MSGI
{

CMEMORYPOOL_DEFINE(CMsgTimer, 8)

namespace
{

std::atomic<uint64_t> s_tickCount{0};

struct CMsgTimerSlot
{
    CMsgTimer::CMsgTimerReceiver* receiver = nullptr;
    // The receiver's thread binding, taken when the timer starts on the receiver's own thread:
    // the tick posts through it, never reaching the virtual base through the receiver, whose
    // derived classes may already be under destruction on their thread when a tick expires it
    // in the moment before its base stops the timer.
    IMsgReceiverThread* home = nullptr;
    uint16_t period = 0;
    uint16_t remaining = 0;
    uint8_t nextFree = 0;
};

// The service's state. Never destroyed: the tick thread may still tick while the program's
// static objects go away.
struct CMsgTimerService
{
    CMutex mutex;
    bool initialised = false;
    // Read without the mutex: each watched thread reads it at every expiry of its watch, while
    // the tick holds the mutex to walk the timers.
    std::atomic<uint16_t> tickUnit{10};
    CMsgTimerSlot slots[CMsgTimer::SLOT_COUNT];
    uint8_t freeHead = 0;
    uint8_t freeCount = 0;
    uint8_t active[CMsgTimer::SLOT_COUNT] = {};
    uint8_t activeCount = 0;
    uint8_t highWaterMark = 0;
    CMsgTimer* sharedMessage = nullptr;

    // Call under the mutex.
    void buildFreeList()
    {
        if (initialised)
        {
            return;
        }
        for (int i = 0; i < CMsgTimer::SLOT_COUNT; ++i)
        {
            slots[i].nextFree = static_cast<uint8_t>(i + 1);
        }
        freeHead = 0;
        freeCount = CMsgTimer::SLOT_COUNT;
        activeCount = 0;
        initialised = true;
    }
};

CMsgTimerService& msgTimerService()
{
    static CMsgTimerService* service = new CMsgTimerService;
    return *service;
}

TCSI::CTraceZone s_msgTimerZone("CMsgTimer", TCSI::eWarning);

// The limit reached, by name, with the figures and the timer refused.
void msgTimerTraceExhausted(CMsgTimer::CMsgTimerReceiver& receiver, int active)
{
    if (!s_msgTimerZone.isEnabled(TCSI::eError))
    {
        return;
    }
    RcPtr<BTI::ITypedWriter> writer;
    s_msgTimerZone.getWriter(writer, TCSI::eError, TCSI::eDefault);
    writer->write("CMsgTimer: all " + std::to_string(CMsgTimer::SLOT_COUNT) +
                  " timer slots in use (" + std::to_string(active) + " of " +
                  std::to_string(CMsgTimer::SLOT_COUNT) + "), timer of " + receiver.getName() +
                  " refused");
}

} // namespace

void CMsgTimer::serializeAttributes(SERI::ISerContext&)
{
    TCSI_FAIL("the timer message is never serialised");
}

IMsgChannel* CMsgTimer::getChannel()
{
    TCSI_FAIL("the timer message has no channel");
}

void CMsgTimer::dispatchTo(IMsgReceiver& receiver) const
{
    auto* timerReceiver = dynamic_cast<CMsgTimerReceiver*>(&receiver);
    TCSI_ASSERT(timerReceiver != nullptr);
    timerReceiver->receive(*this);
}

void CMsgTimer::initTimerSlots()
{
    // Keeps the tick hook, which installs itself, in the program.
    static_cast<void>(CMyTimerFactory::getInstance());
    CMsgTimerService& service = msgTimerService();
    CMutexGuard guard(service.mutex);
    service.buildFreeList();
}

void CMsgTimer::setTickUnit(uint16_t ms)
{
    CMsgTimerService& service = msgTimerService();
    CMutexGuard guard(service.mutex);
    service.tickUnit.store(ms > 0 ? ms : uint16_t{1}, std::memory_order_relaxed);
}

uint16_t CMsgTimer::getTickUnit()
{
    return msgTimerService().tickUnit.load(std::memory_order_relaxed);
}

int CMsgTimer::getActiveCount()
{
    CMsgTimerService& service = msgTimerService();
    CMutexGuard guard(service.mutex);
    return service.activeCount;
}

int CMsgTimer::getHighWaterMark()
{
    CMsgTimerService& service = msgTimerService();
    CMutexGuard guard(service.mutex);
    return service.highWaterMark;
}

int CMsgTimer::allocateTimerSlot(unsigned ms, CMsgTimerReceiver* receiver)
{
    TCSI_ASSERT(receiver != nullptr);
    CMsgTimerService& service = msgTimerService();
    CMutexGuard guard(service.mutex);
    service.buildFreeList();

    uint32_t ticks = ms / service.tickUnit.load(std::memory_order_relaxed);
    TCSI_ASSERT_TEXT(ticks <= MAX_TICKS, "message timer longer than 65535 ticks");
    ticks = std::max<uint32_t>(ticks, 1);

    if (service.sharedMessage == nullptr)
    {
        service.sharedMessage = new CMsgTimer();
        service.sharedMessage->addRef();
    }
    if (service.freeCount == 0)
    {
        msgTimerTraceExhausted(*receiver, service.activeCount);
        return -1;
    }
    const uint8_t index = service.freeHead;
    CMsgTimerSlot& slot = service.slots[index];
    service.freeHead = slot.nextFree;
    --service.freeCount;
    slot.receiver = receiver;
    slot.home = receiver;
    slot.period = static_cast<uint16_t>(ticks);
    slot.remaining = static_cast<uint16_t>(ticks);
    service.active[service.activeCount++] = index;
    service.highWaterMark = std::max(service.highWaterMark, service.activeCount);
    return index;
}

void CMsgTimer::freeTimerSlot(int index)
{
    CMsgTimerService& service = msgTimerService();
    CMutexGuard guard(service.mutex);
    TCSI_ASSERT(index >= 0 && index < SLOT_COUNT);
    for (uint8_t i = 0; i < service.activeCount; ++i)
    {
        if (service.active[i] == index)
        {
            // The last active slot takes the freed one's place in the walk order.
            service.active[i] = service.active[--service.activeCount];
            CMsgTimerSlot& slot = service.slots[index];
            // An expiry still queued for a timer stopped outside its handler is void; a timer
            // started again may post its own expiry behind it.
            CMsgTimerReceiver* receiver = slot.receiver;
            if (receiver->m_pending.load(std::memory_order_acquire) &&
                !receiver->m_inReceive.load(std::memory_order_relaxed))
            {
                receiver->m_stale.store(true, std::memory_order_relaxed);
                receiver->m_pending.store(false, std::memory_order_release);
            }
            slot.receiver = nullptr;
            slot.home = nullptr;
            slot.nextFree = service.freeHead;
            service.freeHead = static_cast<uint8_t>(index);
            ++service.freeCount;
            return;
        }
    }
    TCSI_FAIL("freeing a message timer slot that is not in use");
}

uint64_t getMsgTimerTicks()
{
    return s_tickCount.load(std::memory_order_relaxed);
}

void CMsgTimer::onTick()
{
    if (!CPendingMessages::isMessagingStarted())
    {
        return;
    }
    s_tickCount.fetch_add(1, std::memory_order_relaxed);
    CMsgTimerService& service = msgTimerService();
    CMutexGuard guard(service.mutex);
    // The receivers' threads are woken once every timer due is posted: woken one by one, each
    // would take the processor from the tick in turn. Still under the service's lock, as before:
    // a receiver that stops its timer under it may then delete its thread.
    OMThread::DeferredWakes allDue;
    for (uint8_t i = 0; i < service.activeCount; ++i)
    {
        CMsgTimerSlot& slot = service.slots[service.active[i]];
        if (--slot.remaining != 0)
        {
            continue;
        }
        CMsgTimerReceiver* receiver = slot.receiver;
        if (!receiver->m_pending.load(std::memory_order_acquire))
        {
            receiver->m_pending.store(true, std::memory_order_release);
            OSSI::TimeStamp now = 0;
            OSSI::getTimeStamp(now);
            receiver->m_expiryTime.store(now, std::memory_order_relaxed);
            slot.home->post(*service.sharedMessage, *receiver);
        }
        slot.remaining = slot.period;
    }
}

CMsgTimer::CMsgTimerReceiver::CMsgTimerReceiver() : IMsgReceiver(nullptr) {}

CMsgTimer::CMsgTimerReceiver::~CMsgTimerReceiver()
{
    stopTimer();
}

bool CMsgTimer::CMsgTimerReceiver::start(unsigned ms, bool oneShot)
{
    TCSI_ASSERT_TEXT(!isTimerRunning(), "message timer started while it runs");
    m_oneShot.store(oneShot, std::memory_order_relaxed);
    const int slot = CMsgTimer::allocateTimerSlot(ms, this);
    m_slot.store(static_cast<int16_t>(slot), std::memory_order_relaxed);
    return slot >= 0;
}

bool CMsgTimer::CMsgTimerReceiver::startOneShotTimer(unsigned ms)
{
    return start(ms, true);
}

bool CMsgTimer::CMsgTimerReceiver::startPeriodicTimer(unsigned ms)
{
    return start(ms, false);
}

void CMsgTimer::CMsgTimerReceiver::stopTimer()
{
    const int16_t slot = m_slot.load(std::memory_order_relaxed);
    if (slot >= 0)
    {
        m_oneShot.store(false, std::memory_order_relaxed);
        CMsgTimer::freeTimerSlot(slot);
        m_slot.store(-1, std::memory_order_relaxed);
    }
}

int32_t CMsgTimer::CMsgTimerReceiver::getTimeSinceExpiry() const
{
    OSSI::TimeStamp now = 0;
    OSSI::getTimeStamp(now);
    const OSSI::TimeStamp expiry = m_expiryTime.load(std::memory_order_relaxed);
    return OSSI::getTimeStampDifference(expiry, now);
}

void CMsgTimer::CMsgTimerReceiver::receive(IMessage& message)
{
    if (m_stale.exchange(false, std::memory_order_relaxed))
    {
        return;
    }
    m_inReceive.store(true, std::memory_order_relaxed);
    if (isTimerRunning())
    {
        if (m_oneShot.load(std::memory_order_relaxed))
        {
            stopTimer();
        }
        // The expiry names its receiver's type already: the typed handler is called without the
        // cross-cast of the generic dispatch, which costs more than the rest of the expiry's
        // handling on a thread that has just woken for it.
        if (typeid(message) == typeid(CMsgTimer))
            receive(static_cast<const CMsgTimer&>(message));
        else
            message.dispatchTo(*this);
    }
    m_inReceive.store(false, std::memory_order_relaxed);
    m_pending.store(false, std::memory_order_release);
}

} // namespace MSGI
