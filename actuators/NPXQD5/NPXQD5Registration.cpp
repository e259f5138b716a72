/*
 * Registers the thickness band class under its className, so that reading the handler's
 * configuration can create bands from the name stored there.
 */
#include "actuators/NPXQD5/NPXQD5Registration.h"

#include "actuators/NPXQD5/CStepperCmdTriggerThickness.h"
#include "serialisation/SERI/CGlobalFactory.h"

namespace NPXQD5
{

void registerClassCreators()
{
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    SERI::CGlobalFactory::registerClass(
        CStepperCmdTriggerThickness::className,
        &SERI::CGlobalFactory::newInstance<CStepperCmdTriggerThickness>);
}

} // namespace NPXQD5
