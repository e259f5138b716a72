// A state of a statechart, and the small builder through which a statechart is written.
//
// A statechart is built once, in its reactive's constructor, in the order of its diagram: each
// state is made by its parent (OMOrState::leaf, orState, andState, finalState, and
// OMComponentState::region) and then given, in one place, its entry and exit actions, its
// timeouts and the events it takes:
//
//     OMLeafState& idle = root().leaf("Idle");
//     OMLeafState& busy = root().leaf("Busy");
//     idle.on<evStart>(busy);                                   // transition
//     busy.onEntry([this] { startMotor(); })
//         .onExit([this] { stopMotor(); })
//         .timeout(1, 500, idle)                                // armed on entry, dies on exit
//         .on<evSpeed>([this](evSpeed& e) { setSpeed(e.speed); }); // reaction in place
//
// An event is offered to the innermost active state first and then outwards; the first reaction
// that takes it ends the search (a reaction that returns false passes it on). An event nobody
// takes is dropped. Reactions may call OMReactive::transitionTo (with an action that runs between
// the exits and the entries). States are owned by their parent and live as long as their
// reactive, so reactions may capture them by reference; everything here runs on the statechart's
// thread.
#pragma once

#include "platform/oxf/OMEvent.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

class OMReactive;

class OMState
{
public:
    enum class Kind : uint8_t
    {
        Leaf,
        Or,
        And,
        Final
    };
    using Reaction = std::function<bool(OMEvent&)>;

    virtual ~OMState();
    OMState(const OMState&) = delete;
    OMState& operator=(const OMState&) = delete;

    const char* getName() const { return m_name.c_str(); }
    Kind getKind() const { return m_kind; }
    OMState* getParent() const { return m_parent; }
    OMReactive& getReactive() const { return m_reactive; }
    // True while the state is part of the active configuration.
    bool isActive() const { return m_active; }
    // True when this state is `other` or lies inside it.
    bool isInside(const OMState& other) const;

    OMState& onEntry(std::function<void()> action);
    OMState& onExit(std::function<void()> action);

    // Takes events with the id: the reaction returns true when it took the event.
    OMState& on(uint16_t id, Reaction reaction);

    // Takes events of class E (which names its id as E::Id). The handler gets the event as E&
    // (or nothing); one that returns bool may decline the event by returning false.
    template <class E, class F>
    requires(!std::is_base_of_v<OMState, std::remove_cvref_t<F>>) OMState& on(F&& handler)
    {
        return on(E::Id, [fn = std::forward<F>(handler)](OMEvent& event) mutable -> bool {
            return invokeHandler<E>(fn, event);
        });
    }

    // A transition to target on events of class E.
    template <class E> OMState& on(OMState& target)
    {
        return on(E::Id, [this, &target](OMEvent&) {
            requestTransition(target, nullptr);
            return true;
        });
    }

    // A transition to target on events of class E; the action runs after the exits and before the
    // entries of the transition.
    template <class E, class F> OMState& on(OMState& target, F&& action)
    {
        return on(E::Id, [this, &target, fn = std::forward<F>(action)](OMEvent& event) mutable {
            const std::function<void()> step = [&] { invokeHandler<E>(fn, event); };
            requestTransition(target, &step);
            return true;
        });
    }

    // A timeout with the id, armed each time the state is entered, cancelled when it is left.
    OMState& timeout(uint16_t id, uint32_t ms, std::function<void()> handler);
    OMState& timeout(uint16_t id, uint32_t ms, OMState& target);
    // The same with a length decided on entry.
    OMState& timeout(uint16_t id, std::function<uint32_t()> ms, std::function<void()> handler);

    // For an or-state: runs when it has reached its final state; for an and-state: when all its
    // regions have.
    OMState& onCompleted(std::function<void()> handler);
    OMState& onCompleted(OMState& target);

protected:
    OMState(OMReactive& reactive, OMState* parent, Kind kind, std::string name);

    // Children: sub-states of an or-state, regions of an and-state.
    template <class S> S& addChild(std::string name);

private:
    friend class OMReactive;
    friend class OMOrState;
    friend class OMComponentState;

    struct TimeoutEntry
    {
        uint16_t id;
        uint32_t ms;
        std::function<uint32_t()> msFn;
        std::function<void()> handler;
    };

    template <class E, class F> static bool invokeHandler(F& fn, OMEvent& event)
    {
        E& typed = static_cast<E&>(event);
        if constexpr (std::is_invocable_v<F&, E&>)
        {
            if constexpr (std::is_same_v<std::invoke_result_t<F&, E&>, bool>)
                return fn(typed);
            else
                fn(typed);
        }
        else
        {
            (void)typed;
            if constexpr (std::is_same_v<std::invoke_result_t<F&>, bool>)
                return fn();
            else
                fn();
        }
        return true;
    }

    void requestTransition(OMState& target, const std::function<void()>* action);

    OMReactive& m_reactive;
    OMState* const m_parent;
    const Kind m_kind;
    const std::string m_name;
    bool m_active = false;

    std::function<void()> m_entry;
    std::function<void()> m_exit;
    std::function<void()> m_completed;
    struct ReactionEntry
    {
        uint16_t id;
        Reaction reaction;
    };
    std::vector<ReactionEntry> m_reactions;
    std::vector<TimeoutEntry> m_timeouts;

    // Composite part.
    std::vector<std::unique_ptr<OMState>> m_children;
    OMState* m_default = nullptr;
    OMState* m_current = nullptr; // active sub-state of an or-state
    OMState* m_last = nullptr;    // last active sub-state, for shallow history
    bool m_history = false;
    bool m_left = false; // left at least once: a later entry is a re-entry
};

template <class S> S& OMState::addChild(std::string name)
{
    auto child = std::unique_ptr<S>(new S(m_reactive, this, std::move(name)));
    S& ref = *child;
    m_children.push_back(std::move(child));
    if (m_default == nullptr && ref.getKind() != Kind::Final)
        m_default = &ref;
    return ref;
}
