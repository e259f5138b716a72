/*
 * Gives each sector its stored table name, loads the table under that name and interpolates in it.
 * Until load() has supplied a table, getValue() leaves the caller's value as it was. The template
 * bodies stand here, so the instantiations at the end provide the eight classes the header
 * declares extern.
 */
#include "sewing_production/SWC/CSwcTTAAngleSector.h"

#include "io/PDU/CCorrectionTableHolder.h"
#include "serialisation/TCSI/assertionFailed.h"
#include "sewing_production/SWC/ISwcThreadTensionStrategy.h"

namespace SWC
{

const char* getAngleSectorName(int sector)
{
    static const char* const names[] = {"SWC_TTA_0_AngleSector", "SWC_TTA_1_AngleSector",
                                        "SWC_TTA_2_AngleSector", "SWC_TTA_3_AngleSector",
                                        "SWC_TTA_4_AngleSector", "SWC_TTA_5_AngleSector",
                                        "SWC_TTA_6_AngleSector", "SWC_TTA_7_AngleSector"};
    TCSI_ASSERT(sector >= 0 && sector < 8);
    return names[sector];
}

// Defaulted here because the header only forward declares the table's class, which unique_ptr must
// know fully to delete it.
template <int Sector> TSwcTTAAngleSector<Sector>::TSwcTTAAngleSector() = default;

// A sector whose table was never loaded goes without one.
template <int Sector> TSwcTTAAngleSector<Sector>::~TSwcTTAAngleSector() = default;

template <int Sector> bool TSwcTTAAngleSector<Sector>::load()
{
    // Loading again frees the previous table, so pointers from an earlier getTable() become
    // invalid.
    m_table = ISwcThreadTensionStrategy::loadTable(getName());
    return true;
}

template <int Sector> void TSwcTTAAngleSector<Sector>::getValue(double key, double& value)
{
    if (m_table != nullptr)
        value = m_table->interpolate(key);
}

template class TSwcTTAAngleSector<0>;
template class TSwcTTAAngleSector<1>;
template class TSwcTTAAngleSector<2>;
template class TSwcTTAAngleSector<3>;
template class TSwcTTAAngleSector<4>;
template class TSwcTTAAngleSector<5>;
template class TSwcTTAAngleSector<6>;
template class TSwcTTAAngleSector<7>;

} // namespace SWC
