/*
 * Derives the shaft speed from two encoder readings plus the number of window entries between
 * them, which tells how many whole turns lie in between. onWindow counts entries, the timer path
 * through receive and measure supplies the elapsed time, and measureOver does the arithmetic and
 * reports to the callback. Position, direction and a corrected entry count are carried from one
 * measurement to the next.
 */
#include "main_shaft/UMS/CSpeedMeasuring.h"

#include "main_shaft/UMS/CManager2Encoder.h"
#include "main_shaft/UMS/CWindowEncoderManager.h"
#include "main_shaft/UMS/UMSTraceZone.h"
#include "platform/oxf/OXF.h"
#include "serialisation/TCSI/assertionFailed.h"

namespace UMS
{

namespace
{
// Milliseconds on the framework's clock (virtual in tests).
uint64_t measuringNowMs()
{
    return OXF::getTicks() * OXF::getTickMs();
}
} // namespace

CSpeedMeasuring::CSpeedMeasuring(unsigned long intervalMs, ISpeedMeasureCB* callback,
                                 OMThread* thread)
    : m_interval(intervalMs), m_callback(callback)
{
    CWindowEncoderManager* manager = CWindowEncoderManager::getInstance(thread);
    TCSI_ASSERT_TEXT(manager != nullptr, "speed measuring without a window encoder manager");
    setManager(manager);
    m_window = manager->findWindow(kWindowName);
    m_encoderSize = manager->getEncoderSize();
    m_lastDirection = manager->getDirection();
    long position = 0;
    manager->getPosition(position);
    m_lastPosition = static_cast<unsigned long>(position);
    // The sample index starts at 1, so the first measure finds this stamp in slot 0 and its period
    // runs from construction.
    m_timeStamps[0] = measuringNowMs();
    registerWindow(kWindowName, true, false);
    if (!startPeriodicTimer(kTimerPeriodMs))
    {
        trace(TCSI::eError, "no timer for the speed measuring: the speed is not measured");
    }
}

CSpeedMeasuring::~CSpeedMeasuring()
{
    // Both the window and the timer deliver to this object, so both are ended before it goes.
    registerWindow(kWindowName, false, false);
    if (isTimerRunning())
    {
        stopTimer();
    }
}

void CSpeedMeasuring::onWindow(const std::string&, bool inWindow, long, unsigned long, void*)
{
    if (inWindow)
    {
        ++m_entryCounter;
    }
}

void CSpeedMeasuring::receive(const MSGI::CMsgTimer&)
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
    // The two slots alternate: the one not written next holds the time of the previous
    // measurement. measureOver overwrites the other and advances the index, so the old stamp must
    // be read before that call.
    const uint64_t last = m_timeStamps[(m_sampleIndex + 1) % 2];
    const uint64_t now = measuringNowMs();
    measureOver(static_cast<unsigned long>(now > last ? now - last : 0));
}

void CSpeedMeasuring::measureOver(unsigned long periodMs)
{
    const long d = m_manager->getDirection();
    long position = 0;
    m_manager->getPosition(position);
    uint32_t p = static_cast<uint32_t>(position);
    m_timeStamps[m_sampleIndex % 2] = measuringNowMs();
    ++m_sampleIndex;

    uint32_t dist = 0;
    long next = 0;
    long c = m_entryCounter;
    const uint32_t last = static_cast<uint32_t>(m_lastPosition);
    const uint32_t n = static_cast<uint32_t>(m_encoderSize);
    const uint32_t stop = static_cast<uint32_t>(m_window->getStop());
    const long ld = m_lastDirection;
    // One of the two directions may be 0, so starting and stopping still count as movement. Two
    // zeros or a reversal leave dist at 0 and report 0 rpm.
    const bool forward = (ld == 1 && d == 1) || (ld == 0 && d == 1) || (ld == 1 && d == 0);
    const bool backward = (ld == -1 && d == -1) || (ld == 0 && d == -1) || (ld == -1 && d == 0);
    if (forward)
    {
        // The position is already in the window but its entry is not reported yet. It is counted
        // now, and the -1 cancels the notification when it comes. Example with n = 1000, stop =
        // 10: from 900 to 5 the count becomes 1 and dist is 105.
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
        // Going backward the window is entered before zero is crossed, so this entry's turn is not
        // complete and moves to the next measurement. Example with n = 1000, stop = 10: from 300
        // to 5 dist is 295; then from 5 to 800 the carried 1 gives 205.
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
    else if (d != 0 && p <= stop)
    {
        // A reversal measures nothing, but the entry counter starts as the new direction
        // expects, so the next measurement does not lose the turn begun in the window.
        if (d == -1)
        {
            next = 1;
        }
        else if (!m_window->isInWindow())
        {
            next = -1;
        }
    }
    // Turns per minute: dist / N turns in periodMs.
    const uint64_t period = periodMs != 0 ? periodMs : 1;
    // Widened to 64 bits before multiplying. Example: dist 200 of n = 1000 in 800 ms is 15 rpm. A
    // count one entry short wraps dist to nearly 2^32, which at these figures lies far above
    // kMaxRpm and is dropped, leaving the last speed in place.
    const uint64_t rpm = static_cast<uint64_t>(dist) * 60000U / n / period;
    if (rpm <= kMaxRpm && m_callback != nullptr)
    {
        m_lastSpeed = static_cast<unsigned long>(rpm);
        m_callback->onSpeedMeasured(m_lastSpeed);
    }
    m_lastDirection = d;
    m_lastPosition = static_cast<unsigned long>(position);
    m_entryCounter = next;
}

} // namespace UMS
