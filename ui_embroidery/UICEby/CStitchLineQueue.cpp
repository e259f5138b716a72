#include "ui_embroidery/UICEby/CStitchLineQueue.h"

namespace UICEby
{

namespace
{

// The line's ends moved into 0..65535 when they lie in the 16-bit range, side by side.
// A line beyond the range gives a bit above the low 16 of its coordinate.
uint64_t keyOf(const CStitchLineQueue::SLine& line, bool& fits)
{
    const auto x0 = static_cast<uint32_t>(line.x0) + 32768u;
    const auto y0 = static_cast<uint32_t>(line.y0) + 32768u;
    const auto x1 = static_cast<uint32_t>(line.x1) + 32768u;
    const auto y1 = static_cast<uint32_t>(line.y1) + 32768u;
    fits = (x0 | y0 | x1 | y1) < 65536u;
    return uint64_t{x0} | uint64_t{y0} << 16 | uint64_t{x1} << 32 | uint64_t{y1} << 48;
}

} // namespace

int CStitchLineQueue::markLast()
{
    if (!m_ready)
    {
        m_slots.fill(kFree);
        m_ready = true;
    }
    constexpr size_t kSlotMask = kSlots - 1;
    static_assert((kSlots & kSlotMask) == 0 && kSlots <= 65536);
    int kept = 0;
    int filled = 0;
    for (int i = m_count - 1; i >= 0; --i)
    {
        bool fits = false;
        const uint64_t key = keyOf(m_lines[static_cast<size_t>(i)], fits);
        if (!fits) [[unlikely]]
        {
            m_kept[static_cast<size_t>(kept++)] = static_cast<uint16_t>(i);
            continue;
        }
        // Fibonacci hashing: the multiplication mixes every coordinate into the top bits.
        size_t slot = static_cast<size_t>((key * 0x9E3779B97F4A7C15u) >> 49) & kSlotMask;
        for (;; slot = (slot + 1) & kSlotMask)
        {
            const uint64_t entry = m_slots[slot];
            if (entry == key)
                break;
            if (entry == kFree)
            {
                m_slots[slot] = key;
                m_filled[static_cast<size_t>(filled++)] = static_cast<uint16_t>(slot);
                m_kept[static_cast<size_t>(kept++)] = static_cast<uint16_t>(i);
                break;
            }
        }
    }
    for (int i = 0; i < filled; ++i)
        m_slots[m_filled[static_cast<size_t>(i)]] = kFree;
    return kept;
}

} // namespace UICEby
