/*
 * Loads one stored table and answers two-key queries by handing it to the strategy's lookup. The
 * strategy is held by reference and must outlive this object.
 */
#include "sewing_production/SWC/CSwcThreadTensionOneDimensionTable.h"

#include "io/PDU/CCorrectionTableHolder.h"
#include "sewing_production/SWC/ISwcThreadTensionStrategy.h"

namespace SWC
{

CSwcThreadTensionOneDimensionTable::CSwcThreadTensionOneDimensionTable(
    const ISwcThreadTensionStrategy& lookup)
    : m_lookup(lookup)
{
}

CSwcThreadTensionOneDimensionTable::~CSwcThreadTensionOneDimensionTable() = default;

bool CSwcThreadTensionOneDimensionTable::load()
{
    m_table = ISwcThreadTensionStrategy::loadTable(TABLE_NAME);
    return true;
}

bool CSwcThreadTensionOneDimensionTable::isLoaded() const
{
    // Before load there is no holder, so the null test has to come first.
    return m_table != nullptr && m_table->isLoaded();
}

bool CSwcThreadTensionOneDimensionTable::getCorrespondingThreadTensionValue(double aKey1,
                                                                            double aKey2,
                                                                            double& aValue)
{
    // A table storage did not hold would give a tension of 0.
    if (!isLoaded())
        return false;
    // Blending goes into a local so that the caller never sees the tenfold number: a blended 35 is
    // answered as 3.5.
    double blended = 0.0;
    m_lookup.getCorrespondingThreadTensionValue(aKey1, aKey2, blended, m_table.get());
    aValue = blended / 10.0;
    return true;
}

} // namespace SWC
