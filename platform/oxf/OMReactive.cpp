// The statechart engine: steps, transitions (exit up to the common ancestor, action, entry down
// to the target and its defaults), completion of composite states, timeouts and the end of a
// behaviour. Runs on the reactive's thread under its step lock.
#include "platform/oxf/OMReactive.h"

#include "platform/oxf/OMThread.h"
#include "platform/oxf/OMTimeout.h"
#include "platform/oxf/OXF.h"
#include "platform/oxf/TimeoutTable.h"
#include "serialisation/TCSI/assertionFailed.h"

#include <cstdio>
#include <pthread.h>

OMReactive::OMReactive(OMThread* thread)
    : m_thread(thread), m_root(new OMOrState(*this, nullptr, "ROOT"))
{
    // The end event is a member of the reactive, so OMEvent::dispose must not delete it after
    // dispatch.
    m_endEvent.setDeleteAfterConsume(false);
    m_completed.reserve(4);
}

OMReactive::~OMReactive()
{
    // Timeouts are cancelled before the queues are purged, so that an armed one does not leave a
    // new event behind for a reactive that is gone.
    oxf::TimeoutTable::instance().cancelReactive(this);
    purgeEverywhere();
    // See ~OMThread: the step lock's end is made known to the system.
    pthread_mutex_destroy(m_stepMutex.native_handle());
}

void OMReactive::setThread(OMThread* thread)
{
    // Only the stored pointer changes here, so events may still sit with the previous thread. That
    // is why cancelEvents and purgeEverywhere go through every thread.
    m_thread.store(thread);
    onThreadSet(thread);
}

bool OMReactive::startBehavior()
{
    bool ended = false;
    {
        std::lock_guard<std::recursive_mutex> lock(m_stepMutex);
        // The step lock is recursive, so an action may call this from inside its own step;
        // m_inStep turns that away along with a second start.
        if (m_started.load() || m_ended.load() || m_inStep)
            return false;
        m_started.store(true);
        OMThread* previous = m_busyOn.exchange(OMThread::getCurrentThread());
        m_inStep = true;
        // While this is set, a transitionTo from an entry action is only noted, since the tree is
        // half entered. It must be cleared before finishStep, which otherwise returns at once and
        // leaves the noted transition waiting.
        m_inTransition = true;
        enter(m_root.get(), nullptr);
        m_inTransition = false;
        finishStep();
        m_inStep = false;
        publishLeaf();
        m_busyOn.store(previous);
        ended = m_ended.load();
    }
    // Done after the lock is released. Once the end event is queued the reactive's thread may
    // delete this object, so no member is touched afterwards.
    if (ended)
        scheduleEnd();
    return true;
}

bool OMReactive::send(OMEvent* event)
{
    return sendOrMerge(event, nullptr);
}

// Takes the event over whatever the result: a refused event is disposed of here, so the caller
// must not use it after either answer.
bool OMReactive::sendOrMerge(OMEvent* event, OMThread::MergeFn merge)
{
    if (event == nullptr)
        return false;
    OMThread* thread = m_thread.load();
    if (thread == nullptr || m_ended.load() || !thread->queueOrMerge(event, this, merge))
    {
        OMEvent::dispose(event);
        return false;
    }
    return true;
}

bool OMReactive::sendKept(OMEvent* event, bool ownStep)
{
    if (event == nullptr)
        return false;
    OMThread* thread = m_thread.load();
    if (thread == nullptr || m_ended.load() || !thread->queueLate(event, this, ownStep))
    {
        OMEvent::dispose(event);
        return false;
    }
    return true;
}

bool OMReactive::joinLast(OMThread::JoinFn join, void* item)
{
    OMThread* thread = m_thread.load();
    if (thread == nullptr || m_ended.load())
        return false;
    // With none of its events queued anywhere there is nothing to join, and the queue's lock is
    // left alone. (An event of the caller's own earlier send is always counted here; one that
    // another thread queues meanwhile may still take this send in when it is queued.)
    thread->prepareSend(this);
    return m_queued.load(std::memory_order_relaxed) != 0 && thread->joinLast(this, join, item);
}

bool OMReactive::joinLate(OMThread::JoinFn join, void* item)
{
    OMThread* thread = m_thread.load();
    return thread != nullptr && !m_ended.load() && thread->joinLate(this, join, item);
}

