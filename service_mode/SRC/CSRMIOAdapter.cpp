#include "service_mode/SRC/CSRMIOAdapter.h"

#include "io/IOPI/IIOPointMGR.h"
#include "io/IOPI/IOPIPointEnums.h"
#include "io/IOPI/IUartDevice.h"
#include "serialisation/TCSI/assertionFailed.h"
#include "service_mode/SRC/SRCTraceZone.h"

namespace SRC
{

std::unique_ptr<CSRMIOAdapter> CSRMIOAdapter::create()
{
    IOPI::IIOPointMGR* points = IOPI::IIOPointMGR::getInstance();
    IOPI::IUartDevice* device =
        points != nullptr ? points->getUartDevice(IOPI::eUART_Embroidery) : nullptr;
    if (device == nullptr)
    {
        traceError(std::string("CSRMIOAdapter: no UART point ") + POINT_NAME +
                   "; the test runs without the serial link");
        return nullptr;
    }
    return std::make_unique<CSRMIOAdapter>(*device);
}

CSRMIOAdapter::CSRMIOAdapter(IOPI::IUartDevice& uartDevice) : m_uartDevice(uartDevice)
{
    if (!m_uartDevice.open())
        m_uartDevice.deactivate();
    m_uartSettings.setBaudRate(BAUD_RATE);
    TCSI_ASSERT_TEXT(m_uartDevice.configure(&m_uartSettings),
                     "CSRMIOAdapter: UART configuration refused");
    m_uartDevice.setUartDeviceCB(this);
    m_uartDevice.activate();
}

CSRMIOAdapter::~CSRMIOAdapter()
{
    m_uartDevice.deactivate();
    m_uartDevice.setUartDeviceCB(nullptr);
}

void CSRMIOAdapter::onUartError(int)
{
    m_sentFlag.signal();
    m_receivedFlag.signal();
}

void CSRMIOAdapter::onDataReceived()
{
    m_receivedFlag.signal();
}

void CSRMIOAdapter::onDataSent()
{
    m_sentFlag.signal();
}

} // namespace SRC
