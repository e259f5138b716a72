// A reactive object: a statechart with its events, bound to one framework thread.
//
// A derived class builds its states in its constructor (see OMState.h) below root() and starts
// the behaviour with startBehavior, which enters the default states at once on the calling thread.
// Any thread may send it events; they are queued on its thread and taken there one at a time
// (a step): the framework offers the event to takeEvent, whose default hands it to the states.
// A step holds the reactive's own lock, so a start or a triggered event from another thread never
// overlaps a step. When the behaviour ends (a final state right under the root, or terminate) the
// reactive takes no more events, and the framework deletes it on its own thread after the step
// (unless setShouldDelete(false)), dropping and releasing the events still queued for it.
// A reactive may be moved to another thread (setThread); events queued before the move are still
// taken, on the old thread, before it is deleted. Deleting a reactive yourself is safe on its own
// thread outside its step, or when no thread takes events for it.
#pragma once

#include "platform/oxf/OMEvent.h"
#include "platform/oxf/OMOrState.h"
#include "platform/oxf/OMThread.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string_view>
#include <vector>

class OMThread;
class OMTimeout;

class OMReactive
{
public:
    explicit OMReactive(OMThread* thread = nullptr);
    virtual ~OMReactive();
    OMReactive(const OMReactive&) = delete;
    OMReactive& operator=(const OMReactive&) = delete;

    // Binds (or moves) the reactive to a thread; later sends go there. Not virtual, so that a
    // derived class may have a setThread of its own (a different answer); a class that must
    // follow the binding overrides onThreadSet.
    void setThread(OMThread* thread);
    OMThread* getThread() const { return m_thread.load(); }

    // Enters the default states; false when already started or ended.
    virtual bool startBehavior();
    bool isBehaviorStarted() const { return m_started.load(); }
    bool isTerminated() const { return m_ended.load(); }

    // Queues an event for the reactive, from any thread. False when the queue is full, the
    // reactive has no thread or its behaviour has ended; the framework then disposes the event.
    [[nodiscard]] bool send(OMEvent* event);
    // As send, but the event may join the reactive's event queued last (OMThread::queueOrMerge);
    // a joined event is no longer the caller's either way.
    [[nodiscard]] bool sendOrMerge(OMEvent* event, OMThread::MergeFn merge);
    // As send, but a full queue keeps the event behind it (OMThread::queueLate): for events that
    // must not be lost. False when the reactive has no thread, has ended or its thread stops, or
    // when the late list is full too. ownStep false for a message of another component, which
    // leaves the late list's reserve to the reactives' own steps.
    [[nodiscard]] bool sendKept(OMEvent* event, bool ownStep = true);
    // Offers an item to the reactive's event queued last (OMThread::joinLast); false when it was
    // not taken (the reactive's last event is not the last queued, or it has no thread or has
    // ended): the caller then sends an event of its own.
    [[nodiscard]] bool joinLast(OMThread::JoinFn join, void* item);
    // Offers an item to the reactive's events waiting in the late list (OMThread::joinLate);
    // false when none took it.
    [[nodiscard]] bool joinLate(OMThread::JoinFn join, void* item);
    // Takes an event at once on the calling thread (the reactive's own thread); inside the
    // reactive's own step the event is queued instead. Returns whether it was taken (queued).
    bool triggerEvent(OMEvent* event);
    // Drops the reactive's queued events; returns how many.
    uint32_t cancelEvents();

    // Ends the behaviour; the framework deletes the reactive on its thread when allowed to.
    void terminate();
    void setShouldDelete(bool on) { m_shouldDelete.store(on); }
    bool shouldDelete() const { return m_shouldDelete.load(); }

    // The event of the running step, or null.
    OMEvent* getCurrentEvent() const { return m_currentEvent; }

