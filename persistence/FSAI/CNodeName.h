// Checks a single name that comes from outside (typed by the user, read from a memory card, or
// found in a stored catalog) before it is joined into a host path. A node name names one file
// or folder inside its parent: it may never climb out of the parent, name a drive or a stream,
// or smuggle in characters the host treats specially. Pure functions, any thread.
#pragma once

#include <string>

namespace FSAI
{

class CNodeName
{
public:
    // True when name is usable as one path component: not empty, not "." or "..", no "..",
    // no "\" or "/", no ":" and no control character (below 0x20, or 0x7F).
    static bool isSafe(const std::string& name);
    static bool isSafe(const char* name);
};

} // namespace FSAI
