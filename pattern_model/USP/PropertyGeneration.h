// A count that moves whenever an element's own property set may gain or lose a property (not
// when a property's value changes), so whether an element has properties of its own may be
// kept while this count and the link generation stand still. Any thread; a count that only
// ever grows (wrapping after 2^32 changes).
#pragma once

#include <atomic>
#include <cstdint>

namespace USP
{

namespace detail
{
extern std::atomic<uint32_t> g_propertyGeneration;
}

// Inline: the stitch walk reads it for its plain actions' tests.
inline uint32_t propertyGeneration()
{
    return detail::g_propertyGeneration.load(std::memory_order_acquire);
}

void propertiesChanged();

} // namespace USP
