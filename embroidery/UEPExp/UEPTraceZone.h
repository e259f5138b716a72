// The trace zone "UEP" of the design code and its report of a design stream that cannot be read
// as it stands (a truncated stream, a position out of range). Design files are outside input:
// such a stream is reported here and through the serialisation layer's format error hook, and
// the design keeps what was read before the fault. Any thread.
#pragma once

#include <string>

namespace UEPExp
{

// Who (the kind of stream), where (the byte offset) and what was wrong.
void reportDesignStreamError(const char* kind, int offset, const std::string& what);
// A warning about data that was written or read with a change (not an error of the input).
void traceDesignWarning(const std::string& what);

} // namespace UEPExp
