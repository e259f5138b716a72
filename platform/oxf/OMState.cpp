/*
 * Stores what the builder calls hand over and runs none of it. Each builder call returns the state
 * itself so that calls chain, and the forms that take a target state wrap it in a handler ending
 * in requestTransition, which passes it to the reactive.
 */
#include "platform/oxf/OMState.h"

#include "platform/oxf/OMReactive.h"

OMState::OMState(OMReactive& reactive, OMState* parent, Kind kind, std::string name)
    : m_reactive(reactive), m_parent(parent), m_kind(kind), m_name(std::move(name))
{
}

OMState::~OMState() = default;

bool OMState::isInside(const OMState& other) const
{
    // The walk starts at this state, so a state is inside itself; siblings give false.
    for (const OMState* s = this; s != nullptr; s = s->m_parent)
    {
        if (s == &other)
            return true;
    }
    return false;
}

OMState& OMState::onEntry(std::function<void()> action)
{
    // A second call replaces the action, whereas reactions and timeouts accumulate.
    m_entry = std::move(action);
    return *this;
}

OMState& OMState::onExit(std::function<void()> action)
{
    m_exit = std::move(action);
    return *this;
}

OMState& OMState::on(uint16_t id, Reaction reaction)
{
    m_reactions.push_back(ReactionEntry{id, std::move(reaction)});
    return *this;
}

OMState& OMState::timeout(uint16_t id, uint32_t ms, std::function<void()> handler)
{
    // The length function stays empty for a fixed length; the overload taking one stores 0 ms
    // instead.
    m_timeouts.push_back(TimeoutEntry{id, ms, nullptr, std::move(handler)});
    return *this;
}

OMState& OMState::timeout(uint16_t id, uint32_t ms, OMState& target)
{
    return timeout(id, ms, [this, &target] { requestTransition(target, nullptr); });
}

OMState& OMState::timeout(uint16_t id, std::function<uint32_t()> ms, std::function<void()> handler)
{
    m_timeouts.push_back(TimeoutEntry{id, 0, std::move(ms), std::move(handler)});
    return *this;
}

OMState& OMState::onCompleted(std::function<void()> handler)
{
    m_completed = std::move(handler);
    return *this;
}

OMState& OMState::onCompleted(OMState& target)
{
    return onCompleted([this, &target] { requestTransition(target, nullptr); });
}

void OMState::requestTransition(OMState& target, const std::function<void()>* action)
{
    // The action is borrowed: it may be a local of the running reaction that refers to its event.
    if (action != nullptr)
        m_reactive.transitionTo(target, *action);
    else
        m_reactive.transitionTo(target);
}
