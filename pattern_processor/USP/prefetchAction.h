// Asks for the lines of an action's element ahead of a walk's first, cold read of it: a large
// combination's walk meets each action once. A null or stale address is harmless to a prefetch.
#pragma once

#include "pattern_model/USP/CAction.h"

#include <cstddef>

namespace USP
{

// Asks for every line of the size bytes from object on.
inline void prefetchLines(const void* object, std::size_t size)
{
    const char* bytes = static_cast<const char*>(object);
    for (std::size_t line = 0; line < size; line += 64)
    {
        __builtin_prefetch(bytes + line);
    }
}

inline void prefetchAction(const AElement* element)
{
    prefetchLines(element, sizeof(CAction));
}

} // namespace USP
