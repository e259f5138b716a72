/*
 * Makes each region an or-state child, with its own active sub-state.
 */
#include "platform/oxf/OMComponentState.h"

#include "platform/oxf/OMOrState.h"

OMOrState& OMComponentState::region(std::string name)
{
    return addChild<OMOrState>(std::move(name));
}
