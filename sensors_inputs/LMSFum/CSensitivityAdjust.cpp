/*
 * Drives the two sensitivity outputs and the filter output of the sensor. resolveRelations finds
 * the points, readConfiguration only copies the calibrated values, and initialize opens the
 * outputs and writes those values, so the three must run in this order. After that the setters
 * write straight to the outputs.
 */
#include "sensors_inputs/LMSFum/CSensitivityAdjust.h"

#include "io/IOPI/IAnalogOutput.h"
#include "io/IOPI/IDigitalOutput.h"
#include "io/IOPI/IIOPointMGR.h"
#include "runtime/SYMI/CStepToken.h"
#include "sensors_inputs/LMSFum/CLMSFumConfiguration.h"
#include "sensors_inputs/LMSFum/LMSFumTraceZone.h"

#include <string>

namespace LMSFum
{

bool CSensitivityAdjust::resolveRelations()
{
    IOPI::IIOPointMGR* points = IOPI::IIOPointMGR::getInstance();
    if (points == nullptr)
        return false;
    m_channelA = IOPI::IAnalogOutput::castFrom(points->getIOPoint(CHANNEL_A_NAME));
    m_channelB = IOPI::IAnalogOutput::castFrom(points->getIOPoint(CHANNEL_B_NAME));
    m_filter = IOPI::IDigitalOutput::castFrom(points->getIOPoint(FILTER_NAME));
    return true;
}

void CSensitivityAdjust::readConfiguration(const CLMSFumConfiguration* configuration)
{
    m_sensitivityA = configuration->getCalibratedSensitivityA();
    m_sensitivityB = configuration->getCalibratedSensitivityB();
}

void CSensitivityAdjust::initialize(SYMI::CStepTokenPtr token)
{
    std::string refused;
    // Keeps only the first problem, yet the remaining outputs are still set up; the token is
    // failed once, at the end.
    const auto note = [&refused](const char* name, const char* what) {
        if (refused.empty())
            refused = std::string("CSensitivityAdjust: \"") + name + "\" " + what;
    };
    // A channel that is missing or does not open leaves its maximum at 0, while a refused write
    // still lets the maximum be read.
    const auto channel = [&](IOPI::IAnalogOutput* output, const char* name, int32_t value,
                             uint32_t& max) {
        if (output == nullptr)
            return note(name, "is missing or not an analog output");
        if (!output->open() || !output->activate())
            return note(name, "does not open");
        if (!output->write(static_cast<uint32_t>(value)))
            note(name, "refuses the stored sensitivity");
        max = output->getRangeMax();
    };
    uint32_t maxA = 0;
    uint32_t maxB = 0;
    channel(m_channelA, CHANNEL_A_NAME, m_sensitivityA, maxA);
    channel(m_channelB, CHANNEL_B_NAME, m_sensitivityB, maxB);
    if (m_channelA != nullptr && m_channelB != nullptr && maxA != maxB)
        note(CHANNEL_B_NAME, ("reaches " + std::to_string(maxB) + ", \"" + CHANNEL_A_NAME + "\" " +
                              std::to_string(maxA) + ": the ranges must be equal")
                                 .c_str());
    // Channel A's maximum stands for both, which is why unequal ranges are refused above.
    m_maxSensitivity = static_cast<int32_t>(maxA);
    if (m_filter == nullptr)
        note(FILTER_NAME, "is missing or not a digital output");
    else if (!m_filter->open() || !m_filter->activate())
        note(FILTER_NAME, "does not open");
    disableFilter();
    if (refused.empty())
        return;
    trace(TCSI::eError, refused);
    if (token.get() != nullptr)
        token.get()->fail();
}

// Writes the output only: getSensitivityA still returns the calibrated value afterwards. The
// argument must not be negative, since the cast would turn -1 into 4294967295.
void CSensitivityAdjust::setSensitivityA(int32_t sensitivity)
{
    if (m_channelA != nullptr)
        static_cast<void>(m_channelA->write(static_cast<uint32_t>(sensitivity)));
}

void CSensitivityAdjust::setSensitivityB(int32_t sensitivity)
{
    if (m_channelB != nullptr)
        static_cast<void>(m_channelB->write(static_cast<uint32_t>(sensitivity)));
}

void CSensitivityAdjust::enableFilter()
{
    if (m_filter != nullptr)
        static_cast<void>(m_filter->write(1));
}

void CSensitivityAdjust::disableFilter()
{
    // Without a filter point this does nothing, so initialize can call it even after noting the
    // point as missing.
    if (m_filter != nullptr)
        static_cast<void>(m_filter->write(0));
}

} // namespace LMSFum
