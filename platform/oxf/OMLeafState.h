// A state without sub-states. Made by OMOrState::leaf.
#pragma once

#include "platform/oxf/OMState.h"

class OMLeafState : public OMState
{
private:
    friend class OMState;
    OMLeafState(OMReactive& reactive, OMState* parent, std::string name)
        : OMState(reactive, parent, Kind::Leaf, std::move(name))
    {
    }
};
