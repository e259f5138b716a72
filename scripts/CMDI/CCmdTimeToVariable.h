// Stores the milliseconds since the script was prepared in a session variable.
#pragma once

#include "runtime/OSSI/IOSServiceMGR.h"
#include "scripts/CMDI/ICmd.h"
#include "scripts/CMDI/ICmdFactory.h"

namespace CMDI
{

class CCmdTimeToVariable : public ICmd
{
    CMDI_COMMAND(CCmdTimeToVariable)

public:
    void serializeAttributes(SERI::ISerContext& context) override;

protected:
    void doPrepare() override;
    void doExecute() override;

private:
    std::string m_name;
    OSSI::TimeStamp m_start{};
};

} // namespace CMDI
