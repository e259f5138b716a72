#include "ui_embroidery/UICEby/CStitchLineQueue.h"

#include <utility>

namespace UICEby
{

int CStitchLineQueue::markLast()
{
    if (!m_ready)
    {
        m_slots.fill(kFree);
        m_ready = true;
    }
    static_assert(kSlots <= 65536 && (size_t{1} << kMostBits) == kSlots);
    // The table in use starts small, so that a block's few different lines stay in the nearest
    // cache, and grows whenever it is half full.
    int bits = kFirstBits;
    size_t mask = (size_t{1} << bits) - 1;
    int kept = 0;
    int filled = 0;
    for (int i = m_count - 1; i >= 0; --i)
    {
        const uint64_t key = m_keys[static_cast<size_t>(i)];
        if ((key & kFarMark) != 0) [[unlikely]]
        {
            m_kept[static_cast<size_t>(kept++)] = static_cast<uint16_t>(i);
            continue;
        }
        // Fibonacci hashing: the multiplication mixes every coordinate into the top bits.
        for (size_t slot = slotOf(key, bits);; slot = (slot + 1) & mask)
        {
            const uint64_t entry = m_slots[slot];
            if (entry == key)
                break;
            if (entry == kFree)
            {
                m_slots[slot] = key;
                m_filled[static_cast<size_t>(filled++)] = static_cast<uint16_t>(slot);
                m_kept[static_cast<size_t>(kept++)] = static_cast<uint16_t>(i);
                if (2 * static_cast<size_t>(filled) > mask + 1 && bits < kMostBits) [[unlikely]]
                {
                    bits = std::min(bits + 2, kMostBits);
                    mask = (size_t{1} << bits) - 1;
                    grow(filled, bits);
                }
                break;
            }
        }
    }
    for (int i = 0; i < filled; ++i)
        m_slots[m_filled[static_cast<size_t>(i)]] = kFree;
    return kept;
}

void CStitchLineQueue::grow(int filled, int bits)
{
    const size_t mask = (size_t{1} << bits) - 1;
    for (int i = 0; i < filled; ++i)
    {
        uint16_t& at = m_filled[static_cast<size_t>(i)];
        m_moved[static_cast<size_t>(i)] = std::exchange(m_slots[at], kFree);
    }
    for (int i = 0; i < filled; ++i)
    {
        const uint64_t key = m_moved[static_cast<size_t>(i)];
        size_t slot = slotOf(key, bits);
        while (m_slots[slot] != kFree)
            slot = (slot + 1) & mask;
        m_slots[slot] = key;
        m_filled[static_cast<size_t>(i)] = static_cast<uint16_t>(slot);
    }
}

} // namespace UICEby
