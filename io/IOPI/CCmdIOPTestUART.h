// A loop-back test of a UART point: sends the one byte "B" and passes when the same byte comes
// back, within TimeoutMs (0: fails at once; negative: waits until stopped). The point reports
// received data on its own thread; the test's context statechart on the session's thread turns
// that into the check. A stopped test unbinds the point from its context and sets the point up
// anew when it runs again.
//
//     ROOT
//     └── stateWaitResponse     evIOPIUARTReceived → stateWaitResponse (the check between)
#pragma once

#include "io/IOPI/ACmdIOP.h"
#include "io/IOPI/IUartDeviceCB.h"
#include "platform/oxf/OMReactive.h"

#include <memory>
#include <string>

namespace IOPI
{

class IUartDevice;
class evIOPIUARTReceived;

class CCmdIOPTestUART : public ACmdIOP
{
    CMDI_COMMAND(CCmdIOPTestUART)

public:
    class CUARTContext : public OMReactive, public IUartDeviceCB
    {
    public:
        CUARTContext(OMThread* thread, CCmdIOPTestUART& owner);
        ~CUARTContext() override;

        void onUartError(int) override {}
        void onDataReceived() override;
        void onDataSent() override {}

    private:
        evIOPIUARTReceived* m_event;
        CCmdIOPTestUART& m_owner;
    };

    CCmdIOPTestUART();
    ~CCmdIOPTestUART() override;

    void serializeAttributes(SERI::ISerContext& context) override;

protected:
    void doPrepare() override;
    void doExecute() override;
    void doStop() override;
    void onTimeout() override { notifyFailed(); }

private:
    bool setUp();
    void checkResponse();

    std::string m_name;
    int32_t m_timeoutMs = 1;
    const std::string m_testText = "B";
    bool m_configured = false;
    std::string m_receiveBuffer = " ";
    std::unique_ptr<CUARTContext> m_context;
    IUartDevice* m_uart = nullptr;
};

} // namespace IOPI
