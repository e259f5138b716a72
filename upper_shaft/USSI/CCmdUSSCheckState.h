// Script command: waits until the upper shaft security's last announced state is Active. The
// last delivered state decides at once when it matches (false before any); otherwise TimeoutMs 0
// fails at once, a positive TimeoutMs limits the wait and a negative one waits without limit.
// A state with the other value does not end the wait. Runs on the session's thread.
#pragma once

#include "main_shaft/UMSI/TUMSCachedCheckCmd.h"
#include "scripts/CMDI/ICmdFactory.h"
#include "upper_shaft/USSI/CMsgUSSState.h"

namespace USSI
{

class CCmdUSSCheckState : public UMSI::TUMSCachedCheckCmd<CMsgUSSState, bool, CCmdUSSCheckState>
{
    CMDI_COMMAND(CCmdUSSCheckState)

public:
    void serializeAttributes(SERI::ISerContext& context) override;

    static bool cached() { return CMsgUSSState::getLastActive(); }
    static bool valueOf(const CMsgUSSState& message) { return message.getActive(); }
};

} // namespace USSI
