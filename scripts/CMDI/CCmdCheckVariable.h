// Tests a session variable for an exact value; with a non-zero "TimeoutMs" a false test waits
// for a change to that value (positive: at most that long, negative: without limit).
#pragma once

#include "scripts/CMDI/AVariableWaitCmd.h"
#include "scripts/CMDI/ICmdFactory.h"

namespace CMDI
{

class CCmdCheckVariable : public AVariableWaitCmd
{
    CMDI_COMMAND(CCmdCheckVariable)

public:
    void serializeAttributes(SERI::ISerContext& context) override;
    void onVariableChanged(const std::string& name, double value) override;

protected:
    void doExecute() override;
    void onTimeout() override;

private:
    int32_t m_timeoutMs = 0;
    std::string m_name;
    double m_value = 0.0;
};

} // namespace CMDI
