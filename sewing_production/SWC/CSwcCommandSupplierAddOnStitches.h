// The securing stitches on the thread cutter, inserted by the coordinate distributor when the
// thread cutter starts them (see ASwcInsertedStitchesSupplier). A new list tells the
// distributor at once that the previous sequence is over. One instance in the process, made on
// first use. Sewing controller thread.
#pragma once

#include "sewing_production/SWC/ASwcInsertedStitchesSupplier.h"

namespace SWC
{

class CSwcCommandSupplierAddOnStitches : public ASwcInsertedStitchesSupplier
{
public:
    static CSwcCommandSupplierAddOnStitches& getInstance();
    // The next getInstance makes it afresh. The machine never calls it; tests do.
    static void destroyInstance();

    // The list is taken, the supplier reset and the callback told the sequence finished.
    void setCommands(const std::list<USP::CCommandPtr>& commands) override;

private:
    CSwcCommandSupplierAddOnStitches() : ASwcInsertedStitchesSupplier(false) {}
};

} // namespace SWC
