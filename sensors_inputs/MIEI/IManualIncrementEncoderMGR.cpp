/*
 * Keeps the one registered manager in a slot that setInstance fills, getInstance reads and the
 * destructor clears, so a deleted manager is not handed out.
 */
#include "sensors_inputs/MIEI/IManualIncrementEncoderMGR.h"

#include "runtime/SYMI/TManagerInstance.h"

namespace MIEI
{

namespace
{
SYMI::TManagerInstance<IManualIncrementEncoderMGR> s_instance;
}

IManualIncrementEncoderMGR::~IManualIncrementEncoderMGR()
{
    s_instance.forget(this);
}

void IManualIncrementEncoderMGR::setInstance(IManualIncrementEncoderMGR* manager)
{
    s_instance.set(manager);
}

IManualIncrementEncoderMGR* IManualIncrementEncoderMGR::getInstance()
{
    return s_instance.get();
}

} // namespace MIEI
