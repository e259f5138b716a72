// Opens a communication channel point, when there is one under Name, and succeeds in any case.
// Text and TimeoutMs are kept with the script but not used.
#pragma once

#include "io/IOPI/ACmdIOP.h"

namespace IOPI
{

class ICommunicationChannel;

class CCmdIOPTestCommunicationChannel : public ACmdIOP
{
    CMDI_COMMAND(CCmdIOPTestCommunicationChannel)

public:
    void serializeAttributes(SERI::ISerContext& context) override;

protected:
    void doPrepare() override;
    void doExecute() override { notifySuccessful(); }
    void doStop() override {}

private:
    std::string m_name;
    std::string m_text;
    int32_t m_timeoutMs = 0;
    ICommunicationChannel* m_channel = nullptr;
};

} // namespace IOPI