// Runs the step on the caller's thread instead of queueing. The answer tells whether a reaction
// took the event, except inside the reactive's own step, where it tells only whether the event was
// queued.
bool OMReactive::triggerEvent(OMEvent* event)
{
    if (event == nullptr)
        return false;
    bool taken = false;
    bool ended = false;
    {
        std::unique_lock<std::recursive_mutex> lock(m_stepMutex);
        // Another thread would still be waiting for the lock, so a set m_inStep means the caller
        // is itself inside the step.
        if (m_inStep)
        {
            // Inside the reactive's own step: a synchronous step would re-enter it.
            lock.unlock();
            return send(event);
        }
        if (!m_ended.load())
        {
            OMThread* previous = m_busyOn.exchange(OMThread::getCurrentThread());
            m_inStep = true;
            m_currentEvent = event;
            taken = takeEvent(*event);
            m_currentEvent = nullptr;
            m_inStep = false;
            publishLeaf();
            m_busyOn.store(previous);
        }
        ended = m_ended.load();
    }
    OMEvent::dispose(event);
    if (ended)
        scheduleEnd();
    return taken;
}

uint32_t OMReactive::cancelEvents()
{
    uint32_t count = 0;
    OMThread::forEachThread([&](OMThread& thread) { count += thread.cancelEvents(this); });
    return count;
}

void OMReactive::terminate()
{
    {
        std::lock_guard<std::recursive_mutex> lock(m_stepMutex);
        if (m_ended.load())
            return;
        // From here on sends are refused and finishStep drops what is pending. The active states
        // are not exited, so their exit actions do not run.
        m_ended.store(true);
        oxf::TimeoutTable::instance().cancelReactive(this);
        // Inside a step the end of the step deletes the reactive.
        if (m_inStep)
            return;
    }
    scheduleEnd();
}

void OMReactive::dispatch(OMEvent* event, OMThread* thread)
{
    bool endNow = false;
    // Read before the step, because runTimeout gives the slot back and the object may stand for
    // another timeout by the time the step is over.
    const bool isTimeout = event->isTimeoutEvent();
    {
        std::lock_guard<std::recursive_mutex> lock(m_stepMutex);
        OMThread* previous = m_busyOn.exchange(thread);
        m_inStep = true;
        if (event == &m_endEvent)
        {
            // The end event carries no work of its own. m_ended is already set, and that is what
            // leads to endBehavior below; clearing the flag lets scheduleEnd queue the event
            // again.
            m_endQueued.store(false);
        }
        else if (isTimeout)
        {
            runTimeout(static_cast<OMTimeout*>(event));
        }
        else if (!m_ended.load())
        {
            m_currentEvent = event;
            takeEvent(*event);
            m_currentEvent = nullptr;
        }
        m_inStep = false;
        publishLeaf();
        m_busyOn.store(previous);
        endNow = m_ended.load();
        // The event's place in the queued count is given back after the step, off the way to
        // its handling (senders write that line too), within the step's lock as every other
        // touch of the reactive here, and before an end that reads the count.
        m_queued.fetch_sub(1);
    }
    // A taken timeout has already given its slot back.
    if (!isTimeout)
        OMEvent::dispose(event);
    // Must come after the lock's scope: endBehavior may delete this object and the mutex with it.
    if (endNow)
        endBehavior();
}

bool OMReactive::takeEvent(OMEvent& event)
{
    // An event that arrives before startBehavior is not kept for later; it is refused here and its
    // caller disposes of it.
    if (!m_started.load())
        return false;
    return offer(m_root.get(), event);
}

void OMReactive::runTimeout(OMTimeout* timeout)
{
    // The claim comes before the checks, so the slot is given back even when the timeout turns out
    // to be stale or the behaviour has ended.
    const oxf::TimeoutTable::Claim claim = oxf::TimeoutTable::instance().claim(timeout);
    if (!claim.live || m_ended.load() || claim.state == nullptr || !claim.state->m_active)
        return;
    OMState* state = claim.state;
    if (claim.specIndex >= state->m_timeouts.size())
        return;
    m_currentEvent = timeout;
    const auto& handler = state->m_timeouts[claim.specIndex].handler;
    if (handler)
        runWithContext(state, handler);
    m_currentEvent = nullptr;
    // The handler is called directly and not through react, so the transitions and completions it
    // caused have to be finished here.
    finishStep();
}

