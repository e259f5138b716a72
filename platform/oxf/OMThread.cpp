// Event threads: the bounded ring, the loop (also nested), and the registry of live threads
// used to drop the events of a deleted reactive wherever they wait.
#include "platform/oxf/OMThread.h"

#include "platform/oxf/Activity.h"
#include "platform/oxf/OMEvent.h"
#include "platform/oxf/OMReactive.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <limits.h>
#include <sched.h>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>
#include <utility>

namespace
{

thread_local OMThread* t_currentThread = nullptr;

// The wake-ups the calling thread holds (OMThread::DeferredWakes), one place per thread woken.
struct HeldWakes
{
    static constexpr int kPlaces = 32;
    int depth = 0;
    int count = 0;
    OMThread* threads[kPlaces] = {};
    bool wakes[kPlaces] = {};
};
thread_local HeldWakes t_heldWakes;

// How long a thread that has run dry watches for the next event before it sleeps. A wake-up from
// a sleep costs the sender a system call and the sleeper a return from an idle processor, several
// microseconds between them; the watch pays where the next event comes sooner than that.
constexpr std::chrono::nanoseconds kWatchTime = std::chrono::microseconds(10);
// How often, at most, a thread takes the last queued entry while later sends may still join it
// (a batch of messages whose sender is in a burst). A receiver faster than its sender takes
// each batch when it holds a message or two, and the two threads then meet on the queue's lock
// and its lines for nearly every message, which slows the sender most; left a few microseconds
// longer, the batch takes the sends of the burst meanwhile at the cost of a join each. The thread
// waits only while recent waits saw sends join, and only where the sender runs on another
// processor meanwhile.
constexpr std::chrono::nanoseconds kGatherTime = std::chrono::microseconds(8);
// How often a gathering thread looks whether sends still join; it takes the batch at the first
// look that finds none since the last. Each look moves the line of the queue's lock once.
constexpr std::chrono::nanoseconds kGatherLook = std::chrono::nanoseconds(1500);
// The odds of a move: a try that paid adds one (up to the cap), one in vain takes two, so the move
// is made while at least about two of three recent tries paid; else once in so many chances.
constexpr uint32_t kOddsCap = 8;
constexpr uint32_t kOddsMiss = 2;
constexpr uint32_t kOddsProbeEvery = 16;

// Whether the process may run on more than one processor: on one, a watching thread only keeps
// the sender it waits for from running.
bool mayRunInParallel()
{
    static const bool parallel = [] {
        cpu_set_t set;
        CPU_ZERO(&set);
        if (sched_getaffinity(0, sizeof(set), &set) != 0)
            return std::thread::hardware_concurrency() > 1;
        return CPU_COUNT(&set) > 1;
    }();
    return parallel;
}

// Asks for the line of p in this processor's cache, to be written (or only read) soon.
inline void prefetchLine(const void* p, bool write)
{
    if (write)
        __builtin_prefetch(p, 1);
    else
        __builtin_prefetch(p, 0);
}

inline void cpuRelax()
{
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#elif defined(__aarch64__)
    asm volatile("yield");
#endif
}

bool isPowerOfTen(uint32_t n)
{
    while (n >= 10 && n % 10 == 0)
        n /= 10;
    return n == 1;
}

std::mutex& omThreadRegistryMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::vector<OMThread*>& omThreadRegistry()
{
    static std::vector<OMThread*> threads;
    return threads;
}

} // namespace

OMThread::OMThread(std::string name, int32_t priority, uint32_t stackSize, uint32_t queueSize,
                   uint32_t lateSize)
    : m_name(std::move(name)), m_priority(priority), m_stackSize(stackSize),
      m_capacity(queueSize == 0 ? 1 : queueSize), m_ring(m_capacity),
      m_lateCapacity(lateSize == 0 ? 1 : lateSize), m_lateRing(m_lateCapacity)
{
    // Senders and the loop hold the lock for a few dozen instructions at a time: where they run
    // on different processors, a thread that finds it taken spins a moment before it sleeps in
    // the system, as a sleep and its wake-up cost both sides a system call.
    if (mayRunInParallel())
    {
        pthread_mutexattr_t attributes;
        pthread_mutexattr_init(&attributes);
        pthread_mutexattr_settype(&attributes, PTHREAD_MUTEX_ADAPTIVE_NP);
        pthread_mutex_init(m_mutex.native_handle(), &attributes);
        pthread_mutexattr_destroy(&attributes);
    }
    m_heldBack.reserve(m_capacity);
    m_urgent.reserve(8);
    std::lock_guard<std::mutex> lock(omThreadRegistryMutex());
    omThreadRegistry().push_back(this);
}

