// Script command: subscribes (Register true) or leaves a window with the session's window
// context, so later CCmdUMSContextWindowReached commands hear its edges. Ends at once.
#pragma once

#include "scripts/CMDI/ICmd.h"
#include "scripts/CMDI/ICmdFactory.h"

#include <string>

namespace UMSI
{

class CCmdUMSContextWindowRegister : public CMDI::ICmd
{
    CMDI_COMMAND(CCmdUMSContextWindowRegister)

public:
    void serializeAttributes(SERI::ISerContext& context) override;

protected:
    void doExecute() override;

private:
    std::string m_windowName;
    bool m_register = true;
};

} // namespace UMSI
