#include "emulator/PFE/CMachinePositionInputPoint.h"

#include "emulator/PFE/CExpressionError.h"
#include "io/IOPI/IInterruptCB.h"
#include "serialisation/TCSI/assertionFailed.h"

#include <string>

namespace PFE
{

bool CMachinePositionInputPoint::getPosition(int& position)
{
    position = m_position.load(std::memory_order_relaxed);
    return true;
}

bool CMachinePositionInputPoint::isSynchronized(bool& synchronized)
{
    synchronized = true;
    return true;
}

bool CMachinePositionInputPoint::enablePositionCB(int32_t position)
{
    setEnabled(position, true);
    return true;
}

bool CMachinePositionInputPoint::disablePositionCB(int32_t position)
{
    setEnabled(position, false);
    return true;
}

void CMachinePositionInputPoint::setEnabled(int32_t position, bool enabled)
{
    CMutexGuard guard(getPropagationMutex());
    if (position < static_cast<int64_t>(getRangeMin()) ||
        position > static_cast<int64_t>(getRangeMax()) ||
        static_cast<std::size_t>(position) >= m_enabled.size())
    {
        const std::string text = "machine position " + std::to_string(position) + " outside " +
                                 std::to_string(getRangeMin()) + ".." +
                                 std::to_string(getRangeMax());
        TCSI_FAIL(text.c_str());
    }
    m_enabled[static_cast<std::size_t>(position)] = enabled;
}

bool CMachinePositionInputPoint::setPositionParameter(IOPI::IInterruptCB* callback)
{
    CMutexGuard guard(getPropagationMutex());
    m_callback = callback;
    return true;
}

bool CMachinePositionInputPoint::requestPosition(IOPI::IInterruptCB* callback)
{
    if (callback != nullptr)
    {
        callback->onInterruptData(m_position.load(std::memory_order_relaxed), 1);
    }
    return true;
}

void CMachinePositionInputPoint::resolveOperands()
{
    m_point.readPointAttributes(*this);
    if (getRangeMax() > kMaxRange)
    {
        CExpressionError::raise(getQualifiedName(), "RangeMax " + std::to_string(getRangeMax()),
                                "an encoder has at most " + std::to_string(kMaxRange + 1) +
                                    " positions");
    }
    m_enabled.assign(getRangeMax() + 1, false);
    COutputExpression::resolveOperands();
}

void CMachinePositionInputPoint::registerIOPoint()
{
    m_point.registerPoint(*this, static_cast<IOPI::IMachinePosition*>(this));
    COutputExpression::registerIOPoint();
}

void CMachinePositionInputPoint::initializeValue()
{
    COutputExpression::initializeValue();
    m_position.store(CIOPoint::toInteger(getCachedValue()), std::memory_order_relaxed);
    m_initialised = true;
}

void CMachinePositionInputPoint::onValueChanged(double value)
{
    // Inside the propagation: the mutex is held.
    const int32_t target = CIOPoint::toInteger(value);
    if (!m_initialised || m_callback == nullptr)
    {
        m_initialised = true;
        m_position.store(target, std::memory_order_relaxed);
        return;
    }
    const int64_t size = static_cast<int64_t>(getRangeMax()) + 1;
    if (getRangeMin() != 0 || target < 0 || target >= size)
    {
        const std::string text = "machine position " + std::to_string(target) + " of node " +
                                 getQualifiedName() + " outside the circle " +
                                 std::to_string(getRangeMin()) + ".." +
                                 std::to_string(getRangeMax()) + " that starts at 0";
        TCSI_FAIL(text.c_str());
    }
    int64_t position = m_position.load(std::memory_order_relaxed);
    int64_t delta = target - position;
    const int64_t half = size / 2;
    if (delta > half)
    {
        delta -= size;
    }
    else if (delta < -half)
    {
        delta += size;
    }
    const int64_t step = delta < 0 ? -1 : 1;
    const int forward = delta < 0 ? 0 : 1;
    while (delta != 0)
    {
        delta -= step;
        position += step;
        if (position < 0)
        {
            position = size - 1;
        }
        else if (position >= size)
        {
            position = 0;
        }
        // Every enabled position reached is reported, in both directions: the start never,
        // the target always.
        if (m_enabled[static_cast<std::size_t>(position)])
        {
            m_position.store(static_cast<int32_t>(position), std::memory_order_relaxed);
            m_callback->onInterruptData(static_cast<int32_t>(position), forward);
        }
    }
    m_position.store(target, std::memory_order_relaxed);
}

} // namespace PFE
