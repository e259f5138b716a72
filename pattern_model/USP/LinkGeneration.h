// A count that moves whenever any element's control links, the machine's links or the element
// tree's parentage change, so a lookup of an element's effective link may be kept while the
// count stands still. Any thread; a count that only ever grows (wrapping after 2^32 changes).
#pragma once

#include <atomic>
#include <cstdint>

namespace USP
{

namespace detail
{
extern std::atomic<uint32_t> g_linkGeneration;
}

// Inline: the stitch walk reads it for every link it asks for.
inline uint32_t linkGeneration()
{
    return detail::g_linkGeneration.load(std::memory_order_acquire);
}

void linksChanged();

} // namespace USP
