// Script command: succeeds when the system manager exists and reports the subsystem "Name"
// registered, fails otherwise. Session thread.
#pragma once

#include "scripts/CMDI/ICmd.h"
#include "scripts/CMDI/ICmdFactory.h"

#include <string>

namespace MACI
{

class CCmdMACCheckSubSystemRegistered : public CMDI::ICmd
{
    CMDI_COMMAND(CCmdMACCheckSubSystemRegistered)

public:
    void serializeAttributes(SERI::ISerContext& context) override;

protected:
    void doExecute() override;

private:
    std::string m_name;
};

} // namespace MACI
