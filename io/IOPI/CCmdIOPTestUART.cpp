#include "io/IOPI/CCmdIOPTestUART.h"

#include "io/IOPI/IOPIEvents.h"
#include "io/IOPI/IStreamReader.h"
#include "io/IOPI/IStreamWriter.h"
#include "io/IOPI/IUartDevice.h"
#include "serialisation/SERI/Declare.h"
#include "serialisation/TCSI/assertionFailed.h"

namespace IOPI
{

CCmdIOPTestUART::CUARTContext::CUARTContext(OMThread* thread, CCmdIOPTestUART& owner)
    : m_event(new evIOPIUARTReceived()), m_owner(owner)
{
    m_event->setDeleteAfterConsume(false);
    setShouldDelete(false);
    setThread(thread);
    OMLeafState& waitResponse = root().leaf("stateWaitResponse");
    waitResponse.on<evIOPIUARTReceived>(waitResponse, [this] { m_owner.checkResponse(); });
    TCSI_ASSERT_TEXT(startBehavior(), "UART test context did not start");
}

CCmdIOPTestUART::CUARTContext::~CUARTContext()
{
    // The event may still be queued: drop it before it goes.
    cancelEvents();
    delete m_event;
}

void CCmdIOPTestUART::CUARTContext::onDataReceived()
{
    TCSI_ASSERT_TEXT(send(m_event), "UART test event refused by the session's thread");
}

CCmdIOPTestUART::CCmdIOPTestUART() = default;

CCmdIOPTestUART::~CCmdIOPTestUART()
{
    if (m_uart != nullptr)
        m_uart->setUartDeviceCB(nullptr);
}

void CCmdIOPTestUART::serializeAttributes(SERI::ISerContext& context)
{
    SERI::declare(context, "Name", m_name);
    SERI::declare(context, "TimeoutMs", m_timeoutMs);
}

void CCmdIOPTestUART::doPrepare()
{
    if (m_context == nullptr)
        m_context = std::make_unique<CUARTContext>(getSession()->getThread(), *this);
    if (m_uart == nullptr)
    {
        IIOPointMGR* registry = IIOPointMGR::getInstance();
        m_uart =
            registry != nullptr ? IUartDevice::castFrom(registry->getIOPoint(m_name)) : nullptr;
    }
}

bool CCmdIOPTestUART::setUp()
{
    m_uart->open();
    m_uart->deactivate();
    bool ok = m_uart->setUartDeviceCB(m_context.get());
    ok = m_uart->activate() && ok;
    IStreamReader* reader = m_uart->getStreamReader();
    IStreamWriter* writer = m_uart->getStreamWriter();
    ok = reader != nullptr && reader->isReady() && ok;
    ok = writer != nullptr && writer->isReady() && ok;
    return ok;
}

void CCmdIOPTestUART::doExecute()
{
    if (m_context == nullptr)
        doPrepare();
    if (!m_configured && m_uart != nullptr)
        m_configured = setUp();
    if (!m_configured)
    {
        notifyFailed();
        return;
    }
    m_receiveBuffer.assign(m_testText.size(), ' ');
    // The read request first, so the echo is captured.
    m_uart->getStreamReader()->read(m_receiveBuffer.data(),
                                    static_cast<uint32_t>(m_receiveBuffer.size()));
    m_uart->getStreamWriter()->write(m_testText.data(), static_cast<int>(m_testText.size()));
    if (m_timeoutMs > 0)
        startTimeout(m_timeoutMs);
    else if (m_timeoutMs == 0)
        notifyFailed();
}

void CCmdIOPTestUART::checkResponse()
{
    if (!isExecuting())
        return;
    if (m_receiveBuffer == m_testText)
        notifySuccessful();
    else
        notifyFailed();
}

void CCmdIOPTestUART::doStop()
{
    if (m_uart != nullptr)
    {
        m_uart->deactivate();
        m_uart->setUartDeviceCB(nullptr);
        m_uart = nullptr;
    }
    m_context.reset();
    // A later run resolves and sets the point up again, bound to its new context.
    m_configured = false;
}

} // namespace IOPI
