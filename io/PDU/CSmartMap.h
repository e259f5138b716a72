// A sorted key-value container with nearest-key look-up, behind the step table's indexes and
// map attributes of configurations (the microcontroller link's factors). Entries are appended
// in any order and sorted once, lazily, by the first look-up after an insertion; a look-up
// halves the sorted array. Duplicate keys stay.
//
// Entry positions are 16-bit numbers in the stored formats, so a map holds at most MAX_ENTRIES
// entries: the readers of the tables refuse a larger one. Used on its owner's thread.
#pragma once

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

namespace PDU
{

template <class K, class V> class CSmartMap
{
public:
    using key_type = K;
    using mapped_type = V;
    using value_type = std::pair<K, V>;
    using const_iterator = typename std::vector<value_type>::const_iterator;

    static constexpr size_t MAX_ENTRIES = 32767;

    void insert(const K& key, const V& value)
    {
        m_entries.emplace_back(key, value);
        m_sorted = false;
    }
    void insert(const value_type& entry) { insert(entry.first, entry.second); }

    // Ascending by key, equal keys ascending by value.
    void sort()
    {
        std::sort(m_entries.begin(), m_entries.end());
        m_sorted = true;
    }

    // The entry whose key is nearest to key; at equal distance the larger key; below the first
    // key the first entry, above the last the last. Null when the map is empty.
    const value_type* find(const K& key)
    {
        if (!m_sorted)
            sort();
        if (m_entries.empty())
            return nullptr;
        auto above =
            std::lower_bound(m_entries.begin(), m_entries.end(), key,
                             [](const value_type& entry, const K& k) { return entry.first < k; });
        if (above == m_entries.begin())
            return &*above;
        if (above == m_entries.end())
            return &m_entries.back();
        const auto below = above - 1;
        if (above->first == key)
            return &*above;
        // In double, exact for the 32-bit keys, so neither wraps nor overflows.
        const double up = static_cast<double>(above->first) - static_cast<double>(key);
        const double down = static_cast<double>(key) - static_cast<double>(below->first);
        return up <= down ? &*above : &*below;
    }

    void clear()
    {
        m_entries.clear();
        m_sorted = false;
    }
    size_t size() const { return m_entries.size(); }
    bool empty() const { return m_entries.empty(); }
    bool isSorted() const { return m_sorted; }
    const_iterator begin() const { return m_entries.begin(); }
    const_iterator end() const { return m_entries.end(); }

private:
    bool m_sorted = false;
    std::vector<value_type> m_entries;
};

} // namespace PDU
