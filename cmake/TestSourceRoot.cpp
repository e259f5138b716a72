// The configured source tree's path, the one object of the test programs that holds it.
#include "cmake/TestSourceRoot.h"

namespace t52test
{

const char* configuredSourceRoot()
{
    return T52_SOURCE_FALLBACK;
}

} // namespace t52test
