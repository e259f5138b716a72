// Computes "NameResult" = "Name1" <op> "Name2" over session variables. The operator "%" is a
// single wrap step (a - b above b, b - a below zero, a otherwise), not a true remainder.
#pragma once

#include "scripts/CMDI/ICmd.h"
#include "scripts/CMDI/ICmdFactory.h"

namespace CMDI
{

class CCmdCalculateVariable : public ICmd
{
    CMDI_COMMAND(CCmdCalculateVariable)

public:
    void serializeAttributes(SERI::ISerContext& context) override;

protected:
    void doExecute() override;

private:
    std::string m_nameResult;
    std::string m_name1;
    std::string m_calculation;
    std::string m_name2;
};

} // namespace CMDI
