// Script command: succeeds while the fabric feed stands at a negative step position (reverse
// feed; the absolute position, not the one relative to the mapping origin), fails without a
// text otherwise, and with a text when no position is known. Runs on the session's thread.
#pragma once

#include "scripts/CMDI/ICmd.h"
#include "scripts/CMDI/ICmdFactory.h"

namespace FFYI
{

class CCmdFFYIsReverseFeed : public CMDI::ICmd
{
    CMDI_COMMAND(CCmdFFYIsReverseFeed)

public:
    void serializeAttributes(SERI::ISerContext&) override {}

protected:
    void doExecute() override;
};

} // namespace FFYI
