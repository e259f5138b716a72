/*
 * Keeps the one shared pointer to the needle position manager, which the manager's destructor
 * withdraws.
 */
#include "actuators/NPXI/INeedlePositionXMGR.h"

#include "runtime/SYMI/TManagerInstance.h"
#include "serialisation/TCSI/assertionFailed.h"

namespace NPXI
{

namespace
{
SYMI::TManagerInstance<INeedlePositionXMGR> s_instance;
}

INeedlePositionXMGR::~INeedlePositionXMGR()
{
    s_instance.forget(this);
}

void INeedlePositionXMGR::setInstance(THMI::IThreadOwner* manager)
{
    TCSI_ASSERT(manager != nullptr);
    // The manager arrives as a plain thread owner; one of another type turns into null here and
    // meets the assertion below.
    auto* typed = dynamic_cast<INeedlePositionXMGR*>(manager);
    TCSI_ASSERT_TEXT(typed != nullptr, "no needle position manager");
    s_instance.set(typed);
}

INeedlePositionXMGR* INeedlePositionXMGR::getInstance()
{
    return s_instance.get();
}

} // namespace NPXI
