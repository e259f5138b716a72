/*
 * Keeps the one registered module manager in a file-local holder that the setter fills, the getter
 * reads and the manager's own destructor empties.
 */
#include "embroidery/EMMI/IEmbroideryModuleMGR.h"

#include "runtime/SYMI/TManagerInstance.h"
#include "serialisation/TCSI/assertionFailed.h"

namespace EMMI
{

namespace
{
SYMI::TManagerInstance<IEmbroideryModuleMGR> s_instance;
}

IEmbroideryModuleMGR::~IEmbroideryModuleMGR()
{
    s_instance.forget(this);
}

void IEmbroideryModuleMGR::setInstance(THMI::IThreadOwner* owner)
{
    // Only a manager of this interface can be registered here.
    auto* manager = dynamic_cast<IEmbroideryModuleMGR*>(owner);
    // Also fails for a null owner, since dynamic_cast of null gives null.
    TCSI_ASSERT(manager != nullptr);
    s_instance.set(manager);
}

IEmbroideryModuleMGR* IEmbroideryModuleMGR::getInstance()
{
    return s_instance.get();
}

} // namespace EMMI
