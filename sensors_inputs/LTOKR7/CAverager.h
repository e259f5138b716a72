// A fixed ring of integers with a running sum: the thread-break detectors' memory of the last
// stitches. The ring is allocated once, at construction; push, sum and average never allocate.
// Used on the lower-thread subsystem's thread only.
#pragma once

#include <cstdint>
#include <vector>

namespace LTOKR7
{

// a + b as 32-bit two's complement: counts beyond 32 bits wrap instead of overflowing.
inline int32_t wrappingSum(int32_t a, int32_t b)
{
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

// a - b as 32-bit two's complement.
inline int32_t wrappingDifference(int32_t a, int32_t b)
{
    return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}

class CAverager
{
public:
    // A capacity of 0 is a broken invariant: the ring would have no slot.
    explicit CAverager(uint32_t capacity);

    // Stores v in the next slot; once the ring is full the oldest value leaves the sum.
    void push(int32_t v);
    // Values held: the capacity once the ring has wrapped, else the values pushed.
    uint32_t count() const { return m_full ? m_capacity : m_index; }
    int32_t sum() const { return m_sum; }
    // The value pushed last (the last slot's value while nothing was pushed).
    int32_t last() const;
    // sum / count in unsigned division (a negative sum is taken as its 32-bit pattern, as the
    // detectors always hold non-negative values); an empty ring is a broken invariant.
    int32_t average() const;
    void clear();
    uint32_t capacity() const { return m_capacity; }

private:
    std::vector<int32_t> m_values;
    uint32_t m_index = 0;
    uint32_t m_capacity;
    bool m_full = false;
    int32_t m_sum = 0;
};

} // namespace LTOKR7
