/*
 * Turns an integer into a table output: computeIndex derives a position from the range, and when
 * it cannot, lookup scans the entries' inputs. Both ways take m_entries as they stand, so a table
 * filled out of order needs sort before the first lookup.
 */
#include "io/PDU/CAdjustmentTable.h"

#include "serialisation/SERI/Declare.h"

#include <algorithm>

namespace PDU
{

void CAdjustmentTableEntry::serializeAttributes(SERI::ISerContext& context)
{
    SERI::declare(context, "Index", m_index);
    SERI::declare(context, "InValue", m_inValue);
    SERI::declare(context, "OutValue", m_outValue);
}

CAdjustmentTable::~CAdjustmentTable() = default;

void CAdjustmentTable::serializeAttributes(SERI::ISerContext& context)
{
    // Stored as a plain number: 0 is no resolution.
    int32_t resolution = m_resolution.isNull() ? 0 : m_resolution.getValue();
    SERI::declare(context, "Resolution", resolution);
    if (resolution == 0)
        m_resolution.setNull();
    else
        m_resolution = PARI::CNullableValue<int32_t>(resolution);
    SERI::declare(context, "Min", m_min);
    SERI::declare(context, "Max", m_max);
    SERI::declare(context, "Table", m_entries);
}

void CAdjustmentTable::setRange(int32_t minimum, int32_t maximum,
                                PARI::CNullableValue<int32_t> resolution)
{
    m_min = minimum;
    m_max = maximum;
    // Must be null or non-zero: only reading turns 0 into null, and computeIndex divides by it.
    m_resolution = resolution;
}

void CAdjustmentTable::addEntry(int32_t inValue, int32_t index, int32_t outValue)
{
    m_entries.push_back(std::make_unique<CAdjustmentTableEntry>(inValue, index, outValue));
}

bool CAdjustmentTable::computeIndex(int32_t value, int& index) const
{
    if (value <= m_min)
    {
        index = 0;
        return true;
    }
    // With a range of 100 to 200 and resolution 10, 137 gives index 3; 250 is clamped to 200,
    // index 10, so full coverage takes 11 entries.
    value = std::min(value, m_max);
    if (m_resolution.isNull() || value < m_min)
        return false;
    // In 64 bits: the span of two 32-bit values does not fit in 32.
    index = static_cast<int>((static_cast<int64_t>(value) - m_min) / m_resolution.getValue());
    return true;
}

bool CAdjustmentTable::lookup(int32_t value, int32_t& output) const
{
    int index = 0;
    if (computeIndex(value, index))
    {
        if (index < 0 || static_cast<size_t>(index) >= m_entries.size())
            return false;
        // The position in the vector counts, not the stored index: with stored indexes 0, 1, 3 a
        // computed 2 returns the entry marked 3.
        output = m_entries[static_cast<size_t>(index)]->getOutValue();
        return true;
    }
    for (const auto& entry : m_entries)
    {
        // Assigned before the test, so the last output stands when no input is above value. Inputs
        // 10, 20, 30: value 20 gives the output of 30, as does 35.
        output = entry->getOutValue();
        if (entry->getInValue() > value)
            break;
    }
    return true;
}

void CAdjustmentTable::sort()
{
    const bool byInput = m_resolution.isNull();
    std::stable_sort(m_entries.begin(), m_entries.end(), [byInput](const auto& a, const auto& b) {
        return byInput ? a->getInValue() < b->getInValue() : a->getIndex() < b->getIndex();
    });
}

} // namespace PDU
