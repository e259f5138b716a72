/*
 * Keeps the registered persistence manager in one holder that all callers share.
 */
#include "persistence/PLAI/IPersistenceMGR.h"

#include "runtime/SYMI/TManagerInstance.h"

namespace PLAI
{

namespace
{
SYMI::TManagerInstance<IPersistenceMGR> s_persistenceManager;
}

IPersistenceMGR::~IPersistenceMGR()
{
    s_persistenceManager.forget(this);
}

void IPersistenceMGR::setInstance(THMI::IThreadOwner* owner)
{
    // An owner of another type also casts to null and fails the assertion.
    auto* manager = dynamic_cast<IPersistenceMGR*>(owner);
    TCSI_ASSERT(manager != nullptr);
    s_persistenceManager.set(manager);
}

IPersistenceMGR* IPersistenceMGR::getInstance()
{
    return s_persistenceManager.get();
}

} // namespace PLAI
