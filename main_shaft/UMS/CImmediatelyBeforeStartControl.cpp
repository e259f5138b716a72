/*
 * Sends the start announcement and turns the Ok that answers it into a confirmation event for the
 * controller's statechart.
 */
#include "main_shaft/UMS/CImmediatelyBeforeStartControl.h"

#include "main_shaft/UMS/CPositionControllerEvents.h"
#include "platform/oxf/OMReactive.h"

namespace UMS
{

CImmediatelyBeforeStartControl::CImmediatelyBeforeStartControl(OMReactive* controller)
    : m_traceZone("UMS_CImmBeforeStart", TCSI::eWarning), m_controller(controller)
{
}

void CImmediatelyBeforeStartControl::startHandshake()
{
    (void)send();
}

void CImmediatelyBeforeStartControl::receive(const UMSI::CMsgUMSImmediatelyBeforeStartOk&)
{
    // Without a controller the Ok is dropped and no start is confirmed.
    if (m_controller != nullptr)
    {
        m_controller->triggerEvent(new toConfirmStart_CPositionController_Event());
    }
}

} // namespace UMS