// Offers the event from the inside out: a state reacts only if nothing active below it took the
// event. In an and-state every region is offered it, even after another region has taken it.
bool OMReactive::offer(OMState* state, OMEvent& event)
{
    if (state->m_kind == OMState::Kind::Or)
    {
        if (state->m_current != nullptr && offer(state->m_current, event))
            return true;
    }
    else if (state->m_kind == OMState::Kind::And)
    {
        bool taken = false;
        for (auto& region : state->m_children)
        {
            // A region's reaction may have left the whole and-state; the remaining regions are
            // then inactive and must not see the event.
            if (!state->m_active)
                break;
            if (region->m_active && offer(region.get(), event))
                taken = true;
        }
        if (taken)
            return true;
    }
    if (!state->m_active)
        return false;
    return react(state, event);
}

// Tries the matching reactions in their order. One that returns false has declined, and the next
// match, then the enclosing state, gets its turn.
bool OMReactive::react(OMState* state, OMEvent& event)
{
    for (auto& entry : state->m_reactions)
    {
        if (!event.isTypeOf(entry.id))
            continue;
        OMState* previous = m_context;
        m_context = state;
        const bool taken = entry.reaction(event);
        m_context = previous;
        if (taken)
        {
            finishStep();
            return true;
        }
    }
    return false;
}

void OMReactive::transitionTo(OMState& target)
{
    transition(m_context, &target, nullptr);
}

void OMReactive::transitionTo(OMState& target, const std::function<void()>& action)
{
    transition(m_context, &target, &action);
}

void OMReactive::transition(OMState* source, OMState* target, const std::function<void()>* action)
{
    TCSI_ASSERT_TEXT(&target->m_reactive == this && target != m_root.get(),
                     "transition target is not a state of this statechart");
    if (m_ended.load())
        return;
    if (m_inTransition)
    {
        // Asked for from an entry or exit action: runs when the current transition is done.
        TCSI_ASSERT_TEXT(m_pendingTarget == nullptr, "second transition during a transition");
        m_pendingSource = source;
        m_pendingTarget = target;
        return;
    }
    // Outside a reaction or action there is no context state, so the transition starts from the
    // current leaf.
    if (source == nullptr)
        source = const_cast<OMState*>(getCurrentLeaf());
    // The common ancestor is a proper ancestor of the source (transitions are external) and
    // never an and-state: a transition between regions leaves the and-state.
    OMState* lca = m_root.get();
    if (source != nullptr && source != m_root.get())
    {
        // Take A with sub-states A1 and A2, and B beside A. A1 to A2 stops at A, which stays
        // active. A1 to B finds the root, so A is left. A1 to A skips A because it is the target,
        // and so leaves and re-enters it.
        for (OMState* s = source->m_parent; s != nullptr; s = s->m_parent)
        {
            if (s != target && target->isInside(*s))
            {
                lca = s;
                break;
            }
        }
    }
    while (lca->m_kind == OMState::Kind::And)
        lca = lca->m_parent;

    // Exit, action and entry run in this order, so the action finds the old states left and the
    // new ones not yet entered. Further transitions asked for meanwhile wait for finishStep.
    m_inTransition = true;
    if (lca->m_current != nullptr)
        exit(lca->m_current);
    if (action != nullptr && *action)
    {
        OMState* previous = m_context;
        m_context = source;
        (*action)();
        m_context = previous;
    }
    // Climbs from the target to the child just below the common ancestor. With the root as
    // ancestor and A2 as target, that is A, and enter then goes down to A2 instead of A's default.
    OMState* next = target;
    while (next->m_parent != lca)
        next = next->m_parent;
    enter(next, target);
    m_inTransition = false;
}

