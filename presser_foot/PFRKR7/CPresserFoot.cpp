#include "presser_foot/PFRKR7/CPresserFoot.h"

#include "presser_foot/PFRKR7/PFRKR7TraceZone.h"

namespace PFRKR7
{

bool CPresserFoot::s_maskExpired = true;

CPresserFoot::CPresserFoot()
{
    s_maskExpired = true;
}

void CPresserFoot::startMask()
{
    if (!s_maskExpired || isTimerRunning())
        stopTimer();
    if (!startOneShotTimer(MaskedOpticTime))
    {
        // No timer slot: without a mask every change counts as a new foot.
        trace(TCSI::eError, "CPresserFoot: no timer for the mask after a foot change");
        s_maskExpired = true;
        return;
    }
    s_maskExpired = false;
}

void CPresserFoot::receive(const MSGI::CMsgTimer& /*message*/)
{
    s_maskExpired = true;
}

} // namespace PFRKR7
