// The trace zone "HGD" and its report of a stored hoop description that cannot be used as it
// stands. Descriptions are outside input: a bad one is reported here (and through the
// serialisation layer's format error hook), never taken as a broken invariant. Any thread.
#pragma once

#include <cstdint>
#include <string>

namespace HGD
{

// Who (the hoop id) and what was wrong.
void reportHoopDataError(uint16_t hoopId, const std::string& what);

} // namespace HGD
