/*
 * Hands the float-to-float map to the serialisation context as one attribute; the wrapper lives
 * only for that call.
 */
#include "sewing_production/SWC/CSwcThreadTensionTable.h"

#include "serialisation/SERI/CSimpleMap.h"
#include "serialisation/SERI/ISerContext.h"

namespace SWC
{

void CSwcThreadTensionTable::serializeAttributes(SERI::ISerContext& context)
{
    SERI::CSimpleMap<PDU::CSmartMap<float, float>> table("Table", m_table);
    context.serialize(table);
}

} // namespace SWC
