/*
 * Implements the ring as a write index and a running sum, so push() and average() cost the same at
 * any capacity.
 */
#include "sensors_inputs/LTOKR7/CAverager.h"

#include "serialisation/TCSI/assertionFailed.h"

#include <algorithm>

namespace LTOKR7
{

CAverager::CAverager(uint32_t capacity) : m_values(capacity, 0), m_capacity(capacity)
{
    TCSI_ASSERT_TEXT(capacity > 0, "averager without a slot");
}

void CAverager::push(int32_t v)
{
    // The slot about to be overwritten holds the oldest value. With capacity 3, pushing 1, 2, 3, 4
    // takes the sum from 6 to 5 to 9, average 3.
    if (m_full)
        m_sum = wrappingDifference(m_sum, m_values[m_index]);
    m_sum = wrappingSum(m_sum, v);
    m_values[m_index] = v;
    m_index = (m_index + 1) % m_capacity;
    if (m_index == 0)
        m_full = true;
}

int32_t CAverager::last() const
{
    return m_values[m_index == 0 ? m_capacity - 1 : m_index - 1];
}

int32_t CAverager::average() const
{
    const uint32_t n = count();
    TCSI_ASSERT_TEXT(n > 0, "average of an empty averager");
    return static_cast<int32_t>(static_cast<uint32_t>(m_sum) / n);
}

void CAverager::clear()
{
    m_index = 0;
    m_sum = 0;
    m_full = false;
    std::fill(m_values.begin(), m_values.end(), 0);
}

} // namespace LTOKR7