OMThread::~OMThread()
{
    if (t_currentThread == this)
    {
        // The loop that runs this code would go on in freed memory: stop loudly instead.
        std::fprintf(stderr, "OMThread '%s' deleted on its own thread\n", m_name.c_str());
        std::abort();
    }
    stop();
    {
        // A held wake-up that names this thread would be given to freed memory when its scope
        // ends. Read after the stop: from then on no send queues here, so none can be taken.
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_heldWakes != 0)
        {
            std::fprintf(stderr, "OMThread '%s' deleted while %u held wake-ups name it\n",
                         m_name.c_str(), m_heldWakes);
            std::abort();
        }
    }
    {
        std::lock_guard<std::mutex> lock(omThreadRegistryMutex());
        auto& threads = omThreadRegistry();
        threads.erase(std::remove(threads.begin(), threads.end(), this), threads.end());
    }
    dropAll();
    // std::mutex never tells the system it is gone; saying so keeps race detectors from taking a
    // later object at this address for this one.
    pthread_mutex_destroy(m_mutex.native_handle());
}

bool OMThread::start()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_started)
            return false;
        m_started = true;
        m_counting = true;
        m_ownThread = true;
        // From now on the queued events count as work, and so does the thread until it first
        // waits for events.
        oxf::Activity::add(static_cast<int>(1 + dispatchableCount()));
    }
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    // Configured stack sizes are what the machine's threads commit; the host reserves at least
    // 1 MiB (more when instrumented code runs), so a small figure never starves a thread.
    if (m_stackSize > 0)
        pthread_attr_setstacksize(&attr, std::max<size_t>(m_stackSize, size_t{1} << 20));
    const int rc = pthread_create(&m_handle, &attr, &OMThread::threadMain, this);
    pthread_attr_destroy(&attr);
    if (rc != 0)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        oxf::Activity::remove(static_cast<int>(1 + dispatchableCount()));
        m_started = false;
        m_counting = false;
        m_ownThread = false;
        std::fprintf(stderr, "OMThread '%s': the system refused the thread (%d)\n", m_name.c_str(),
                     rc);
        return false;
    }
    std::unique_lock<std::mutex> lock(m_mutex);
    m_idle.wait(lock, [this] { return m_osId.load() != 0; });
    return true;
}

void* OMThread::threadMain(void* self)
{
    auto* thread = static_cast<OMThread*>(self);
    t_currentThread = thread;
    {
        std::lock_guard<std::mutex> lock(thread->m_mutex);
        thread->m_osId.store(getCurrentOsId());
        thread->m_idle.notify_all();
    }
    thread->execute();
    thread->stopCounting();
    return nullptr;
}

void OMThread::beginVirtualSleep()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_counting)
        return;
    const int queued = static_cast<int>(dispatchableCount());
    if (queued > 0)
        oxf::Activity::remove(queued);
    m_counting = false;
    m_virtualSleep = true;
}

void OMThread::endVirtualSleep()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_virtualSleep)
        return;
    m_virtualSleep = false;
    m_counting = true;
    const int queued = static_cast<int>(dispatchableCount());
    if (queued > 0)
        oxf::Activity::add(queued);
}

void OMThread::runOnCallingThread()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_started)
            return;
        m_started = true;
        m_counting = true;
        m_osId.store(getCurrentOsId());
        oxf::Activity::add(static_cast<int>(1 + dispatchableCount()));
    }
    OMThread* previous = t_currentThread;
    t_currentThread = this;
    loop(nullptr);
    t_currentThread = previous;
    stopCounting();
}

void OMThread::stopCounting()
{
    // The loop has ended: the thread and whatever is still queued are no longer work.
    std::lock_guard<std::mutex> lock(m_mutex);
    oxf::Activity::remove(static_cast<int>(1 + dispatchableCount()));
    m_counting = false;
    m_exited = true;
    m_idle.notify_all();
}

