/*
 * Holds no state of its own: getValue compares the last known balances with their defaults on each
 * call, and setValue sends change requests.
 */
#include "ui_subapps/UICSew/CUICSewModelResetBalanceFFYFFX.h"

#include "parameters/PARI/EParameterId.h"
#include "ui_subapps/UICSew/UICSewLastParameters.h"

#include <optional>

namespace UICSew
{

CUICSewModelResetBalanceFFYFFX::CUICSewModelResetBalanceFFYFFX()
{
    // Both balances are subscribed because a publication of either can change the result; receive
    // passes each on to the observers.
    subscribe(PARI::SEW_BALANCE_X, true);
    subscribe(PARI::SEW_BALANCE_Y, true);
}

float CUICSewModelResetBalanceFFYFFX::getValue()
{
    return differsFromDefault(PARI::SEW_BALANCE_Y) || differsFromDefault(PARI::SEW_BALANCE_X)
               ? 1.0f
               : 0.0f;
}

void CUICSewModelResetBalanceFFYFFX::setValue(float)
{
    for (int id : {PARI::SEW_BALANCE_Y, PARI::SEW_BALANCE_X})
    {
        if (const std::optional<float> def = lastDefault(id))
            static_cast<void>(sendFloat(id, *def));
    }
}

void CUICSewModelResetBalanceFFYFFX::receive(const PARI::CMsgPARParameterChanged&)
{
    notifyObservers();
}

} // namespace UICSew
