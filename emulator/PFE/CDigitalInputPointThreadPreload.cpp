#include "emulator/PFE/CDigitalInputPointThreadPreload.h"

#include "io/IOPI/IInterruptCB.h"

namespace PFE
{

double CDigitalInputPointThreadPreload::calculate()
{
    // Computed inside a propagation or a locked read: the mutex is held.
    const double before = getCachedValue();
    const double now = COutputExpression::calculate();
    if (now > 0)
    {
        m_flags |= eWasHigh | (before == 0 ? eRisingEdge : 0u);
    }
    else if (now == 0)
    {
        m_flags |= eWasLow | (before > 0 ? eFallingEdge : 0u);
    }
    return now;
}

bool CDigitalInputPointThreadPreload::read(int& value)
{
    CMutexGuard guard(getPropagationMutex());
    const int32_t level = CIOPoint::toInteger(getCachedValue());
    value = static_cast<int>((static_cast<uint32_t>(level) & eLevel) | m_flags);
    m_flags = getCachedValue() == 0 ? eWasLow : eWasHigh;
    return true;
}

bool CDigitalInputPointThreadPreload::setInterruptCB(IOPI::IInterruptCB* callback)
{
    m_interruptCB.store(callback);
    return true;
}

void CDigitalInputPointThreadPreload::onValueChanged(double)
{
    if (IOPI::IInterruptCB* callback = m_interruptCB.load())
    {
        callback->onInterrupt();
    }
}

} // namespace PFE
