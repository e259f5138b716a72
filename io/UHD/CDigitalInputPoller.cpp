/*
 * Reads a digital point without a filter for the base poller, with the polling rate as the one
 * setting it declares.
 */
#include "io/UHD/CDigitalInputPoller.h"

#include "io/IOPI/IDigitalInput.h"
#include "serialisation/SERI/Declare.h"

namespace UHD
{

CDigitalInputPoller::CDigitalInputPoller(UHDI::IInputPollerCB* client, IOPI::IDigitalInput* point,
                                         OMThread* thread)
    : CDigitalInputPoller(0, client, point, thread)
{
}

CDigitalInputPoller::CDigitalInputPoller(uint32_t pollingRate, UHDI::IInputPollerCB* client,
                                         IOPI::IDigitalInput* point, OMThread* thread)
    : AInputPoller(pollingRate, client, point, thread), m_input(point)
{
}

void CDigitalInputPoller::serializeAttributes(SERI::ISerContext& context)
{
    SERI::declare(context, "PollingRate", m_pollingRate);
}

bool CDigitalInputPoller::readPoint(int& value)
{
    // The point's result is passed straight on, so the point decides what counts as a failed read.
    return m_input->read(value);
}

} // namespace UHD
