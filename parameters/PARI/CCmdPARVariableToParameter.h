// Script command asking for a parameter change with the value of a session variable: the
// double of "Variable" in the type of the key "ParamName" (bool: not zero; long: truncated
// toward zero; float: nearest). Fails when no receiver took the request.
#pragma once

#include "parameters/PARI/ACmdPARParameter.h"
#include "parameters/PARI/CMsgPARChangeParameter.h"
#include "scripts/CMDI/ICmdFactory.h"

namespace PARI
{

class CCmdPARVariableToParameter : public ACmdPARParameter,
                                   public CMsgPARChangeParameter::CMsgPARChangeParameterSender
{
    CMDI_COMMAND(CCmdPARVariableToParameter)

public:
    void serializeAttributes(SERI::ISerContext& context) override;

protected:
    void doExecute() override;

private:
    std::string m_paramName;
    std::string m_variable;
};

} // namespace PARI
