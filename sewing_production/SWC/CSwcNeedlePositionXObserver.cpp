// The needle position X observer. Sewing controller thread.
#include "sewing_production/SWC/CSwcNeedlePositionXObserver.h"

#include "serialisation/TCSI/assertionFailed.h"
#include "sewing_control/SWC/ISewingController.h"

namespace SWC
{

CSwcNeedlePositionXObserver::CSwcNeedlePositionXObserver(ISewingController* controller)
    : m_controller(controller)
{
    TCSI_ASSERT(m_controller != nullptr);
}

void CSwcNeedlePositionXObserver::receive(const NPXI::CMsgNPXStateChanged& message)
{
    // A report that arrives while the machine runs is dropped, not kept for later, so the range is
    // next checked when a report comes in after the stop.
    if (m_controller->isMachineRunning())
        return;
    const PARI::CNullableValue<int32_t> steps = message.getPositionSteps();
    if (steps.isNull())
        return;
    // The conversion can itself yield null, so a position given in steps may still end without a
    // check.
    const PARI::CNullableValue<float> mm =
        NPXI::CMsgNPXStateChanged::convertStepsToMm(steps.getValue());
    if (mm.isNull())
        return;
    m_controller->checkNeedleBarRange(static_cast<double>(mm.getValue()));
}

} // namespace SWC
