/*
 * Nothing is cached here: getValue asks about the three balance parameters at each call, and a
 * publication of one of them only tells the observers to ask again.
 */
#include "ui_subapps/UICSew/CUICSewModelBalanceFFYFFXUFY.h"

#include "parameters/PARI/EParameterId.h"
#include "ui_subapps/UICSew/UICSewLastParameters.h"

namespace UICSew
{

CUICSewModelBalanceFFYFFXUFY::CUICSewModelBalanceFFYFFXUFY()
{
    subscribe(PARI::SEW_BALANCE_X, true);
    subscribe(PARI::SEW_BALANCE_Y, true);
    subscribe(PARI::SEW_BALANCE_UPPER_Y, true);
}

float CUICSewModelBalanceFFYFFXUFY::getValue()
{
    for (int id : {PARI::SEW_BALANCE_Y, PARI::SEW_BALANCE_X, PARI::SEW_BALANCE_UPPER_Y})
    {
        // One differing balance is enough, so the order is irrelevant.
        if (differsFromDefault(id))
            return 1.0f;
    }
    return 0.0f;
}

void CUICSewModelBalanceFFYFFXUFY::receive(const PARI::CMsgPARParameterChanged&)
{
    notifyObservers();
}

} // namespace UICSew
