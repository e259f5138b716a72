// An and-state: orthogonal regions that are all active together. An event is offered to every
// region in the order they were made; the and-state completes when every region has reached its
// final state. Made by OMOrState::andState; its regions by region().
#pragma once

#include "platform/oxf/OMState.h"

class OMOrState;

class OMComponentState : public OMState
{
public:
    OMOrState& region(std::string name);

private:
    friend class OMState;
    OMComponentState(OMReactive& reactive, OMState* parent, std::string name)
        : OMState(reactive, parent, Kind::And, std::move(name))
    {
    }
};
