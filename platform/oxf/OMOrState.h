// An or-state: exactly one of its sub-states is active. Entering it enters its default sub-state
// (the first one made unless setDefault says otherwise), or with shallow history the sub-state that
// was active when it was last left. The statechart's root is an or-state.
#pragma once

#include "platform/oxf/OMComponentState.h"
#include "platform/oxf/OMFinalState.h"
#include "platform/oxf/OMLeafState.h"
#include "platform/oxf/OMState.h"

class OMOrState : public OMState
{
public:
    OMLeafState& leaf(std::string name) { return addChild<OMLeafState>(std::move(name)); }
    OMOrState& orState(std::string name) { return addChild<OMOrState>(std::move(name)); }
    OMComponentState& andState(std::string name)
    {
        return addChild<OMComponentState>(std::move(name));
    }
    OMFinalState& finalState(std::string name = "Final")
    {
        return addChild<OMFinalState>(std::move(name));
    }

    // The sub-state entered by default; must be one of this state's own sub-states.
    OMOrState& setDefault(OMState& state);
    // Shallow history: re-entering resumes the sub-state that was active when the state was left.
    // A re-entry with nothing remembered (left only from its final state) writes "Internal Error
    // - No last state in history" to the framework's output and enters the default.
    OMOrState& setHistory(bool on = true);

    // The active sub-state, or null while the state is not active.
    OMState* getActiveSubState() const { return m_current; }

private:
    friend class OMState;
    friend class OMReactive;
    OMOrState(OMReactive& reactive, OMState* parent, std::string name)
        : OMState(reactive, parent, Kind::Or, std::move(name))
    {
    }
};
