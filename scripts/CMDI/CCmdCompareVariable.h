// Compares two session variables; with a non-zero "TimeoutMs" a false test keeps waiting for a
// change of either operand (positive: at most that long, negative: without limit).
#pragma once

#include "scripts/CMDI/AVariableWaitCmd.h"
#include "scripts/CMDI/ICmdFactory.h"

namespace CMDI
{

class CCmdCompareVariable : public AVariableWaitCmd
{
    CMDI_COMMAND(CCmdCompareVariable)

public:
    void serializeAttributes(SERI::ISerContext& context) override;
    bool compare();
    void onVariableChanged(const std::string& name, double value) override;

protected:
    void doExecute() override;
    void onTimeout() override;

private:
    int32_t m_timeoutMs = 0;
    std::string m_name1;
    std::string m_comparison;
    std::string m_name2;
};

} // namespace CMDI
