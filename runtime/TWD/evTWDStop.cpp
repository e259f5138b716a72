#include "runtime/TWD/evTWDStop.h"

namespace TWD
{

CMEMORYPOOL_DEFINE(evTWDStop, 32)

} // namespace TWD
