// Adds "Value" to an existing session variable (a negative value subtracts).
#pragma once

#include "scripts/CMDI/ICmd.h"
#include "scripts/CMDI/ICmdFactory.h"

namespace CMDI
{

class CCmdIncrementVariable : public ICmd
{
    CMDI_COMMAND(CCmdIncrementVariable)

public:
    void serializeAttributes(SERI::ISerContext& context) override;

protected:
    void doExecute() override;

private:
    std::string m_name;
    double m_value = 0.0;
};

} // namespace CMDI
