// Script command publishing a parameter from three session variables: "Variable" as the value,
// "VariableMin" and "VariableMax" as the limits, in the type of the key "ParamName" (a bool
// key always gets the limits false and true).
#pragma once

#include "parameters/PARI/ACmdPARParameter.h"
#include "parameters/PARI/CMsgPARParameterChanged.h"
#include "scripts/CMDI/ICmdFactory.h"

namespace PARI
{

class CCmdPARVariableToParameterChanged
    : public ACmdPARParameter,
      public CMsgPARParameterChanged::CMsgPARParameterChangedSender
{
    CMDI_COMMAND(CCmdPARVariableToParameterChanged)

public:
    void serializeAttributes(SERI::ISerContext& context) override;

protected:
    void doExecute() override;

private:
    std::string m_paramName;
    std::string m_variable;
    std::string m_variableMin;
    std::string m_variableMax;
};

} // namespace PARI
