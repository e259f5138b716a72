// The receiver of abort and fatal-error reports: the exception manager hands it the list of
// report lines collected so far. Nothing in this system sets one.
#pragma once

#include <vector>

namespace EXMI
{

class IAbortHandler
{
public:
    virtual ~IAbortHandler() = default;
    virtual void handleAbort(const std::vector<const char*>& messages) = 0;
};

} // namespace EXMI