void OMThread::requestStop()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_stopping = true;
    if (takeWake())
        oxf::Activity::add();
    m_wakeSent.store(true, std::memory_order_release);
    m_wakeup.notify_all();
    if (m_started)
    {
        lock.unlock();
        onEventQueued();
    }
}

void OMThread::stop()
{
    requestStop();
    bool join = false;
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        if (!m_started || t_currentThread == this)
            return;
        if (m_ownThread)
        {
            join = m_handle != pthread_t{};
        }
        else
        {
            m_idle.wait(lock, [this] { return m_exited; });
        }
    }
    if (join)
    {
        pthread_join(m_handle, nullptr);
        m_handle = pthread_t{};
    }
}

bool OMThread::queue(OMEvent* event, OMReactive* receiver)
{
    return queueOrMerge(event, receiver, nullptr);
}

void OMThread::prepareSend(const OMReactive* receiver) const
{
    // The lines a send writes were last written by the thread's loop, each a miss where it runs
    // on another processor: asked for together, their fetches overlap instead of following one
    // another. (Not the wake-up's line: a watching thread reads it all the time, and taking it
    // early only makes it move twice.)
    prefetchLine(&m_mutex, true);
    prefetchLine(&receiver->m_queued, true);
    oxf::Activity::prefetch();
}

bool OMThread::queueOrMerge(OMEvent* event, OMReactive* receiver, MergeFn merge)
{
    if (event == nullptr || receiver == nullptr)
        return false;
    prepareSend(receiver);
    std::unique_lock<std::mutex> lock(m_mutex);
    if (merge != nullptr && !m_stopping)
    {
        Entry* last = lastQueued();
        if (last != nullptr && last->receiver == receiver && merge(*last->event, *event))
        {
            // Joined an entry still queued: the wake-up that entry brought serves this one too.
            noteJoin();
            return true;
        }
    }
    // Events waiting behind a full ring come first: a send finds the queue full until they are in.
    if (m_count == m_capacity || m_lateCount != 0 || m_stopping)
    {
        ++m_refused;
        // Reported by name; a flood of refusals is reported at 1, 10, 100 ... refusals.
        if (!m_stopping && isPowerOfTen(m_refused))
            std::fprintf(
                stderr,
                "OMThread '%s': event queue full (%u events), event %u refused (%u refusals)\n",
                m_name.c_str(), m_capacity, event->getId(), m_refused);
        return false;
    }
    pushRing(makeEntry(event, receiver, merge != nullptr));
    announceQueued(lock, receiver);
    return true;
}

void OMThread::pushRing(const Entry& entry)
{
    uint32_t tail = m_head + m_count;
    if (tail >= m_capacity)
        tail -= m_capacity;
    m_ring[tail] = entry;
    ++m_count;
    if (m_count > m_highWater)
        m_highWater = m_count;
}

void OMThread::announceQueued(std::unique_lock<std::mutex>& lock, OMReactive* receiver)
{
    // The wake-up is seen first: a watching thread reaches for the lock while the counts below
    // are written (each a line the thread wrote last), and takes the event once the lock is let
    // go, never before.
    const bool wake = takeWake();
    receiver->m_queued.fetch_add(1);
    // The event and, when it wakes the thread, the thread itself: one step on the shared count.
    if (const int work = (m_counting ? 1 : 0) + (wake ? 1 : 0); work > 0)
        oxf::Activity::add(work);
    const bool deferred = deferWake(wake);
    lock.unlock();
    if (deferred)
        return;
    if (wake)
        m_wakeup.notify_one();
    onEventQueued();
}

bool OMThread::deferWake(bool wake)
{
    HeldWakes& held = t_heldWakes;
    if (held.depth == 0)
        return false;
    for (int i = 0; i < held.count; ++i)
        if (held.threads[i] == this)
        {
            held.wakes[i] = held.wakes[i] || wake;
            return true;
        }
    if (held.count == HeldWakes::kPlaces)
        return false;
    held.threads[held.count] = this;
    held.wakes[held.count] = wake;
    ++held.count;
    ++m_heldWakes;
    return true;
}

void OMThread::giveDeferredWake(bool wake)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        --m_heldWakes;
    }
    if (wake)
        m_wakeup.notify_one();
    onEventQueued();
}

