/*
 * Keeps the single tie-up supplier in a function-local slot: the first getInstance fills it and
 * destroyInstance empties it, after which a reference taken earlier must no longer be used.
 */
#include "sewing_production/SWC/CSwcCommandSupplierTieUpStitches.h"

#include <memory>

namespace SWC
{

namespace
{

std::unique_ptr<CSwcCommandSupplierTieUpStitches>& tieUpSlot()
{
    static std::unique_ptr<CSwcCommandSupplierTieUpStitches> instance;
    return instance;
}

} // namespace

CSwcCommandSupplierTieUpStitches& CSwcCommandSupplierTieUpStitches::getInstance()
{
    std::unique_ptr<CSwcCommandSupplierTieUpStitches>& slot = tieUpSlot();
    if (!slot)
        slot.reset(new CSwcCommandSupplierTieUpStitches());
    return *slot;
}

void CSwcCommandSupplierTieUpStitches::destroyInstance()
{
    tieUpSlot().reset();
}

} // namespace SWC
