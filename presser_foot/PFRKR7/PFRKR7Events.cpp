/*
 * Defines the memory pools of the two events, each sized by its class's POOL_BLOCKS.
 */
#include "presser_foot/PFRKR7/PFRKR7Events.h"

namespace PFRKR7
{

CMEMORYPOOL_DEFINE(evPFRKR7DoTerminate, evPFRKR7DoTerminate::POOL_BLOCKS)
CMEMORYPOOL_DEFINE(evPFRKR7OnLengthMeasurementSystemValueChanged,
                   evPFRKR7OnLengthMeasurementSystemValueChanged::POOL_BLOCKS)

} // namespace PFRKR7