OMThread::DeferredWakes::DeferredWakes()
{
    ++t_heldWakes.depth;
}

OMThread::DeferredWakes::~DeferredWakes()
{
    HeldWakes& held = t_heldWakes;
    if (--held.depth > 0)
        return;
    // Taken out first: a thread's queued call may queue again.
    const int count = std::exchange(held.count, 0);
    OMThread* threads[HeldWakes::kPlaces];
    bool wakes[HeldWakes::kPlaces];
    std::copy_n(held.threads, count, threads);
    std::copy_n(held.wakes, count, wakes);
    for (int i = 0; i < count; ++i)
        threads[i]->giveDeferredWake(wakes[i]);
}

bool OMThread::joinLast(OMReactive* receiver, JoinFn join, void* item)
{
    if (receiver == nullptr || join == nullptr)
        return false;
    // A send usually follows a join that was not taken.
    prepareSend(receiver);
    std::lock_guard<std::mutex> lock(m_mutex);
    Entry* last = m_stopping ? nullptr : lastQueued();
    // An entry still queued: the wake-up it brought serves the item too.
    if (last == nullptr || last->receiver != receiver || !join(*last->event, item))
        return false;
    noteJoin();
    return true;
}

bool OMThread::queueLate(OMEvent* event, OMReactive* receiver, bool ownStep)
{
    if (event == nullptr || receiver == nullptr)
        return false;
    prepareSend(receiver);
    std::unique_lock<std::mutex> lock(m_mutex);
    if (m_stopping)
        return false;
    if (m_count < m_capacity && m_lateCount == 0)
        pushRing(makeEntry(event, receiver, false));
    else if (m_lateCount >= (ownStep ? m_lateCapacity : m_lateCapacity - m_lateCapacity / 4))
    {
        ++m_lateRefused;
        // Said once per burst: the burst ends when the late list has run empty again.
        if (!std::exchange(m_lateBurst, true))
            std::fprintf(stderr,
                         "OMThread '%s': late list full (%u events), event %u refused (%u "
                         "refusals)\n",
                         m_name.c_str(), m_lateCapacity, event->getId(), m_lateRefused);
        return false;
    }
    else
    {
        uint32_t tail = m_lateHead + m_lateCount;
        if (tail >= m_lateCapacity)
            tail -= m_lateCapacity;
        m_lateRing[tail] = makeEntry(event, receiver, false);
        ++m_lateCount;
        if (m_lateCount > m_lateHighWater)
            m_lateHighWater = m_lateCount;
    }
    announceQueued(lock, receiver);
    return true;
}

bool OMThread::joinLate(OMReactive* receiver, JoinFn join, void* item)
{
    if (receiver == nullptr || join == nullptr)
        return false;
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_stopping)
        return false;
    for (uint32_t i = m_lateCount; i-- > 0;)
    {
        Entry& entry = lateAt(i);
        if (entry.receiver == receiver && join(*entry.event, item))
        {
            noteJoin();
            return true;
        }
    }
    return false;
}

OMThread::Entry* OMThread::lastQueued()
{
    if (m_lateCount != 0)
        return &lateAt(m_lateCount - 1);
    if (m_count == 0)
        return nullptr;
    uint32_t last = m_head + m_count - 1;
    if (last >= m_capacity)
        last -= m_capacity;
    return &m_ring[last];
}

OMThread::Entry OMThread::makeEntry(OMEvent* event, OMReactive* receiver, bool open)
{
    return Entry{event, receiver, open, event->isTimeoutEvent() || event->isDeleteAfterConsume()};
}

void OMThread::refillFromLate()
{
    while (m_lateCount != 0 && m_count < m_capacity)
    {
        pushRing(m_lateRing[m_lateHead]);
        m_lateRing[m_lateHead] = Entry{};
        m_lateHead = m_lateHead + 1 == m_lateCapacity ? 0 : m_lateHead + 1;
        --m_lateCount;
    }
    // Written only when it changes: the line is read by every send, and a take runs this each
    // time.
    if (m_lateCount == 0 && m_lateBurst)
        m_lateBurst = false;
}

void OMThread::queueUrgent(OMEvent* event, OMReactive* receiver)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_urgent.push_back(makeEntry(event, receiver, false));
    announceQueued(lock, receiver);
}

