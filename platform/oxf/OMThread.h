// An event thread of the framework: one operating-system thread that takes events from its
// bounded queue, in the order they were sent, and hands each to its reactive.
//
// The queue is a fixed ring made when the thread is made (100 events unless told otherwise); a
// send into a full queue is refused and the caller decides. The loop can be re-entered from a
// handler on the same thread (runUntil), as a modal dialog does: the nested loop goes on taking
// events until its condition holds, keeping back those of a reactive that is in the middle of
// its own step, so no statechart is re-entered. The framework's main thread (the dispatcher) is
// made by OXF::init. Sends come from any thread; the loop runs on the thread itself.
//
// Behind the ring waits the late list, for events that must not be lost (queueLate): a second
// fixed ring, its size also given when the thread is made, so keeping an event never allocates.
// An event that finds it full too is refused, and the burst is said once by the thread's name.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <pthread.h>
#include <string>
#include <vector>

class OMEvent;
class OMReactive;

class OMThread
{
public:
    static constexpr uint32_t DefaultQueueSize = 100;
    static constexpr uint32_t DefaultLateSize = 256;

    // Priority and stack size are recorded for the owner (stack size 0: the system's default).
    explicit OMThread(std::string name, int32_t priority = 0, uint32_t stackSize = 0,
                      uint32_t queueSize = DefaultQueueSize, uint32_t lateSize = DefaultLateSize);
    // Stops the thread and drops the events still queued. Never on the thread itself (fatal).
    virtual ~OMThread();
    OMThread(const OMThread&) = delete;
    OMThread& operator=(const OMThread&) = delete;

    // Starts the operating-system thread and its loop; false when already started or when the
    // system refuses the thread.
    bool start();
    // Runs the loop on the calling thread until stop() (used for a dispatcher without a thread).
    void runOnCallingThread();
    // Ends all loops of the thread after the event in hand and waits for the thread to end
    // (not when called on the thread itself).
    void stop();
    // The first half of stop(): the loops end after the event in hand and events are refused
    // from now on, without waiting. An owner of many threads asks them all, then joins each.
    void requestStop();

    // Queues an event for a reactive; false when the queue is full or the thread stopped.
    // Components send through OMReactive::send; this is the framework's own entry.
    [[nodiscard]] bool queue(OMEvent* event, OMReactive* receiver);
    // Offers an event to the one queued last, which may take it in (true), so that a burst of
    // like events for one reactive waits as one entry. The merge is asked under the queue's
    // lock and only while the last entry is still queued, so it sees no other thread.
    using MergeFn = bool (*)(OMEvent& last, OMEvent& event);
    // As queue, but first lets merge take the event into the last queued event when that one
    // is for the same reactive; nothing new is queued then. The order of events is kept: a
    // merged event is handled right after the one it joined.
    [[nodiscard]] bool queueOrMerge(OMEvent* event, OMReactive* receiver, MergeFn merge);
    // Offers an item (no event of its own) to the event queued last, when that one is for the
    // same reactive and still queued: join takes it in (true) or leaves it (false). Nothing is
    // queued and nobody is woken either way; the caller queues an event of its own when the
    // item was left. Asked under the queue's lock, as merge.
    using JoinFn = bool (*)(OMEvent& last, void* item);
    [[nodiscard]] bool joinLast(OMReactive* receiver, JoinFn join, void* item);
    // Queues an event that must not be lost even when the ring is full: it then waits in the late
    // list behind the ring and moves in as places free, so it is still taken after everything
    // queued before it, and sends meanwhile find the queue full. False when the thread stops,
    // and when the late list is full as well: that is said once per burst (the thread's name,
    // the list's size and the event), counted, and the caller decides. Callers keep what they
    // queue so bounded (a state joins its waiting twin, joinLate). The last quarter of the list
    // is kept for the reactives' own steps (ownStep): messages of others (ownStep false) find it
    // full earlier, so a flood of them never leaves a script or a reactive without room for its
    // next step.
    [[nodiscard]] bool queueLate(OMEvent* event, OMReactive* receiver, bool ownStep = true);
    // Offers an item to the receiver's events in the late list, newest first, until join takes
    // it (true): a report of a state replaces its twin that still waits there. Asked under the
    // queue's lock, as joinLast; nothing is queued or woken either way.
    [[nodiscard]] bool joinLate(OMReactive* receiver, JoinFn join, void* item);
    // Drops (and releases) every queued event of the reactive; returns how many.
    uint32_t cancelEvents(const OMReactive* receiver);

    // A nested loop, only on this thread: takes events until done() holds or the thread stops.
    // done() is checked before each event and after wake().
    void runUntil(const std::function<bool()>& done);
    // Makes a nested loop check its condition again.
    void wake();

    // Blocks until this thread waits for events with nothing queued (or has not started).
    // Use OXF::waitAllIdle to wait for a chain of events across threads.
    void waitIdle();

