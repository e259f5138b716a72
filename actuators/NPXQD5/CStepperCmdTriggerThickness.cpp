/*
 * Loads a band's window name and limits, and passes the name to a trigger that the band only
 * borrows.
 */
#include "actuators/NPXQD5/CStepperCmdTriggerThickness.h"

#include "io/UHD/CStepperCmdTriggerUMSRestricted.h"
#include "serialisation/SERI/Declare.h"

namespace NPXQD5
{

void CStepperCmdTriggerThickness::serializeAttributes(SERI::ISerContext& context)
{
    SERI::declare(context, "UMSWindow", m_umsWindow);
    SERI::declare(context, "FabricThicknessMin", m_fabricThicknessMin);
    SERI::declare(context, "FabricThicknessMax", m_fabricThicknessMax);
}

void CStepperCmdTriggerThickness::applyWindow()
{
    // Null until the handler lends its trigger; the call then does nothing.
    if (m_trigger != nullptr)
        m_trigger->setWindowName(m_umsWindow);
}

} // namespace NPXQD5
