#include "main_shaft/UMS/CSpeedMeasuring.h"

#include "main_shaft/UMS/CManager2Encoder.h"
#include "main_shaft/UMS/CWindowEncoderManager.h"
#include "serialisation/TCSI/assertionFailed.h"

#include <chrono>

namespace UMS
{

namespace
{
uint64_t measuringTimeStamp()
{
    return static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
}
} // namespace

CSpeedMeasuring::CSpeedMeasuring(unsigned long intervalMs, ISpeedMeasureCB* callback,
                                 CWindowEncoderManager* manager)
    : m_interval(intervalMs), m_callback(callback)
{
    TCSI_ASSERT(manager != nullptr);
    setManager(manager);
    m_window = manager->findWindow(kWindowName);
    m_encoderSize = manager->getEncoderSize();
    m_lastDirection = manager->getDirection();
    long position = 0;
    manager->getPosition(position);
    m_lastPosition = static_cast<unsigned long>(position);
    m_timeStamps[0] = measuringTimeStamp();
    registerWindow(kWindowName, true, false);
}

CSpeedMeasuring::~CSpeedMeasuring()
{
    registerWindow(kWindowName, false, false);
}

void CSpeedMeasuring::onWindow(const std::string&, bool inWindow, long, unsigned long, void*)
{
    if (inWindow)
    {
        ++m_entryCounter;
    }
}

void CSpeedMeasuring::onTimer()
{
    if (m_elapsed < static_cast<long>(m_interval))
    {
        m_elapsed += kTimerPeriodMs;
        return;
    }
    measure();
    m_elapsed = 0;
}

void CSpeedMeasuring::measure()
{
    const long d = m_manager->getDirection();
    long position = 0;
    m_manager->getPosition(position);
    uint32_t p = static_cast<uint32_t>(position);
    m_timeStamps[m_sampleIndex % 2] = measuringTimeStamp();
    ++m_sampleIndex;

    uint32_t dist = 0;
    long next = 0;
    long c = m_entryCounter;
    const uint32_t last = static_cast<uint32_t>(m_lastPosition);
    const uint32_t n = static_cast<uint32_t>(m_encoderSize);
    const uint32_t stop = static_cast<uint32_t>(m_window->getStop());
    const long ld = m_lastDirection;
    const bool forward = (ld == 1 && d == 1) || (ld == 0 && d == 1) || (ld == 1 && d == 0);
    const bool backward = (ld == -1 && d == -1) || (ld == 0 && d == -1) || (ld == -1 && d == 0);
    if (forward)
    {
        if (p <= stop && !m_window->isInWindow())
        {
            c += 1;
            next = -1;
        }
        dist = last < p ? (p - last) + n * static_cast<uint32_t>(c)
                        : (p + n - last) + n * static_cast<uint32_t>(c - 1);
    }
    else if (backward)
    {
        if (p <= stop)
        {
            c -= 1;
            next = 1;
        }
        if (p == 0 && c > 0)
        {
            p = n;
        }
        dist = p < last ? (last - p) + n * static_cast<uint32_t>(c)
                        : (last + n - p) + n * static_cast<uint32_t>(c - 1);
    }
    const uint32_t rpm = ((dist * 300000U) / n) / static_cast<uint32_t>(m_interval);
    if (rpm <= kMaxRpm && m_callback != nullptr)
    {
        m_lastSpeed = rpm;
        m_callback->onSpeedMeasured(rpm);
    }
    m_lastDirection = d;
    m_lastPosition = static_cast<unsigned long>(position);
    m_entryCounter = next;
}

} // namespace UMS
