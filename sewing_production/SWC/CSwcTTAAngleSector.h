// The eight angle sectors of the direction-and-scalings strategy, 45 degrees apart from 0
// (straight ahead) round to 315: each owns the stored table "SWC_TTA_<k>_AngleSector" of the
// emphasis in its direction by stitch width and length (the two-key code). The eight classes
// differ only in their name, so one template makes them. Sewing controller thread.
#pragma once

#include "serialisation/SERI/IComplexType.h"

#include <cstdint>
#include <memory>

namespace PDU
{
class CCorrectionTableHolder;
}

namespace SWC
{

class ISwcTTAAngleSector
{
public:
    virtual ~ISwcTTAAngleSector() = default;
    // The table's value at the key; value untouched without a table.
    virtual void getValue(double /*key*/, double& /*value*/) {}
    // Null until the sector is loaded.
    virtual PDU::CCorrectionTableHolder* getTable() { return nullptr; }
};

// The stored names, by sector.
const char* getAngleSectorName(int sector);

template <int Sector>
class TSwcTTAAngleSector : public SERI::IComplexType, public ISwcTTAAngleSector
{
    static_assert(Sector >= 0 && Sector < 8, "eight sectors");

public:
    TSwcTTAAngleSector();
    ~TSwcTTAAngleSector() override;

    const char* getName() const override { return getAngleSectorName(Sector); }
    void serializeAttributes(SERI::ISerContext&) override {}
    uint16_t getObjectId() const override { return m_objectId; }
    void setObjectId(uint16_t id) override { m_objectId = id; }

    // Has storage load the sector's table; true.
    virtual bool load();
    void getValue(double key, double& value) override;
    PDU::CCorrectionTableHolder* getTable() override { return m_table.get(); }

private:
    uint16_t m_objectId = 1;
    std::unique_ptr<PDU::CCorrectionTableHolder> m_table;
};

using CSwcTTA_0_AngleSector = TSwcTTAAngleSector<0>;
using CSwcTTA_1_AngleSector = TSwcTTAAngleSector<1>;
using CSwcTTA_2_AngleSector = TSwcTTAAngleSector<2>;
using CSwcTTA_3_AngleSector = TSwcTTAAngleSector<3>;
using CSwcTTA_4_AngleSector = TSwcTTAAngleSector<4>;
using CSwcTTA_5_AngleSector = TSwcTTAAngleSector<5>;
using CSwcTTA_6_AngleSector = TSwcTTAAngleSector<6>;
using CSwcTTA_7_AngleSector = TSwcTTAAngleSector<7>;

extern template class TSwcTTAAngleSector<0>;
extern template class TSwcTTAAngleSector<1>;
extern template class TSwcTTAAngleSector<2>;
extern template class TSwcTTAAngleSector<3>;
extern template class TSwcTTAAngleSector<4>;
extern template class TSwcTTAAngleSector<5>;
extern template class TSwcTTAAngleSector<6>;
extern template class TSwcTTAAngleSector<7>;

} // namespace SWC
