// Script command: waits until the start lock of the main drive is Set (true: locked, false:
// free). The cached last lock message decides at once when it matches; otherwise TimeoutMs 0
// fails at once, a positive TimeoutMs limits the wait and a negative one waits without limit.
// Runs on the session's thread.
#pragma once

#include "main_shaft/UMSI/CMsgUMSDisableStart.h"
#include "main_shaft/UMSI/TUMSCachedCheckCmd.h"
#include "scripts/CMDI/ICmdFactory.h"

#include <cstdint>

namespace UMSI
{

class CCmdUMSCheckDriveDisable
    : public TUMSCachedCheckCmd<CMsgUMSDisableStart, bool, CCmdUMSCheckDriveDisable>
{
    CMDI_COMMAND(CCmdUMSCheckDriveDisable)

public:
    void serializeAttributes(SERI::ISerContext& context) override;

    static bool cached() { return CMsgUMSDisableStart::getLastSet(); }
    static bool valueOf(const CMsgUMSDisableStart& message) { return message.getSet(); }
};

} // namespace UMSI
