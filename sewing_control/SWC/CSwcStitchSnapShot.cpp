// The least stitch snapshot: each request recorded.
#include "sewing_control/SWC/CSwcStitchSnapShot.h"

#include "serialisation/TCSI/assertionFailed.h"
#include "sewing_control/SWC/CSwcCallLog.h"

#include <string>

namespace SWC
{

CSwcStitchSnapShot::CSwcStitchSnapShot(ISewingController* controller)
{
    TCSI_ASSERT(controller != nullptr);
}

void CSwcStitchSnapShot::requestComplete()
{
    CSwcCallLog::add("SnapShot.requestComplete");
}

void CSwcStitchSnapShot::requestUpdate(int pattern, int segment, int action)
{
    CSwcCallLog::add("SnapShot.requestUpdate " + std::to_string(pattern) + " " +
                     std::to_string(segment) + " " + std::to_string(action));
}

void CSwcStitchSnapShot::send()
{
    CSwcCallLog::add("SnapShot.send");
}

} // namespace SWC
