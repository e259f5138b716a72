/*
 * Makes the package's trace zone on the first call, once even when several threads call together.
 */
#include "persistence/SDDI/SDDITraceZone.h"

namespace SDDI
{

TCSI::CTraceZone& getSDDITraceZone()
{
    static TCSI::CTraceZone zone("SDDI", TCSI::eWarning);
    return zone;
}

} // namespace SDDI
