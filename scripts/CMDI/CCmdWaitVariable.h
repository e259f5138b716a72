// Waits for the number of milliseconds a session variable holds. While it waits, setting the
// variable to 0 or less ends the wait at once; a new positive value does not lengthen or
// shorten the wait that runs. Runs on the session's thread; the timeout is the command's own.
#pragma once

#include "scripts/CMDI/AVariableWaitCmd.h"
#include "scripts/CMDI/ICmdFactory.h"

#include <cstdint>

namespace CMDI
{

class CCmdWaitVariable : public AVariableWaitCmd
{
    CMDI_COMMAND(CCmdWaitVariable)

public:
    void serializeAttributes(SERI::ISerContext& context) override;
    void onVariableChanged(const std::string& name, double value) override;

protected:
    void doExecute() override;
    void doStop() override;
    void onTimeout() override;

private:
    // Whole milliseconds, at least 1 (a positive value below one still waits), at most what
    // 32 bits hold.
    static int32_t toTimeoutMs(double value);

    std::string m_variable;
};

} // namespace CMDI
