/*
 * Computes a 32-entry table of packed cosine and sine currents from a factor and a direction, and
 * hands it to the callback when the strategy runs. The table depends on the attributes, so the
 * constructor, read and configure each end in rebuild. A bad factor leaves the old table in place
 * and is reported by checkAttributes.
 */
#include "io/IOPI/CStepperRampStrategySetCalculatedCurrentTable.h"

#include "io/IOPI/CStepperRampStrategySetCurrentTable.h"
#include "serialisation/SERI/Declare.h"
#include "serialisation/TCSI/assertionFailed.h"

#include <cmath>
#include <cstdlib>

namespace IOPI
{

namespace
{
// Cosine and sine as given to 12 decimal places.
double toTwelvePlaces(double value)
{
    return std::round(value * 1e12) / 1e12;
}
bool isFactorValid(double factor)
{
    // NaN fails both comparisons and so counts as invalid.
    return factor >= 0.0 && factor <= 1.0;
}
} // namespace

CStepperRampStrategySetCalculatedCurrentTable::CStepperRampStrategySetCalculatedCurrentTable()
{
    rebuild();
}

// Packs one entry; for factor 1, k = 4 gives a = b = 180 (0.7071 * 255 cut to an integer) and
// 0xB4B40000, while k = 12 gives a = -180 and 0xB4B40080.
int32_t CStepperRampStrategySetCalculatedCurrentTable::calculateEntry(double factor, int k)
{
    const double angle = 2.0 * M_PI * k / TABLE_SIZE;
    // The cast cuts towards zero, and a factor up to 1 keeps the magnitude within the 8 bits it is
    // packed into.
    const auto a = static_cast<int32_t>(factor * toTwelvePlaces(std::cos(angle)) * 255.0);
    const auto b = static_cast<int32_t>(factor * toTwelvePlaces(std::sin(angle)) * 255.0);
    uint32_t entry = (static_cast<uint32_t>(std::abs(a)) & 0xFFu) << 24 |
                     (static_cast<uint32_t>(std::abs(b)) & 0xFFu) << 16;
    if (a < 0)
        entry |= 0x80;
    // The flags test the integer, not the cosine, so a small negative value cut to 0 gets the zero
    // flag and no sign flag. For k = 8 the entry is 0x00FF0040.
    if (a == 0)
        entry |= 0x40;
    if (b < 0)
        entry |= 0x08;
    if (b == 0)
        entry |= 0x04;
    return static_cast<int32_t>(entry);
}

void CStepperRampStrategySetCalculatedCurrentTable::rebuild()
{
    if (!isFactorValid(m_currentFactor))
        return; // refused with the tree; the table keeps its last valid contents
    for (int j = 0; j < TABLE_SIZE; ++j)
    {
        // Reverse order walks the turn backwards from the same start: j = 0 stays 0 through the
        // modulo, j = 1 takes 31, j = 31 takes 1.
        const int k = m_reverseOrder ? (TABLE_SIZE - j) % TABLE_SIZE : j;
        m_table[j] = calculateEntry(m_currentFactor, k);
    }
}

void CStepperRampStrategySetCalculatedCurrentTable::configure(uint16_t index, double factor,
                                                              bool reverseOrder)
{
    TCSI_ASSERT_TEXT(isFactorValid(factor), "current factor outside 0..1");
    m_tableIdx = index;
    m_currentFactor = factor;
    m_reverseOrder = reverseOrder;
    rebuild();
}

void CStepperRampStrategySetCalculatedCurrentTable::read(SERI::IInputStreamer& streamer)
{
    IStepperRampStrategy::read(streamer);
    // Must follow the base read, which brings in the factor and order that the table is made from.
    rebuild();
}

void CStepperRampStrategySetCalculatedCurrentTable::serializeAttributes(SERI::ISerContext& context)
{
    IStepperRampStrategy::serializeAttributes(context);
    SERI::declare(context, "TableIdx", m_tableIdx);
    SERI::declare(context, "CurrentFactor", m_currentFactor);
    SERI::declare(context, "ReverseOrder", m_reverseOrder);
}

void CStepperRampStrategySetCalculatedCurrentTable::calculate(int32_t&, int32_t&,
                                                              IStepperRampCB* callback)
{
    // A dry run has nothing to install; steps and time are left as they are in both cases.
    if (callback != nullptr)
        callback->setCurrentTable(m_table.data(), m_tableIdx, this);
}

std::string CStepperRampStrategySetCalculatedCurrentTable::checkAttributes()
{
    if (!isFactorValid(m_currentFactor))
    {
        char text[64];
        std::snprintf(text, sizeof text, "CurrentFactor %g outside 0..1", m_currentFactor);
        return text;
    }
    // The size is fixed at 32, so only the index can be refused here.
    return checkCurrentTable(m_tableIdx, TABLE_SIZE);
}

} // namespace IOPI