    const std::string& getName() const { return m_name; }
    int32_t getPriority() const { return m_priority.load(); }
    void setPriority(int32_t priority) { m_priority.store(priority); }
    uint32_t getStackSize() const { return m_stackSize; }
    uint32_t getQueueSize() const { return m_capacity; }
    uint32_t getQueuedCount() const;
    uint32_t getHighWaterMark() const;
    uint32_t getRefusedCount() const;
    // The late list: its size, the most events that ever waited in it (queueLate), and the
    // events it refused when full.
    uint32_t getLateSize() const { return m_lateCapacity; }
    uint32_t getLateHighWaterMark() const;
    uint32_t getLateRefusedCount() const;
    // The operating-system id of the thread (0 before it runs).
    uint32_t getOsId() const { return m_osId.load(); }
    bool isRunning() const;

    // Holds, while it lives on the calling thread, the wake-ups of the threads it queues events
    // to, and gives them when the outermost one ends: a burst of events for a sleeping thread
    // then wakes it once, with the whole burst queued, where each event would have woken it
    // (and, sharing a processor, let it take that one event before the burst went on). The
    // events are queued, counted and ordered as ever; only the wake-ups wait. For code that
    // waits for no other thread while it lives. A thread named by a held wake-up must outlive
    // the scope: deleting it earlier is a broken invariant that its destructor catches (it
    // counts the held wake-ups that name it), so a guard that keeps the thread alive must be
    // declared before the scope, never after it.
    class DeferredWakes
    {
    public:
        DeferredWakes();
        ~DeferredWakes();
        DeferredWakes(const DeferredWakes&) = delete;
        DeferredWakes& operator=(const DeferredWakes&) = delete;
    };

    // The framework's main (dispatcher) thread; null outside OXF::init .. OXF::end.
    static OMThread* getMainThread();
    // The framework thread whose loop runs on the calling thread, or null.
    static OMThread* getCurrentThread();
    // The operating-system id of the calling thread.
    static uint32_t getCurrentOsId();

protected:
    enum class Step
    {
        Dispatched, // one event taken (dispatched, or taken by filterEvent)
        Empty,      // nothing to take now
        Stopped     // the thread stops
    };

    // The thread body: the event loop, unless a subclass supplies its own (which serves the
    // queue through dispatchNext and waitForEvents).
    virtual void execute() { loop(nullptr); }
    // Called after every event queued to this thread (once for a burst whose sender held its
    // wake-ups, DeferredWakes) and when the thread is asked to stop, on the calling thread,
    // outside the lock: a thread that waits elsewhere than in waitForEvents wakes its wait from
    // here.
    virtual void onEventQueued() {}
    // Offered every event before it goes to its reactive; true when the thread took it itself
    // (it then disposes of it).
    virtual bool filterEvent(OMEvent*, OMReactive*) { return false; }

    // Takes one event, never one of a reactive in the middle of an outer step on this thread,
    // so nested loops re-enter no statechart.
    Step dispatchNext();
    // The framework's blocking wait: returns once an event is queued, wake() was called or the
    // thread stops.
    void waitForEvents();
    // Brackets a wait outside the framework (a host's message wait) so it counts as idle.
    void beginForeignWait();
    void endForeignWait();
    bool isStopping() const;

private:
    friend class OXF;
    friend class OMOSEventFlag;
    friend class OMReactive;

    struct Entry
    {
        OMEvent* event = nullptr;
        OMReactive* receiver = nullptr;
        bool open = false; // queued with a merge: later sends may still join it
        // Whether a dropped entry releases its event. Read when it is queued: an event that is
        // a member of its receiver is gone by the time the receiver's base destructor drops it.
        bool owned = false;
    };
    static Entry makeEntry(OMEvent* event, OMReactive* receiver, bool open);

    // A move that pays only sometimes (a watch before sleeping, a batch left to gather): made while
    // it paid in about two of three recent tries, else once in so many chances, to notice when it
    // pays again. Only the thread's own loop uses it.
    class Odds
    {
    public:
        bool shouldTry();
        void note(bool paid);

    private:
        uint32_t m_score = 0;
        uint32_t m_skipped = 0;
    };

