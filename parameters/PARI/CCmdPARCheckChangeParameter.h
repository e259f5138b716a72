// Script command waiting for a change request of "ParamName" with the value "ParamValue": only
// requests sent after its execution count. A positive "TimeoutMs" limits the wait; 0 and
// negative times wait without limit.
#pragma once

#include "parameters/PARI/CMsgPARChangeParameter.h"
#include "parameters/PARI/TCmdPARWaitingCommand.h"
#include "scripts/CMDI/ICmdFactory.h"

namespace PARI
{

class CCmdPARCheckChangeParameter
    : public TCmdPARWaitingCommand<CMsgPARChangeParameter::CMsgPARChangeParameterReceiver,
                                   CMsgPARChangeParameter>
{
    CMDI_COMMAND(CCmdPARCheckChangeParameter)

public:
    void serializeAttributes(SERI::ISerContext& context) override;

protected:
    void doExecute() override;
    bool isSatisfiedBy(const CParameterPtr& parameter) override;

private:
    CVariantPtr m_value;
};

} // namespace PARI
