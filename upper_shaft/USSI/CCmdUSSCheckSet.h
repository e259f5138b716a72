// Script command: waits until the main drive's last activation request to the upper shaft
// security is Activate. The last delivered request decides at once when it matches (false
// before any); otherwise TimeoutMs 0 fails at once, a positive TimeoutMs limits the wait and a
// negative one waits without limit. A request with the other value does not end the wait. Runs
// on the session's thread.
#pragma once

#include "main_shaft/UMSI/TUMSCachedCheckCmd.h"
#include "scripts/CMDI/ICmdFactory.h"
#include "upper_shaft/USSI/CMsgUSSSet.h"

namespace USSI
{

class CCmdUSSCheckSet : public UMSI::TUMSCachedCheckCmd<CMsgUSSSet, bool, CCmdUSSCheckSet>
{
    CMDI_COMMAND(CCmdUSSCheckSet)

public:
    void serializeAttributes(SERI::ISerContext& context) override;

    static bool cached() { return CMsgUSSSet::getLastActivate(); }
    static bool valueOf(const CMsgUSSSet& message) { return message.getActivate(); }
};

} // namespace USSI
