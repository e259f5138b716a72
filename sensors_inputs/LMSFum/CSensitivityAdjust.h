// The sensor front end of the length measurement: the analog outputs "aoLmsChannelA" and
// "aoLmsChannelB" set the sensitivity of the two counter channels, the digital output
// "doLmsFilter" switches a filter circuit. At initialisation the outputs are opened and get the
// stored calibration, and the filter is switched off; both channel outputs must have the same
// range maximum, the highest sensitivity.
//
// Used on the length measurement manager's thread only.
#pragma once

#include "runtime/SYMI/CStepTokenPtr.h"

#include <cstdint>

namespace IOPI
{
class IAnalogOutput;
class IDigitalOutput;
} // namespace IOPI

namespace LMSFum
{

class CLMSFumConfiguration;

class CSensitivityAdjust
{
public:
    static constexpr const char* CHANNEL_A_NAME = "aoLmsChannelA";
    static constexpr const char* CHANNEL_B_NAME = "aoLmsChannelB";
    static constexpr const char* FILTER_NAME = "doLmsFilter";

    virtual ~CSensitivityAdjust() = default;

    // Finds the three outputs (a missing one stays null); false without an I/O point registry.
    virtual bool resolveRelations();
    // Takes the calibrated sensitivities of the configuration.
    void readConfiguration(const CLMSFumConfiguration* configuration);
    // Opens and activates the outputs, writes the calibrated sensitivities and switches the
    // filter off; fails the token, with an error trace naming the point, when an output is
    // missing or refuses, or when the channels' range maxima differ.
    void initialize(SYMI::CStepTokenPtr token);

    void setSensitivityA(int32_t sensitivity);
    void setSensitivityB(int32_t sensitivity);
    void enableFilter();
    void disableFilter();
    int32_t getMaxSensitivity() const { return m_maxSensitivity; }
    int32_t getSensitivityA() const { return m_sensitivityA; }
    int32_t getSensitivityB() const { return m_sensitivityB; }

private:
    int32_t m_maxSensitivity = 0;
    int32_t m_sensitivityA = 0;
    int32_t m_sensitivityB = 0;
    IOPI::IDigitalOutput* m_filter = nullptr;
    IOPI::IAnalogOutput* m_channelA = nullptr;
    IOPI::IAnalogOutput* m_channelB = nullptr;
};

} // namespace LMSFum
