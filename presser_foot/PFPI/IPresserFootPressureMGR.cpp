/*
 * Holds the registered presser foot pressure manager in a file-local slot, which registration
 * fills and lookups read; the destructor empties it, so no lookup returns a destroyed manager.
 */
#include "presser_foot/PFPI/IPresserFootPressureMGR.h"

#include "runtime/SYMI/TManagerInstance.h"
#include "serialisation/TCSI/assertionFailed.h"

namespace PFPI
{

namespace
{
SYMI::TManagerInstance<IPresserFootPressureMGR> s_instance;
}

IPresserFootPressureMGR::~IPresserFootPressureMGR()
{
    s_instance.forget(this);
}

void IPresserFootPressureMGR::setInstance(THMI::IThreadOwner* manager)
{
    TCSI_ASSERT(manager != nullptr);
    auto* typed = dynamic_cast<IPresserFootPressureMGR*>(manager);
    // A null argument has its own check above, so a null cast result here means a manager of
    // another type.
    TCSI_ASSERT_TEXT(typed != nullptr, "no presser foot pressure manager");
    s_instance.set(typed);
}

IPresserFootPressureMGR* IPresserFootPressureMGR::getInstance()
{
    return s_instance.get();
}

} // namespace PFPI
