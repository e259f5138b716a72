/*
 * Fails an assertion in both default bodies, so a strategy calling back without an overriding
 * supplier is reported at once.
 */
#include "sewing_production/SWC/CSwcCommandSupplierCB.h"

#include "serialisation/TCSI/assertionFailed.h"

namespace SWC
{

void CSwcCommandSupplierCB::startBackSteppingRestoring()
{
    TCSI_FAIL("CSwcCommandSupplierCB::startBackSteppingRestoring without a supplier");
}

void CSwcCommandSupplierCB::startRegularSewing()
{
    TCSI_FAIL("CSwcCommandSupplierCB::startRegularSewing without a supplier");
}

} // namespace SWC
