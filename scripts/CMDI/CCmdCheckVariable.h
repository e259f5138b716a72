// Tests a session variable for an exact value; with a non-zero "TimeoutMs" a false test waits
// for a change to that value (positive: at most that long, negative: without limit).
#pragma once

#include "scripts/CMDI/CCmdSession.h"
#include "scripts/CMDI/ICmd.h"
#include "scripts/CMDI/ICmdFactory.h"

namespace CMDI
{

class CCmdCheckVariable : public ICmd, public CCmdSession::CVariableContext::IVariableChangedCB
{
    CMDI_COMMAND(CCmdCheckVariable)

public:
    ~CCmdCheckVariable() override;
    void serializeAttributes(SERI::ISerContext& context) override;
    void onVariableChanged(const std::string& name, double value) override;

protected:
    void doExecute() override;
    void onTimeout() override;

private:
    int32_t m_timeoutMs = 0;
    std::string m_name;
    double m_value = 0.0;
    CCmdSession::CVariableContext* m_observed = nullptr;
};

} // namespace CMDI
