// A pause of "TimeoutMs" milliseconds (in steps of the 10 ms timer tick) that always ends
// successfully; stopped, it reports nothing. A pause below 1 ms, which a script or a bound
// variable can ask for, fails the command with an error trace.
#pragma once

#include "scripts/CMDI/ICmd.h"
#include "scripts/CMDI/ICmdFactory.h"

namespace CMDI
{

class CCmdWait : public ICmd
{
    CMDI_COMMAND(CCmdWait)

public:
    void serializeAttributes(SERI::ISerContext& context) override;
    int32_t getTimeoutMs() const { return m_timeoutMs; }

protected:
    void doExecute() override;
    void onTimeout() override { notifySuccessful(); }

private:
    int32_t m_timeoutMs = 1;
};

} // namespace CMDI
