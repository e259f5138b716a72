#include "platform/oxf/OMOrState.h"

#include <cstdio>

OMOrState& OMOrState::setDefault(OMState& state)
{
    if (state.getParent() == this)
        m_default = &state;
    else
        std::fprintf(stderr, "OMOrState '%s': '%s' is not a sub-state, default unchanged\n",
                     getName(), state.getName());
    return *this;
}

OMOrState& OMOrState::setHistory(bool on)
{
    m_history = on;
    return *this;
}
