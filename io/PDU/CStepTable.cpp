/*
 * Converts between millimetres and steps through two indexes built from the same rows, one keyed
 * by each unit. The order is fill (read or addRow), initialize, then look up.
 */
#include "io/PDU/CStepTable.h"

#include "io/PDU/PDUTraceZone.h"
#include "serialisation/SERI/Declare.h"
#include "serialisation/SERI/IInputStreamer.h"

#include <string>

namespace PDU
{

void CStepTableRow::serializeAttributes(SERI::ISerContext& context)
{
    SERI::declare(context, "Step", m_step);
    SERI::declare(context, "PositionMm", m_positionMm);
}

CStepTable::~CStepTable() = default;

void CStepTable::serializeAttributes(SERI::ISerContext& context)
{
    SERI::declare(context, "Table", m_rows);
}

void CStepTable::read(SERI::IInputStreamer& streamer)
{
    SERI::IComplexType::read(streamer);
    if (streamer.isOk() && m_rows.size() > CSmartMap<double, int32_t>::MAX_ENTRIES)
    {
        reportTableError(className, m_objectId,
                         "Table holds " + std::to_string(m_rows.size()) + " rows, at most " +
                             std::to_string(CSmartMap<double, int32_t>::MAX_ENTRIES) +
                             " can be indexed");
        // Emptied rather than cut to the limit, and the stream fails, so the reader gets an error
        // and not a partial table.
        m_rows.clear();
        streamer.setState(SERI::IStreamer::eBadFormat);
    }
}

void CStepTable::addRow(double positionMm, int32_t step)
{
    m_rows.push_back(std::make_unique<CStepTableRow>(positionMm, step));
}

void CStepTable::initialize()
{
    // The first call settles the indexes: rows added or read afterwards stay in m_rows and are not
    // looked up.
    if (m_initialized)
        return;
    m_positionIndex = std::make_unique<CSmartMap<double, int32_t>>();
    m_stepIndex = std::make_unique<CSmartMap<int32_t, double>>();
    for (const auto& row : m_rows)
    {
        m_positionIndex->insert(row->getPositionMm(), row->getStep());
        m_stepIndex->insert(row->getStep(), row->getPositionMm());
    }
    // Sorted now, so that no later lookup has to. Of equal positions the smaller step comes first,
    // and an exact hit returns that one.
    m_positionIndex->sort();
    m_stepIndex->sort();
    m_rows.clear();
    m_initialized = true;
}

bool CStepTable::lookupByPosition(double& millimetres, int32_t& steps)
{
    if (!m_initialized)
        return false;
    const auto* entry = m_positionIndex->find(millimetres);
    if (entry == nullptr)
        return false;
    // The request is overwritten by the position found: with rows at 0, 1.5 and 3 mm, 2.0 becomes
    // 1.5, and 2.25, halfway, becomes 3.
    millimetres = entry->first;
    steps = entry->second;
    return true;
}

bool CStepTable::lookupByStep(int32_t& steps, double& millimetres)
{
    if (!m_initialized)
        return false;
    const auto* entry = m_stepIndex->find(steps);
    if (entry == nullptr)
        return false;
    steps = entry->first;
    millimetres = entry->second;
    return true;
}

} // namespace PDU