uint32_t OMThread::cancelEvents(const OMReactive* receiver)
{
    std::vector<Entry> dropped;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        uint32_t kept = 0;
        uint32_t dispatchable = 0;
        for (uint32_t i = 0; i < m_count; ++i)
        {
            uint32_t index = m_head + i;
            if (index >= m_capacity)
                index -= m_capacity;
            const Entry entry = m_ring[index];
            if (entry.receiver == receiver)
            {
                dropped.push_back(entry);
                ++dispatchable;
                continue;
            }
            uint32_t to = m_head + kept;
            if (to >= m_capacity)
                to -= m_capacity;
            m_ring[to] = entry;
            ++kept;
        }
        m_count = kept;
        uint32_t keptLate = 0;
        for (uint32_t i = 0; i < m_lateCount; ++i)
        {
            const Entry entry = lateAt(i);
            if (entry.receiver == receiver)
            {
                dropped.push_back(entry);
                ++dispatchable;
                continue;
            }
            lateAt(keptLate++) = entry;
        }
        for (uint32_t i = keptLate; i < m_lateCount; ++i)
            lateAt(i) = Entry{};
        m_lateCount = keptLate;
        refillFromLate();
        auto takeFrom = [&](std::vector<Entry>& list, bool counted) {
            auto it = std::stable_partition(list.begin(), list.end(),
                                            [&](const Entry& e) { return e.receiver != receiver; });
            for (auto drop = it; drop != list.end(); ++drop)
            {
                dropped.push_back(*drop);
                if (counted)
                    ++dispatchable;
            }
            list.erase(it, list.end());
        };
        takeFrom(m_heldBack, false);
        takeFrom(m_urgent, true);
        if (dispatchable > 0 && m_counting)
            oxf::Activity::remove(static_cast<int>(dispatchable));
        if (m_asleep)
            m_idle.notify_all();
    }
    for (const Entry& entry : dropped)
    {
        entry.receiver->m_queued.fetch_sub(1);
        if (entry.owned)
            OMEvent::dispose(entry.event);
    }
    return static_cast<uint32_t>(dropped.size());
}

void OMThread::dropAll()
{
    std::vector<Entry> dropped;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (uint32_t i = 0; i < m_count; ++i)
            dropped.push_back(m_ring[(m_head + i) % m_capacity]);
        const int dispatchable = static_cast<int>(dispatchableCount());
        dropped.insert(dropped.end(), m_heldBack.begin(), m_heldBack.end());
        dropped.insert(dropped.end(), m_urgent.begin(), m_urgent.end());
        for (uint32_t i = 0; i < m_lateCount; ++i)
            dropped.push_back(std::exchange(lateAt(i), Entry{}));
        m_count = 0;
        m_heldBack.clear();
        m_urgent.clear();
        m_lateCount = 0;
        if (dispatchable > 0 && m_counting)
            oxf::Activity::remove(dispatchable);
    }
    for (const Entry& entry : dropped)
    {
        entry.receiver->m_queued.fetch_sub(1);
        if (entry.owned)
            OMEvent::dispose(entry.event);
    }
}

bool OMThread::takeNext(Entry& out)
{
    // Framework events first, then those held back for a reactive whose outer step has ended,
    // then the ring. Held-back events are older than anything in the ring.
    if (!m_urgent.empty())
    {
        out = m_urgent.front();
        m_urgent.erase(m_urgent.begin());
        oxf::Activity::removeLater();
        return true;
    }
    for (auto it = m_heldBack.begin(); it != m_heldBack.end(); ++it)
    {
        if (it->receiver->m_busyOn.load(std::memory_order_relaxed) != this)
        {
            out = *it;
            m_heldBack.erase(it);
            return true;
        }
    }
    while (m_count > 0)
    {
        const Entry entry = m_ring[m_head];
        m_head = m_head + 1 == m_capacity ? 0 : m_head + 1;
        --m_count;
        refillFromLate();
        if (entry.receiver->m_busyOn.load(std::memory_order_relaxed) == this)
        {
            // Its reactive is in an outer step on this thread (we run nested): keep it for later.
            m_heldBack.push_back(entry);
            oxf::Activity::removeLater();
            continue;
        }
        out = entry;
        // Its step reads the event first, which its sender wrote: the line comes over while the
        // lock is let go.
        prefetchLine(entry.event, false);
        // The thread counts as awake until it waits, and its wait settles this.
        oxf::Activity::removeLater();
        return true;
    }
    return false;
}