// Enters a state and then what lies below it. With a target it follows the path to it; with null,
// or once the target is reached, history and defaults decide.
void OMReactive::enter(OMState* state, OMState* target)
{
    OMState* parent = state->m_parent;
    if (parent != nullptr && parent->m_kind == OMState::Kind::Or)
        parent->m_current = state;
    state->m_active = true;
    if (state->m_entry)
        runWithContext(state, state->m_entry);
    // Armed after the entry action, so a delay computed by msFn sees what that action has set.
    armTimeouts(state);
    const bool aimed = target != nullptr && target != state;
    switch (state->m_kind)
    {
    case OMState::Kind::Or:
    {
        if (state->m_children.empty())
            break;
        OMState* next = nullptr;
        if (aimed)
        {
            next = target;
            while (next->m_parent != state)
                next = next->m_parent;
        }
        else if (state->m_history && state->m_last != nullptr)
        {
            // Only this level is remembered: the sub-state is entered without a target, so its own
            // children start from their defaults unless it has history too.
            next = state->m_last;
        }
        else
        {
            // A history state re-entered with nothing remembered (it was left from its final
            // state) is the statechart's error; it is told, and the default keeps the state with
            // one active sub-state rather than none.
            if (state->m_history && state->m_left)
                std::fputs("\nInternal Error - No last state in history\n\n", stderr);
            next = state->m_default != nullptr ? state->m_default : state->m_children.front().get();
        }
        enter(next, aimed ? target : nullptr);
        break;
    }
    case OMState::Kind::And:
        // Only the region that contains the target is steered towards it; the others enter their
        // defaults, so that all regions become active together.
        for (auto& region : state->m_children)
            enter(region.get(), aimed && target->isInside(*region) ? target : nullptr);
        break;
    case OMState::Kind::Final:
    {
        if (parent == m_root.get())
        {
            m_ended.store(true);
            oxf::TimeoutTable::instance().cancelReactive(this);
            break;
        }
        OMState* completed = parent;
        OMState* grand = parent->m_parent;
        if (grand != nullptr && grand->m_kind == OMState::Kind::And)
        {
            // With two regions, the first to reach its final state completes nothing; the second
            // finds both final and completes the and-state. A region not yet entered has no
            // current sub-state and counts as unfinished.
            bool all = true;
            for (auto& region : grand->m_children)
            {
                if (region->m_current == nullptr ||
                    region->m_current->m_kind != OMState::Kind::Final)
                    all = false;
            }
            completed = all ? grand : nullptr;
        }
        if (completed != nullptr)
            m_completed.push_back(completed);
        break;
    }
    case OMState::Kind::Leaf:
        break;
    }
}

// Leaves the innermost states first, and regions in the reverse of their entry order. The state's
// timeouts are cancelled before its exit action, and it still counts as active while that action
// runs.
void OMReactive::exit(OMState* state)
{
    if (state->m_kind == OMState::Kind::Or && state->m_current != nullptr)
    {
        OMState* child = state->m_current;
        exit(child);
        // A final state is not remembered, since resuming it would complete the parent again at
        // once.
        if (child->m_kind != OMState::Kind::Final)
            state->m_last = child;
        state->m_current = nullptr;
        state->m_left = true;
    }
    else if (state->m_kind == OMState::Kind::And)
    {
        for (auto it = state->m_children.rbegin(); it != state->m_children.rend(); ++it)
        {
            if ((*it)->m_active)
                exit(it->get());
        }
    }
    if (!state->m_timeouts.empty())
        oxf::TimeoutTable::instance().cancelState(this, state);
    if (state->m_exit)
        runWithContext(state, state->m_exit);
    state->m_active = false;
}

void OMReactive::armTimeouts(OMState* state)
{
    const uint32_t tickMs = OXF::getTickMs();
    for (size_t i = 0; i < state->m_timeouts.size(); ++i)
    {
        const OMState::TimeoutEntry& armed = state->m_timeouts[i];
        const uint32_t ms = armed.msFn ? armed.msFn() : armed.ms;
        // Rounds up, so a timeout is not cut short by the division: with a 50 ms tick, 120 ms
        // gives 169 / 50 = 3 ticks. A delay of zero becomes one tick below.
        uint32_t ticks = tickMs == 0 ? 0 : (ms + tickMs - 1) / tickMs;
        if (ticks == 0)
            ticks = 1;
        if (tickMs == 0 || !oxf::TimeoutTable::instance().arm(this, state, static_cast<uint16_t>(i),
                                                              armed.id, ticks, ms))
        {
            // The state is entered all the same, but without this timeout; the refusal is counted
            // and written out.
            m_refusedTimeouts.fetch_add(1);
            std::fprintf(stderr, "OMReactive: timeout %u of state '%s' refused: %s\n", armed.id,
                         state->getName(),
                         tickMs == 0 ? "the framework is not initialised"
                                     : "the timeout table is full");
        }
    }
}

// Makes the state the source of any transitionTo that fn calls. The previous context is put back
// because such calls nest: an action may start a transition that runs other states' actions.
void OMReactive::runWithContext(OMState* state, const std::function<void()>& fn)
{
    OMState* previous = m_context;
    m_context = state;
    fn();
    m_context = previous;
}

