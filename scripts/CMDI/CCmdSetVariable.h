// Sets a session variable, making the session's variables when there are none yet.
#pragma once

#include "scripts/CMDI/ICmd.h"
#include "scripts/CMDI/ICmdFactory.h"

namespace CMDI
{

class CCmdSetVariable : public ICmd
{
    CMDI_COMMAND(CCmdSetVariable)

public:
    void serializeAttributes(SERI::ISerContext& context) override;

protected:
    void doExecute() override;

private:
    std::string m_name;
    double m_value = 0.0;
};

} // namespace CMDI
