/*
 * Reads value and visibility from the last published parameter and stores nothing itself. setValue
 * merely sends requests; the shown state follows when the publication arrives in receive.
 */
#include "ui_subapps/UICSew/CUICSewModelThreadlessStitching.h"

#include "parameters/PARI/EParameterId.h"
#include "ui_subapps/UICSew/UICSewLastParameters.h"

namespace UICSew
{

CUICSewModelThreadlessStitching::CUICSewModelThreadlessStitching()
{
    subscribe(PARI::TAV_THREADLESS_STITCHING, true);
}

bool CUICSewModelThreadlessStitching::isVisible()
{
    return hasLastValue(PARI::TAV_THREADLESS_STITCHING);
}

float CUICSewModelThreadlessStitching::getValue()
{
    return lastBool(PARI::TAV_THREADLESS_STITCHING) ? 1.0f : 0.0f;
}

void CUICSewModelThreadlessStitching::setValue(float value)
{
    if (value == 1.0f)
    {
        static_cast<void>(sendBool(PARI::TAV_THREADLESS_STITCHING, true));
        return;
    }
    static_cast<void>(sendBool(PARI::TAV_THREADLESS_STITCHING, false));
    // Compares the last known foot name, so another foot, or none, keeps its recognition when
    // threadless stitching is switched off.
    if (lastText(PARI::TAV_PRESSER_FOOT_NAME) == PUNCH_FOOT)
        static_cast<void>(sendBool(PARI::TAV_PRESSER_FOOT_RECOGNIZED, false));
}

void CUICSewModelThreadlessStitching::receive(const PARI::CMsgPARParameterChanged&)
{
    notifyObservers();
}

} // namespace UICSew
