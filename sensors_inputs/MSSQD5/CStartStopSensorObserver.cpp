/*
 * Turns raw slider readings into calibrated values for the foot control and a percentage for the
 * parameter listeners. Initialisation must succeed before polling starts, since it finds the point
 * and builds the poller that calls back with readings. Each reading is calibrated, compared with
 * the value last taken, and dropped if it hardly moved. The range getters serve both this
 * calculation and callers outside, and need the point as well.
 */
#include "sensors_inputs/MSSQD5/CStartStopSensorObserver.h"

#include "io/IOPI/IAnalogInput.h"
#include "io/IOPI/IIOPointMGR.h"
#include "io/UHD/CAnalogInputPoller.h"
#include "parameters/PARI/CParameter.h"
#include "parameters/PARI/CPublicParamSetPacker.h"
#include "parameters/PARI/CVariant.h"
#include "parameters/PARI/EParameterId.h"
#include "parameters/PARI/EParameterLayer.h"
#include "sensors_inputs/MSSQD5/MSSQD5Pollers.h"
#include "sensors_inputs/MSSQD5/MSSQD5TraceZone.h"
#include "serialisation/TCSI/ETraceLevel.h"
#include "serialisation/TCSI/assertionFailed.h"

#include <algorithm>
#include <string>

namespace MSSQD5
{

using SliderObserver = CManualSpeedSensor::CStartStopSensorObserver;

SliderObserver::CStartStopSensorObserver(IManualSpeedSensorInputs& owner, OMThread* thread)
    : m_owner(owner), m_thread(thread)
{
}

SliderObserver::~CStartStopSensorObserver()
{
    deletePoller(m_poller);
}

void SliderObserver::initialize(SYMI::CStepTokenPtr token)
{
    IOPI::IIOPointMGR* points = IOPI::IIOPointMGR::getInstance();
    TCSI_ASSERT_TEXT(points != nullptr, "no I/O point registry");
    IOPI::IIOPoint* point = points->getIOPoint(POINT_NAME);
    // Stays null for a missing point as well as for one of another kind; the checks below tell the
    // two apart.
    m_point = point != nullptr ? IOPI::IAnalogInput::castFrom(point) : nullptr;
    std::string refusal;
    if (point == nullptr)
        refusal = "is missing";
    else if (m_point == nullptr)
        refusal = "is not an analog input";
    // The position is a share of the range maximum.
    else if (m_point->getRangeMax() == 0)
        refusal = "has range maximum 0; it must be above 0";
    if (!refusal.empty())
    {
        // A point refused for its range is dropped too, so hasPoint answers false after every
        // refusal.
        m_point = nullptr;
        MSSQD5::trace(TCSI::eError,
                      std::string(TRACE_NAME) + ": point \"" + POINT_NAME + "\" " + refusal);
        token.get()->fail();
        return;
    }
    m_point->activate();
    m_poller = std::make_unique<UHD::CAnalogInputPoller>(m_pollingRate, m_filterCount,
                                                         m_discriminator, this, m_point, m_thread);
    m_poller->initialize(token);
}

void SliderObserver::startPolling()
{
    TCSI_ASSERT_TEXT(m_poller != nullptr, "slider observer polled before it was initialised");
    m_poller->start();
}

void SliderObserver::stopPolling()
{
    TCSI_ASSERT_TEXT(m_poller != nullptr, "slider observer stopped before it was initialised");
    m_poller->stop();
}

uint32_t SliderObserver::getRangeMax() const
{
    TCSI_ASSERT_TEXT(m_point != nullptr, "slider observer without a point");
    return m_point->getRangeMax();
}

uint32_t SliderObserver::getRangeMin() const
{
    TCSI_ASSERT_TEXT(m_point != nullptr, "slider observer without a point");
    return m_point->getRangeMin();
}

uint32_t SliderObserver::readCorrection(int id) const
{
    if (m_parameterSet == nullptr)
        return 0;
    PARI::CParameterPtr parameter;
    m_parameterSet->getParameter(parameter, static_cast<int16_t>(id));
    // A parameter without a value counts as no correction, which leaves that end of the range
    // where the point puts it.
    if (!PARI::CParameter::hasValue(parameter, PARI::TEMP, true))
        return 0;
    return static_cast<uint32_t>(parameter->getValue(PARI::TEMP, true)->getLong());
}

// With a range of 0 to 1000 and both corrections 50, the bounds are 50 and 950. A reading of 500
// gives 450 * 1000 / 900 = 500, and a reading of 1000 gives 1055, which is cut to 1000.
uint32_t SliderObserver::calibrate(uint32_t reading)
{
    const uint32_t smin = getRangeMin();
    const uint32_t smax = getRangeMax();
    m_lowerBound = smin + readCorrection(PARI::SRC_CALIBRATION_SSU_MIN_VALUE_CORRECTION);
    m_upperBound = smax - readCorrection(PARI::SRC_CALIBRATION_SSU_MAX_VALUE_CORRECTION);
    // Must precede the unsigned subtraction below, which would wrap for a reading under the bound.
    if (reading < m_lowerBound)
        return smin;
    // Wide, so that a large range cannot wrap the product.
    uint64_t value = static_cast<uint64_t>(reading - m_lowerBound) * (smax - smin);
    const uint32_t span = m_upperBound - m_lowerBound;
    // Equal bounds would divide by zero; the product then goes undivided to the limit below.
    if (span != 0)
        value /= span;
    return static_cast<uint32_t>(std::min<uint64_t>(value, smax));
}

void SliderObserver::inputChanged(int32_t reading)
{
    const uint32_t value = calibrate(static_cast<uint32_t>(reading));
    // Signed and wide, so that a downward move comes out negative instead of wrapping.
    const int64_t moved = static_cast<int64_t>(value) - m_lastValue;
    if (moved <= DISCRIMINATOR && moved >= -static_cast<int64_t>(DISCRIMINATOR))
        return;
    m_owner.setSliderValue(value);
    // A value of 250 in a range up to 1000 gives 25. The divisor cannot be 0 at initialisation,
    // which refuses such a point.
    const auto position = static_cast<int32_t>(static_cast<uint64_t>(value) * 100 / getRangeMax());
    send(PARI::CParameterPtr(
        new PARI::CParameter(PARI::TAV_SSU_SLIDER_POS, new PARI::CVariant(position),
                             new PARI::CVariant(int32_t{0}), new PARI::CVariant(int32_t{100}))));
    // Updated only for values taken, so a slow drift in small steps adds up until it exceeds the
    // discriminator: after 100, a value of 103 is dropped and 104 is taken.
    m_lastValue = value;
}

} // namespace MSSQD5
