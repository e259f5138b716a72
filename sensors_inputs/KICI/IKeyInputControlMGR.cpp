/*
 * Keeps the one registered manager in s_instance, from which the destructor withdraws the object,
 * so that getInstance does not hand out a deleted manager.
 */
#include "sensors_inputs/KICI/IKeyInputControlMGR.h"

#include "runtime/SYMI/TManagerInstance.h"

namespace KICI
{

namespace
{
SYMI::TManagerInstance<IKeyInputControlMGR> s_instance;
}

IKeyInputControlMGR::~IKeyInputControlMGR()
{
    s_instance.forget(this);
}

void IKeyInputControlMGR::setInstance(IKeyInputControlMGR* manager)
{
    s_instance.set(manager);
}

IKeyInputControlMGR* IKeyInputControlMGR::getInstance()
{
    return s_instance.get();
}

} // namespace KICI
