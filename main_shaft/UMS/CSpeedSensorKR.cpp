/*
 * Gives the shaft speed from a period input and falls back on a movement check when there is no
 * period. initialize binds the inputs and creates the move detection, start sets it sampling the
 * encoder position, and getSpeed combines the two. The order is therefore initialize, then start,
 * then getSpeed.
 */
#include "main_shaft/UMS/CSpeedSensorKR.h"

#include "io/IOPI/IDigitalInput.h"
#include "io/IOPI/IIOPointMGR.h"
#include "io/IOPI/ISpeedMeasuring.h"
#include "main_shaft/UMS/CWindowEncoderManager.h"
#include "main_shaft/UMS/UMSTraceZone.h"
#include "serialisation/TCSI/assertionFailed.h"

#include <cstdint>

namespace UMS
{

CSpeedSensorKR::CMoveDetection::CMoveDetection(OMThread* thread) : OMReactive(thread)
{
    OMLeafState& idle = root().leaf("idle");
    // Returning to idle re-arms the timeout, which keeps the sampling periodic.
    idle.timeout(1, kSamplePeriodMs, [this, &idle] {
        sample();
        transitionTo(idle);
    });
}

void CSpeedSensorKR::CMoveDetection::start()
{
    TCSI_ASSERT_TEXT(getThread() != nullptr && getThread() != OMThread::getMainThread(),
                     "the move detection belongs to the main shaft thread");
    m_manager = CWindowEncoderManager::getInstance(getThread());
    if (m_manager != nullptr)
    {
        // The reference position is read before the behaviour starts, so the first sample compares
        // with a real position and not with an initial value.
        m_manager->getPosition(m_lastPosition);
    }
    startBehavior();
}

void CSpeedSensorKR::CMoveDetection::sample()
{
    // Without a manager p keeps the last position, so the result is "not moved".
    long p = m_lastPosition;
    if (m_manager != nullptr)
    {
        m_manager->getPosition(p);
    }
    m_moved.store(p != m_lastPosition, std::memory_order_relaxed);
    m_lastPosition = p;
}

CSpeedSensorKR::CSpeedSensorKR(OMThread* thread) : m_thread(thread) {}

CSpeedSensorKR::~CSpeedSensorKR()
{
    delete m_moveDetection;
}

bool CSpeedSensorKR::initialize(std::string& error)
{
    IOPI::IIOPointMGR* points = IOPI::IIOPointMGR::getInstance();
    bool ok = points != nullptr;
    if (!ok)
    {
        error = "no I/O point registry";
    }
    // This input is optional: its absence is no error, but one that is registered and cannot be
    // used fails the initialization. "diUmsSpeed" below is required.
    if (ok && points->hasIOPoint("diActualSpeed"))
    {
        m_speedInput = IOPI::ISpeedMeasuring::castFrom(points->getIOPoint("diActualSpeed"));
        if (m_speedInput == nullptr || !m_speedInput->open() || !m_speedInput->activate())
        {
            error = "\"diActualSpeed\" is not a usable speed input";
            ok = false;
        }
    }
    if (ok)
    {
        m_periodInput = IOPI::IDigitalInput::castFrom(points->getIOPoint("diUmsSpeed"));
        if (m_periodInput == nullptr)
        {
            error = "the period input \"diUmsSpeed\" is missing";
            ok = false;
        }
        else
        {
            m_periodInput->open();
            m_periodInput->activate();
        }
    }
    // Created even when an input failed, and only once if initialize is repeated. The destructor
    // deletes it, so the framework is told not to.
    if (m_moveDetection == nullptr)
    {
        m_moveDetection = new CMoveDetection(m_thread);
        m_moveDetection->setShouldDelete(false);
    }
    return ok;
}

void CSpeedSensorKR::initialize(SYMI::CStepTokenPtr token)
{
    // The token is touched only on failure; on success this method does not signal it.
    std::string error;
    if (!initialize(error))
    {
        trace(TCSI::eError, "speed sensor: " + error);
        token.get()->fail();
    }
}

void CSpeedSensorKR::start()
{
    if (m_moveDetection != nullptr)
    {
        m_moveDetection->start();
    }
}

long CSpeedSensorKR::periodToRpm(long period)
{
    if (period == 0)
    {
        return 0;
    }
    // The product passes 32 bits from a period of 8 on, hence the 64-bit factors. The result is
    // about 214566 / period, cut to whole rpm: a period of 1000 gives 214, and one above 214566
    // gives 0.
    const int64_t divisor = static_cast<int64_t>(period) * 7767600LL * 36LL;
    return static_cast<int32_t>(60000000000000LL / divisor);
}

long CSpeedSensorKR::getSpeed()
{
    int period = 0;
    if (m_periodInput == nullptr || !m_periodInput->read(period))
    {
        period = 0;
    }
    // A failed read counts as period 0. The shaft may still be turning then, so 2 rpm is returned
    // if the last sample saw the position change, and 0 otherwise.
    if (period == 0)
    {
        return m_moveDetection != nullptr && m_moveDetection->hasMoved() ? 2 : 0;
    }
    return periodToRpm(period);
}

} // namespace UMS
