/*
 * Makes the function-check command known by having its class register itself.
 */
#include "machine_control/VFM/VFMRegistration.h"

#include "machine_control/VFM/CCmdVFMCheckFunction.h"

namespace VFM
{

void registerCommandCreators()
{
    CCmdVFMCheckFunction::registerClass();
}

} // namespace VFM
