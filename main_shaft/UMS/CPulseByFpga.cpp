/*
 * Leaves the pulse timing to the hardware and only configures and switches it. initialize converts
 * the times and loads them through the byte outputs, then keeps the mode output for later.
 * startPulse and stopPulse write nothing but that mode, so initialize must come first, and again
 * if the times change.
 */
#include "main_shaft/UMS/CPulseByFpga.h"

#include "io/IOPI/IDigitalOutput.h"
#include "io/IOPI/IIOPointMGR.h"

#include <string>

namespace UMS
{

bool CDrive::CHammerObserver::CPulseByFpga::initialize()
{
    IOPI::IIOPointMGR* points = IOPI::IIOPointMGR::getInstance();
    if (points == nullptr)
    {
        traceDrive(TCSI::eError, "UMS_CPulseByFpga: no I/O point registry");
        return false;
    }
    bool ok = true;
    m_mode = IOPI::IDigitalOutput::castFrom(points->getIOPoint("doPWMHammerMode5"));
    if (m_mode != nullptr)
    {
        // The mode output stays activated, unlike the byte outputs below, because writeMode uses
        // it for as long as the pulser lives.
        m_mode->open();
        m_mode->activate();
    }
    else
    {
        ok = false;
    }
    const uint32_t interval = toTicks(m_intervalMs);
    const uint32_t weight = toTicks(m_weightMs);
    // Each tick count is split into a low and a high part. Example: 100 ms gives 6600000 >> 12 =
    // 1611 ticks, written as 75 (low) and 6 (high), since 6 * 256 + 75 = 1611.
    const std::pair<const char*, uint32_t> bytes[] = {{"doPWMHammerIntervalL", interval & 0xFF},
                                                      {"doPWMHammerIntervalH", interval >> 8},
                                                      {"doPWMHammerWeightL", weight & 0xFF},
                                                      {"doPWMHammerWeightH", weight >> 8}};
    for (const auto& [name, value] : bytes)
    {
        IOPI::IDigitalOutput* output = IOPI::IDigitalOutput::castFrom(points->getIOPoint(name));
        if (output == nullptr)
        {
            ok = false;
            continue;
        }
        output->open();
        output->activate();
        output->write(value);
        output->deactivate();
    }
    if (!ok)
        traceDrive(TCSI::eError, "UMS_CPulseByFpga: a hammer PWM output is missing");
    return ok;
}

void CDrive::CHammerObserver::CPulseByFpga::writeMode(uint32_t value)
{
    if (m_mode != nullptr)
        m_mode->write(value);
    else
        traceDrive(TCSI::eError, "UMS_CPulseByFpga: \"doPWMHammerMode5\" is missing");
}

void CDrive::CHammerObserver::CPulseByFpga::startPulse()
{
    writeMode(1);
}

void CDrive::CHammerObserver::CPulseByFpga::stopPulse()
{
    writeMode(0);
}

} // namespace UMS
