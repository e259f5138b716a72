// Script command checking the last published value of "ParamName" for equality with
// "ParamValue" (none: the parameter must have no value, or none published). A false check fails
// at once with a "TimeoutMs" of 0, else waits for a notification that makes it true (positive:
// at most that long, negative: without limit).
#pragma once

#include "parameters/PARI/CMsgPARParameterChanged.h"
#include "parameters/PARI/TCmdPARWaitingCommand.h"
#include "scripts/CMDI/ICmdFactory.h"

namespace PARI
{

class CCmdPARCheckParameter
    : public TCmdPARWaitingCommand<CMsgPARParameterChanged::CMsgPARParameterChangedReceiver,
                                   CMsgPARParameterChanged>
{
    CMDI_COMMAND(CCmdPARCheckParameter)

public:
    void serializeAttributes(SERI::ISerContext& context) override;

protected:
    void doExecute() override { testPublishedThenWait(); }
    bool isSatisfiedBy(const CParameterPtr& parameter) override;

private:
    CVariantPtr m_value;
};

} // namespace PARI
