// Checks that a digital input holds Value: at execution and then every PollingTimeMs until it
// matches, until TimeoutMs has passed (the last check at the first multiple of PollingTimeMs that
// reaches it), or, with a negative TimeoutMs, until the command is stopped. TimeoutMs 0 checks
// once. A command that has to poll with a PollingTimeMs of 0 or less fails with a text.
#pragma once

#include "io/IOPI/ACmdIOP.h"
#include "io/IOPI/IDigitalInput.h"

#include <cstdint>
#include <string>

namespace IOPI
{

class CCmdIOPDigitalInputCheckValue : public ACmdIOP
{
    CMDI_COMMAND(CCmdIOPDigitalInputCheckValue)

public:
    void serializeAttributes(SERI::ISerContext& context) override;

protected:
    void doPrepare() override;
    void doExecute() override;
    void onTimeout() override;

private:
    int32_t m_timeoutMs = 0;
    std::string m_name;
    int32_t m_value = 0;
    int32_t m_pollingTimeMs = 0;
    IDigitalInput* m_point = nullptr;
    int32_t m_elapsedMs = 0;

    bool check();
    // Arms the next check; a period that cannot be armed fails the command.
    void poll();
};

} // namespace IOPI
