// Script command: waits until the needle bar clutch reports Clutched (true: coupled, false:
// uncoupled). The last report decides at once when it matches (no report yet counts as
// coupled); otherwise TimeoutMs 0 fails at once, a positive TimeoutMs limits the wait and a
// negative one waits without limit. The command listens to the reports only while it waits.
// Runs on the session's thread.
#pragma once

#include "actuators/NBCI/CMsgNBCStateChanged.h"
#include "main_shaft/UMSI/TUMSCachedCheckCmd.h"
#include "scripts/CMDI/ICmdFactory.h"

namespace NBCI
{

class CCmdNBCState : public UMSI::TUMSCachedCheckCmd<CMsgNBCStateChanged, bool, CCmdNBCState>
{
    CMDI_COMMAND(CCmdNBCState)

public:
    CCmdNBCState();

    void serializeAttributes(SERI::ISerContext& context) override;

    static bool cached();
    static bool valueOf(const CMsgNBCStateChanged& message)
    {
        return message.getNeedleBarClutchStateClutched();
    }
};

} // namespace NBCI
