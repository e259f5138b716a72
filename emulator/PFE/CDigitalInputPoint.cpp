#include "emulator/PFE/CDigitalInputPoint.h"

#include "io/IOPI/IInterruptCB.h"

namespace PFE
{

bool CDigitalInputPoint::read(int& value)
{
    value = CIOPoint::toInteger(getCachedValue());
    return true;
}

bool CDigitalInputPoint::setInterruptCB(IOPI::IInterruptCB* callback)
{
    m_interruptCB.store(callback);
    return true;
}

void CDigitalInputPoint::onValueChanged(double)
{
    if (IOPI::IInterruptCB* callback = m_interruptCB.load())
    {
        callback->onInterrupt();
    }
}

void CDigitalInputPointWithAutoDelete::resolveOperands()
{
    CDigitalInputPoint::resolveOperands();
    m_autoDeleteMask = getAttribute("AutoDeleteMask").getUnsigned();
}

bool CDigitalInputPointWithAutoDelete::read(int& value)
{
    CMutexGuard guard(getPropagationMutex());
    const auto current = static_cast<uint32_t>(CIOPoint::toInteger(getValue()));
    value = static_cast<int>((current & ~m_autoDeleteMask) | m_latched);
    m_latched = 0;
    return true;
}

void CDigitalInputPointWithAutoDelete::onValueChanged(double value)
{
    // Runs inside the propagation: the mutex is held.
    m_latched |= static_cast<uint32_t>(CIOPoint::toInteger(value)) & m_autoDeleteMask;
}

} // namespace PFE
