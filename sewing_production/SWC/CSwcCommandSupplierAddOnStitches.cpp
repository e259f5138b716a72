/*
 * Keeps the one supplier of the thread cutter's securing stitches in a function-local slot, made
 * on demand, and reports a new command list to the callback as the end of the running sequence.
 */
#include "sewing_production/SWC/CSwcCommandSupplierAddOnStitches.h"

#include "sewing_production/SWC/CSwcCoordDistributorCB.h"

#include <memory>

namespace SWC
{

namespace
{

std::unique_ptr<CSwcCommandSupplierAddOnStitches>& addOnSlot()
{
    static std::unique_ptr<CSwcCommandSupplierAddOnStitches> instance;
    return instance;
}

} // namespace

CSwcCommandSupplierAddOnStitches& CSwcCommandSupplierAddOnStitches::getInstance()
{
    std::unique_ptr<CSwcCommandSupplierAddOnStitches>& slot = addOnSlot();
    if (!slot)
        slot.reset(new CSwcCommandSupplierAddOnStitches());
    return *slot;
}

void CSwcCommandSupplierAddOnStitches::destroyInstance()
{
    addOnSlot().reset();
}

void CSwcCommandSupplierAddOnStitches::setCommands(const std::list<USP::CCommandPtr>& commands)
{
    // The base takes the list first, so the callback runs with it in place.
    ASwcInsertedStitchesSupplier::setCommands(commands);
    if (m_callback != nullptr)
        m_callback->onSequenceFinished();
}

} // namespace SWC