void OMThread::loop(const std::function<bool()>* done)
{
    ++m_depth;
    // A thread that runs dry watches and sleeps; it does not yield first. Beside another
    // program's busy thread on its processor a yield hands that thread its whole slice while this
    // one stays runnable, so the next send finds it awake, wakes nothing and waits out the slice.
    for (;;)
    {
        if (done != nullptr && (*done)())
            break;
        Entry entry;
        bool got = false;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            for (;;)
            {
                if (m_stopping)
                    break;
                if (gatherBeforeTake(lock))
                    continue;
                if (takeNext(entry))
                {
                    got = true;
                    break;
                }
                if (m_wakeRequested)
                {
                    m_wakeRequested = false;
                    break;
                }
                sleepLocked(lock, true);
            }
            if (!got && m_stopping)
                break;
        }
        if (got)
            entry.receiver->dispatch(entry.event, this);
    }
    --m_depth;
}

OMThread::Step OMThread::dispatchNext()
{
    Entry entry;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_stopping)
            return Step::Stopped;
        if (!takeNext(entry))
            return Step::Empty;
    }
    if (filterEvent(entry.event, entry.receiver))
        entry.receiver->m_queued.fetch_sub(1);
    else
        entry.receiver->dispatch(entry.event, this);
    return Step::Dispatched;
}

void OMThread::waitForEvents()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    if (m_stopping || m_count > 0 || !m_urgent.empty())
        return;
    if (m_wakeRequested)
    {
        m_wakeRequested = false;
        return;
    }
    sleepLocked(lock, false);
    m_wakeRequested = false;
}

void OMThread::sleepLocked(std::unique_lock<std::mutex>& lock, bool watchFirst)
{
    m_asleep = true;
    m_wakeSent.store(false, std::memory_order_relaxed);
    oxf::Activity::remove();
    m_idle.notify_all();
    if (!watchFirst || !mayRunInParallel())
    {
        m_wakeup.wait(lock);
    }
    else
    {
        const auto since = std::chrono::steady_clock::now();
        const bool watched = m_watchOdds.shouldTry() && watchForWake(lock, since + kWatchTime);
        // A wake-up sent while the watch had given up the lock is not waited for.
        if (!watched && !m_wakeSent.load(std::memory_order_relaxed))
            m_wakeup.wait(lock);
        // Timed even when the watch saw the wake-up: a thread that was preempted while it watched
        // saw it late, and that watch did not pay.
        m_watchOdds.note(std::chrono::steady_clock::now() - since < kWatchTime);
    }
    m_asleep = false;
    // Whoever woke the thread counted it as awake; a wake-up from nobody (spurious) did not.
    if (!m_wakeSent.load(std::memory_order_relaxed))
        oxf::Activity::add();
}

