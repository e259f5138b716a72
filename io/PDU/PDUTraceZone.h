// The trace zone "PDU" of the driver tables and its report of a table whose stored data cannot
// be used. Stored tables are outside input: a bad one is reported here (and through the
// serialisation layer's format error hook) and then refused, never taken as a broken
// invariant. Any thread.
#pragma once

#include <cstdint>
#include <string>

namespace PDU
{

// Who (the table's class name and object id) and what was wrong.
void reportTableError(const std::string& table, uint16_t objectId, const std::string& what);
// Reports made so far in this run.
uint32_t getTableErrorCount();

} // namespace PDU
