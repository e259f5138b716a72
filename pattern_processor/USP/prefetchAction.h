// Asks for the lines of an action's element ahead of a walk's first, cold read of it: a large
// combination's walk meets each action once. A null or stale address is harmless to a prefetch.
#pragma once

#include "pattern_model/USP/CAction.h"

#include <cstddef>

namespace USP
{

inline void prefetchAction(const AElement* element)
{
    const char* bytes = reinterpret_cast<const char*>(element);
    for (std::size_t line = 0; line < sizeof(CAction); line += 64)
    {
        __builtin_prefetch(bytes + line);
    }
}

} // namespace USP