    static void* threadMain(void* self);
    void loop(const std::function<bool()>* done);
    bool takeNext(Entry& out);
    // Queues a framework event even when the queue is full (a behaviour's end must not be lost).
    void queueUrgent(OMEvent* event, OMReactive* receiver);
    void dropAll();
    void stopCounting();
    // Under the lock: the entry queued last (behind the ring first), or null.
    Entry* lastQueued();
    // Under the lock: moves late events into the ring while it has room.
    void refillFromLate();
    // Under the lock: the late list's entry i, oldest first.
    Entry& lateAt(uint32_t i)
    {
        const uint32_t index = m_lateHead + i;
        return m_lateRing[index >= m_lateCapacity ? index - m_lateCapacity : index];
    }
    // Before a send's lock: asks for the lines the send will write (see the source).
    void prepareSend(const OMReactive* receiver) const;
    // Under the lock, with room in the ring: the entry goes in at its tail.
    void pushRing(const Entry& entry);
    // The end of every queueing: the receiver's count, the thread woken when it sleeps, the
    // shared activity count; unlocks the queue.
    void announceQueued(std::unique_lock<std::mutex>& lock, OMReactive* receiver);
    // Under the lock: events that count as work when taken.
    size_t dispatchableCount() const { return m_count + m_urgent.size() + m_lateCount; }
    // Under the lock: blocks in the framework's wait until notified (counted as idle meanwhile).
    // With watchFirst, a thread whose recent waits were short first watches for the wake-up a
    // few microseconds without the lock (see watchForWake).
    void sleepLocked(std::unique_lock<std::mutex>& lock, bool watchFirst);
    // Under the lock, counted as asleep: watches for a wake-up without the lock until the given
    // time; true when one came meanwhile.
    bool watchForWake(std::unique_lock<std::mutex>& lock,
                      std::chrono::steady_clock::time_point until);
    // Under the lock, before a take: leaves a batch that its sender is still adding to a moment
    // longer (see kGatherTime in the source); true when it let go of the lock meanwhile, so the
    // queue must be looked at again.
    bool gatherBeforeTake(std::unique_lock<std::mutex>& lock);
    // Under the lock: a send joined a queued entry.
    void noteJoin();
    // Under the lock: whether this queuing must notify the sleeping thread.
    bool takeWake();
    // Under the lock: notes the wake-up and the queued call for the calling thread's deferred
    // wakes; false when none are being held (or no place is left): the caller then gives them
    // itself.
    bool deferWake(bool wake);
    // Gives a wake-up held by DeferredWakes.
    void giveDeferredWake(bool wake);
    // Brackets a timed wait of this thread on the virtual clock: nothing queued here can be
    // taken before the clock moves, so the queued events are not work meanwhile (else stepping
    // the clock would wait for them for ever).
    void beginVirtualSleep();
    void endVirtualSleep();
    static void forEachThread(const std::function<void(OMThread&)>& fn);

    const std::string m_name;
    std::atomic<int32_t> m_priority;
    const uint32_t m_stackSize;
    const uint32_t m_capacity;

    // What a send and the loop write for every event, on one cache line of its own: where they
    // run on different processors, each send moves this one line over and back.
    alignas(64) mutable std::mutex m_mutex;
    uint32_t m_head = 0;
    uint32_t m_count = 0;
    bool m_asleep = false;
    bool m_stopping = false;
    bool m_wakeRequested = false;
    bool m_counting = false;     // queued events and the thread count as work (see Activity.h)
    bool m_virtualSleep = false; // in a timed wait on the virtual clock, queued events not counted
    // Sends that joined a queued entry instead of queuing one: written under the lock, read
    // without it by a thread that leaves its batch to gather.
    std::atomic<uint32_t> m_joins{0};

    // The wake-up, apart: a thread watching for it reads the flag in a loop, which must not take
    // the line of the lock from the senders. The sleeping thread was notified and has not yet
    // woken; whoever notifies counts it as awake for it (see Activity.h). Set under the lock.
    alignas(64) std::atomic<bool> m_wakeSent{false};
    std::condition_variable m_wakeup;

    // Read for every event, written seldom.
    alignas(64) std::vector<Entry> m_ring;
    std::vector<Entry> m_urgent;
    // Must-keep events behind the full ring, oldest first: a ring of its own, made with the
    // thread.
    const uint32_t m_lateCapacity;
    std::vector<Entry> m_lateRing;
    uint32_t m_lateHead = 0;
    uint32_t m_lateCount = 0;
    uint32_t m_lateHighWater = 0;
    uint32_t m_lateRefused = 0;
    bool m_lateBurst = false; // refusals since the late list was last empty (said once)
    // Places in held wake-ups (DeferredWakes) of any thread that name this one; written under
    // the lock.
    uint32_t m_heldWakes = 0;
    uint32_t m_highWater = 0;
    uint32_t m_refused = 0;

    // The loop's own.
    alignas(64) std::vector<Entry> m_heldBack; // events of a reactive busy in an outer step
    Odds m_watchOdds;                          // a wait ends within the watch's time
    Odds m_gatherOdds;                         // sends join the batch left to gather
    std::chrono::steady_clock::time_point m_lastOpenTake{}; // the last take of a lone open entry
    int m_depth = 0;
    bool m_started = false;
    bool m_exited = false;
    bool m_ownThread = false;
    std::condition_variable m_idle;
    pthread_t m_handle{};
    std::atomic<uint32_t> m_osId{0};
};
