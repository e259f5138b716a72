// One entry of a fixed creator table: a factory that knows its classes at compile time keeps
// them in a sorted array and finds a class name by bisection (std::lower_bound with these
// comparisons) instead of a map.
#pragma once

#include "serialisation/SERI/CGlobalFactory.h"

#include <cstring>

namespace SERI
{

struct CCreatorTableEntry
{
    CGlobalFactory::Creator creator;
    const char* className;

    IComplexType* create() const { return creator(); }

    // Ascending order of character values.
    bool operator<(const CCreatorTableEntry& other) const
    {
        return std::strcmp(className, other.className) < 0;
    }
    friend bool operator<(const CCreatorTableEntry& entry, const char* name)
    {
        return std::strcmp(entry.className, name) < 0;
    }
    friend bool operator<(const char* name, const CCreatorTableEntry& entry)
    {
        return std::strcmp(name, entry.className) < 0;
    }
};

} // namespace SERI
