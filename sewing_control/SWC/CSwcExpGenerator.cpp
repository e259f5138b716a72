#include "sewing_control/SWC/CSwcExpGenerator.h"

#include "parameters/PARI/CParameter.h"
#include "parameters/PARI/CVariant.h"
#include "parameters/PARI/EParameterId.h"
#include "persistence/PCC/CCatalogEntry.h"
#include "persistence/PCC/CCatalogFolder.h"
#include "persistence/SDDI/CDeviceCatalogWriter.h"
#include "persistence/SDDI/CNodePropertySet.h"
#include "persistence/SDDI/CSynchronousStorageDeviceCatalog.h"
#include "serialisation/EXMI/CTAV_DataError.h"
#include "serialisation/EXMI/IExmMGR.h"
#include "serialisation/SERI/IOutputStreamer.h"
#include "sewing_control/SWC/SWCAccess.h"

#include <algorithm>
#include <cstdlib>

namespace SWC
{

namespace
{

PARI::CParameterPtr nodeName(const std::string& name)
{
    return PARI::CParameterPtr(
        new PARI::CParameter(PARI::TAV_CATALOG_NODE_NAME, new PARI::CVariant(name)));
}

SDDI::CNodePropertySetHandle propertySet(const PARI::CParameterPtr& parameter)
{
    SDDI::CNodePropertySetHandle set(new SDDI::CNodePropertySet);
    set->addParameter(parameter);
    return set;
}

} // namespace

void CSwcExpGenerator::write(SERI::IOutputStreamer& out)
{
    for (uint8_t byte : m_bytes)
        out.write(static_cast<unsigned char>(byte));
}

void CSwcExpGenerator::writeColorChange()
{
    m_bytes.insert(m_bytes.end(), {0x80, 0x01, 0x00, 0x00, 0x00, 0x00});
}

void CSwcExpGenerator::writeStitch(int32_t dx, int32_t dy)
{
    writeMove(dx, dy, false);
}

void CSwcExpGenerator::writeJump(int32_t dx, int32_t dy)
{
    writeMove(dx, dy, true);
}

void CSwcExpGenerator::writeEnd()
{
    m_bytes.insert(m_bytes.end(), {0x80, 0x81});
}

void CSwcExpGenerator::writeMove(int32_t dx, int32_t dy, bool jump)
{
    // Widened, so that the magnitude of the most negative move is representable.
    int64_t x = dx;
    int64_t y = dy;
    int64_t steps = 1;
    if (std::llabs(x) > MAX_STEP || std::llabs(y) > MAX_STEP)
    {
        const auto count = [](int64_t v) { return std::llabs(v / MAX_STEP) + (v % MAX_STEP != 0); };
        steps = std::max<int64_t>(1, std::max(count(x), count(y)));
        x /= steps;
        y /= steps;
    }
    for (int64_t i = 0; i < steps; ++i)
    {
        const int64_t vx = x + m_remainderX;
        m_remainderX = static_cast<int32_t>(vx % 100);
        const int64_t vy = m_remainderY - y;
        m_remainderY = static_cast<int32_t>(vy % 100);
        if (jump)
            m_bytes.insert(m_bytes.end(), {0x80, 0x02});
        m_bytes.push_back(static_cast<uint8_t>(static_cast<int8_t>(vx / 100)));
        m_bytes.push_back(static_cast<uint8_t>(static_cast<int8_t>(vy / 100)));
    }
}

bool CSwcExpGenerator::saveFailed(const std::string& name, const std::string& why)
{
    const std::string text = "SWC::CSwcExpGenerator: the design \"" + name +
                             "\" was not saved in " + DEVICE_NAME + ": " + why;
    trace(TCSI::eError, text);
    if (EXMI::IExmMGR* exceptions = EXMI::IExmMGR::getInstance())
        exceptions->throwException(new EXMI::CTAV_DataError(text.c_str(), 1));
    return false;
}

bool CSwcExpGenerator::saveAs(const std::string& name)
{
    SDDI::CSynchronousStorageDeviceCatalog catalog(DEVICE_NAME);
    const SDDI::CFolderHandle root = catalog.getRootFolder();
    if (root.isNull())
        return saveFailed(name, "the device or its catalog is missing");
    const SDDI::CEntryHandle old = catalog.findEntryByProperty(root, nodeName(name));
    const std::string pending = old.isNull() ? name : name + PENDING_SUFFIX;
    if (!old.isNull())
    {
        // Left by a save that could not finish: our own name, never the user's design.
        const SDDI::CEntryHandle stale = catalog.findEntryByProperty(root, nodeName(pending));
        if (!stale.isNull())
            catalog.deleteEntry(stale);
    }
    const SDDI::CEntryHandle entry =
        catalog.createEntry(root, pending,
                            propertySet(PARI::CParameterPtr(new PARI::CParameter(
                                PARI::TAV_CATALOG_IS_READ_ONLY, new PARI::CVariant(true)))));
    if (entry.isNull())
        return saveFailed(name, "no entry \"" + pending + "\" could be made");
    const SDDI::CWriterHandle writer = catalog.openWriter(entry);
    if (writer.isNull() || !writer->writeObject(this))
    {
        catalog.deleteEntry(entry);
        return saveFailed(name, "the design could not be written");
    }
    if (old.isNull())
        return true;
    catalog.deleteEntry(old);
    if (catalog.changeEntry(entry, propertySet(nodeName(name)), false).isNull())
        return saveFailed(name, "the new design is kept as \"" + pending + "\"");
    return true;
}

} // namespace SWC
