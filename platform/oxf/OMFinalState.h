// A final state: entering it completes its parent. Reaching a final state directly under the
// statechart's root ends the behaviour, after which the framework deletes the reactive on its own
// thread (unless told not to). Made by OMOrState::finalState.
#pragma once

#include "platform/oxf/OMState.h"

class OMFinalState : public OMState
{
private:
    friend class OMState;
    OMFinalState(OMReactive& reactive, OMState* parent, std::string name)
        : OMState(reactive, parent, Kind::Final, std::move(name))
    {
    }
};