    // Introspection (read on the reactive's thread, or while it is idle).
    OMOrState& root() { return *m_root; }
    const OMOrState& root() const { return *m_root; }
    bool isIn(const OMState& state) const;
    bool isIn(std::string_view stateName) const;
    // The innermost active state (of the first region inside an and-state), or null.
    const OMState* getCurrentLeaf() const;
    // Its name, or "" when the behaviour has not started.
    const char* getCurrentStateName() const;
    // The innermost active state as the last finished step left it, read without the step
    // lock: for observers on other threads, which must neither wait for a running step nor
    // take its lock under locks of their own.
    const OMState* getPublishedLeaf() const { return m_publishedLeaf.load(); }
    // All innermost active states, one per active region, in region order.
    std::vector<const OMState*> getActiveLeaves() const;
    // Cancels the reactive's pending timeouts with the id; false when none was pending.
    bool cancelTimeout(uint16_t timeoutId);
    // Timeouts the table refused to this reactive (the table was full).
    uint32_t getRefusedTimeouts() const { return m_refusedTimeouts.load(); }

protected:
    // Called by setThread after the binding, on the calling thread.
    virtual void onThreadSet(OMThread* /*thread*/) {}

    // The take-event hook: called for every event (not timeouts) in the reactive's step. The
    // default offers it to the states; returns whether anybody took it.
    virtual bool takeEvent(OMEvent& event);

    // Leaves the states up to the common ancestor of the state whose reaction runs and target,
    // runs the action, and enters target (and its defaults). Called from reactions; from an
    // entry or exit action the transition runs right after the one in progress.
    void transitionTo(OMState& target);
    void transitionTo(OMState& target, const std::function<void()>& action);

private:
    friend class OMState;
    friend class OMThread;
    friend class OXF;

    // A step on the reactive's thread: the framework's entry from the thread loop, for an event
    // taken from a queue (its place in m_queued is given back at the step's end).
    void dispatch(OMEvent* event, OMThread* thread);
    void runTimeout(OMTimeout* timeout);
    bool offer(OMState* state, OMEvent& event);
    bool react(OMState* state, OMEvent& event);
    void transition(OMState* source, OMState* target, const std::function<void()>* action);
    void enter(OMState* state, OMState* target);
    void exit(OMState* state);
    void armTimeouts(OMState* state);
    void runWithContext(OMState* state, const std::function<void()>& fn);
    void finishStep();
    void endBehavior();
    void scheduleEnd();
    void purgeEverywhere();
    const OMState* findState(const OMState* from, std::string_view name) const;
    void collectLeaves(const OMState* state, std::vector<const OMState*>& out) const;
    // Under the step lock.
    const OMState* findCurrentLeaf() const;
    void publishLeaf() { m_publishedLeaf.store(findCurrentLeaf()); }

    // Read by every send, written seldom.
    std::atomic<OMThread*> m_thread;
    std::atomic<bool> m_started{false};
    std::atomic<bool> m_ended{false};
    std::atomic<bool> m_shouldDelete{true};
    // Written by every send and every step, kept off the lines of what senders only read and of
    // what only the step writes: where the two run on different processors, each such line moves
    // between them on every event.
    [[maybe_unused]] char m_sendSide[64];
    std::atomic<uint32_t> m_queued{0};
    [[maybe_unused]] char m_stepSide[64];
    std::atomic<OMThread*> m_busyOn{nullptr};
    std::atomic<bool> m_endQueued{false};
    std::atomic<uint32_t> m_refusedTimeouts{0};
    mutable std::recursive_mutex m_stepMutex;
    std::atomic<const OMState*> m_publishedLeaf{nullptr};

    std::unique_ptr<OMOrState> m_root;
    OMEvent m_endEvent{OMEvent::EndBehaviorId};
    OMEvent* m_currentEvent = nullptr;
    OMState* m_context = nullptr; // the state whose action or reaction runs
    bool m_inStep = false;
    bool m_inTransition = false;
    OMState* m_pendingSource = nullptr;
    OMState* m_pendingTarget = nullptr;
    std::vector<OMState*> m_completed;
};
