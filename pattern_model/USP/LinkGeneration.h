// A count that moves whenever any element's control links, the machine's links or the element
// tree's parentage change, so a lookup of an element's effective link may be kept while the
// count stands still. Any thread; a count that only ever grows (wrapping after 2^32 changes).
#pragma once

#include <cstdint>

namespace USP
{

uint32_t linkGeneration();
void linksChanged();

} // namespace USP
