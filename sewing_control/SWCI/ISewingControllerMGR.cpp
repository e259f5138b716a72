/*
 * Keeps the registered manager in one file-local slot: setInstance fills it, getInstance reads it,
 * and the destructor clears it of a dying manager.
 */
#include "sewing_control/SWCI/ISewingControllerMGR.h"

#include "runtime/SYMI/TManagerInstance.h"

namespace SWCI
{

namespace
{
SYMI::TManagerInstance<ISewingControllerMGR> s_instance;
}

ISewingControllerMGR::~ISewingControllerMGR()
{
    s_instance.forget(this);
}

void ISewingControllerMGR::setInstance(ISewingControllerMGR* manager)
{
    s_instance.set(manager);
}

ISewingControllerMGR* ISewingControllerMGR::getInstance()
{
    return s_instance.get();
}

} // namespace SWCI
