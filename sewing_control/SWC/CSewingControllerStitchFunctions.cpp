// The facade's operations that the sewing-function operations call: the ZLT stitch-length
// suppression and the needle-bar clutch's involvement go to the sewing worker, the choice of a
// pattern to the stitch manager.
//
// Runs on the sewing controller thread.
#include "sewing_control/SWC/CSewingController.h"

#include "sewing_control/SWC/CStitchManager.h"
#include "sewing_production/SWC/CSwcSewingWorker.h"

namespace SWC
{

void CSewingController::suppressZltStitchLength(bool suppressed)
{
    if (m_sewingWorker != nullptr)
        m_sewingWorker->suppressZltStitchLength(suppressed);
}

void CSewingController::editAndValidateSelection()
{
    checkStitchManager();
    m_stitchManager->requestEditing();
    m_stitchManager->validateSelection();
}

} // namespace SWC
