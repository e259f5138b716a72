/*
 * Holds the one registered console stepper manager in a file-local slot that setInstance fills,
 * getInstance reads and the destructor clears.
 */
#include "actuators/CNSI/IConsoleStepperMGR.h"

#include "runtime/SYMI/TManagerInstance.h"
#include "serialisation/TCSI/assertionFailed.h"

namespace CNSI
{

namespace
{
SYMI::TManagerInstance<IConsoleStepperMGR> s_instance;
}

IConsoleStepperMGR::~IConsoleStepperMGR()
{
    // Passing this keeps a manager that was never registered from clearing another one's entry.
    s_instance.forget(this);
}

void IConsoleStepperMGR::setInstance(THMI::IThreadOwner* manager)
{
    TCSI_ASSERT(manager != nullptr);
    auto* typed = dynamic_cast<IConsoleStepperMGR*>(manager);
    TCSI_ASSERT_TEXT(typed != nullptr, "no console stepper manager");
    s_instance.set(typed);
}

IConsoleStepperMGR* IConsoleStepperMGR::getInstance()
{
    return s_instance.get();
}

} // namespace CNSI
