#include "ui_embroidery/UICEby/CStitchLineQueue.h"

namespace UICEby
{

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
        const uint64_t key = m_keys[static_cast<size_t>(i)];
        if ((key & kFarMark) != 0) [[unlikely]]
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