void OMReactive::finishStep()
{
    if (m_inTransition)
        return;
    // Transitions asked for during entry or exit actions, then completions, until none is left.
    for (int rounds = 0; rounds < 10000; ++rounds)
    {
        // An end reached on the way drops whatever is still waiting, so no handler runs for an
        // ended behaviour.
        if (m_ended.load())
        {
            m_pendingTarget = nullptr;
            m_completed.clear();
            return;
        }
        if (m_pendingTarget != nullptr)
        {
            OMState* source = m_pendingSource;
            OMState* target = m_pendingTarget;
            m_pendingSource = nullptr;
            m_pendingTarget = nullptr;
            transition(source, target, nullptr);
            continue;
        }
        if (!m_completed.empty())
        {
            OMState* state = m_completed.front();
            m_completed.erase(m_completed.begin());
            // An earlier completion or pending transition may have left this state since it was
            // noted; its handler is then skipped.
            if (state->m_active && state->m_completed)
                runWithContext(state, state->m_completed);
            continue;
        }
        return;
    }
    TCSI_FAIL("endless chain of transitions");
}

void OMReactive::scheduleEnd()
{
    OMThread* thread = m_thread.load();
    if (thread == nullptr)
        return;
    bool expected = false;
    // There is only one end event, so the exchange lets a single caller queue it until dispatch
    // has taken it out again.
    if (m_endQueued.compare_exchange_strong(expected, true))
        thread->queueUrgent(&m_endEvent, this);
}

// May delete this object, so the caller must touch no member after it returns. Otherwise the
// reactive stays, ended, with its timeouts cancelled and its queued events purged.
void OMReactive::endBehavior()
{
    oxf::TimeoutTable::instance().cancelReactive(this);
    purgeEverywhere();
    if (m_shouldDelete.load())
        delete this;
}

void OMReactive::purgeEverywhere()
{
    if (m_queued.load() == 0)
        return;
    OMThread::forEachThread([this](OMThread& thread) { thread.cancelEvents(this); });
}

bool OMReactive::isIn(const OMState& state) const
{
    std::lock_guard<std::recursive_mutex> lock(m_stepMutex);
    // Ownership is compared first, because the lock held here does not guard the m_active of
    // another reactive's state.
    return &state.m_reactive == this && state.m_active;
}

const OMState* OMReactive::findState(const OMState* from, std::string_view name) const
{
    if (from == nullptr || !from->m_active)
        return nullptr;
    if (name == from->getName())
        return from;
    for (const auto& child : from->m_children)
    {
        if (const OMState* found = findState(child.get(), name))
            return found;
    }
    return nullptr;
}

bool OMReactive::isIn(std::string_view stateName) const
{
    std::lock_guard<std::recursive_mutex> lock(m_stepMutex);
    return findState(m_root.get(), stateName) != nullptr;
}

const OMState* OMReactive::getCurrentLeaf() const
{
    std::lock_guard<std::recursive_mutex> lock(m_stepMutex);
    return findCurrentLeaf();
}

// Follows only the first region of an and-state, so with several regions the answer is one leaf of
// many; getActiveLeaves gives them all. The root itself is not reported, and null stands for no
// active state below it.
const OMState* OMReactive::findCurrentLeaf() const
{
    const OMState* state = m_root.get();
    if (!state->m_active)
        return nullptr;
    for (;;)
    {
        if (state->m_kind == OMState::Kind::Or && state->m_current != nullptr)
            state = state->m_current;
        else if (state->m_kind == OMState::Kind::And && !state->m_children.empty())
            state = state->m_children.front().get();
        else
            break;
    }
    return state == m_root.get() ? nullptr : state;
}

const char* OMReactive::getCurrentStateName() const
{
    const OMState* leaf = getCurrentLeaf();
    return leaf != nullptr ? leaf->getName() : "";
}

// Whatever has nothing active to descend into counts as a leaf, which includes final states and
// or-states without sub-states.
void OMReactive::collectLeaves(const OMState* state, std::vector<const OMState*>& out) const
{
    if (state->m_kind == OMState::Kind::Or && state->m_current != nullptr)
        collectLeaves(state->m_current, out);
    else if (state->m_kind == OMState::Kind::And)
    {
        for (const auto& region : state->m_children)
            collectLeaves(region.get(), out);
    }
    else if (state != m_root.get())
        out.push_back(state);
}

std::vector<const OMState*> OMReactive::getActiveLeaves() const
{
    std::lock_guard<std::recursive_mutex> lock(m_stepMutex);
    std::vector<const OMState*> leaves;
    if (m_root->m_active)
        collectLeaves(m_root.get(), leaves);
    return leaves;
}

bool OMReactive::cancelTimeout(uint16_t timeoutId)
{
    return oxf::TimeoutTable::instance().cancelId(this, timeoutId);
}
