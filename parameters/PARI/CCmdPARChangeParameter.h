// Script command asking for a parameter change: sends a change request of "ParamName" with
// "ParamValue" (none: an undefined value) and fails when no receiver took it.
#pragma once

#include "parameters/PARI/ACmdPARParameter.h"
#include "parameters/PARI/CMsgPARChangeParameter.h"
#include "scripts/CMDI/ICmdFactory.h"

namespace PARI
{

class CCmdPARChangeParameter : public ACmdPARKeyCommand,
                               public CMsgPARChangeParameter::CMsgPARChangeParameterSender
{
    CMDI_COMMAND(CCmdPARChangeParameter)

public:
    void serializeAttributes(SERI::ISerContext& context) override;

protected:
    void doExecute() override;

private:
    CVariantPtr m_value;
};

} // namespace PARI
