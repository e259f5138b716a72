/*
 * Keeps the one registered manager in a file-local holder that the static accessors and the
 * destructor share.
 */
#include "actuators/TTAI/IThreadTensionAdjustmentMGR.h"

#include "runtime/SYMI/TManagerInstance.h"
#include "serialisation/TCSI/assertionFailed.h"

namespace TTAI
{

namespace
{
SYMI::TManagerInstance<IThreadTensionAdjustmentMGR> s_instance;
}

IThreadTensionAdjustmentMGR::~IThreadTensionAdjustmentMGR()
{
    s_instance.forget(this);
}

void IThreadTensionAdjustmentMGR::setInstance(THMI::IThreadOwner* manager)
{
    TCSI_ASSERT(manager != nullptr);
    // The manager arrives as a plain thread owner; the cast yields null for an owner of another
    // interface.
    auto* typed = dynamic_cast<IThreadTensionAdjustmentMGR*>(manager);
    TCSI_ASSERT_TEXT(typed != nullptr, "no thread tension manager");
    s_instance.set(typed);
}

IThreadTensionAdjustmentMGR* IThreadTensionAdjustmentMGR::getInstance()
{
    return s_instance.get();
}

} // namespace TTAI
