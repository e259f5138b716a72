#include "main_shaft/UMS/CSpeedSensorKR.h"

#include "io/IOPI/IDigitalInput.h"
#include "io/IOPI/IIOPointMGR.h"
#include "io/IOPI/ISpeedMeasuring.h"
#include "main_shaft/UMS/CWindowEncoderManager.h"

#include <cstdint>

namespace UMS
{

void CSpeedSensorKR::CMoveDetection::start()
{
    if (m_manager != nullptr)
    {
        m_manager->getPosition(m_lastPosition);
    }
}

void CSpeedSensorKR::CMoveDetection::sample()
{
    long p = m_lastPosition;
    if (m_manager != nullptr)
    {
        m_manager->getPosition(p);
    }
    m_moved = p != m_lastPosition;
    m_lastPosition = p;
}

CSpeedSensorKR::~CSpeedSensorKR()
{
    delete m_moveDetection;
}

bool CSpeedSensorKR::initialize(std::string& error)
{
    IOPI::IIOPointMGR* points = IOPI::IIOPointMGR::getInstance();
    if (points == nullptr)
    {
        error = "no I/O point registry";
        return false;
    }
    bool ok = true;
    if (points->hasIOPoint("diActualSpeed"))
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
    return ok;
}

void CSpeedSensorKR::start(CWindowEncoderManager* manager)
{
    delete m_moveDetection;
    m_moveDetection = new CMoveDetection(manager);
    m_moveDetection->start();
}

long CSpeedSensorKR::periodToRpm(long period)
{
    if (period == 0)
    {
        return 0;
    }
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
    if (period == 0)
    {
        return m_moveDetection != nullptr && m_moveDetection->hasMoved() ? 2 : 0;
    }
    return periodToRpm(period);
}

} // namespace UMS
