// The serial link that two production tests of the main motor need: the UART point
// "eUART_Embroidery" opened and configured at 19200 baud, its events recorded in two event
// flags. Nothing in the service subsystem exchanges data over it. Made and deleted by the test
// master on the service thread; the point calls the callbacks on its own side, where they only
// signal the flags.
#pragma once

#include "io/IOPI/CUartSettings.h"
#include "io/IOPI/IUartDeviceCB.h"
#include "platform/oxf/OMOSEventFlag.h"

#include <memory>

namespace IOPI
{
class IUartDevice;
}

namespace SRC
{

class CSRMIOAdapter : public IOPI::IUartDeviceCB
{
public:
    static constexpr const char* POINT_NAME = "eUART_Embroidery";
    static constexpr int32_t BAUD_RATE = 19200;

    // The adapter on the point, or null (with an error trace naming the point) when the I/O
    // point manager has no such point.
    static std::unique_ptr<CSRMIOAdapter> create();

    // Opens (a failed open deactivates), configures (a refused configuration is a broken
    // invariant), registers itself and activates the point.
    explicit CSRMIOAdapter(IOPI::IUartDevice& uartDevice);
    // Deactivates the point and takes the callback back.
    ~CSRMIOAdapter() override;
    CSRMIOAdapter(const CSRMIOAdapter&) = delete;
    CSRMIOAdapter& operator=(const CSRMIOAdapter&) = delete;

    void onUartError(int code) override;
    void onDataReceived() override;
    void onDataSent() override;

    OMOSEventFlag& getReceivedFlag() { return m_receivedFlag; }
    OMOSEventFlag& getSentFlag() { return m_sentFlag; }
    const IOPI::CUartSettings& getSettings() const { return m_uartSettings; }

private:
    OMOSEventFlag m_receivedFlag;
    OMOSEventFlag m_sentFlag;
    IOPI::IUartDevice& m_uartDevice;
    IOPI::CUartSettings m_uartSettings;
};

} // namespace SRC
