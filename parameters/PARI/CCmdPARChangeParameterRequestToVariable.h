// Script command mirroring change requests into a session variable: from its execution on,
// the value of every change request of the bool, long or float key "ParamName" goes into
// "Variable" as a double, until the command is stopped (the end of its script).
#pragma once

#include "parameters/PARI/ACmdPARParameter.h"
#include "parameters/PARI/CMsgPARChangeParameter.h"
#include "parameters/PARI/TCmdPARParamReceiver.h"
#include "scripts/CMDI/ICmdFactory.h"

#include <memory>

namespace PARI
{

class CCmdPARChangeParameterRequestToVariable : public ACmdPARParameter
{
    CMDI_COMMAND(CCmdPARChangeParameterRequestToVariable)

public:
    using CParamReceiver =
        TCmdPARParamReceiver<CMsgPARChangeParameter::CMsgPARChangeParameterReceiver,
                             CMsgPARChangeParameter, CCmdPARChangeParameterRequestToVariable>;

    void serializeAttributes(SERI::ISerContext& context) override;
    // Copies also when the command no longer executes: it listens until it is stopped.
    void parameterReceived(const CParameterPtr& parameter);

protected:
    void doExecute() override;
    void doStop() override { m_receiver.reset(); }

private:
    std::string m_paramName;
    std::string m_variable;
    std::unique_ptr<CParamReceiver> m_receiver;
};

} // namespace PARI
