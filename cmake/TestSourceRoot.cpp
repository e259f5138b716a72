// The configured source tree's path, the one object of the test programs that holds it.
#include "cmake/TestSourceRoot.h"

#include <cstdlib>

namespace t52test
{

const char* sourceRoot()
{
    const char* named = std::getenv("T52_SOURCE_DIR");
    return named != nullptr ? named : T52_SOURCE_FALLBACK;
}

} // namespace t52test
