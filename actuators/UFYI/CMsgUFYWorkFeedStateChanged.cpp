/*
 * Gives the work feed of the class's last kept message, or null when none is kept.
 */
#include "actuators/UFYI/CMsgUFYWorkFeedStateChanged.h"

namespace UFYI
{

PARI::CNullableValue<double> CMsgUFYWorkFeedStateChanged::getLastWorkFeedMm()
{
    MSGI::CMsgPtr<CMsgUFYWorkFeedStateChanged> last;
    getLastMessage(last);
    if (last.isNull())
        return {};
    return last->getWorkFeedMm();
}

} // namespace UFYI
