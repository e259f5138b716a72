/*
 * Converts by the mapping in the last delivered state, fetched anew for each call, so two
 * conversions in a row can use different mappings when a state arrives between them.
 */
#include "actuators/FFXI/CMsgFFXWorkFeedStateChanged.h"

namespace FFXI
{

PARI::CNullableValue<int32_t> CMsgFFXWorkFeedStateChanged::convertMmToSteps(float mm)
{
    MSGI::CMsgPtr<CMsgFFXWorkFeedStateChanged> last;
    getLastMessage(last);
    if (last.isNull())
        return {};
    return last->getMapping().toSteps(mm);
}

PARI::CNullableValue<float> CMsgFFXWorkFeedStateChanged::convertStepsToMm(int32_t steps)
{
    MSGI::CMsgPtr<CMsgFFXWorkFeedStateChanged> last;
    getLastMessage(last);
    if (last.isNull())
        return {};
    return last->getMapping().toMm(steps);
}

} // namespace FFXI
