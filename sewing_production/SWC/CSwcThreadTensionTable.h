// The regular practical tension table in its serialisable form ("SWC_TTARegPractical", object
// id 1): the attribute "Table", a map from float keys to float values streamed as items of
// "Key" and "Value". The machine never streams it and never asks it (it answers nothing); the
// regular practical stitch-pattern strategy keeps one beside its active table. Sewing
// controller thread.
#pragma once

#include "io/PDU/CSmartMap.h"
#include "serialisation/SERI/IComplexType.h"
#include "sewing_production/SWC/ISwcThreadTensionTable.h"

namespace SWC
{

class CSwcThreadTensionTable : public SERI::IComplexType, public ISwcThreadTensionTable
{
public:
    static constexpr const char* CLASS_NAME = "SWC_TTARegPractical";

    const char* getName() const override { return CLASS_NAME; }
    void serializeAttributes(SERI::ISerContext& context) override;
    uint16_t getObjectId() const override { return m_objectId; }
    void setObjectId(uint16_t id) override { m_objectId = id; }

    // Reads nothing; true.
    bool load() { return true; }

    PDU::CSmartMap<float, float>& getTable() { return m_table; }

private:
    uint16_t m_objectId = 1;
    PDU::CSmartMap<float, float> m_table;
};

} // namespace SWC
