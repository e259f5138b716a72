// The tie-up stitches at the start of a seam, inserted by the coordinate distributor at the
// current needle position (see ASwcInsertedStitchesSupplier). It also keeps the two fabric-feed
// values the distributor moves the feed axes to when it cancels a running tie-up sequence.
// One instance in the process, made on first use. Sewing controller thread.
#pragma once

#include "sewing_production/SWC/ASwcInsertedStitchesSupplier.h"

namespace SWC
{

class CSwcCommandSupplierTieUpStitches : public ASwcInsertedStitchesSupplier
{
public:
    static CSwcCommandSupplierTieUpStitches& getInstance();
    // The next getInstance makes it afresh. The machine never calls it; tests do.
    static void destroyInstance();

    int getGeneratorKind() override { return 2; }
    float getFirstAxisValue() const { return m_firstAxisValue; }
    float getSecondAxisValue() const { return m_secondAxisValue; }

private:
    CSwcCommandSupplierTieUpStitches() : ASwcInsertedStitchesSupplier(true) {}

    float m_firstAxisValue = 0.0F;
    float m_secondAxisValue = 0.0F;
};

} // namespace SWC
