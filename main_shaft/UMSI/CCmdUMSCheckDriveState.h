// Script command: waits until the main drive's state is State (1 moving, 0 standing). The
// cached last drive state decides at once when it matches; otherwise TimeoutMs 0
// fails at once, a positive TimeoutMs limits the wait and a negative one waits without limit.
// Runs on the session's thread.
#pragma once

#include "main_shaft/UMSI/CMsgUMSDriveState.h"
#include "main_shaft/UMSI/TUMSCachedCheckCmd.h"
#include "scripts/CMDI/ICmdFactory.h"

#include <cstdint>

namespace UMSI
{

class CCmdUMSCheckDriveState
    : public TUMSCachedCheckCmd<CMsgUMSDriveState, int32_t, CCmdUMSCheckDriveState>
{
    CMDI_COMMAND(CCmdUMSCheckDriveState)

public:
    void serializeAttributes(SERI::ISerContext& context) override;

    static int32_t cached() { return CMsgUMSDriveState::getLastState(); }
    static int32_t valueOf(const CMsgUMSDriveState& message) { return message.getState(); }
};

} // namespace UMSI
