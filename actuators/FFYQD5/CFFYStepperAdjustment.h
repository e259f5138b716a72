// The fabric feed's adjustment table: the feed in millimetres measured at step positions of
// this machine (Step relative to the device mapping origin, PositionMm relative to the logical
// one), stored as "CFFYStepperAdjustment" and loaded once while the handler reads its
// configuration. The handler turns step positions back into millimetres by the nearest row (the
// higher Step at equal distance). Without a stored table every look-up fails. Used on the
// fabric feed's thread only.
#pragma once

#include "io/PDU/CStepTable.h"
#include "serialisation/SERI/IComplexType.h"

#include <cstdint>

namespace FFYQD5
{

class CFFYStepperAdjustment : public SERI::IComplexType
{
public:
    static constexpr const char* className = "CFFYStepperAdjustment";

    // Loads the stored table through the persistence manager when the catalog knows the class,
    // and prepares its look-ups; whether it is loaded.
    bool loadTable();
    // Prepares the look-ups of a table read into this object; whether it is loaded.
    bool prepare();

    // The row nearest to steps: steps becomes its Step, millimetres its PositionMm. False, the
    // arguments unchanged, without a loaded table or on an empty one.
    bool lookupBySteps(int32_t& steps, double& millimetres);

    bool isLoaded() const { return m_loaded; }

    const char* getName() const override { return className; }
    void serializeAttributes(SERI::ISerContext& context) override;
    uint16_t getObjectId() const override { return m_objectId; }
    void setObjectId(uint16_t id) override { m_objectId = id; }

private:
    uint16_t m_objectId = 1;
    bool m_loaded = false;
    PDU::CStepTable m_table;
};

} // namespace FFYQD5
