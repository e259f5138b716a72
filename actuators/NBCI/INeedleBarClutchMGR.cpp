/*
 * Keeps the registered clutch manager in one holder local to this code, which getInstance reads
 * and the destructor clears.
 */
#include "actuators/NBCI/INeedleBarClutchMGR.h"

#include "runtime/SYMI/TManagerInstance.h"
#include "serialisation/TCSI/assertionFailed.h"

namespace NBCI
{

namespace
{
SYMI::TManagerInstance<INeedleBarClutchMGR> s_instance;
}

INeedleBarClutchMGR::~INeedleBarClutchMGR()
{
    s_instance.forget(this);
}

void INeedleBarClutchMGR::setInstance(THMI::IThreadOwner* manager)
{
    TCSI_ASSERT(manager != nullptr);
    // The cast gives null for a manager of another interface, which the next assertion reports.
    auto* typed = dynamic_cast<INeedleBarClutchMGR*>(manager);
    TCSI_ASSERT_TEXT(typed != nullptr, "no needle bar clutch manager");
    s_instance.set(typed);
}

INeedleBarClutchMGR* INeedleBarClutchMGR::getInstance()
{
    return s_instance.get();
}

} // namespace NBCI
