// The needle position observer: each position goes to the facade's needle-bar range check.
#include "sewing_production/SWC/CSwcNeedlePositionXObserver.h"

#include "serialisation/TCSI/assertionFailed.h"
#include "sewing_control/SWC/ISewingController.h"

namespace SWC
{

CSwcNeedlePositionXObserver::CSwcNeedlePositionXObserver(ISewingController* controller)
    : m_controller(controller)
{
    TCSI_ASSERT(controller != nullptr);
}

void CSwcNeedlePositionXObserver::onPositionChanged(double position)
{
    m_controller->checkNeedleBarRange(position);
}

} // namespace SWC
