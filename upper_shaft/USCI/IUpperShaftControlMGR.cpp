/*
 * Keeps the one registered upper shaft control manager in a file-local holder; deleting the
 * manager also unregisters it, because its destructor makes the holder forget it.
 */
#include "upper_shaft/USCI/IUpperShaftControlMGR.h"

#include "runtime/SYMI/TManagerInstance.h"

namespace USCI
{

namespace
{
SYMI::TManagerInstance<IUpperShaftControlMGR, SYMI::eNotBooted> s_instance;
} // namespace

IUpperShaftControlMGR::~IUpperShaftControlMGR()
{
    s_instance.forget(this);
}

void IUpperShaftControlMGR::setInstance(IUpperShaftControlMGR* manager)
{
    s_instance.set(manager);
}

IUpperShaftControlMGR* IUpperShaftControlMGR::getInstance()
{
    return s_instance.find();
}

void IUpperShaftControlMGR::deleteInstance()
{
    delete s_instance.find();
}

} // namespace USCI