void OMThread::noteJoin()
{
    // Under the lock: a plain step, as only the holder writes the count.
    m_joins.store(m_joins.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
}

bool OMThread::gatherBeforeTake(std::unique_lock<std::mutex>& lock)
{
    if (m_count != 1 || !m_ring[m_head].open || !m_urgent.empty() || !m_heldBack.empty() ||
        !mayRunInParallel())
        return false;
    const auto now = std::chrono::steady_clock::now();
    const auto until = m_lastOpenTake + kGatherTime;
    if (now >= until || !m_gatherOdds.shouldTry())
    {
        // The take follows.
        m_lastOpenTake = now;
        return false;
    }
    // Without the lock, looking at the count of joins now and then only, so that the sends meet
    // no line of this thread in between. The wait is short and ends by itself: a sender that
    // waits for what it sent is served a few microseconds late, never hung.
    const uint32_t before = m_joins.load(std::memory_order_relaxed);
    uint32_t seen = before;
    lock.unlock();
    for (auto look = now + kGatherLook;;)
    {
        for (int i = 0; i < 16; ++i)
            cpuRelax();
        const auto time = std::chrono::steady_clock::now();
        if (time >= until)
            break;
        if (time >= look)
        {
            const uint32_t joins = m_joins.load(std::memory_order_relaxed);
            if (joins == seen)
                break;
            seen = joins;
            look = time + kGatherLook;
        }
    }
    lock.lock();
    m_gatherOdds.note(m_joins.load(std::memory_order_relaxed) != before);
    return true;
}

bool OMThread::watchForWake(std::unique_lock<std::mutex>& lock,
                            std::chrono::steady_clock::time_point until)
{
    // Counted as asleep meanwhile: a sender notifies as it would a sleeper (with no waiter, no
    // system call), and the framework may find every thread idle. Nothing is queued now, so the
    // next event comes into the ring's slot at its head.
    const Entry* next = &m_ring[m_head];
    lock.unlock();
    bool woken = false;
    do
    {
        for (int i = 0; i < 16 && !woken; ++i)
        {
            cpuRelax();
            woken = m_wakeSent.load(std::memory_order_acquire);
        }
    } while (!woken && std::chrono::steady_clock::now() < until);
    // The slot's line comes over while the lock's does.
    if (woken)
        prefetchLine(next, false);
    lock.lock();
    return m_wakeSent.load(std::memory_order_relaxed);
}

bool OMThread::Odds::shouldTry()
{
    if (m_score > 0 || ++m_skipped >= kOddsProbeEvery)
    {
        m_skipped = 0;
        return true;
    }
    return false;
}

void OMThread::Odds::note(bool paid)
{
    if (paid)
        m_score = std::min(m_score + 1, kOddsCap);
    else
        m_score = m_score > kOddsMiss ? m_score - kOddsMiss : 0;
}

bool OMThread::takeWake()
{
    // One wake-up per sleep: the events queued while the thread is still waking up are taken
    // by that same wake-up. The caller counts the thread as awake when it gets true.
    // One exchange: the flag's line comes over once (a load and then a store would fetch it
    // and then take it from the watching thread again).
    if (!m_asleep)
        return false;
    return !m_wakeSent.exchange(true, std::memory_order_acq_rel);
}

void OMThread::beginForeignWait()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_asleep = true;
    m_wakeSent.store(false, std::memory_order_relaxed);
    oxf::Activity::remove();
    m_idle.notify_all();
}

void OMThread::endForeignWait()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_asleep = false;
    if (!m_wakeSent.load(std::memory_order_relaxed))
        oxf::Activity::add();
}

bool OMThread::isStopping() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_stopping;
}

void OMThread::runUntil(const std::function<bool()>& done)
{
    if (t_currentThread != this)
    {
        std::fprintf(stderr, "OMThread '%s': runUntil called from another thread\n",
                     m_name.c_str());
        return;
    }
    loop(&done);
}

void OMThread::wake()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_wakeRequested = true;
    if (takeWake())
        oxf::Activity::add();
    m_wakeSent.store(true, std::memory_order_release);
    m_wakeup.notify_all();
}

void OMThread::waitIdle()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_idle.wait(lock, [this] {
        return !m_started || m_exited || (m_asleep && m_count == 0 && m_urgent.empty());
    });
}

uint32_t OMThread::getQueuedCount() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_count + m_lateCount + static_cast<uint32_t>(m_heldBack.size() + m_urgent.size());
}

uint32_t OMThread::getLateHighWaterMark() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_lateHighWater;
}

uint32_t OMThread::getLateRefusedCount() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_lateRefused;
}

uint32_t OMThread::getHighWaterMark() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_highWater;
}

uint32_t OMThread::getRefusedCount() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_refused;
}

bool OMThread::isRunning() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_started && !m_exited;
}

OMThread* OMThread::getCurrentThread()
{
    return t_currentThread;
}

uint32_t OMThread::getCurrentOsId()
{
    // Asked whenever a receiver is made or a thread looked up; a system call costs about a
    // microsecond under a hypervisor, so each thread asks the kernel once.
    thread_local const uint32_t id = static_cast<uint32_t>(::syscall(SYS_gettid));
    return id;
}

void OMThread::forEachThread(const std::function<void(OMThread&)>& fn)
{
    std::lock_guard<std::mutex> lock(omThreadRegistryMutex());
    for (OMThread* thread : omThreadRegistry())
        fn(*thread);
}
