/*
 * Reads the pairs, checks them and only then marks the table loaded; a failed check empties it and
 * fails the stream. findIndex relies on the ascending order that the check establishes. Pairs
 * appended in code pass no such check, so the caller adds them in order or calls sort.
 */
#include "io/PDU/CCorrectionTable.h"

#include "io/PDU/CObjectFactory.h"
#include "io/PDU/PDUTraceZone.h"
#include "serialisation/SERI/Declare.h"
#include "serialisation/SERI/IInputStreamer.h"
#include "serialisation/TCSI/assertionFailed.h"

#include <algorithm>
#include <cstdio>

namespace PDU
{

void CCorrectionTable::CKeyValuePair::serializeAttributes(SERI::ISerContext& context)
{
    SERI::declare(context, "SOLL_WERT", m_setPoint);
    SERI::declare(context, "EINSTELL_WERT", m_setting);
}

CCorrectionTable::CCorrectionTable(const std::string& name, uint16_t objectId)
    : m_name(name), m_objectId(objectId)
{
    TCSI_ASSERT(objectId != 0);
}

CCorrectionTable::~CCorrectionTable() = default;

void CCorrectionTable::serializeAttributes(SERI::ISerContext& context)
{
    SERI::declare(context, "VALUE_TABLE", m_pairs, &CObjectFactory::getInstance());
}

void CCorrectionTable::read(SERI::IInputStreamer& streamer)
{
    // Cleared first, so a repeated read that fails does not leave the table marked as loaded from
    // before.
    m_loaded = false;
    SERI::IComplexType::read(streamer);
    if (!streamer.isOk())
    {
        // Pairs read before the stream failed are dropped, not kept as a shorter table.
        m_pairs.clear();
        return;
    }
    const std::string fault = checkPairs();
    if (!fault.empty())
    {
        reportTableError(m_name, m_objectId, fault);
        m_pairs.clear();
        streamer.setState(SERI::IStreamer::eBadFormat);
        return;
    }
    m_loaded = true;
}

std::string CCorrectionTable::checkPairs() const
{
    if (m_pairs.size() < 2)
        return "VALUE_TABLE holds " + std::to_string(m_pairs.size()) +
               " pairs, at least 2 are needed";
    for (size_t i = 1; i < m_pairs.size(); ++i)
    {
        // Equal set points fail too: 1, 2, 2 is refused at pair 2.
        const double before = m_pairs[i - 1]->getSetPoint();
        const double here = m_pairs[i]->getSetPoint();
        // Also refuses a NaN, which no comparison orders.
        if (!(here > before))
        {
            char text[160];
            std::snprintf(text, sizeof text, "SOLL_WERT %g of pair %zu is not above %g of pair %zu",
                          here, i, before, i - 1);
            return text;
        }
    }
    return {};
}

int CCorrectionTable::findIndex(double value) const
{
    // From the end down, so the first hit is the last pair at or below value: set points 10, 20,
    // 30 give 1 for 25, 2 for 30 and -1 for 5.
    for (int i = getSize() - 1; i >= 0; --i)
    {
        if (m_pairs[static_cast<size_t>(i)]->getSetPoint() <= value)
            return i;
    }
    return -1;
}

CCorrectionTable::CKeyValuePair* CCorrectionTable::getPair(int index) const
{
    TCSI_ASSERT(index >= 0 && index < getSize());
    return m_pairs[static_cast<size_t>(index)].get();
}

void CCorrectionTable::sort()
{
    std::stable_sort(m_pairs.begin(), m_pairs.end(), [](const auto& a, const auto& b) {
        return a->getSetPoint() < b->getSetPoint();
    });
}

void CCorrectionTable::addPair(double setPoint, double setting)
{
    // Leaves m_loaded alone: a table filled only this way still reports not loaded.
    m_pairs.push_back(std::make_unique<CKeyValuePair>(setPoint, setting));
}

} // namespace PDU
