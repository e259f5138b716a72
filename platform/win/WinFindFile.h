// A search over the entries of one folder that match a pattern, the way FindFirstFile and
// FindNextFile walk it: the pattern is a machine path whose last component may hold
// wildcards; without wildcards it finds the one entry of that name. With wildcards the
// special entries "." and ".." are delivered like any other, first, then the rest in
// case-insensitive name order. The matches are collected when the search is made, so later
// changes to the folder do not disturb it. Used by one thread at a time.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct WinFindData
{
    std::string name;
    uint64_t size = 0;
    bool isFolder = false;
    bool isReadOnly = false;
};

class WinFindFile
{
public:
    explicit WinFindFile(const std::string& pattern);

    // True while an entry is at hand.
    bool hasEntry() const { return m_next < m_entries.size(); }
    const WinFindData& entry() const { return m_entries[m_next]; }

    // Moves to the next entry; false when there is none.
    bool next();

private:
    std::vector<WinFindData> m_entries;
    size_t m_next = 0;
};
