// Script command comparing the last published value of "ParamName" (bool, long or float, read
// as a float) with "TargetValue" by "Comparison" ("<", "<=", "==", ">", ">=", "!="). A false
// comparison fails at once with a "TimeoutMs" of 0, else waits for a notification that makes
// it true (positive: at most that long, negative: without limit). Without a value to compare,
// only "!=" holds.
#pragma once

#include "parameters/PARI/CMsgPARParameterChanged.h"
#include "parameters/PARI/TCmdPARWaitingCommand.h"
#include "scripts/CMDI/ICmdFactory.h"

namespace PARI
{

class CCmdPARCompareParameter
    : public TCmdPARWaitingCommand<CMsgPARParameterChanged::CMsgPARParameterChangedReceiver,
                                   CMsgPARParameterChanged>
{
    CMDI_COMMAND(CCmdPARCompareParameter)

public:
    void serializeAttributes(SERI::ISerContext& context) override;

protected:
    void doExecute() override { testPublishedThenWait(); }
    bool isSatisfiedBy(const CParameterPtr& parameter) override;

private:
    std::string m_comparison;
    float m_targetValue = 0.0f;
};

} // namespace PARI
