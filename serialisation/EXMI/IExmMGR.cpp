/*
 * Holds the registered exception manager in one file-local slot, which the static functions set
 * and read and the destructor clears.
 */
#include "serialisation/EXMI/IExmMGR.h"

#include "platform/oxf/OMReactive.h"
#include "runtime/SYMI/TManagerInstance.h"

namespace EXMI
{

namespace
{
SYMI::TManagerInstance<IExmMGR> s_exmManager;
}

IExmMGR::~IExmMGR()
{
    s_exmManager.forget(this);
}

void IExmMGR::setInstance(IExmMGR* manager)
{
    s_exmManager.set(manager);
}

IExmMGR* IExmMGR::getInstance()
{
    return s_exmManager.get();
}

void IExmMGR::notifyWhenHandedOn(OMReactive* target, OMEvent* reply)
{
    // Replies without waiting, so a manager that queues exceptions must override this. With no
    // target nobody takes the reply over, so it is disposed here.
    if (target != nullptr)
        (void)target->send(reply);
    else
        OMEvent::dispose(reply);
}

IExmMGR* IExmMGR::findInstance()
{
    return s_exmManager.find();
}

} // namespace EXMI
