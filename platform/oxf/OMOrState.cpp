/*
 * Sets what OMReactive reads on entering an or-state: its default, which must be a direct child,
 * and history.
 */
#include "platform/oxf/OMOrState.h"

#include "serialisation/TCSI/assertionFailed.h"

OMOrState& OMOrState::setDefault(OMState& state)
{
    TCSI_ASSERT_TEXT(state.getParent() == this, "default state is not a sub-state");
    m_default = &state;
    return *this;
}

OMOrState& OMOrState::setHistory(bool on)
{
    m_history = on;
    return *this;
}
