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
    // A line kept aside has a key no other line has: it is always new.
    auto mark = [&](const uint64_t* at) __attribute__((always_inline))
    {
        const uint64_t key = *at;
        // Fibonacci hashing: the multiplication mixes every coordinate into the top bits.
        for (size_t slot = slotOf(key) & mask;; slot = (slot + 1) & mask)
        {
            const uint64_t entry = m_slots[slot];
            if (entry == key)
                return;
            if (entry == kFree)
            {
                m_slots[slot] = key;
                m_filled[static_cast<size_t>(filled++)] = static_cast<uint16_t>(slot);
                m_kept[static_cast<size_t>(kept++)] = static_cast<uint16_t>(at - m_keys.data());
                if (2 * static_cast<size_t>(filled) > mask + 1 && bits < kMostBits) [[unlikely]]
                {
                    bits = std::min(bits + 2, kMostBits);
                    mask = (size_t{1} << bits) - 1;
                    grow(filled, mask);
                }
                return;
            }
        }
    };
    const uint64_t* at = m_keys.data() + m_count;
    // Most lines repeat one seen already, found in the first slot they look at: two at a time
    // while both are (two lines that are both there are there in either order; the tests, as
    // numbers, take one branch), else one by one. Four at a time were slower: fewer fours are
    // all there.
    auto there = [&](uint64_t key) __attribute__((always_inline))
    {
        return unsigned{m_slots[slotOf(key) & mask] == key};
    };
    while (at - m_keys.data() >= 2)
    {
        at -= 2;
        if ((there(at[1]) & there(at[0])) != 0)
            continue;
        mark(at + 1);
        mark(at);
    }
    if (at != m_keys.data())
        mark(at - 1);
    for (int i = 0; i < filled; ++i)
        m_slots[m_filled[static_cast<size_t>(i)]] = kFree;
    return kept;
}

void CStitchLineQueue::grow(int filled, size_t mask)
{
    for (int i = 0; i < filled; ++i)
    {
        uint16_t& at = m_filled[static_cast<size_t>(i)];
        m_moved[static_cast<size_t>(i)] = std::exchange(m_slots[at], kFree);
    }
    for (int i = 0; i < filled; ++i)
    {
        const uint64_t key = m_moved[static_cast<size_t>(i)];
        size_t slot = slotOf(key) & mask;
        while (m_slots[slot] != kFree)
            slot = (slot + 1) & mask;
        m_slots[slot] = key;
        m_filled[static_cast<size_t>(i)] = static_cast<uint16_t>(slot);
    }
}

} // namespace UICEby
